// The main window driven as a user drives it: start-up, the tree, quick-key labels,
// the menus, the timers and the exit question.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/edition.h"
#include "core/settings.h"
#include "core/system_file_commands.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "ui/ui_test_env.h"

#include "ui/editor_tab_strip.h"
#include "ui/main_window.h"
#include "ui/settings_editor_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <sstream>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;

// Stands in for the desktop: it records every path and address it is asked to open. open_file
// answers with opens_files, so a test can act as a desktop that has no program for the file, and
// open_url always reports success.
class RecordingOpener : public DesktopOpener {
public:
    bool open_file(const std::string& path) override
    {
        // The path is recorded before the answer is given, so a refused open still shows up in
        // files.
        files.push_back(path);
        return opens_files;
    }
    bool open_url(const std::string& url) override
    {
        urls.push_back(url);
        return true;
    }
    std::vector<std::string> files;
    std::vector<std::string> urls;
    bool opens_files = true; ///< false: the desktop has no program for the file
};

// Reads the whole file as raw bytes. Binary mode keeps "\r\n" line ends as they are on disk. The
// tests only search the result for a cell value, so its exact layout does not matter.
std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own isolated home, folders under it, in-memory settings, a scripted prompter
// and a recording opener. The window is built only by start(), so a test can seed settings or
// files first. m_window is declared last, so it is destroyed before the objects it was built with.
class GuiMainWindow : public ::testing::Test {
protected:
    // Each call replaces the previous window. The old one is destroyed without close(), which is
    // what a kill looks like to the recovery test, and only then does the new one start. The first
    // option is false here, where the splash test passes true. The app folder is where the manual
    // is looked for.
    MainWindow& start()
    {
        m_window = std::make_unique<MainWindow>(folders, settings, prompter, opener);
        m_window->start(StartOptions { false, QString::fromStdString((home / "app").string()) });
        // Waiting for the window to be exposed means later synthetic mouse clicks land on laid-out
        // widgets.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }
    MainWindow& window() { return *m_window; }
    Workspace& ws() { return m_window->workspace(); }
    QTreeWidgetItem* node(const std::string& key)
    {
        // Returns nullptr when the tree has no node with this key; the delete and close tests rely
        // on that.
        return m_window->tree()->item_for_key(QString::fromStdString(key));
    }
    QString node_text(const std::string& key)
    {
        const QTreeWidgetItem* item = node(key);
        // A placeholder instead of a null dereference, so a missing node fails the comparison with
        // a readable message.
        return item ? item->text(0) : QStringLiteral("<no node>");
    }
    // Looks the action up by object name among the window's descendants, so it yields nullptr for
    // a name the window never created.
    QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    void click_node(const std::string& key)
    {
        QTreeWidgetItem* item = node(key);
        // An ASSERT inside a void helper only returns from the helper, so the calling test
        // continues after a missing node is reported.
        ASSERT_NE(item, nullptr) << key;
        SystemTreeWidget* tree = m_window->tree();
        // The node is scrolled into view first, because visualItemRect gives a usable centre only
        // for an item that is shown in the viewport.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    void open_tree_menu_on(const std::string& key)
    {
        SystemTreeWidget* tree = m_window->tree();
        tree->scrollToItem(node(key));
        // Emitting the signal runs the window's own handler without a real right-click. The tests
        // show that this handler selects and loads the node and sets which actions are enabled.
        // The pop-up is then hidden so its actions stay readable without leaving a menu open.
        Q_EMIT tree->customContextMenuRequested(tree->visualItemRect(node(key)).center());
        m_window->tree_menu()->hide();
    }

    // Keeps every file the window writes inside a per-test folder.
    test::IsolatedHome home;
    // The data and docs folders sit under the isolated home, so leftover and backup files can be
    // planted and checked by path.
    Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    test::ScriptedPrompter prompter;
    RecordingOpener opener;

private:
    std::unique_ptr<MainWindow> m_window;
};

/// Notes, when the watched window first shows, whether the splash is still on screen.
class SplashWatch : public QObject {
public:
    // Only the first Show event is considered. At that moment every top-level widget is scanned
    // for a visible one named "splash". Returning false lets the event go on to the window as
    // normal.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            for (const QWidget* w : QApplication::topLevelWidgets())
                splash_over |= w->objectName() == QStringLiteral("splash") && w->isVisible();
        }
        return false;
    }
    bool shown = false;
    bool splash_over = false;
};

TEST_F(GuiMainWindow, TheSplashIsGoneBeforeTheMainWindowShows)
{
    // The window is built by hand here rather than through start(), so the filter can be installed
    // before the first show.
    MainWindow w(folders, settings, prompter, opener);
    SplashWatch watch;
    w.installEventFilter(&watch);
    // The first option true is the only difference from start().
    w.start(StartOptions { true, QString::fromStdString((home / "app").string()) });
    EXPECT_TRUE(watch.shown);
    EXPECT_FALSE(watch.splash_over);
    for (const QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == QStringLiteral("splash") && top->isVisible());
}

TEST_F(GuiMainWindow, StartsWithNewSystemOneAndDefaultSettings)
{
    start();
    EXPECT_EQ(window().windowTitle(), "KYN230E software for Uniden USC230E");
    // The configuration node is off by default, so the single system is the only top-level item.
    ASSERT_EQ(window().tree()->topLevelItemCount(), 1);
    const QTreeWidgetItem* system = window().tree()->topLevelItem(0);
    EXPECT_EQ(SystemTreeWidget::key_of(system), "SYSTEM1");
    EXPECT_EQ(system->text(0), "New System 1");
    EXPECT_TRUE(system->isExpanded());
    ASSERT_EQ(system->childCount(), 10);
    // Group g of system 1 sits at child index g - 1. The text is trimmed because node texts may
    // carry padding for the quick-key labels.
    for (int g = 1; g <= 10; ++g) {
        EXPECT_EQ(SystemTreeWidget::key_of(system->child(g - 1)), QString::fromStdString(group_key(1, g)));
        EXPECT_EQ(system->child(g - 1)->text(0).trimmed(), QStringLiteral("Group%1").arg(g));
    }
    EXPECT_EQ(ws().current(), 1);
    EXPECT_EQ(ws().loaded(), 1);
    // The system button does create work files; the exit fixture asserts them after clicking it.
    EXPECT_FALSE(fs::exists(ws().work_file(1))) << "system 1 has no work file at start";

    EXPECT_TRUE(window().isMaximized());
    // The pane width with nothing stored.
    EXPECT_EQ(window().pane_width_twips(), 3000);
    EXPECT_TRUE(action("actionAutoSort")->isChecked());
    EXPECT_EQ(window().labels_button()->text(), "Hide");
    EXPECT_EQ(window().work_page(), MainWindow::WorkPage::Start);
    EXPECT_TRUE(fs::is_directory(folders.work_area));
    EXPECT_TRUE(fs::is_directory(folders.user_data));
    EXPECT_EQ(window().serial_settings().baud, 115200);
}

