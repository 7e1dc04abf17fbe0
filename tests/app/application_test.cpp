// An exception that escapes an event handler is shown in a modal box and the program goes on.
#include "ModalCloser.h"
#include "app/Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Throws a std::exception for one event type and a plain int for the next, the two kinds that a
// handler has to tell apart.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Config.ini: permission denied");
        if (e->type() == QEvent::User + 1)
            throw 42;
        return QObject::event(e);
    }
};

// sendEvent returns false, as for an event nobody handled. The int carries no message, so its box
// has an empty text.
TEST(Application, AnEscapedExceptionIsShownAndTheProgramGoesOn) {
    struct Case {
        int eventType;
        QString shown;
    };
    for (const Case& c :
         {Case{QEvent::User, "Config.ini: permission denied"}, Case{QEvent::User + 1, QString()}}) {
        // Made before the event, because the modal box blocks sendEvent until the closer's timer
        // shuts it; a new one for each case keeps the count at one.
        ModalCloser closer;
        ThrowingObject object;
        QEvent event(static_cast<QEvent::Type>(c.eventType));
        EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
        ASSERT_EQ(closer.boxes.size(), 1);
        EXPECT_EQ(closer.boxes[0].text, c.shown);
    }
}

// {""} stands for one box with an empty text and {} for no box at all.
TEST(Application, StartUpThatThrowsIsShownAndReturnsZero) {
    struct Case {
        const char* name;
        std::function<void()> steps;
        QStringList shown;
    };
    for (const Case& c :
         {Case{"exception",
               [] { throw std::runtime_error("cannot build the window"); },
               {"cannot build the window"}},
          Case{"other object", [] { throw 42; }, {""}}, Case{"no failure", [] {}, {}}}) {
        SCOPED_TRACE(c.name);
        ModalCloser closer;
        EXPECT_EQ(TApplication::Run(c.steps), 0);
        QStringList shown;
        for (const ShownBox& box : closer.boxes)
            shown << box.text;
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when the application object is built, so this comes first; a value
    // already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
