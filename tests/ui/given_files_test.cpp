// Files given on the command line of kyn230e (a double click in the file manager): each
// opens as its own command would open it.
//
// The domain's headers come before Qt's.
#include "core/workspace.h"
#include "scanner/scanner_config.h"
#include "support/mem_files.h"
#include "support/scripted_prompter.h"
#include "ui_test_env.h"

#include "ui/main_window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

// Checks that open_given_files, which takes the files named on the command line, handles each kind
// of file it is given. A .mem system file loads into the next free system index, 2 after the start
// system, leaving 3 next, and shows no message; a .cg2 scanner settings file brings the
// configuration editor to the front; a file of neither kind gives one message that names it.
// NoDesktop's open calls return true and do nothing. The window is built here directly, on an
// isolated home, without the shared fixture.
class NoDesktop : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return true; }
    bool open_url(const std::string&) override { return true; }
};

TEST(GivenFiles, SystemFileSettingsFileAndAFileOfNoKind)
{
    test::IsolatedHome home;
    const Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    test::ScriptedPrompter prompter;
    NoDesktop opener;
    MainWindow window(folders, settings, prompter, opener);
    window.start(StartOptions { false, QString::fromStdString((home / "app").string()) });

    const auto mem = home / "Police.mem";
    test::write_conventional_mem(mem, "Police", 3);
    const auto cg2 = home / "scanner.cg2";
    ASSERT_TRUE(scanner::write_settings_file(cg2, scanner::ScannerConfig {}));
    // notes.txt is never written to disk; the test needs only the message that names it.
    const auto other = home / "notes.txt";

    window.open_given_files({ QString::fromStdString(mem.string()) });
    EXPECT_EQ(window.workspace().system(2).name(), "Police") << "the next free index, as Open System";
    EXPECT_EQ(window.workspace().tree().next_free_index(), 3);
    EXPECT_TRUE(prompter.messages().empty());

    window.open_given_files({ QString::fromStdString(cg2.string()) });
    EXPECT_EQ(window.work_page(), MainWindow::WorkPage::ConfigurationEditor);

    window.open_given_files({ QString::fromStdString(other.string()) });
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find("notes.txt"), std::string::npos) << prompter.messages()[0];
}

} // namespace
} // namespace kyn::ui