TEST_F(GuiMainWindow, ConfigurationNodeComesFirstWhenAskedForAndLeavesTheLoadedSystem)
{
    // Settings are seeded before start(), because the window reads them only while starting.
    settings.set_value("", "browser_showset", "1x");
    start();
    ASSERT_EQ(window().tree()->topLevelItemCount(), 2);
    EXPECT_EQ(SystemTreeWidget::key_of(window().tree()->topLevelItem(0)), "settings1");
    EXPECT_EQ(window().tree()->topLevelItem(0)->text(0), "Configuration");
    // The button adds system 2 and loads it. Clicking the configuration node afterwards switches
    // the category to settings but keeps system 2 loaded.
    window().system_button()->click();
    click_node("settings1");
    EXPECT_EQ(ws().category(), NodeCategory::Settings);
    EXPECT_EQ(ws().loaded(), 2);
}

TEST_F(GuiMainWindow, StartRemovesWorkFilesOfAnEarlierRun)
{
    // Planted as if by an earlier run that never cleaned up. start() must remove both names.
    test::write_bytes(folders.work_area / "temp7.txt", "C\r\n");
    test::write_bytes(folders.work_area / "lotemp.dat", "x");
    start();
    EXPECT_FALSE(fs::exists(folders.work_area / "temp7.txt"));
    EXPECT_FALSE(fs::exists(folders.work_area / "lotemp.dat"));
}

TEST_F(GuiMainWindow, StoredPaneWidthIsClampedAndShownInTwips)
{
    // stored is the raw setting and twips is the width expected after clamping: 500 is raised to
    // 1000, 20000 is cut to 10000, and 4500 is kept.
    struct Case {
        const char* stored;
        int twips;
    };
    // The least width a pane's content needs, which the splitter never goes below.
    const auto least = [](const QWidget* pane) {
        // Uses the explicit minimum width when it is set, otherwise the size hint, so the expected
        // value follows the same lower bound the splitter keeps.
        return pane->minimumWidth() > 0 ? pane->minimumWidth() : pane->minimumSizeHint().width();
    };
    // Every case calls start() again, so a fresh window reads each stored value.
    for (auto c : { Case { "500x", 1000 }, Case { "20000x", 10000 }, Case { "4500x", 4500 } }) {
        settings.set_value("", "panewidth", c.stored);
        start();
        EXPECT_EQ(window().pane_width_twips(), c.twips) << c.stored;
        // Shown as stored, within what both panes' content needs.
        const QSplitter* splitter = window().splitter();
        // The largest left-pane width that still leaves room for the handle and for the right
        // pane's own minimum.
        const int most = splitter->width() - splitter->handleWidth() - least(splitter->widget(1));
        // The stored twips are turned into pixels and then bounded on both sides. For example,
        // 10000 twips wider than the window leaves the pane at most.
        EXPECT_EQ(splitter->sizes().value(0),
            std::clamp(Twips::of(&window()).to_pixels(c.twips), least(splitter->widget(0)), most))
            << c.stored;
    }
    // The 4500 twips asked for last fit the window as they are.
    EXPECT_EQ(window().splitter()->sizes().value(0), Twips::of(&window()).to_pixels(4500));
}

TEST_F(GuiMainWindow, StoredNormalWindowGeometryIsRestoredOnAScreenPresent)
{
    // With this stored state the window is expected to come up not maximized, at the stored twip
    // geometry converted to pixels.
    settings.set_value("", "winstate", "0x");
    settings.set_value("", "winleft", "1500x");
    settings.set_value("", "wintop", "750x");
    settings.set_value("", "winwidth", "15000x");
    settings.set_value("", "winheight", "9000x");
    start();
    const Twips twips = Twips::of(&window());
    EXPECT_FALSE(window().isMaximized());
    EXPECT_EQ(window().geometry(),
        QRect(twips.to_pixels(1500), twips.to_pixels(750), twips.to_pixels(15000), twips.to_pixels(9000)));

    // Stored on a screen that is gone, larger than the one present: moved and fitted.
    settings.set_value("", "winleft", "90000x");
    // Both values are far beyond any real screen, so the window has to be moved back onto the
    // primary screen and narrowed to fit it.
    settings.set_value("", "winwidth", "90000x");
    start();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // Only overlap and width are checked, because the exact fitted position is up to the window.
    EXPECT_TRUE(room.intersects(window().geometry())) << "on the screen present";
    EXPECT_LE(window().width(), room.width());
}

TEST_F(GuiMainWindow, FirstStartOpensMaximizedWithMostOfTheScreenAsItsNormalSize)
{
    start();
    EXPECT_TRUE(window().isMaximized());
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect normal = window().normalGeometry();
    // The normal size is four fifths of the available area. An 1000 by 800 area gives 800 by 640,
    // centred on the area.
    EXPECT_EQ(normal.size(), room.size() * 4 / 5);
    EXPECT_EQ(normal.center(), room.center());
}

