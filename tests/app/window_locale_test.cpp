// The window takes the operator's regional formats from the system (run with LC_ALL=ru_RU).
#include "WindowFixture.h"
#include "data/DateTime.h"

namespace {

TEST(SystemLocale, RussianFormatsReachTheMessageBoxGridsAndSettingsPage) {
    if (QLocale::system().name() != "ru_RU")
        GTEST_SKIP() << "runs under LC_ALL=ru_RU.UTF-8";
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir configDir;
    TMainForm form(configDir.filePath("Config.ini"));
    form.Clock = [] { return QDateTime(QDate(2000, 12, 25), QTime(13, 45, 30)); };
    form.AddMessage("x", false);
    EXPECT_EQ(form.ForMessage->itemText(form.ForMessage->count() - 1), "25.12.2000 13:45:30 x");

    form.Store->Archive.Events[0] = {{encodeDate(QDate(2000, 12, 25)) + 0.5, 3, 2469}};
    form.Store->Settings.Coefficient[0] = 0.5f;
    form.RefreshPage();
    EXPECT_EQ(form.StringGrid1->Cells(2, 1), QString("1") + QChar(0x00A0) + "234,5");
    form.glPageControl1->setCurrentIndex(4);
    EXPECT_EQ(form.Label12->text(), "0,50");
}

} // namespace
