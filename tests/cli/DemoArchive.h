#pragma once
// The demo device's archive file in a temporary folder, for the tests that run plot, report and
// summary on it as a script would: without a display.
#include "ToolProcess.h"
#include "tests/support/ScenarioExpectation.h"

#include "data/QV.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The tool must not lean on a display the machine may have.
inline QProcessEnvironment headless(const QString& locale) {
    QProcessEnvironment environment = toolEnvironment(locale);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

class DemoArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const sim::ScenarioData demo = sim::scenarioData(sim::Scenario::Demo);
        store.Archive = expectedArchive(demo);
        store.Settings = expectedSettings(demo.settings);
        archive = dir.filePath(QStringLiteral("demo.qv"));
        ASSERT_TRUE(store.SaveToFile(archive));
    }

    QTemporaryDir dir;
    TQV store;
    QString archive;
};
