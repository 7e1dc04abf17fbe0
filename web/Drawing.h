#pragma once
// Charts and reports are drawn with Qt's widgets, which live on the main thread only. A worker
// thread hands its drawing over and waits for the bytes; once the server stops, waiting
// workers are let go without them.

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace web {

class Drawing : public QObject {
public:
    // Create it on the main thread, whose event loop then runs the drawings.
    Drawing();
    ~Drawing() override;

    // From any thread but the main one. nullopt once closed or after the time limit.
    std::optional<QByteArray> draw(std::function<QByteArray()> job,
                                   std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Lets every waiting worker go and refuses new drawings.
    void close();

private:
    struct Shared;
    std::shared_ptr<Shared> State;
};

} // namespace web