TEST_F(GuiMainWindow, ClickingAGroupOfAnotherSystemWritesTheLoadedSystemFirst)
{
    start();
    // Adds system 2 and leaves it loaded, so the next click on a system-1 group has to switch
    // systems.
    window().system_button()->click();
    ASSERT_EQ(ws().loaded(), 2);
    ASSERT_NE(node("SYSTEM2"), nullptr);
    // Expanding both systems makes their group nodes visible for click_node.
    action("actionExpandAll")->trigger();

    click_node(group_key(1, 3));
    ASSERT_EQ(ws().loaded(), 1);
    EXPECT_EQ(ws().selected_group(), 3);
    ws().grids().group(3).set_cell(1, 1, "151.8125");

    // Another group of the loaded system does not reload the grids.
    click_node(group_key(1, 4));
    EXPECT_EQ(ws().grids().group(3).cell(1, 1), "151.8125");
    EXPECT_EQ(file_text(ws().work_file(1)).find("151.8125"), std::string::npos);

    // Leaving system 1 writes its grids to its work file first, then loads system 2. That is why
    // group 3 now reads empty.
    click_node(group_key(2, 1));
    EXPECT_EQ(ws().loaded(), 2);
    EXPECT_NE(file_text(ws().work_file(1)).find("151.8125"), std::string::npos);
    EXPECT_EQ(ws().grids().group(3).cell(1, 1), "");

    // Coming back reloads system 1 from its work file, so the value written at the switch returns.
    click_node(group_key(1, 3));
    EXPECT_EQ(ws().grids().group(3).cell(1, 1), "151.8125");
}

TEST_F(GuiMainWindow, NewSystemsFromButtonAndMenu)
{
    start();
    // The button makes a conventional system with ten groups. The menu action then makes a race
    // system with five groups named Car1 onward.
    window().system_button()->click();
    action("actionNewRaceSystem")->trigger();
    ASSERT_EQ(window().tree()->topLevelItemCount(), 3);
    EXPECT_EQ(node_text("SYSTEM2").trimmed(), "New System 2");
    EXPECT_EQ(node("SYSTEM2")->childCount(), 10);
    EXPECT_EQ(node("SYSTEM3")->childCount(), 5);
    EXPECT_EQ(node(group_key(3, 1))->text(0).trimmed(), "Car1");
    EXPECT_EQ(ws().current(), 3);
    EXPECT_EQ(SystemTreeWidget::key_of(window().tree()->currentItem()), "SYSTEM3");
    // Both new systems are given work files at once, unlike system 1 at start.
    EXPECT_TRUE(fs::exists(ws().work_file(2)));
    EXPECT_TRUE(fs::exists(ws().work_file(3)));
}

TEST_F(GuiMainWindow, QuickKeyLabelsFollowTheTablesAndTheSwitch)
{
    start();
    auto& s = ws().system(1);
    // The shown labels run one lower than the stored values: 3 is shown as Q:2, 5 as Q:4, and 10
    // as Q:0.
    s.params[param::quick_key] = "3";
    // Group 1 is locked out and has no key; its label ends in L/E.
    s.groups[1][group_field::lockout] = "1";
    s.groups[1][group_field::quick_key] = "";
    s.groups[1][group_field::content] = "0";
    s.groups[2][group_field::quick_key] = "10";
    s.groups[2][group_field::content] = "1";
    // The refresh is run directly rather than waiting for its timer. Afterwards no refresh may be
    // pending.
    ws().schedule_refresh();
    window().deferred_refresh();
    EXPECT_FALSE(ws().refresh_pending());

    const QString system = node_text("SYSTEM1");
    // The quick keys changed, so the system holds unsaved changes: its "*" is in front.
    EXPECT_TRUE(system.startsWith("*New System 1  ")) << system.toStdString();
    EXPECT_TRUE(system.endsWith(" Q:2")) << system.toStdString();
    EXPECT_TRUE(node_text(group_key(1, 1)).startsWith("Group1 ")) << node_text(group_key(1, 1)).toStdString();
    EXPECT_TRUE(node_text(group_key(1, 1)).endsWith(" L/E")) << node_text(group_key(1, 1)).toStdString();
    EXPECT_TRUE(node_text(group_key(1, 2)).endsWith(" Q:0")) << node_text(group_key(1, 2)).toStdString();

    // The key part ends at the tree's width less the margin, within one space (and a
    // pixel of rounding: the parts are measured apart).
    const QFontMetrics metrics(window().tree()->font());
    // The label is padded with spaces so that the key ends at the tree width less a 900-twip
    // margin. The checks allow one space and one pixel of slack.
    const int room = window().tree()->width() - Twips::of(&window()).to_pixels(900);
    EXPECT_LE(metrics.horizontalAdvance(system), room + 1);
    EXPECT_GE(metrics.horizontalAdvance(system) + metrics.horizontalAdvance(' '), room - 1);

    // With no system key the label goes away entirely, leaving only the unsaved mark and the name.
    s.params[param::quick_key] = "";
    ws().schedule_refresh();
    window().deferred_refresh();
    EXPECT_EQ(node_text("SYSTEM1"), "*New System 1");

    // The button text names the next action, so it reads Show while labels are hidden. Hiding
    // strips the label from group texts too.
    window().labels_button()->click();
    EXPECT_EQ(window().labels_button()->text(), "Show");
    EXPECT_EQ(node_text(group_key(1, 2)), "Group2");
    // With the labels off the deferred refresh leaves the texts alone.
    s.params[param::quick_key] = "5";
    ws().schedule_refresh();
    window().deferred_refresh();
    EXPECT_EQ(node_text("SYSTEM1"), "*New System 1");
    // Turning labels back on applies the newest key: stored 5 is shown as Q:4.
    window().labels_button()->click();
    EXPECT_EQ(window().labels_button()->text(), "Hide");
    EXPECT_TRUE(node_text("SYSTEM1").endsWith(" Q:4"));
}

