// The open and save dialogs: made when first used, not at start-up, and kept for the next use.
#include "ModalCloser.h"
#include "WindowFixture.h"

#include "app/HistoryDialogs.h"

#include <QStyle>

namespace {

// Calls the window's two file choosers, each twice, and follows the dialog member behind each from
// null to one kept object. ModalCloser ends each dialog, so the first call also shows what a
// cancelled choice returns. A further test measures whether the history dialog is wide enough for
// its title.
TEST_F(WindowTest, FileDialogsAreMadeOnFirstUseAndKept) {
    EXPECT_TRUE(form->findChildren<QFileDialog*>().isEmpty());
    struct Case {
        std::function<QString()> choose;
        // A pointer to member, so the loop can read the window's current value before and after
        // the call.
        QFileDialog* TMainForm::*dialog;
        QFileDialog::AcceptMode mode;
        QFileDialog::FileMode files;
    };
    for (const Case& c : {Case{form->ChooseOpenFile, &TMainForm::OpenDialog1,
                               QFileDialog::AcceptOpen, QFileDialog::AnyFile},
                          Case{form->ChooseSaveFile, &TMainForm::SaveDialog1,
                               QFileDialog::AcceptSave, QFileDialog::AnyFile}}) {
        // In the second round this also shows that using the open dialog did not make the save
        // dialog.
        ASSERT_EQ(form.get()->*c.dialog, nullptr);
        {
            ModalCloser closer;
            EXPECT_EQ(c.choose(), QString()) << "a cancelled dialog chooses nothing";
            EXPECT_EQ(closer.boxes.size(), 1);
        }
        QFileDialog* dialog = form.get()->*c.dialog;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), c.mode);
        EXPECT_EQ(dialog->fileMode(), c.files);
        EXPECT_EQ(dialog->nameFilters(), QStringList{"Файлы программы (*.qv)"});
        EXPECT_EQ(dialog->defaultSuffix(), "qv");
        ModalCloser closer;
        c.choose();
        EXPECT_EQ(form.get()->*c.dialog, dialog) << "the dialog is made once";
    }
    EXPECT_TRUE(form->SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));
}

// Its title beside the title bar's icon and three buttons, in the font the dialog shows.
TEST_F(WindowTest, TheTitleOfOpenFromHistoryFits) {
    history::DeviceSummary device;
    device.name = QStringLiteral("ПС");
    TOpenFromHistoryDialog dialog(form.get());
    dialog.ShowDevices({device});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const int title = QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle());
    // The title bar's height serves as the width of the icon and of each button: a title of 120 px
    // with a height of 24 px needs 120 + 4 * 24 = 216 px.
    const int button = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Открыть из истории"));
    EXPECT_GE(dialog.width(), title + 4 * button)
        << "title " << title << " px, buttons " << button << " px each";
}

} // namespace
