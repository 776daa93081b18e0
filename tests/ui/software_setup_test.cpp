// The Software Setup window driven with keys and clicks: its tabs and boxes, the
// exclusions, "Ok" and "Cancel", the folder, and its entry in the Setup menu.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/settings.h"
#include "core/workspace.h"
#include "options/software_options.h"
#include "support/scripted_prompter.h"
#include "ui/ui_test_env.h"

#include "ui/main_window.h"
#include "ui/settings_editor_window.h"
#include "ui/software_setup_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

// Drives the Software Setup dialog and its folder dialog with real key presses and mouse clicks,
// then checks what each one commits to the shared SoftwareOptions, MemorySettingsStore and
// Workspace. The fixture builds each dialog over those three plus a ScriptedPrompter, whose queued
// folder answer is handed back when the defaultPathButton asks for a folder. Whatever a test sets
// on `options` before open() is the state the dialog starts from. The last test reaches the dialog
// through the main window's menu action instead, so it makes its clicks from a zero-delay timer
// that fires inside the dialog's modal loop.
class NoOpener : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return false; }
    bool open_url(const std::string&) override { return false; }
};

class GuiSoftwareSetup : public ::testing::Test {
protected:
    // Each call makes a new dialog from the fixture's current state, so options set beforehand
    // show up as its starting ticks.
    std::unique_ptr<SoftwareSetupDialog> open()
    {
        return std::make_unique<SoftwareSetupDialog>(options, store, ws, prompter, "/docs/UASD");
    }
    // Space toggles a focused check box or clicks a button, so the keyboard path is exercised
    // rather than setChecked() or click().
    static void press(QAbstractButton* button) { QTest::keyClick(button, Qt::Key_Space); }

    // Declared before ws, so the temporary directory exists when ws's initializer uses it, because
    // members are initialised in declaration order.
    test::TempDir dir;
    SoftwareOptions options;
    MemorySettingsStore store;
    test::ScriptedPrompter prompter;
    // Both the data and the docs folders sit inside the temporary directory, so any folder the
    // dialog writes stays inside it.
    Workspace ws { Folders::under(dir / "data", dir / "docs") };
};

TEST_F(GuiSoftwareSetup, TabsAndBoxesShowTheOptions)
{
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Software Setup:");
    QTabWidget* tabs = dialog->tabs();
    // ASSERT stops the test here on a wrong count, before the tabText calls below read tabs that
    // are not there.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), " Customize Editor");
    EXPECT_EQ(tabs->tabText(1), "General");
    EXPECT_EQ(tabs->tabText(2), "Folders");
    EXPECT_EQ(dialog->option_box(SoftOption::FreqEnterToTone)->text(),
        "'Enter' moves focus to CTCSS column (Conventional systems only)");
    // These are the defaults of a fresh SoftwareOptions; a hidden box still reports its own
    // checked state.
    EXPECT_TRUE(dialog->option_box(SoftOption::FreqAutoEdit)->isChecked());
    EXPECT_FALSE(dialog->option_box(SoftOption::FreqEnterToName)->isChecked());
    EXPECT_TRUE(dialog->option_box(SoftOption::NameEnterToNextCell)->isHidden());
    EXPECT_TRUE(dialog->option_box(SoftOption::FirmwareCheck)->isHidden());
    EXPECT_FALSE(dialog->option_box(SoftOption::FirmwareCheck)->isChecked());
    // The streamed text appears only on failure and says why this box starts greyed.
    EXPECT_FALSE(dialog->option_box(SoftOption::ToneSuggestions)->isEnabled())
        << "the CTCSS edit box option is on by default";
    EXPECT_EQ(dialog->folder_label()->text().toStdString(), ws.user_data_folder().string());
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("uasdRow"))->isHidden(), true);
}

TEST_F(GuiSoftwareSetup, TickingOptionZeroGreysSixteenAndCancelDiscards)
{
    // Option 16 is ticked before the dialog opens, so option zero starts greyed; ticking either
    // one greys the other, in both directions.
    options.set(SoftOption::FreqEnterToTone, true);
    // The snapshot is taken before open(), so the comparison at the end proves that Cancel wrote
    // none of the toggles back.
    const auto before = options.values();
    const auto dialog = open();
    QCheckBox* zero = dialog->option_box(SoftOption::FreqEnterToName);
    QCheckBox* sixteen = dialog->option_box(SoftOption::FreqEnterToTone);
    EXPECT_FALSE(zero->isEnabled()) << "16 is ticked";
    press(sixteen);
    EXPECT_TRUE(zero->isEnabled());
    press(zero);
    EXPECT_TRUE(zero->isChecked());
    EXPECT_FALSE(sixteen->isChecked());
    EXPECT_FALSE(sixteen->isEnabled());
    // Load-last is toggled as well, so Cancel must also leave the store without a loadlast entry.
    press(dialog->load_last_box());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(options.values(), before);
    EXPECT_FALSE(store.value("", "loadlast"));
}