TEST_F(GuiMainWindow, RenameGroupEditsInPlaceExceptInRaceSystems)
{
    start();
    open_tree_menu_on(group_key(1, 2));
    ASSERT_TRUE(action("actionRenameGroup")->isEnabled());
    action("actionRenameGroup")->trigger();
    // The in-place editor is a QLineEdit child of the tree. It is created only by the rename
    // action.
    auto* editor = window().tree()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Group2") << "the edit starts from the bare name";
    editor->selectAll();
    QTest::keyClicks(editor, "Dispatch");
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit is committed through the event loop, so the test polls until the tree reports that
    // no edit is open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().tree()->editing_in_place(); }));
    EXPECT_EQ(ws().group_name(1, 2), "Dispatch");
    EXPECT_EQ(ws().grids().tab_caption(2), "Dispatch");
    // The rename updates the model and the tab caption at once. The label is restored by the next
    // deferred refresh.
    window().deferred_refresh();
    EXPECT_TRUE(node_text(group_key(1, 2)).startsWith("Dispatch "))
        << node_text(group_key(1, 2)).toStdString();

    open_tree_menu_on("SYSTEM1");
    EXPECT_FALSE(action("actionRenameGroup")->isEnabled());

    // The new race system becomes system 2. Its Car groups must not be renameable.
    action("actionNewRaceSystem")->trigger();
    action("actionExpandAll")->trigger();
    open_tree_menu_on(group_key(2, 1));
    EXPECT_FALSE(action("actionRenameGroup")->isEnabled());
    // Triggering the disabled action must open no editor and leave the name as it was.
    action("actionRenameGroup")->trigger();
    EXPECT_FALSE(window().tree()->editing_in_place());
    EXPECT_EQ(ws().group_name(2, 1), "Car1");
}

TEST_F(GuiMainWindow, CollapseAndExpandAllKeepTheRegisterInStep)
{
    start();
    window().system_button()->click();
    action("actionCollapseAll")->trigger();
    EXPECT_FALSE(node("SYSTEM1")->isExpanded());
    // The workspace keeps its own expanded flag per system. Collapse and expand must change it
    // together with the widget.
    EXPECT_FALSE(ws().tree().find(1)->expanded);
    action("actionExpandAll")->trigger();
    EXPECT_TRUE(node("SYSTEM1")->isExpanded());
    EXPECT_TRUE(node("SYSTEM2")->isExpanded());
    EXPECT_TRUE(ws().tree().find(2)->expanded);
}

TEST_F(GuiMainWindow, MenusHoldEveryEntryAndOnlyTheBuiltOnesAreEnabled)
{
    start();
    struct Entry {
        const char* name;
        bool enabled;
    };
    // Every menu entry with its enabled state right after start. The pastes are off because
    // nothing has been copied yet, and Add New System is off as well.
    for (auto e : { Entry { "actionNewConvSystem", true }, Entry { "actionNewRaceSystem", true },
             Entry { "actionNewGroup", true }, Entry { "actionQuickSave", true },
             Entry { "actionOpenSystem", true }, Entry { "actionSaveSystem", true },
             Entry { "actionSaveSystemAs", true }, Entry { "actionCloseSystem", true },
             Entry { "actionOpenProfile", true }, Entry { "actionSaveProfile", true },
             Entry { "actionSaveProfileAs", true }, Entry { "actionCloseProfile", true },
             Entry { "actionCloseAllSystems", true }, Entry { "actionImportCsv", true },
             Entry { "actionMemBatchImport", true }, Entry { "actionProfileCreator", true },
             Entry { "actionCreateSystems", true }, Entry { "actionExit", true },
             Entry { "actionViewSystemEditor", true }, Entry { "actionViewConfiguration", true },
             Entry { "actionReadData", true }, Entry { "actionSendData", true },
             Entry { "actionCommSetup", true }, Entry { "actionLockouts", true },
             Entry { "actionSoftwareOptions", true }, Entry { "actionOverviewPerSystem", true },
             Entry { "actionOverviewPerKey", true }, Entry { "actionQuickKeyStatus", true },
             Entry { "actionManual", true }, Entry { "actionAbout", true },
             Entry { "actionEditGroups", true }, Entry { "actionAddGroup", true },
             Entry { "actionDeleteGroup", true }, Entry { "actionCopyGroup", true },
             Entry { "actionPasteGroup", false }, Entry { "actionAddNewSystem", false },
             Entry { "actionDeleteSystem", true }, Entry { "actionCopySystem", true },
             Entry { "actionPasteSystem", false }, Entry { "actionSortByName", true },
             Entry { "actionSortByQuickKey", true }, Entry { "actionSortByQuickKeyUniden", true },
             Entry { "actionSortCarDriver", true }, Entry { "actionSortCarNumber", true },
             Entry { "actionAutoSort", true }, Entry { "actionCopyQkeyInName", true },
             Entry { "actionCollapseAll", true }, Entry { "actionExpandAll", true } }) {
        QAction* a = action(e.name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.name;
    }
    EXPECT_EQ(action("actionReadData")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(action("actionSendData")->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_TRUE(action("actionViewSystemEditor")->isChecked());
    EXPECT_TRUE(window().group_button()->isEnabled());
    // "Sort Car by" opens only while a race system is current.
    EXPECT_FALSE(window().findChild<QMenu*>("sortCarMenu")->isEnabled());
    EXPECT_TRUE(window().overview_button()->isEnabled());
    EXPECT_EQ(window().group_button()->text(), "Car/Group");
    // The "Tree" menu is the tree's pop-up, not a menu bar entry.
    EXPECT_FALSE(window().menuBar()->actions().contains(window().tree_menu()->menuAction()));
}

TEST_F(GuiMainWindow, OneMenuBarThePageInFrontFillsWithItsMenusAndShortcuts)
{
    start();
    // A probe in the system editor's first menu: its shortcut is live only while the
    // editor is in front.
    auto* probe = new QAction(QStringLiteral("Probe"), window().system_editor());
    probe->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F12")));
    window().system_editor()->menu_bar()->actions().first()->menu()->addAction(probe);
    int fired = 0;
    QObject::connect(probe, &QAction::triggered, [&fired] { ++fired; });

    const int tree_top = window().tree()->mapTo(&window(), QPoint(0, 0)).y();
    const QRect bar = window().menuBar()->geometry();
    // For each page this checks that the bar and the tree do not move, that the bar holds that
    // page's menus, that every title has an access key except the model-name menu, and how often
    // the probe's shortcut fires.
    auto check_page = [&](MainWindow::WorkPage page, const QList<QAction*>& menus, int probe_fires) {
        // The page is cast to int so the trace prints a number.
        SCOPED_TRACE(static_cast<int>(page));
        ASSERT_EQ(window().work_page(), page);
        EXPECT_TRUE(window().menuBar()->isVisible());
        EXPECT_EQ(window().menuBar()->geometry(), bar) << "the menu bar stays where it is";
        EXPECT_EQ(window().tree()->mapTo(&window(), QPoint(0, 0)).y(), tree_top) << "the tree does not move";
        EXPECT_EQ(window().menuBar()->actions(), menus);
        for (const QAction* menu : window().menuBar()->actions()) {
            if (menu->text() == QLatin1String(edition::model_name))
                EXPECT_FALSE(menu->text().contains(u'&'));
            else
                EXPECT_TRUE(menu->text().contains(u'&')) << menu->text().toStdString() << " has an access key";
        }
        fired = 0;
        QTest::keySequence(&window(), QKeySequence(QStringLiteral("Ctrl+Alt+F12")));
        EXPECT_EQ(fired, probe_fires);
    };
    // Captured on the start page, these are the window's own menus to compare against.
    const QList<QAction*> own = window().menuBar()->actions();
    check_page(MainWindow::WorkPage::Start, own, 0);
    // Clicking a group brings the system editor to the front; clicking a system node brings the
    // settings editor.
    click_node(group_key(1, 1));
    check_page(MainWindow::WorkPage::SystemEditor, window().system_editor()->menu_bar()->actions(), 1);
    click_node("SYSTEM1");
    check_page(MainWindow::WorkPage::SettingsEditor, window().settings_editor()->menu_bar()->actions(), 0);
}

TEST_F(GuiMainWindow, UnsavedMarkUntilSavedThenTheSaveIsSaidAndListedInOpenRecent)
{
    start();
    click_node(group_key(1, 1));
    ws().grids().group(1).set_cell(1, 1, "154.4300");
    // The unsaved mark appears after an edit through a later update, so the test polls for up to
    // three seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return node_text("SYSTEM1").startsWith(u'*'); }, 3000));
    EXPECT_EQ(node_text("SYSTEM1"), "*New System 1");
    EXPECT_EQ(window().windowTitle(), "*KYN230E software for Uniden USC230E");

    action("actionSaveSystem")->trigger();
    // Save with no file name writes "<system name>.mem" into the user data folder. That full path
    // is what the status line and the recent list show.
    const QString saved = QString::fromStdString((ws().user_data_folder() / "New System 1.mem").string());
    EXPECT_EQ(node_text("SYSTEM1"), "New System 1");
    EXPECT_EQ(window().windowTitle(), "KYN230E software for Uniden USC230E");
    EXPECT_EQ(window().statusBar()->currentMessage(), "Saved New System 1 to " + saved);

    auto* recent = window().findChild<QMenu*>("recentMenu");
    ASSERT_NE(recent, nullptr);
    // The recent menu fills its entries when it is about to show, so the signal is emitted by
    // hand.
    Q_EMIT recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions()[0]->text(), "&1 " + saved);
    recent->actions()[0]->trigger();
    // Opening a recent file that is already open adds it again as a second system.
    ASSERT_EQ(ws().tree().systems().size(), 2u) << "Open Recent opened the file again";
    EXPECT_EQ(ws().system(ws().current()).file_name, saved.toStdString());
}

TEST_F(GuiMainWindow, AfterAnUnexpectedStopTheNextStartOffersTheSystemsBack)
{
    start();
    click_node(group_key(1, 1));
    ws().grids().group(1).set_cell(1, 1, "462.5500");
    // The recovery list appears some time after the first unsaved edit.
    const fs::path list = folders.data / "recovery" / "session.txt";
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(list); }, 3000)) << "written within two seconds";

    // The window goes without its exit: as after a kill, the copy stays.
    prompter.answer(Prompter::Answer::Yes);
    start();
    EXPECT_EQ(prompter.questions(), std::vector<std::string> {
        "Restore the systems that were open when KYN230E last stopped unexpectedly?" });
    ASSERT_EQ(ws().tree().systems().size(), 1u);
    click_node(group_key(ws().current(), 1));
    EXPECT_EQ(ws().grids().group(1).cell(1, 1), "462.5500");
    // A restored system keeps its unsaved mark until it is saved.
    EXPECT_EQ(node_text(system_key(ws().current())), "*New System 1") << "still not saved";

    // A clean exit leaves nothing to restore.
    prompter.answer(Prompter::Answer::No);
    EXPECT_TRUE(window().close());
    EXPECT_FALSE(fs::exists(list));
    start();
    // The two questions are the restore question and the exit question; the third start adds none.
    EXPECT_EQ(prompter.questions().size(), 2u) << "no restore question after a clean exit";
}

