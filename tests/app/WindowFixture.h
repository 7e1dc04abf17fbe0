/*
 * Gives each test a fresh main window with the Russian locale, so expected texts and decimal
 * commas do not depend on the machine. Tests fill the form's store first, then call showWindow.
 * The window asks Clock for the time, so changing now moves it. The message helpers take the last
 * item as the newest and need a nonempty list.
 */
#pragma once
// A main window on the offscreen platform with a clock that the test sets and a Config.ini
// of its own.

#include "app/MainForm.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        form = std::make_unique<TMainForm>(configPath());
        form->Locale = QLocale(QLocale::Russian, QLocale::Russia);
        form->Clock = [this] { return now; };
    }

    void showWindow() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QString configPath() const { return configDir.filePath(QStringLiteral("Config.ini")); }
    QString messageText(int index) const { return form->ForMessage->itemText(index); }
    QString newestMessage() const { return messageText(form->ForMessage->count() - 1); }
    int newestImage() const {
        return form->ForMessage->itemData(form->ForMessage->count() - 1, TMainForm::ImageIndexRole)
            .toInt();
    }

    // Declared before form, so the folder outlives the window that keeps its settings there.
    QTemporaryDir configDir;
    QDateTime now{QDate(2000, 12, 25), QTime(13, 45, 30)};
    std::unique_ptr<TMainForm> form;
};