TEST_F(GuiSoftwareSetup, OkCommitsOptionsLoadLastAndTheFolder)
{
    const auto dialog = open();
    press(dialog->option_box(SoftOption::AutoTabsPerRow));
    press(dialog->option_box(SoftOption::NameSuggestions));
    press(dialog->load_last_box());
    // Queued before the click: the prompter returns this path when the dialog asks for a folder.
    prompter.folder_answer((dir / "files").string());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("defaultPathButton")), Qt::LeftButton);
    // The label changes as soon as the folder is chosen, before Ok.
    EXPECT_EQ(dialog->folder_label()->text().toStdString(), (dir / "files").string());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Each press flipped its option's default: AutoTabsPerRow ends on and NameSuggestions ends
    // off.
    EXPECT_TRUE(options[SoftOption::AutoTabsPerRow]);
    EXPECT_FALSE(options[SoftOption::NameSuggestions]);
    // Ok writes loadlast as "1" and sends the folder both to the datadir setting and to the
    // workspace.
    EXPECT_EQ(read_setting(store, "loadlast", "0"), "1");
    EXPECT_EQ(read_setting(store, "datadir", ""), (dir / "files").string());
    EXPECT_EQ(ws.user_data_folder(), dir / "files");
}

TEST_F(GuiSoftwareSetup, DefaultPathWindowTakesTheChosenFolder)
{
    // This dialog has no Ok to wait for: choosing the folder writes it to the workspace and the
    // settings at once, as the checks below show.
    DefaultPathDialog dialog(ws, store, prompter);
    EXPECT_EQ(dialog.windowTitle(), "Select Default Path For Scanner Files:");
    prompter.folder_answer((dir / "other").string());
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("defaultPathButton")), Qt::LeftButton);
    EXPECT_EQ(dialog.folder_label()->text().toStdString(), (dir / "other").string());
    EXPECT_EQ(ws.user_data_folder(), dir / "other");
    EXPECT_EQ(read_setting(store, "datadir", ""), (dir / "other").string());
}

TEST(GuiSoftwareSetupMenu, SetupMenuOpensTheWindowModallyAndOkReachesTheEditors)
{
    // The isolated home keeps the main window's files in a throwaway place.
    test::IsolatedHome home;
    MemorySettingsStore settings;
    test::ScriptedPrompter prompter;
    NoOpener opener;
    MainWindow window(Folders::under(home / "data", home / "docs"), settings, prompter, opener);
    window.start(StartOptions { false, QString::fromStdString((home / "app").string()) });
    QAction* entry = window.findChild<QAction*>(QStringLiteral("actionSoftwareOptions"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());

    // Set inside the timer callback; reading it after trigger() proves the callback ran while the
    // dialog was open.
    bool seen = false;
    prompter.folder_answer((home / "scanner").string());
    // A zero-delay single shot fires on the next pass of the event loop, which is the dialog's own
    // modal loop once trigger() opens it; an ASSERT inside the lambda returns only from the lambda
    // and leaves seen false.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SoftwareSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        QTest::keyClick(dialog->option_box(SoftOption::NameCopiesFrequency), Qt::Key_Space);
        QTest::mouseClick(
            dialog->findChild<QPushButton*>(QStringLiteral("defaultPathButton")), Qt::LeftButton);
        // Ok ends the modal loop, so trigger() returns after this click.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    entry->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(window.options()[SoftOption::NameCopiesFrequency]);
    EXPECT_EQ(window.workspace().user_data_folder(), home / "scanner");
    // The settings editor shows the folder in its defaultPath label's tooltip, which proves that
    // Ok's change reached the other editors.
    auto* folder = window.settings_editor()->findChild<QLabel*>(QStringLiteral("defaultPath"));
    EXPECT_EQ(folder->toolTip().toStdString(), (home / "scanner").string());
}

} // namespace
} // namespace kyn::ui