TEST_F(GuiMainWindow, SoftwareManualOpensWhenPresentElseSaysWhereItLooked)
{
    start();
    // The manual is looked for only in the app folder passed to start.
    const fs::path manual = home / "app" / "manual.md";
    action("actionManual")->trigger();
    // A missing manual is reported through the prompter, and the opener is never called.
    EXPECT_TRUE(opener.files.empty());
    EXPECT_EQ(prompter.messages(),
        std::vector<std::string> { "The software manual was not found. Looked for:\n" + manual.string() });

    test::write_bytes(manual, "# KYN230E\n");
    action("actionManual")->trigger();
    EXPECT_EQ(opener.files, std::vector<std::string> { manual.string() });
    EXPECT_EQ(prompter.messages().size(), 1u);

    // Now the opener refuses, so a second message says that no program was found.
    opener.opens_files = false;
    action("actionManual")->trigger();
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_EQ(prompter.messages()[1],
        "The software manual " + manual.string() + " could not be opened: no program to show it was found.");
}

TEST_F(GuiMainWindow, TimedBackupEveryTwentyFirstMinuteWaitsForAScannerSession)
{
    start();
    // Counts backup sets. Each set is one folder directly under the backup folder.
    const auto backup_sets = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folders.backup))
            n += entry.is_directory() ? 1 : 0;
        return n;
    };
    // Twenty ticks, one short of the interval, make no backup.
    for (int i = 1; i < 21; ++i)
        window().backup_tick();
    EXPECT_EQ(backup_sets(), 0);
    window().set_scanner_session_active(true);
    // The twenty-first tick falls inside a scanner session, so the backup is held back rather than
    // dropped.
    window().backup_tick();
    EXPECT_EQ(backup_sets(), 0) << "no backup while a scanner session runs";
    window().set_scanner_session_active(false);
    // The first tick after the session ends makes the held-back backup.
    window().backup_tick();
    ASSERT_EQ(backup_sets(), 1);
    const fs::path set = fs::directory_iterator(folders.backup)->path();
    // A set holds each system as "<name>.mem", and taking a backup asks the user nothing.
    EXPECT_TRUE(fs::exists(set / "New System 1.mem"));
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(GuiMainWindow, StatusLineShowsTheMessageInRed)
{
    start();
    window().set_status_message("sort cmd6 nodes missing");
    EXPECT_EQ(window().status_label()->text(), "sort cmd6 nodes missing");
    EXPECT_TRUE(window().status_label()->isVisible());
    // The label's palette is set to red text.
    EXPECT_EQ(window().status_label()->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// --- exit ----------------------------------------------------------------------------

class GuiExit : public GuiMainWindow {
protected:
    // Every exit test starts with two systems that both have work files. A failed ASSERT here
    // stops the test before its body runs.
    void SetUp() override
    {
        start();
        window().system_button()->click();
        ASSERT_TRUE(fs::exists(ws().work_file(1)));
        ASSERT_TRUE(fs::exists(ws().work_file(2)));
    }
    // True only while both systems' work files are still on disk.
    bool work_files_remain() { return fs::exists(ws().work_file(1)) && fs::exists(ws().work_file(2)); }
};

TEST_F(GuiExit, CancelKeepsRunningWithEveryWorkFile)
{
    prompter.answer(Prompter::Answer::Cancel);
    // Cancel makes close() return false, so the window stays open and nothing is removed.
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(work_files_remain());
    ASSERT_EQ(prompter.prompts().size(), 1u);
    const auto& q = prompter.prompts()[0];
    EXPECT_EQ(q.text, "Quick Save System Files First?");
    EXPECT_EQ(q.title, "Warning");
    EXPECT_EQ(q.icon, Prompter::Icon::Error);
    EXPECT_TRUE(q.with_cancel);
    // The default comes back because settings are written only when the exit goes ahead.
    EXPECT_EQ(read_setting(settings, "panewidth", "unwritten"), "unwritten");
}

TEST_F(GuiExit, NoRemovesWorkFilesAndWritesSettings)
{
    prompter.answer(Prompter::Answer::No);
    EXPECT_TRUE(window().close());
    EXPECT_FALSE(fs::exists(ws().work_file(1)));
    EXPECT_FALSE(fs::exists(ws().work_file(2)));
    EXPECT_FALSE(fs::exists(folders.user_data / "New System 1.mem")) << "No saves nothing";
    // Settings are written even when nothing is saved: the default pane width, the maximized state
    // as 2, and autosort still on.
    EXPECT_EQ(read_setting(settings, "panewidth", ""), "3000");
    EXPECT_EQ(read_setting(settings, "winstate", ""), "2");
    EXPECT_EQ(read_setting(settings, "autosort", ""), "True");
    EXPECT_EQ(read_setting(settings, "datadir", ""), folders.user_data.string());
    // Without a profile, no lastprofile key is written.
    EXPECT_EQ(read_setting(settings, "lastprofile", "unwritten"), "unwritten");
    EXPECT_TRUE(fs::exists(folders.data / "defdata.ini"));
    EXPECT_TRUE(fs::exists(folders.data / "history.txt"));
}

TEST_F(GuiExit, YesSavesEverySystemThenExits)
{
    prompter.answer(Prompter::Answer::Yes);
    // Autosort is turned off before the exit, so the written value shows the current switch, not
    // the default.
    action("actionAutoSort")->trigger();
    EXPECT_TRUE(window().close());
    // Yes saves every open system into the user data folder before the work files are removed.
    EXPECT_TRUE(fs::exists(folders.user_data / "New System 1.mem"));
    EXPECT_TRUE(fs::exists(folders.user_data / "New System 2.mem"));
    EXPECT_FALSE(fs::exists(ws().work_file(1)));
    EXPECT_EQ(read_setting(settings, "autosort", ""), "False");
}

TEST_F(GuiExit, YesWithAFailedSaveCancelsTheExitAndKeepsTheWorkFiles)
{
    // System 2's file lies under a plain file, so it cannot be written.
    test::write_bytes(home / "blocker", "not a folder");
    // Its parent path is a plain file, so the save fails. That failure stops the exit.
    ws().system(2).file_name = (home / "blocker" / "two.mem").string();
    prompter.answer(Prompter::Answer::Yes);
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(work_files_remain());
    ASSERT_EQ(prompter.messages().size(), 1u);
    // The message names the file that failed.
    EXPECT_NE(prompter.messages()[0].find("two.mem NOT SAVED!"), std::string::npos) << prompter.messages()[0];
    // The exit was cancelled, so no settings were written.
    EXPECT_EQ(read_setting(settings, "datadir", "unwritten"), "unwritten");
}

TEST_F(GuiExit, ProfileOpenWritesLastProfileNotDatadir)
{
    // With a profile open, the title shows its path, and the exit writes lastprofile in place of
    // datadir.
    window().set_profile("/home/u/scanner.pfl");
    EXPECT_EQ(window().windowTitle(), "KYN230E for Uniden USC230E - Profile: /home/u/scanner.pfl");
    prompter.answer(Prompter::Answer::No);
    EXPECT_TRUE(window().close());
    EXPECT_EQ(read_setting(settings, "lastprofile", ""), "/home/u/scanner.pfl");
    EXPECT_EQ(read_setting(settings, "datadir", "unwritten"), "unwritten");
}

// A one-page HTTP server on the loopback interface, for the status page.
class StatusServer {
public:
    // Serves one fixed page on a loopback port chosen by the system. Each connection reads until
    // the end of the request headers, answers once and disconnects.
    explicit StatusServer(QByteArray body)
        : m_body(std::move(body))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            // The socket is the connection context, so this handler is dropped when the socket is
            // destroyed.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The request is collected across reads, because the headers may arrive in pieces.
                m_request += socket->readAll();
                if (!m_request.contains("\r\n\r\n"))
                    return;
                // Content-Length and Connection: close let the client know where the body ends.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                    + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    // The address the window is told to fetch from, with the port the server actually bound.
    std::string host() const { return "127.0.0.1:" + std::to_string(m_server.serverPort()); }
    const QByteArray& request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_request;
};

TEST_F(GuiMainWindow, StatusPageIsFetchedOnceAndItsAddressOpenedAtExit)
{
    StatusServer server("<html><WEB>https://www.example.org/news</WEB></html>");
    // The status host is seeded before start(), where the single fetch begins.
    settings.set_value("", "statushost", server.host() + "x");
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.request().contains("\r\n\r\n"); }, 10000));
    EXPECT_TRUE(server.request().startsWith("GET /status/kyn230e.html HTTP/1.1"));
    // The parsed page reaches the window only after the reply is handled, so the test polls again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window().status_page().empty(); }, 10000));
    prompter.answer(Prompter::Answer::No);
    EXPECT_TRUE(window().close());
    // On exit the address inside the page's WEB element is handed to the opener.
    EXPECT_EQ(opener.urls, std::vector<std::string> { "https://www.example.org/news" });
}

