#pragma once
// An export's bytes collected into a chunk and handed on each time the chunk is full, so that
// an export of any size holds one chunk and no more.

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>
#include <functional>
#include <string>

namespace cli {

class ChunkedOutput {
public:
    // Takes each chunk; false when it could not be written.
    using Sink = std::function<bool(QByteArrayView)>;
    explicit ChunkedOutput(Sink sink);

    // Append UTF-8 here.
    std::string& bytes() { return Chunk; }
    void appendUtf8(QStringView text);
    // Hands the chunk on if it is full; false once the sink has failed.
    bool flushIfFull();
    // Hands on what is left; false if the sink has failed at any time.
    bool flush();

private:
    static constexpr std::size_t ChunkBytes = std::size_t{64} * 1024;

    Sink TakeChunk;
    std::string Chunk;
    QStringEncoder Utf8{QStringEncoder::Utf8};
    bool Failed = false;
};

} // namespace cli
