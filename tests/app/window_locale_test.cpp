// The window takes the operator's regional formats from the system (run with LC_ALL=ru_RU).
#include "WindowFixture.h"
#include "app/QtTranslations.h"
#include "data/DateTime.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace {

// Makes the window under the process's own Russian locale and compares the texts it shows, its own
// and those of Qt's file dialog. The locale comes from the environment the process was started
// with, so the tests skip themselves under another one instead of setting it.
TEST(SystemLocale, RussianFormatsReachTheMessageBoxGridsAndSettingsPage) {
    if (QLocale::system().name() != "ru_RU")
        GTEST_SKIP() << "runs under LC_ALL=ru_RU.UTF-8";
    // Otherwise closing the last window could make the application quit while a test still needs
    // its event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir configDir;
    TMainForm form(configDir.filePath("Config.ini"));
    form.Clock = [] { return QDateTime(QDate(2000, 12, 25), QTime(13, 45, 30)); };
    form.AddMessage("x", false);
    EXPECT_EQ(form.ForMessage->itemText(form.ForMessage->count() - 1), "25.12.2000 13:45:30 x");

    // Half a day is added to the date, which is noon. The value 2469 times the coefficient 0.5 is
    // 1234.5, shown with a no-break space between the thousands and a decimal comma.
    form.Store->Archive.Events[0] = {{encodeDate(QDate(2000, 12, 25)) + 0.5, 3, 2469}};
    form.Store->Settings.Coefficient[0] = 0.5f;
    form.RefreshPage();
    EXPECT_EQ(form.StringGrid1->Cells(2, 1), QString("1") + QChar(0x00A0) + "234,5");
    form.glPageControl1->setCurrentIndex(4);
    EXPECT_EQ(form.Label12->text(), "0,50");
}

TEST(SystemLocale, QtsOwnDialogsSpeakRussian) {
    if (QLocale::system().name() != "ru_RU")
        GTEST_SKIP() << "runs under LC_ALL=ru_RU.UTF-8";
    QApplication::setQuitOnLastWindowClosed(false);
    // Has to come before the dialog is made, because its texts are translated as it is built.
    ASSERT_TRUE(installQtTranslations(*QCoreApplication::instance()))
        << "qtbase_ru.qm missing: install qt6-translations-l10n";
    QTemporaryDir configDir;
    TMainForm form(configDir.filePath("Config.ini"));
    QFileDialog* dialog = form.saveDialog();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    // The button text may hold an ampersand that marks the shortcut letter; it would break the
    // comparison.
    for (const QAbstractButton* button : buttons->buttons())
        texts << button->text().remove(u'&');
    dialog->hide();
    EXPECT_TRUE(texts.contains("Сохранить")) << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains("Отмена")) << texts.join(", ").toStdString();
}

} // namespace