// --- tree operations ----------------------------------------------------------------

TEST_F(GuiMainWindow, TreeMenuActsOnTheGroupUnderTheMouse)
{
    start();
    window().system_button()->click();
    ASSERT_EQ(ws().loaded(), 2);

    // The right-click clicks the group: system 1 is loaded and the group is the one shown.
    open_tree_menu_on(group_key(1, 3));
    // Opening the menu on a group of the unloaded system 1 loads that system and selects the group
    // first.
    EXPECT_EQ(ws().loaded(), 1);
    EXPECT_EQ(ws().selected_group(), 3);
    EXPECT_TRUE(action("actionDeleteGroup")->isEnabled());
    EXPECT_TRUE(action("actionCopyGroup")->isEnabled());
    EXPECT_FALSE(action("actionDeleteSystem")->isEnabled());
    EXPECT_FALSE(action("actionPasteGroup")->isEnabled());
    ws().grids().group(3).set_cell(1, 1, "151.8125");

    // Yes answers the delete confirmation.
    prompter.answer(Prompter::Answer::Yes);
    action("actionDeleteGroup")->trigger();
    EXPECT_EQ(prompter.questions(), std::vector<std::string> { "Data in group will be lost. Are you sure?" });
    EXPECT_EQ(node(group_key(1, 3)), nullptr);
    EXPECT_EQ(node("SYSTEM1")->childCount(), 9);
    // The groups after the deleted one move up, so slot 3 now holds what was the empty group 4.
    EXPECT_EQ(ws().grids().group(3).cell(1, 1), "");
    EXPECT_EQ(window().work_page(), MainWindow::WorkPage::SystemEditor);
    // After a delete the editor, its tabs and the tree's current node all go to group 1.
    EXPECT_EQ(window().system_editor()->current_group(), 1);
    EXPECT_EQ(window().system_editor()->tabs()->count(), 9);
    EXPECT_EQ(
        SystemTreeWidget::key_of(window().tree()->currentItem()), QString::fromStdString(group_key(1, 1)));

    // On a system node the group actions are off and Delete System is on.
    open_tree_menu_on("SYSTEM2");
    EXPECT_EQ(ws().loaded(), 2);
    EXPECT_FALSE(action("actionDeleteGroup")->isEnabled());
    EXPECT_TRUE(action("actionDeleteSystem")->isEnabled());
}

