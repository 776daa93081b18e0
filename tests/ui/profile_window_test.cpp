// Profiles in the main window and the profile creator window, driven as a user drives
// them: real system files in a temporary home, the real tree, scripted dialogs.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "browser/profile_commands.h"
#include "core/file_io.h"
#include "core/profile_file.h"
#include "core/settings.h"
#include "core/system_file.h"
#include "core/text.h"
#include "core/work_file.h"
#include "core/workspace.h"
#include "support/mem_files.h"
#include "support/scripted_prompter.h"
#include "ui/ui_test_env.h"

#include "ui/main_window.h"
#include "ui/profile_creator_window.h"
#include "ui/system_tree_widget.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;
using Answer = Prompter::Answer;

class NoOpener : public DesktopOpener {
public:
    // Reports success for every open, so no step takes the path for a failed open.
    bool open_file(const std::string&) override { return true; }
    bool open_url(const std::string&) override { return true; }
};

class GuiProfiles : public ::testing::Test {
protected:
    // Creates the systems folder up front, because tests write .mem files into it before start().
    GuiProfiles() { fs::create_directories(systems()); }

    // Builds and starts the window, then waits up to 20 s for any profile load to finish, since a
    // start may reopen the last profile.
    MainWindow& start()
    {
        m_window = std::make_unique<MainWindow>(folders, settings, prompter, opener);
        m_window->start(StartOptions { false, QString::fromStdString((home / "app").string()) });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_window->profile_loading(); }, 20000));
        return *m_window;
    }
    // Destroys only the window. settings survive, so a later start() sees what the first window
    // stored.
    void stop() { m_window.reset(); }
    MainWindow& window() { return *m_window; }
    Workspace& ws() { return m_window->workspace(); }
    void trigger(const char* name)
    {
        auto* action = m_window->findChild<QAction*>(QString::fromLatin1(name));
        // These ASSERTs return only from this helper, so the calling test keeps running after a
        // failure and reports it.
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    /// Open Profile through the menu, answering the dialog and the quick-save question.
    void open_profile(const fs::path& path, Answer quick_save = Answer::No)
    {
        // Queues the file dialog's answer, then the answer to the quick-save question, in that
        // order.
        prompter.open_file_answer(path.string()).answer(quick_save);
        trigger("actionOpenProfile");
        // Systems load between events, so the helper waits until loading has finished before the
        // caller inspects the tree.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_window->profile_loading(); }, 20000));
    }
    /// The top-level nodes of the tree widget: their texts without the label padding.
    std::vector<std::string> tree_texts() const
    {
        std::vector<std::string> out;
        const SystemTreeWidget* tree = m_window->tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out.push_back(tree->topLevelItem(i)->text(0).trimmed().toStdString());
        return out;
    }
    std::vector<std::string> tree_files() const
    {
        std::vector<std::string> out;
        // Lists the file of each system in tree order. Two profiles that open the same files
        // produce equal lists.
        for (const int n : m_window->workspace().tree().systems_in_tree_order())
            out.push_back(m_window->workspace().system(n).file_name);
        return out;
    }
    fs::path systems() const { return home / "systems"; }
    /// Imports every ".mem" file of the systems folder through MEM batch import.
    void import_systems()
    {
        // Answers the folder dialog that MEM batch import opens.
        prompter.folder_answer(systems().string());
        trigger("actionMemBatchImport");
    }

    test::IsolatedHome home;
    Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    test::ScriptedPrompter prompter;
    NoOpener opener;

private:
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(GuiProfiles, ProfilesOfSaveProfileAndOfTheCreatorOpenTheSameSystems)
{
    test::write_conventional_mem(systems() / "fire.mem", "Fire");
    test::write_conventional_mem(systems() / "police.mem", "Police", 4);
    start();
    import_systems();
    // "New System 1" is the system present at start, and the imported systems follow it.
    ASSERT_EQ(tree_texts(), (std::vector<std::string> { "New System 1", "Fire", "Police" }));

    const fs::path saved = home / "saved.pfl";
    // The answer has no suffix, and saved.pfl is expected, so the suffix must be added.
    prompter.save_file_answer((home / "saved").string());
    trigger("actionSaveProfileAs");
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(
        window().windowTitle().toStdString(), "KYN230E for Uniden USC230E - Profile: " + saved.string());
    const auto saved_files = tree_files();
    // The unsaved start system is quick-saved into the user data folder before the profile records
    // its path.
    EXPECT_EQ(saved_files[0], (folders.user_data / "New System 1.mem").string()) << "quick-saved first";

    // The same systems picked from their folders in the creator.
    const fs::path created = home / "created.pfl";
    {
        ProfileCreatorWindow creator(prompter, ws().user_data_folder(), &window());
        creator.show();
        // The user data folder holds only the quick-saved file. Adding it and then importing both
        // files of the systems folder brings the profile to 3 entries.
        EXPECT_EQ(creator.files_count()->text(), "1");
        creator.files_list()->topLevelItem(0)->setSelected(true);
        creator.findChild<QPushButton*>(QStringLiteral("addButton"))->click();
        creator.choose_folder(QString::fromStdString(systems().string()));
        EXPECT_EQ(creator.files_count()->text(), "2");
        creator.findChild<QPushButton*>(QStringLiteral("importAllButton"))->click();
        EXPECT_EQ(creator.profile_count()->text(), "3");
        prompter.save_file_answer(created.string());
        creator.findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
        // Queued before Close, because Close asks a question. No closes the window without saving
        // again.
        prompter.answer(Answer::No);
        creator.findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
        EXPECT_FALSE(creator.isVisible());
    }
    // The created profile ends with a "DATADIR#:" line naming the user data folder.
    EXPECT_EQ(read_lines(created)->back(), "DATADIR#:" + ws().user_data_folder().string());

    open_profile(created);
    EXPECT_EQ(tree_texts(), (std::vector<std::string> { "Fire", "New System 1", "Police" })) << "AutoSort";
    EXPECT_EQ(ws().profile(), created.string());
    auto created_files = tree_files();
    // The profile saved from the main window must open the same files as the one from the creator.
    // The third system is Police, written with 4 groups.
    open_profile(saved);
    EXPECT_EQ(tree_files(), created_files);
    EXPECT_EQ(ws().tree().find(3)->groups.size(), 4u);
    EXPECT_EQ(ws().current(), 1);
    // Every queued answer was used, and no message was shown along the way.
    EXPECT_TRUE(prompter.all_answers_used());
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(GuiProfiles, OpenProfileAsksBeforeReplacingAndCancelKeepsEverything)
{
    test::write_conventional_mem(systems() / "fire.mem", "Fire");
    // The profile holds a first line "x" followed by one system path.
    test::write_bytes(home / "home.pfl", join_crlf({ "x", (systems() / "fire.mem").string() }));
    start();
    // Adds a second, unsaved system, so opening a profile has something to quick-save.
    window().system_button()->click();
    // Cancel at the quick-save question aborts the open: the tree and the title stay unchanged,
    // and that question was the only one asked.
    open_profile(home / "home.pfl", Answer::Cancel);
    EXPECT_EQ(tree_texts(), (std::vector<std::string> { "New System 1", "New System 2" }));
    EXPECT_EQ(window().windowTitle(), "KYN230E software for Uniden USC230E");
    EXPECT_EQ(prompter.questions(), (std::vector<std::string> { "Quick Save System Files First?" }));

    // Yes writes the unsaved system to the user data folder before the profile replaces the tree.
    open_profile(home / "home.pfl", Answer::Yes);
    EXPECT_TRUE(fs::exists(folders.user_data / "New System 2.mem")) << "Yes saved first";
    EXPECT_EQ(tree_texts(), (std::vector<std::string> { "Fire" }));
}

TEST_F(GuiProfiles, CloseProfileEmptiesTheTreeAndTheTitlesProfile)
{
    test::write_conventional_mem(systems() / "fire.mem", "Fire");
    const fs::path path = home / "home.pfl";
    test::write_bytes(path, join_crlf({ "x", (systems() / "fire.mem").string() }));
    start();
    // With no profile open, Close Profile asks nothing, so no answer is queued yet.
    trigger("actionCloseProfile");
    EXPECT_TRUE(prompter.prompts().empty()) << "no profile open: nothing happens";
    open_profile(path);

    // Answers the question that Close Profile asks once a profile is open.
    prompter.answer(Answer::No);
    trigger("actionCloseProfile");
    EXPECT_EQ(window().tree()->topLevelItemCount(), 0);
    EXPECT_EQ(window().windowTitle(), "KYN230E for Uniden USC230E - Profile: ");
    EXPECT_EQ(window().work_page(), MainWindow::WorkPage::Blank);
}

TEST_F(GuiProfiles, ALargeProfileOpensBehindAProgressBarWithTheSystemCount)
{
    // Thirty systems are written and listed after the profile's first line.
    std::vector<std::string> lines { "KYN396 PRF V1.01" };
    for (int i = 1; i <= 30; ++i) {
        const fs::path file = systems() / ("s" + num(100 + i) + ".mem");
        test::write_conventional_mem(file, "System " + num(100 + i), 1);
        lines.push_back(file.string());
    }
    test::write_bytes(home / "big.pfl", join_crlf(lines));
    start();

    prompter.open_file_answer((home / "big.pfl").string()).answer(Answer::No);
    trigger("actionOpenProfile");
    // Right after the trigger, loading is still running, because systems open one per event turn.
    ASSERT_TRUE(window().profile_loading()) << "the systems open one at a time, between events";
    EXPECT_EQ(window().windowTitle(), "Wait... Loading Profile");
    auto* progress = window().findChild<QProgressDialog*>(QStringLiteral("profileProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->maximum(), 30);
    EXPECT_TRUE(progress->isVisible()) << "shown at once: the window takes no command while systems open";
    // Lets a few events run: some systems have loaded but not all 30.
    QTest::qWait(1);
    EXPECT_LT(window().workspace().tree().systems().size(), 30u);

    ASSERT_TRUE(QTest::qWaitFor([this] { return !window().profile_loading(); }, 20000));
    EXPECT_EQ(window().tree()->topLevelItemCount(), 30);
    // Once loading finishes, the progress dialog is gone as well as hidden.
    EXPECT_EQ(window().findChild<QProgressDialog*>(QStringLiteral("profileProgress")), nullptr);
    EXPECT_EQ(window().windowTitle().toStdString(),
        "KYN230E for Uniden USC230E - Profile: " + (home / "big.pfl").string());
}

TEST_F(GuiProfiles, TheLastProfileOpensAgainAtTheNextStart)
{
    test::write_conventional_mem(systems() / "fire.mem", "Fire");
    test::write_conventional_mem(systems() / "police.mem", "Police");
    // With this loadlast setting, the profile saved below is stored as lastprofile on exit and
    // reopened at the next start.
    settings.set_value("", "loadlast", "1x");
    start();
    import_systems();
    prompter.save_file_answer((home / "home.pfl").string());
    trigger("actionSaveProfile");
    auto files = tree_files();
    // Sorted on both sides so that the comparison ignores tree order and checks only which files
    // opened.
    std::sort(files.begin(), files.end());
    // Answers the question asked on exit.
    prompter.answer(Answer::No);
    ASSERT_TRUE(window().close());
    stop();
    // Read after stop(), because the settings store outlives the window.
    EXPECT_EQ(read_setting(settings, "lastprofile", ""), (home / "home.pfl").string());

    start();
    auto opened = tree_files();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, files);
    EXPECT_EQ(window().windowTitle().toStdString(),
        "KYN230E for Uniden USC230E - Profile: " + (home / "home.pfl").string());
    EXPECT_EQ(prompter.questions().size(), 1u) << "only the exit asked; the start asks nothing";
}

TEST_F(GuiProfiles, AMissingLastProfileLeavesTheStartTreeAndSaysSo)
{
    settings.set_value("", "loadlast", "1x");
    // lastprofile names a file that does not exist, so the start keeps its start tree and no
    // profile.
    settings.set_value("", "lastprofile", (home / "gone.pfl").string() + "x");
    start();
    EXPECT_EQ(tree_texts(), (std::vector<std::string> { "New System 1" }));
    EXPECT_EQ(window().windowTitle(), "KYN230E software for Uniden USC230E");
    EXPECT_EQ(ws().profile(), "");
    // The status label, not a dialog, names the missing file.
    EXPECT_NE(window().status_label()->text().indexOf(QStringLiteral("gone.pfl")), -1);
    EXPECT_TRUE(prompter.prompts().empty()) << "no start-up step shows a message";
}

TEST_F(GuiProfiles, CreatorTakesDroppedFilesAndItsButtonsKeepTheCounts)
{
    for (const char* name : { "a.mem", "b.mem", "c.mem" })
        test::write_conventional_mem(systems() / name, name);
    start();
    // The creator is rooted at the systems folder, which holds a.mem, b.mem and c.mem.
    ProfileCreatorWindow creator(prompter, systems(), &window());
    creator.show();
    EXPECT_EQ(creator.windowTitle(), "Profile Creator:");
    EXPECT_EQ(creator.folder_tree()->currentItem()->text(0), "systems");
    EXPECT_EQ(
        creator.folder_tree()->topLevelItem(0)->text(0).toStdString(), "Home (" + home.path().string() + ")");
    EXPECT_EQ(
        creator.findChild<QPushButton*>(QStringLiteral("importAllButton"))->text(), "Import All (max.200)");

    // A drag from the "System Files:" list onto the "Profile Created:" list.
    SystemFilesList* files = creator.files_list();
    files->topLevelItem(0)->setSelected(true);
    files->topLevelItem(2)->setSelected(true);
    // Model mimeData returns a new object, which the test owns here because there is no QDrag to
    // take it.
    std::unique_ptr<QMimeData> mime(files->model()->mimeData(files->selectionModel()->selectedIndexes()));
    ASSERT_NE(mime, nullptr);
    // A drop goes where the drag entered and was accepted.
    QWidget* target = creator.profile_list()->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Only the two selected files, a.mem and c.mem, are added, in list order.
    EXPECT_EQ(creator.creator().entries(),
        (std::vector<std::string> { (systems() / "a.mem").string(), (systems() / "c.mem").string() }));
    EXPECT_EQ(creator.profile_count()->text(), "2");

    // After a.mem is deleted from disk, Clean Up drops its entry, leaving 1.
    fs::remove(systems() / "a.mem");
    creator.findChild<QPushButton*>(QStringLiteral("cleanUpButton"))->click();
    EXPECT_EQ(creator.profile_count()->text(), "1");
    creator.profile_list()->item(0)->setSelected(true);
    creator.findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
    EXPECT_EQ(creator.profile_list()->count(), 0);

    // Yes asks to save, and the save dialog is then cancelled, so reject keeps the window open.
    // The next reject, answered No, closes it.
    prompter.answer(Answer::Yes).save_file_answer(std::nullopt);
    creator.reject();
    EXPECT_TRUE(creator.isVisible()) << "a save asked for and cancelled keeps the window";
    prompter.answer(Answer::No);
    creator.reject();
    EXPECT_FALSE(creator.isVisible());
}

} // namespace
} // namespace kyn::ui
