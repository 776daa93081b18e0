// What the user sees when a save goes to a folder that is full or read-only: the message
// (or, for the timed backup, the status line) names the file and the system's reason,
// and the system stays open with its unsaved mark.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/file_io.h"
#include "core/settings.h"
#include "core/tree_register.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "support/tight_folder.h"
#include "ui/ui_test_env.h"

#include "ui/config_editor_window.h"
#include "ui/main_window.h"
#include "ui/print_preview_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;
using test::TightFolder;
using Kind = TightFolder::Kind;

// A DesktopOpener whose open_file and open_url only return true, so nothing is launched outside
// the test.
class NoOpener : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return true; }
    bool open_url(const std::string&) override { return true; }
};

// Each test runs once per Kind given at instantiation. The order is make_folder, then any change
// to the fixture's members, then start, because start builds the window from folders, settings,
// prompter and opener.
class GuiTightFolder : public testing::TestWithParam<Kind> {
protected:
    /// The folder of this test's kind, made before the window starts (`before` puts
    /// files in it while it takes them); the test skips where it cannot be made.
    bool make_folder(const std::function<void(const fs::path&)>& before = {})
    {
        // The TightFolder stays in a member until the fixture is destroyed. If ready() is false,
        // the test skips with why().
        tight = std::make_unique<TightFolder>(GetParam(), before);
        return tight->ready();
    }
    void start()
    {
        // The backup test sets folders.backup before calling start, so the window is built with
        // that folder.
        m_window = std::make_unique<MainWindow>(folders, settings, prompter, opener);
        m_window->start(StartOptions { false, QString::fromStdString((home / "app").string()) });
        // An ASSERT in a helper returns only from start, not from the test, so a test goes on
        // after this fails.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // The window is destroyed here, before any fixture member, so it never outlives the folders,
    // prompter or opener it was given.
    void TearDown() override { m_window.reset(); }

    MainWindow& window() { return *m_window; }
    Workspace& ws() { return m_window->workspace(); }
    // Returns null when the window has no action of that object name, and the tests call trigger
    // on the result without a check.
    QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    std::string system_node_text()
    {
        const QTreeWidgetItem* item = m_window->tree()->item_for_key(QStringLiteral("SYSTEM1"));
        // A missing node gives "<no node>", whose first character is '<', so the '*' checks fail
        // instead of reading an empty string.
        return item ? item->text(0).toStdString() : "<no node>";
    }
    /// One message, naming `path` and the reason.
    void expect_told(const fs::path& path)
    {
        // The count is asserted first so that messages()[0] is read only when exactly one message
        // exists; no message, or a second one, fails here.
        ASSERT_EQ(prompter.messages().size(), 1u);
        const std::string text = prompter.messages()[0];
        EXPECT_NE(text.find(path.string()), std::string::npos) << text;
        // refusal_reason gives the text expected for this test's Kind.
        EXPECT_NE(text.find(test::refusal_reason(GetParam())), std::string::npos) << text;
    }

    test::IsolatedHome home;
    // Declared after home, so home already points the environment at its temporary folder when
    // Folders::under is evaluated.
    Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    test::ScriptedPrompter prompter;
    NoOpener opener;
    std::unique_ptr<TightFolder> tight;

private:
    std::unique_ptr<MainWindow> m_window;
};

TEST_P(GuiTightFolder, SaveSystemNamesTheFileAndWhyAndTheSystemStaysUnsaved)
{
    if (!make_folder())
        GTEST_SKIP() << tight->why();
    start();
    const fs::path file = tight->path() / "Police.mem";
    ws().system(1).file_name = file.string();
    // Changing a cell and then running the scheduled refresh marks system 1 unsaved; the assert
    // below checks this first, so the later '*' check means something.
    ws().grids().group(1).set_cell(1, 1, "151.8125");
    ws().schedule_refresh();
    window().deferred_refresh();
    ASSERT_EQ(system_node_text().front(), '*');

    action("actionSaveSystem")->trigger();
    expect_told(file);
    EXPECT_FALSE(fs::exists(file));
    // The tree is refreshed again so that it shows the state after the refused save, not the state
    // before it.
    window().deferred_refresh();
    EXPECT_EQ(system_node_text().front(), '*') << "still unsaved";
    EXPECT_EQ(ws().grids().group(1).cell(1, 1), "151.8125");
}

TEST_P(GuiTightFolder, TimedBackupSaysWhereAndWhyInTheStatusLine)
{
    if (!make_folder())
        GTEST_SKIP() << tight->why();
    // The backup folder lies inside the tight folder and is set before start.
    folders.backup = tight->path() / "backup";
    start();
    // backup_tick is called directly 21 times instead of waiting on a timer.
    for (int i = 1; i <= 21; ++i)
        window().backup_tick();
    const std::string shown = window().status_label()->text().toStdString();
    EXPECT_TRUE(shown.starts_with("Timed backup not saved: ")) << shown;
    EXPECT_NE(shown.find(folders.backup.string()), std::string::npos) << shown;
    EXPECT_NE(shown.find(test::refusal_reason(GetParam())), std::string::npos) << shown;
    // A failed timed backup must show no dialog at all, so the prompter records no prompts.
    EXPECT_TRUE(prompter.prompts().empty()) << "no message box for the timed backup";
}

TEST_P(GuiTightFolder, SettingsFileSaveNamesTheFileAndWhy)
{
    // The old file's content uses CRLF line ends, and the check at the end compares it byte for
    // byte.
    if (!make_folder([](const fs::path& at) { test::write_bytes(at / "mine.cg2", "[test]\r\nKONTR=3\r\n"); }))
        GTEST_SKIP() << tight->why();
    start();
    action("actionViewConfiguration")->trigger();
    ConfigEditorWindow* editor = window().config_editor();
    ASSERT_NE(editor, nullptr);
    const fs::path file = tight->path() / "mine.cg2";
    // The answer for the save dialog is queued before the click that opens it.
    prompter.save_file_answer(file.string());
    editor->save_button()->click();
    expect_told(file);
    EXPECT_EQ(read_file(file), "[test]\r\nKONTR=3\r\n") << "the old file is whole";
}

TEST_P(GuiTightFolder, SaveAsPdfNamesTheFileAndWhy)
{
    if (!make_folder())
        GTEST_SKIP() << tight->why();
    start();
    ws().click(group_key(1, 1));
    window().system_editor()->show_group(1);
    window().system_editor()->menu_bar()->findChild<QAction*>(QStringLiteral("editorPrintGroup"))->trigger();
    QPointer<PrintPreviewWindow> preview;
    // The preview opens asynchronously. qWaitFor polls until a PrintPreviewWindow child of the
    // editor exists, or until its default timeout ends. The QPointer becomes null if that window
    // is deleted.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (preview = window().system_editor()->findChild<PrintPreviewWindow*>()) != nullptr; }));
    const fs::path file = tight->path() / "group.pdf";
    prompter.save_file_answer(file.string());
    preview->save_action()->trigger();
    expect_told(file);
    EXPECT_FALSE(fs::exists(file));
    // Closes the preview before teardown destroys the window.
    preview->reject();
}

// The name generator gives each instance a Full or ReadOnly suffix.
INSTANTIATE_TEST_SUITE_P(Folders, GuiTightFolder, testing::Values(Kind::Full, Kind::ReadOnly),
    [](const testing::TestParamInfo<Kind>& p) {
        return std::string(p.param == Kind::Full ? "Full" : "ReadOnly");
    });

} // namespace
} // namespace kyn::ui