TEST_F(GuiMainWindow, AddGroupFromThePaneTheMenuAndTheEditor)
{
    start();
    click_node(group_key(1, 2));
    // Three ways to add a group: the pane's group button, the menu action and the editor's add
    // button. Each adds one group, so ten become thirteen.
    window().group_button()->click();
    action("actionNewGroup")->trigger();
    window().system_editor()->findChild<QToolButton*>("addGroupButton")->click();
    ASSERT_EQ(node("SYSTEM1")->childCount(), 13);
    EXPECT_TRUE(node_text(group_key(1, 13)).startsWith("New Group13"))
        << node_text(group_key(1, 13)).toStdString();
    ASSERT_EQ(window().system_editor()->tabs()->count(), 13);
    // A new group is named "New Group" with its number appended, and the tab caption follows.
    EXPECT_EQ(window().system_editor()->tabs()->tab(12).caption, "New Group13");
}

TEST_F(GuiMainWindow, CopyAndPasteGroupsAndSystemsThroughTheTreeMenu)
{
    start();
    click_node(group_key(1, 2));
    ws().grids().group(2).set_cell(1, 1, "151.8125");
    open_tree_menu_on(group_key(1, 2));
    action("actionCopyGroup")->trigger();

    action("actionNewRaceSystem")->trigger();
    // The race system is current here, so the car sort menu opens.
    open_tree_menu_on("SYSTEM2");
    EXPECT_TRUE(window().findChild<QMenu*>("sortCarMenu")->isEnabled());
    ASSERT_TRUE(action("actionPasteGroup")->isEnabled());
    action("actionPasteGroup")->trigger();
    // A pasted group goes at the end of the target system. It keeps its source name and grid
    // content.
    ASSERT_NE(node(group_key(2, 6)), nullptr);
    EXPECT_TRUE(node_text(group_key(2, 6)).startsWith("Group2"));

    open_tree_menu_on("SYSTEM1");
    EXPECT_FALSE(window().findChild<QMenu*>("sortCarMenu")->isEnabled());
    EXPECT_FALSE(action("actionPasteSystem")->isEnabled());
    // Copy System enables Paste System only once.
    action("actionCopySystem")->trigger();
    open_tree_menu_on("SYSTEM2");
    ASSERT_TRUE(action("actionPasteSystem")->isEnabled());
    action("actionPasteSystem")->trigger();
    ASSERT_EQ(window().tree()->topLevelItemCount(), 3);
    // The pasted system has no file, so it shows as unsaved.
    EXPECT_EQ(node_text("SYSTEM3").trimmed(), "*New System 1") << "a pasted copy is in no file";
    EXPECT_EQ(node("SYSTEM3")->childCount(), 10);
    EXPECT_EQ(ws().current(), 3);
    EXPECT_EQ(SystemTreeWidget::key_of(window().tree()->currentItem()), "SYSTEM3");
    EXPECT_EQ(window().work_page(), MainWindow::WorkPage::SettingsEditor);
    action("actionExpandAll")->trigger();
    click_node(group_key(3, 2));
    // The copy carries its grid content, which shows after its group is loaded.
    EXPECT_EQ(ws().grids().group(2).cell(1, 1), "151.8125");
    open_tree_menu_on("SYSTEM3");
    EXPECT_FALSE(action("actionPasteSystem")->isEnabled()) << "one paste per copy";
}

