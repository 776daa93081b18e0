// The settings editor in the main window, driven with keys and clicks: a system node
// shows it, what is typed is committed on the next switch, the type list, the quick-key
// list and the EasyPick panel, the group quick-key boxes, the web site and the menus.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/settings.h"
#include "core/system_file_commands.h"
#include "core/workspace.h"
#include "settings_editor/settings_editor.h"
#include "support/scripted_prompter.h"
#include "ui/ui_test_env.h"

#include "ui/main_window.h"
#include "ui/settings_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

// Records every URL it is asked to open and refuses to open files, so a test can see which
// addresses got through.
class UrlRecorder : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return false; }
    bool open_url(const std::string& url) override
    {
        urls.push_back(url);
        return true;
    }
    std::vector<std::string> urls;
};

// Starts a full main window on an isolated home, in-memory settings and a scripted prompter, then
// holds its settings editor.
class GuiSettingsEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<MainWindow>(folders, settings, prompter, opener);
        m_window->start(StartOptions { false, QString::fromStdString((home / "app").string()) });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_editor = m_window->settings_editor();
        ASSERT_NE(m_editor, nullptr);
    }
    Workspace& ws() { return m_window->workspace(); }
    // Finds a widget by object name inside the editor; a missing one records a failure and returns
    // null, and the test goes on.
    template <typename T> T* child(const char* name)
    {
        T* w = m_editor->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Scrolls first so the item's rectangle lies in the viewport, then clicks it the way a user
    // would, going through the tree's own selection handling.
    void click_node(const std::string& key)
    {
        SystemTreeWidget* tree = m_window->tree();
        QTreeWidgetItem* item = tree->item_for_key(QString::fromStdString(key));
        ASSERT_NE(item, nullptr) << key;
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    QString node_text(int n)
    {
        QCoreApplication::processEvents(); // the tree is shown again through a queued call
        const QTreeWidgetItem* item = m_window->tree()->item_for_key(QString::fromStdString(system_key(n)));
        return item ? item->text(0).trimmed() : QStringLiteral("<no node>");
    }
    // Replaces a box's text the way a user does: select all, then type.
    void retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void new_system() { m_window->system_button()->click(); }
    // Looks for an exact match on the action text, ampersand included, and reports a failure with
    // a null result when there is none.
    QAction* settings_action(const QString& text)
    {
        for (QAction* a : m_editor->menu_bar()->findChildren<QAction*>())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    test::IsolatedHome home;
    Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    test::ScriptedPrompter prompter;
    UrlRecorder opener;
    std::unique_ptr<MainWindow> m_window;
    SettingsEditorWindow* m_editor = nullptr;
};

TEST_F(GuiSettingsEditor, SystemNodeShowsTheSettingsAndASwitchCommitsWhatWasTyped)
{
    click_node(system_key(1));
    EXPECT_EQ(m_window->work_page(), MainWindow::WorkPage::SettingsEditor);
    EXPECT_EQ(m_window->menuBar()->actions(), m_editor->menu_bar()->actions())
        << "the settings editor's menus stand in the main window's menu bar";
    EXPECT_EQ(child<QLineEdit>("systemName")->text(), "New System 1");
    EXPECT_EQ(child<QLineEdit>("holdTime")->text(), "2");
    EXPECT_FALSE(m_editor->tabs()->isTabVisible(SettingsEditorWindow::TrunkParametersTab));
    EXPECT_FALSE(m_editor->tabs()->isTabVisible(SettingsEditorWindow::TrunkFrequenciesTab));

    new_system();
    EXPECT_EQ(m_window->work_page(), MainWindow::WorkPage::SettingsEditor)
        << "a new system shows its settings";
    auto* name = child<QLineEdit>("systemName");
    EXPECT_EQ(name->text(), "New System 2");
    // The comma and the quote are rejected as they are typed, leaving 10 characters, which the
    // counter shows.
    retype(name, QStringLiteral("Fire,\"North{"));
    EXPECT_EQ(name->text(), "FireNorth{") << "comma and quote cannot be typed";
    EXPECT_EQ(child<QLabel>("nameCount")->text(), "10");
    EXPECT_EQ(node_text(2), "FireNorth{") << "the node follows the box";

    auto* hold = child<QLineEdit>("holdTime");
    // The "x" is rejected, giving "300", which is out of range and shown in light red.
    retype(hold, QStringLiteral("3x00"));
    EXPECT_EQ(hold->text(), "300");
    EXPECT_TRUE(hold->styleSheet().contains(QStringLiteral("#ffc0c0"))) << "out of range shows light red";
    // Backspace leaves "30", which is in range: the scroll bar follows and the colour goes away.
    QTest::keyClick(hold, Qt::Key_Backspace);
    EXPECT_EQ(child<QScrollBar>("holdTimeScroll")->value(), 30);
    EXPECT_TRUE(hold->styleSheet().isEmpty());
    // Typing "0" restores "300", which is stored as 255 when committed.
    QTest::keyClicks(hold, QStringLiteral("0"));
    QTest::keyClick(child<QCheckBox>("dataSkip"), Qt::Key_Space);

    // Switching nodes commits the typed values; the stored name drops the "{" that the box still
    // showed.
    click_node(system_key(1));
    EXPECT_EQ(ws().system(2).params[param::name], "FireNorth");
    EXPECT_EQ(ws().system(2).params[param::hold_time], "255");
    EXPECT_EQ(ws().system(2).params[7], "1");
    EXPECT_EQ(name->text(), "New System 1");
    // The asterisk marks the system as changed and not saved.
    EXPECT_EQ(node_text(2), "*FireNorth") << "renamed and not saved";

    click_node(system_key(2));
    EXPECT_EQ(name->text(), "FireNorth");
    EXPECT_EQ(hold->text(), "255");
    EXPECT_TRUE(child<QCheckBox>("dataSkip")->isChecked());
}

TEST_F(GuiSettingsEditor, EnterInTheNameAppliesAtOnce)
{
    click_node(system_key(1));
    auto* name = child<QLineEdit>("systemName");
    retype(name, QStringLiteral("Fire"));
    // The justify button right-aligns the name in a field of 10: six spaces plus "Fire".
    QTest::mouseClick(child<QPushButton>("justify"), Qt::LeftButton);
    EXPECT_EQ(name->text(), "      Fire");
    // Return commits the name at once, without switching nodes, and updates the tree node and the
    // heading.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(ws().system(1).params[param::name], "      Fire");
    EXPECT_EQ(node_text(1), "*      Fire");
    EXPECT_EQ(child<QLabel>("systemHeading")->text(), "      Fire");
}

TEST_F(GuiSettingsEditor, RaceHidesTheQuickKeyRowAndTrunkedTypesShowTheirPages)
{
    click_node(system_key(1));
    auto* type = child<QComboBox>("systemType");
    ASSERT_EQ(type->count(), 2);
    type->setFocus();
    // One step down from the first type selects Race, which is stored as type 12, kind 3, and
    // hides the quick-key row.
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(type->currentText(), "Race");
    EXPECT_TRUE(child<QComboBox>("quickKey")->isHidden());
    EXPECT_TRUE(child<QLabel>("easyPickCaption")->isHidden());
    EXPECT_EQ(ws().system(1).params[param::type], "12");
    EXPECT_EQ(ws().system(1).params[param::kind], "3");

    new_system(); // 2, made trunked below as a read from the scanner leaves it
    click_node(system_key(1));
    // The fields are written straight into the workspace while system 1 is shown, so selecting
    // system 2 loads them into the editor.
    ws().system(2).params[param::type] = "8";
    ws().system(2).params[param::kind] = "2";
    ws().system(2).trunk[4] = "1";
    ws().system(2).trunk_freqs[3][1] = "0851.0125";
    click_node(system_key(2));
    QTabWidget* tabs = m_editor->tabs();
    EXPECT_TRUE(tabs->isTabVisible(SettingsEditorWindow::TrunkParametersTab));
    EXPECT_TRUE(tabs->isTabVisible(SettingsEditorWindow::TrunkFrequenciesTab));
    // A trunked system offers three types, against two for a conventional one.
    ASSERT_EQ(type->count(), 3);
    EXPECT_EQ(type->currentText(), "Edacs Narrow");
    auto* afs = child<QComboBox>("afsDecimal");
    // The stored trunk value "1" is shown as "AFS".
    EXPECT_EQ(afs->currentText(), "AFS") << "the stored value is shown";
    EXPECT_TRUE(afs->isVisibleTo(m_editor->tabs()->widget(SettingsEditorWindow::TrunkParametersTab)));

    tabs->setCurrentIndex(SettingsEditorWindow::TrunkFrequenciesTab);
    // The Edit menu is enabled on the trunk frequencies tab; elsewhere it is disabled, as the
    // menus test shows.
    EXPECT_TRUE(m_editor->findChild<QMenu*>(QStringLiteral("settingsEditMenu"))->isEnabled());
    click_node(system_key(1));
    // Leaving the node without picking a type leaves every stored trunk field as it was.
    EXPECT_EQ(ws().system(2).params[param::type], "8") << "kept until the user picks a type";
    EXPECT_EQ(ws().system(2).params[param::kind], "2");
    EXPECT_EQ(ws().system(2).trunk_freqs[3][1], "0851.0125");
}

TEST_F(GuiSettingsEditor, QuickKeyListAndEasyPickPanel)
{
    // Systems 5 and 6 share one key, so that key's tile is marked as a clash.
    for (int n : { 5, 6 }) {
        ws().system(n).params[param::name] = "Other" + std::to_string(n);
        ws().system(n).params[param::quick_key] = "6";
    }
    click_node(system_key(1));
    QTest::qWait(150); // the display refresh after the window is shown
    auto* keys = child<QComboBox>("quickKey");
    EXPECT_EQ(keys->itemText(0), "None");
    EXPECT_EQ(keys->itemText(1), " ");
    // The stored value is the row index, one more than the key shown in that row: row 2 reads "1"
    // and stores "2", and row 6 reads "5" and stores "6".
    EXPECT_EQ(keys->itemText(4), "3    /Free");
    EXPECT_EQ(keys->itemText(6), "5");

    keys->setFocus();
    QTest::keyClick(keys, Qt::Key_Down);
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(ws().system(1).params[param::quick_key], "2") << "written at once";
    EXPECT_EQ(keys->itemText(2), "1");

    QFrame* panel = m_editor->easy_pick_panel();
    QTest::mouseClick(child<QLabel>("easyPickCaption"), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    auto* tile = child<QLabel>("easyPickTile5");
    // Light red means more than one system holds key 5.
    EXPECT_TRUE(tile->styleSheet().contains(QStringLiteral("#ffc0c0"))) << "two systems: light red";
    EXPECT_FALSE(child<QLabel>("easyPickTile0")->isVisible()) << "key 0 is not offered";
    QTest::mouseClick(tile, Qt::LeftButton);
    auto* list = child<QListWidget>("easyPickList");
    // The list is filled after the click rather than at once, so the test waits for its two
    // entries.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 2; }, 2000));
    EXPECT_EQ(list->item(0)->text(), "5:Other5");

    // A double-click on the tile assigns key 5 (stored as "6"); a second double-click on the same
    // tile clears it back to "0".
    QTest::mouseDClick(tile, Qt::LeftButton);
    EXPECT_EQ(ws().system(1).params[param::quick_key], "6");
    EXPECT_EQ(keys->currentIndex(), 6);
    EXPECT_TRUE(tile->styleSheet().contains(QStringLiteral("2px solid")))
        << "the chosen key's tile has a border";
    QTest::mouseDClick(tile, Qt::LeftButton);
    EXPECT_EQ(ws().system(1).params[param::quick_key], "0");
}

TEST_F(GuiSettingsEditor, GroupKeyBoxesWarnAndAreCommittedAsTheKeyString)
{
    // Group 3 uses key 2, so box 2 starts checked, and unticking it raises the warning.
    ws().system(1).groups[3][group_field::quick_key] = "2";
    click_node(system_key(1));
    auto* key2 = child<QCheckBox>("groupKey2");
    EXPECT_TRUE(key2->isChecked());
    EXPECT_TRUE(key2->toolTip().isEmpty());
    QTest::keyClick(key2, Qt::Key_Space);
    EXPECT_EQ(key2->toolTip(), "red = Qkey is assigned to a group but not enabled");
    EXPECT_EQ(key2->palette().color(QPalette::Window), QColor(QRgb(0xFFC0C0)));
    // All off, then box 0 back on: each box gives one character, 2 for off and 1 for on, and box 0
    // comes last in the string, which the switch at new_system commits.
    QTest::mouseClick(child<QPushButton>("allOff"), Qt::LeftButton);
    QTest::keyClick(child<QCheckBox>("groupKey0"), Qt::Key_Space);
    new_system();
    EXPECT_EQ(ws().system(1).params[param::group_keys], "2222222221");

    click_node(system_key(1));
    QTest::mouseClick(child<QPushButton>("allOn"), Qt::LeftButton);
    // All on checks box 2 again and clears its warning.
    EXPECT_TRUE(key2->isChecked());
    EXPECT_TRUE(key2->toolTip().isEmpty());
}

TEST_F(GuiSettingsEditor, OpenWebSiteOpensOnlyWebAddresses)
{
    click_node(system_key(1));
    auto* site = child<QLineEdit>("systemWebsite");
    auto* open = child<QPushButton>("openWebsite");
    for (const char* text : { "www.x.org", "file:/x/run", "\\\\server\\share", "https://a" }) {
        retype(site, QString::fromLatin1(text));
        QTest::mouseClick(open, Qt::LeftButton);
    }
    EXPECT_EQ(opener.urls, (std::vector<std::string> { "http://www.x.org", "https://a" }));
    retype(site, QStringLiteral("a,b my-site.org"));
    EXPECT_EQ(site->text(), "ab my-site.org") << "a comma cannot be typed";
    QTest::keyClick(site, Qt::Key_Return);
    // On Return the space and the hyphen are dropped as well, and the box shows the stored text.
    EXPECT_EQ(ws().system(1).params[param::website], "abmysite.org");
    EXPECT_EQ(site->text(), "abmysite.org");
}

TEST_F(GuiSettingsEditor, FileFieldsFollowSavesFoldersAndClearing)
{
    click_node(system_key(1));
    auto* file = child<QLineEdit>("pathFilename");
    EXPECT_TRUE(file->isReadOnly());
    EXPECT_TRUE(file->text().isEmpty());
    // Saving gives the system a file name; the read-only field only shows it after the deferred
    // refresh.
    settings_action(QStringLiteral("&Save System"))->trigger();
    ASSERT_FALSE(ws().system(1).file_name.empty());
    m_window->deferred_refresh();
    EXPECT_EQ(file->text().toStdString(), ws().system(1).file_name);

    // Queues the scripted answer for the folder picker the button opens.
    prompter.folder_answer((home / "elsewhere").string());
    QTest::mouseClick(child<QPushButton>("defaultPathButton"), Qt::LeftButton);
    EXPECT_EQ(ws().user_data_folder(), home / "elsewhere");
    EXPECT_EQ(child<QLabel>("defaultPath")->toolTip().toStdString(), (home / "elsewhere").string());

    // The Yes is queued before the action asks its confirmation question.
    prompter.answer(Prompter::Answer::Yes);
    settings_action(QStringLiteral("Clear Filenames of All Systems"))->trigger();
    EXPECT_TRUE(ws().system(1).file_name.empty());
    EXPECT_TRUE(file->text().isEmpty());
    EXPECT_EQ(prompter.questions(),
        (std::vector<std::string> { "All filenames of all systems will be cleared. Are you sure?" }));
}

TEST_F(GuiSettingsEditor, MenusRunTheMainWindowsCommandsOrWaitForTheirParts)
{
    QMenuBar* bar = m_editor->menu_bar();
    QStringList menus;
    for (QAction* a : bar->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList { "&File", "&Edit", "&View", "USC230E", "&Setup", "&Help" }));
    EXPECT_TRUE(settings_action(QStringLiteral("Conv. System"))->isEnabled());
    EXPECT_TRUE(settings_action(QStringLiteral("Software Options"))->isEnabled());
    EXPECT_TRUE(settings_action(QStringLiteral("Read Data"))->isEnabled());
    EXPECT_TRUE(settings_action(QStringLiteral("Set Parameters for All Systems"))->isEnabled());
    EXPECT_TRUE(settings_action(QStringLiteral("Overview per System"))->isEnabled());
    EXPECT_FALSE(m_editor->findChild<QMenu*>(QStringLiteral("settingsEditMenu"))->isEnabled());

    // Race System adds system 2 as type 12 and makes it the current system.
    settings_action(QStringLiteral("Race System"))->trigger();
    EXPECT_EQ(ws().current(), 2);
    EXPECT_EQ(ws().system(2).params[param::type], "12");

    ws().system(1).params[param::group_keys] = "2222222222";
    // Turns every group key on, a string of all 1s, and the open editor's boxes follow.
    settings_action(QStringLiteral("Enable Group Qkeys for all Systems"))->trigger();
    EXPECT_EQ(ws().system(1).params[param::group_keys], "1111111111");
    EXPECT_TRUE(child<QCheckBox>("groupKey5")->isChecked());
}

TEST_F(GuiSettingsEditor, CaptionDoubleClickPutsTheQuickKeyBeforeTheName)
{
    click_node(system_key(1));
    auto* keys = child<QComboBox>("quickKey");
    keys->setFocus();
    // Four steps down lands on row 4, key 3.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(keys, Qt::Key_Down);
    retype(child<QLineEdit>("systemName"), QStringLiteral("Fire"));
    QLabel* caption = nullptr;
    for (QLabel* label : m_editor->findChildren<QLabel*>())
        if (label->text() == "System Name:")
            caption = label;
    ASSERT_NE(caption, nullptr);
    // Double-clicking the caption puts the quick key digit in front of the name: "3Fire".
    QTest::mouseDClick(caption, Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("systemName")->text(), "3Fire");
}

} // namespace
} // namespace kyn::ui