TEST_F(GuiMainWindow, CloseSystemThenCloseAllSystems)
{
    start();
    window().system_button()->click();
    prompter.answer(Prompter::Answer::No);
    action("actionCloseSystem")->trigger();
    // Close System asks only whether to save. No closes system 2 without writing it, and system 1
    // becomes current.
    EXPECT_EQ(prompter.questions(), std::vector<std::string> { "Save data?" });
    EXPECT_EQ(node("SYSTEM2"), nullptr);
    EXPECT_EQ(ws().current(), 1);
    EXPECT_EQ(SystemTreeWidget::key_of(window().tree()->currentItem()), "SYSTEM1");
    EXPECT_EQ(window().work_page(), MainWindow::WorkPage::SettingsEditor);

    prompter.answer(Prompter::Answer::Cancel);
    // Cancel at the quick-save question leaves every system open, and the call returns false.
    EXPECT_FALSE(window().close_all_systems());
    EXPECT_EQ(window().tree()->topLevelItemCount(), 1);

    prompter.answer(Prompter::Answer::No);
    action("actionCloseAllSystems")->trigger();
    EXPECT_EQ(prompter.questions().back(), "Quick Save System Files First?");
    EXPECT_EQ(window().tree()->topLevelItemCount(), 0);
    EXPECT_EQ(ws().current(), 0);
    EXPECT_EQ(window().work_page(), MainWindow::WorkPage::Blank);
    // With nothing open, the user data folder changes to the closed-data folder.
    EXPECT_EQ(ws().user_data_folder(), folders.closed_data);

    // Work goes on in the empty workspace.
    window().system_button()->click();
    EXPECT_EQ(node_text("SYSTEM1").trimmed(), "New System 1");
    action("actionExpandAll")->trigger();
    click_node(group_key(1, 4));
    EXPECT_EQ(window().system_editor()->current_group(), 4);
}

TEST_F(GuiMainWindow, SortsReorderTheTree)
{
    start();
    window().system_button()->click();
    action("actionNewRaceSystem")->trigger();
    struct Sys {
        int n;
        const char* name;
        const char* key;
    };
    // Names and stored keys for each system. The stored keys 2, 3 and 1 are shown as keys 1, 2 and
    // 0.
    for (auto s : { Sys { 1, "Zulu", "2" }, Sys { 2, "alpha", "3" }, Sys { 3, "Mike", "1" } }) {
        ws().system(s.n).params[param::name] = s.name;
        ws().system(s.n).params[param::quick_key] = s.key;
    }
    ws().schedule_refresh();
    window().deferred_refresh();
    auto order = [this] {
        QStringList keys;
        for (int i = 0; i < window().tree()->topLevelItemCount(); ++i)
            keys << SystemTreeWidget::key_of(window().tree()->topLevelItem(i));
        return keys.join(' ');
    };
    action("actionSortByName")->trigger();
    // The name sort ignores case: alpha, Mike, Zulu.
    EXPECT_EQ(order(), "SYSTEM2 SYSTEM3 SYSTEM1");
    action("actionSortByQuickKeyUniden")->trigger();
    // The scanner-order sort puts shown key 0 after keys 1 and 2, so system 3 comes last.
    EXPECT_EQ(order(), "SYSTEM1 SYSTEM2 SYSTEM3") << "scanner key 0 after keys 1 and 2";
    action("actionSortByQuickKey")->trigger();
    // The plain key sort runs 0, 1, 2, so system 3 comes first.
    EXPECT_EQ(order(), "SYSTEM3 SYSTEM1 SYSTEM2");
    EXPECT_TRUE(window().status_label()->text().isEmpty());
    EXPECT_EQ(node("SYSTEM3")->childCount(), 5);

    // With this key, the plain sort puts system 3 last and writes the status message checked
    // below.
    ws().system(3).params[param::quick_key] = "101";
    action("actionSortByQuickKey")->trigger();
    EXPECT_EQ(order(), "SYSTEM1 SYSTEM2 SYSTEM3");
    EXPECT_EQ(window().status_label()->text(), "sort cmd6 nodes missing");

    // The cars of the race system by number.
    ws().system(3).groups[1][group_field::name] = "020 Zed";
    ws().system(3).groups[2][group_field::name] = "005 Amy";
    open_tree_menu_on("SYSTEM3");
    ASSERT_TRUE(window().findChild<QMenu*>("sortCarMenu")->isEnabled());
    // The cars are ordered by the number in front of the name, and the settings editor stays on
    // system 3.
    action("actionSortCarNumber")->trigger();
    EXPECT_TRUE(node_text(group_key(3, 1)).startsWith("005 Amy")) << node_text(group_key(3, 1)).toStdString();
    EXPECT_TRUE(node_text(group_key(3, 2)).startsWith("020 Zed"));
    EXPECT_EQ(SystemTreeWidget::key_of(window().tree()->currentItem()), "SYSTEM3");
    EXPECT_EQ(window().work_page(), MainWindow::WorkPage::SettingsEditor);
}

TEST_F(GuiMainWindow, CopyQkeyInSystemNameRenamesNodeAndSettingsField)
{
    start();
    window().system_button()->click();
    // Stored key 4 is shown as 3, and that shown key goes in front of the name.
    ws().system(1).params[param::quick_key] = "4";
    click_node("SYSTEM1"); // the settings editor shows the key
    action("actionCopyQkeyInName")->trigger();
    // The renamed node is marked unsaved, and the settings editor's name field shows the new name.
    EXPECT_TRUE(node_text("SYSTEM1").startsWith("*3New System 1 ")) << node_text("SYSTEM1").toStdString();
    EXPECT_EQ(window().findChild<QLineEdit*>("systemName")->text(), "3New System 1");
    // The settings editor does not write the old name back when the system is left.
    window().system_button()->click();
    EXPECT_EQ(ws().system(1).name(), "3New System 1");
}

} // namespace
} // namespace kyn::ui
