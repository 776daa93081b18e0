// The system editor driven as a user drives it: a group clicked in the tree, keys and
// clicks in its table, the editors, the tabs, the headers and the menus.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/settings.h"
#include "core/system_file_commands.h"
#include "core/workspace.h"
#include "editor/column_layout.h"
#include "support/scripted_prompter.h"
#include "ui/ui_test_env.h"

#include "ui/editor_cell_delegate.h"
#include "ui/editor_edit_strip.h"
#include "ui/editor_tab_strip.h"
#include "ui/editor_table_view.h"
#include "ui/group_table_model.h"
#include "ui/main_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;

// Runs the full main window offscreen and drives its system editor as a user would: clicking group
// nodes in the tree and tabs, typing into the table and its in-cell editors, and using the edit
// strip, headers and menus. It then checks the model's text, the workspace grids, the settings and
// the tree labels. The fixture sends Qt's message log through collect_model_faults while a
// QAbstractItemModelTester watches the editor's model in warning mode, so any breach of the model
// contract is collected and fails the test in the destructor. The helpers map the 0-based model
// cells onto the grid's 1-based cells, and type/enter follow the keys into whatever editor the
// delegate opens. Each test calls start() before anything else.
class NoOpener : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return true; }
    bool open_url(const std::string&) override { return true; }
};

// Conventional columns of the model (grid column − 1).
constexpr int kFreq = 0, kName = 1, kLockOut = 2, kTone = 3, kToneLockOut = 4, kAlert = 6, kStep = 8,
              kMode = 9, kPriority = 10;

/// The model tester's complaints, collected: a test fails on any of them.
QStringList g_model_faults;

// Keeps only warnings that contain "FAIL!", which is how the model tester marks its complaints in
// Warning mode; every other message is dropped rather than passed on to the previous handler.
void collect_model_faults(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QStringLiteral("FAIL!")))
        g_model_faults << text;
    (void)context;
}

class GuiSystemEditor : public ::testing::Test {
protected:
    // The list is global, so it is cleared for each test before the handler goes in.
    GuiSystemEditor()
    {
        g_model_faults.clear();
        m_previous_handler = qInstallMessageHandler(collect_model_faults);
    }
    // The window goes first so that warnings raised while it is torn down are still caught; only
    // after that is the old handler restored and the list checked.
    ~GuiSystemEditor() override
    {
        m_window.reset();
        qInstallMessageHandler(m_previous_handler);
        EXPECT_TRUE(g_model_faults.isEmpty()) << g_model_faults.join(QLatin1Char('\n')).toStdString();
    }

    // The tester is attached only once the window is exposed, and it watches the model the editor
    // holds at this point.
    void start()
    {
        m_window = std::make_unique<MainWindow>(folders, settings, prompter, opener);
        m_window->start(StartOptions { false, QString::fromStdString((home / "app").string()) });
        // An ASSERT in a void helper returns only from start(); the test body carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_tester = std::make_unique<QAbstractItemModelTester>(
            editor().model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    MainWindow& window() { return *m_window; }
    Workspace& ws() { return m_window->workspace(); }
    SystemEditorWindow& editor() { return *m_window->system_editor(); }
    EditorTableView* view() { return editor().view(); }
    GroupTableModel* model() { return editor().model(); }
    // Grids are numbered by group from 1, as group_key is.
    GroupGrid& grid(int g) { return ws().grids().group(g); }

    // Scrolls the item into view and clicks its centre in the viewport, so the click goes through
    // the tree's own mouse handling rather than through setCurrentItem.
    void click_node(const std::string& key)
    {
        SystemTreeWidget* tree = m_window->tree();
        QTreeWidgetItem* item = tree->item_for_key(QString::fromStdString(key));
        ASSERT_NE(item, nullptr) << key;
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    void click_tab(int group)
    {
        const QRect rect = editor().tabs()->group_rect(group);
        ASSERT_TRUE(rect.isValid()) << "no tab for group " << group;
        QTest::mouseClick(editor().tabs(), Qt::LeftButton, {}, rect.center());
    }
    QString cell(int row, int column) { return model()->index(row, column).data().toString(); }
    bool marked(int row, int column)
    {
        return model()->index(row, column).data(Qt::BackgroundRole).value<QColor>() == kMarkedCell;
    }
    // Moves the table's current cell, which the next typed key acts on.
    void go(int row, int column) { view()->setCurrentIndex(model()->index(row, column)); }

    /// The line edit of the open in-cell editor, if any.
    QLineEdit* editor_line()
    {
        // A tone editor is a combo box whose line edit holds the text; any other open editor is
        // treated as a line edit, and null means no editor is open.
        QWidget* open = editor().delegate()->open_editor();
        if (auto* combo = qobject_cast<QComboBox*>(open))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(open);
    }
    /// Where keys go: the open editor (a tone editor's combo box, as with a real focus)
    /// or the table.
    QWidget* key_target()
    {
        QWidget* open = editor().delegate()->open_editor();
        return open ? open : static_cast<QWidget*>(view());
    }
    /// Keys as typed: the first goes to the table, the rest to the editor it may open.
    void type(const QString& text)
    {
        // key_target() is asked again for every character, so once the first key opens an editor
        // the rest land in it; toLatin1 limits the text to Latin-1 keys.
        for (QChar c : text)
            QTest::keyClick(key_target(), c.toLatin1());
    }
    /// Enter where the keys go; an editor commits through the view, so wait for it to go.
    void enter()
    {
        // A QPointer becomes null when the editor is deleted. Without an open editor, Enter goes
        // to the table and there is nothing to wait for.
        QPointer<QWidget> open = editor().delegate()->open_editor();
        QTest::keyClick(key_target(), Qt::Key_Return);
        if (open) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
        }
    }
    QAction* editor_action(const char* name)
    {
        return editor().menu_bar()->findChild<QAction*>(QString::fromLatin1(name));
    }

    test::IsolatedHome home;
    Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    test::ScriptedPrompter prompter;
    NoOpener opener;

private:
    // m_window is declared last, so it would be destroyed first; the destructor also resets it
    // explicitly before the handler swap.
    QtMessageHandler m_previous_handler = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(GuiSystemEditor, AGroupClickShowsItsTableTabsAndHeader)
{
    start();
    // Group 3 of system 1.
    click_node(group_key(1, 3));
    ASSERT_EQ(window().work_page(), MainWindow::WorkPage::SystemEditor);
    EXPECT_EQ(editor().current_group(), 3);
    EXPECT_EQ(model()->rowCount(), 20);
    EXPECT_EQ(model()->columnCount(), 12);
    EXPECT_EQ(model()->headerData(kTone, Qt::Horizontal).toString(), "CTCSS/DCS");
    EXPECT_EQ(model()->headerData(4, Qt::Vertical).toString(), "5");
    // Model column 7 is hidden by its zero width.
    EXPECT_TRUE(view()->isColumnHidden(7)) << "Alert Level has width 0 in this edition";
    EXPECT_EQ(editor().tabs()->count(), 10);
    EXPECT_EQ(editor().tabs()->rows(), 1);
    EXPECT_EQ(editor().tabs()->current_group(), 3);
    EXPECT_EQ(editor().group_name_box()->text(), "Group3");
    EXPECT_EQ(editor().group_name_counter()->text(), "6");
    EXPECT_EQ(editor().status_panel(4)->text(), "20");
    // Status panel 1 shows the hint for the frequency column.
    EXPECT_EQ(editor().status_panel(1)->text().toStdString(), column_hint(ColumnKind::Frequency));

    // A tab moves the tree's selection along.
    click_tab(5);
    EXPECT_EQ(editor().current_group(), 5);
    // A tab click also moves the workspace's selected group and the tree's current item.
    EXPECT_EQ(ws().selected_group(), 5);
    EXPECT_EQ(
        SystemTreeWidget::key_of(window().tree()->currentItem()), QString::fromStdString(group_key(1, 5)));
    EXPECT_EQ(editor().group_name_box()->text(), "Group5");
}

TEST_F(GuiSystemEditor, TypedFrequenciesAreNormalisedOnEnter)
{
    start();
    click_node(group_key(1, 1));
    view()->setFocus();
    go(0, kFreq);
    // The first digit goes to the table and opens the frequency editor, because FreqAutoEdit is on
    // by default; the other digits go into that editor.
    type("1518125");
    ASSERT_NE(editor_line(), nullptr) << "option 1 opens the frequency editor";
    EXPECT_EQ(editor_line()->text(), "1518125");
    enter();
    // Enter stores the normalised text in the grid and moves the cursor down to row 1; the test
    // pins "1518125" to "1300.0000".
    EXPECT_EQ(grid(1).cell(1, 1), "1300.0000");
    EXPECT_EQ(view()->currentIndex(), model()->index(1, kFreq));

    // Option 9: the name and the default data come with a new frequency.
    window().options().set(SoftOption::NameCopiesFrequency, true);
    // Typed at row 1, where Enter left the cursor.
    type("151.8125");
    enter();
    EXPECT_EQ(cell(1, kFreq), "151.8125");
    EXPECT_EQ(cell(1, kName), "151.8125 MHz");
    EXPECT_EQ(cell(1, kLockOut), "Off");
    EXPECT_EQ(cell(1, kToneLockOut), "Off");
    EXPECT_EQ(cell(1, kAlert), "Off");
    EXPECT_EQ(cell(1, kStep), "Auto");
    EXPECT_EQ(cell(1, kMode), "Auto");

    // Without the editor the keys go straight into the cell.
    window().options().set(SoftOption::FreqAutoEdit, false);
    go(5, kFreq);
    // With FreqAutoEdit off, the keys edit the cell text directly: the comma becomes a point and
    // the letter is dropped. Enter then pads the text to four decimals.
    type("155,52x");
    EXPECT_EQ(editor_line(), nullptr);
    EXPECT_EQ(cell(5, kFreq), "155.52");
    enter();
    EXPECT_EQ(cell(5, kFreq), "155.5200");
}

TEST_F(GuiSystemEditor, ATypedChannelTakesTheEmptyMarkOffItsGroupInTheTree)
{
    start();
    click_node(group_key(1, 2));
    // The label is read fresh on each call, because the tree relabels its item after edits.
    const auto label
        = [&] { return window().tree()->item_for_key(QString::fromStdString(group_key(1, 2)))->text(0); };
    // The "/E" suffix marks the group as empty; qWaitFor polls until the label catches up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label().endsWith(QStringLiteral("/E")); }))
        << label().toStdString();
    view()->setFocus();
    go(0, kFreq);
    type("151.8125");
    enter();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !label().endsWith(QStringLiteral("/E")); }))
        << label().toStdString();
}

TEST_F(GuiSystemEditor, ToneAndNameRulesMarkTheCellLightYellow)
{
    start();
    // With both auto-edit options off, typed keys go straight into the cells, so the rule marks
    // show on the raw text.
    window().options().set(SoftOption::ToneAutoEdit, false);
    window().options().set(SoftOption::NameAutoEdit, false);
    click_node(group_key(1, 1));
    go(0, kTone);
    type("71");
    enter();
    // "71" is padded to "071" and marked, while "023" is stored as typed and left unmarked.
    EXPECT_EQ(cell(0, kTone), "071");
    EXPECT_TRUE(marked(0, kTone));
    go(1, kTone);
    type("023");
    enter();
    EXPECT_EQ(cell(1, kTone), "023");
    EXPECT_FALSE(marked(1, kTone));

    // The tone editor completes from its list and stores the nearest tone.
    window().options().set(SoftOption::ToneAutoEdit, true);
    go(2, kTone);
    // The first key opens the tone combo, which completes to the first list entry that begins with
    // 15; typing on replaces the completed part, giving 156.7.
    type("15");
    ASSERT_NE(editor_line(), nullptr);
    EXPECT_EQ(editor_line()->text(), "151.4") << "completed from the list";
    type("6.7");
    enter();
    EXPECT_EQ(cell(2, kTone), "156.7");
    go(3, kTone);
    // Two separate type calls: the second 9 finds no entry that begins with 99, so the text stays
    // "9".
    type("9");
    type("9");
    EXPECT_EQ(editor_line()->text().left(2), "9") << "no entry begins with 99";
    enter();

    go(0, kName);
    // Without an editor, the cell takes 17 characters, refuses the 18th and marks the over-long
    // name; Enter then cuts it to 16 characters and clears the mark.
    type("ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(cell(0, kName), "ABCDEFGHIJKLMNOPQ") << "the 18th key is refused";
    EXPECT_TRUE(marked(0, kName));
    enter();
    EXPECT_EQ(cell(0, kName), "ABCDEFGHIJKLMNOP");
    EXPECT_FALSE(marked(0, kName));

    // The text editor holds 17 characters at most and refuses a comma.
    window().options().set(SoftOption::NameAutoEdit, true);
    go(2, kName);
    // Unlike the table path, Enter stores all 17 characters from the editor and leaves the cell
    // marked.
    type("Fire, Station 12 North");
    ASSERT_NE(editor_line(), nullptr);
    EXPECT_EQ(editor_line()->text(), "Fire Station 12 N");
    enter();
    EXPECT_EQ(cell(2, kName), "Fire Station 12 N");
    EXPECT_TRUE(marked(2, kName));
}

TEST_F(GuiSystemEditor, CellsArePaintedWithTheirTextMarksAndSelection)
{
    start();
    click_node(group_key(1, 1));
    // Grid (1,1) is model row 0, column kFreq; grid (2,12) is model row 1, column kPriority+1, the
    // cell checked below for clipped text.
    grid(1).set_cell(1, 1, "151.8125");
    grid(1).set_cell(2, 12, QString(80, QLatin1Char('W')).toStdString()); // wider than its cell
    // The found hook takes grid numbering: grid row 3, column kName+1 is model row 2, column
    // kName.
    model()->found = [](int, int row, int column) { return row == 3 && column == kName + 1; };
    editor().refresh();
    go(4, kFreq);
    view()->selectionModel()->select(model()->index(5, kName), QItemSelectionModel::Select);
    // Grabbing the viewport renders it now, so the pixels reflect the current cell, the selection
    // and the found hook.
    const QImage image = view()->viewport()->grab().toImage();
    // Each rectangle is shrunk by 2 pixels on every side to keep clear of grid lines and focus
    // frames.
    auto inside = [&](int row, int column) { return view()->visualRect(model()->index(row, column)).adjusted(2, 2, -2, -2); };
    auto has_ink = [&](const QRect& rect) {
        // Any pixel darker than grey level 100 counts as text ink.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    auto colour = [&](int row, int column) { return image.pixelColor(inside(row, column).topLeft()); };
    EXPECT_TRUE(has_ink(inside(0, kFreq))) << "a text";
    EXPECT_FALSE(has_ink(inside(0, kName))) << "an empty cell";
    EXPECT_TRUE(has_ink(inside(1, kPriority + 1))) << "a text cut to its cell";
    EXPECT_EQ(colour(2, kName), kFoundCell);
    const QPalette palette = view()->palette();
    // Either highlight colour is accepted, since the view may or may not be active when it is
    // grabbed.
    EXPECT_TRUE(colour(5, kName) == palette.color(QPalette::Active, QPalette::Highlight)
        || colour(5, kName) == palette.color(QPalette::Inactive, QPalette::Highlight));
    // Row 3 has no mark, no hit and no selection, so it shows the base colour.
    EXPECT_EQ(colour(3, kName), palette.color(QPalette::Base));
    // Reset, so that later paints show no search hits.
    model()->found = nullptr;
}

TEST_F(GuiSystemEditor, ShortcutsSpaceAndDoubleClicksActOnTheSelection)
{
    start();
    click_node(group_key(1, 2));
    // Rows 0 to 9 of the lockout column are selected and the current index is set without changing
    // that selection, so "O" applies to all ten rows.
    view()->selectionModel()->select(QItemSelection(model()->index(0, kLockOut), model()->index(9, kLockOut)),
        QItemSelectionModel::ClearAndSelect);
    view()->selectionModel()->setCurrentIndex(model()->index(0, kLockOut), QItemSelectionModel::NoUpdate);
    QTest::keyClick(view(), 'O');
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(cell(row, kLockOut), "On") << row;
    EXPECT_EQ(cell(10, kLockOut), "");
    // Status panel 6 follows the change and reads 10.
    EXPECT_EQ(editor().status_panel(6)->text(), "10");

    go(0, kMode);
    // Space on an empty mode cell puts in "Auto"; the letter w then picks "WFM".
    QTest::keyClick(view(), Qt::Key_Space);
    EXPECT_EQ(cell(0, kMode), "Auto");
    QTest::keyClick(view(), 'w');
    EXPECT_EQ(cell(0, kMode), "WFM");

    go(0, kTone);
    // Keypad plus on an empty tone cell gives "88.5".
    QTest::keyClick(view(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(cell(0, kTone), "88.5");

    const QRect priority = view()->visualRect(model()->index(0, kPriority));
    // A double-click on the priority cell sets "PRI", and Delete clears it again.
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, priority.center());
    EXPECT_EQ(cell(0, kPriority), "PRI");

    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(cell(0, kPriority), "");
}

TEST_F(GuiSystemEditor, EscapePutsBackTheTextTypingBeganWith)
{
    start();
    window().options().set(SoftOption::NameAutoEdit, false);
    click_node(group_key(1, 1));
    // Grid (1,2) is model row 0 in the name column.
    grid(1).set_cell(1, 2, "Old");
    go(0, kName);
    // With NameAutoEdit off, typing appends to the existing text, and Escape restores the text the
    // typing began with.
    type("er");
    EXPECT_EQ(cell(0, kName), "Older");
    QTest::keyClick(view(), Qt::Key_Escape);
    EXPECT_EQ(cell(0, kName), "Old");

    // An in-cell editor closes without storing.
    window().options().set(SoftOption::NameAutoEdit, true);
    // X is typed while the cursor is still on row 0's name.
    type("X");
    ASSERT_NE(editor_line(), nullptr);
    QPointer<QWidget> open = editor().delegate()->open_editor();
    QTest::keyClick(key_target(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
    EXPECT_EQ(cell(0, kName), "Old");
}

TEST_F(GuiSystemEditor, LeavingATabChecksTheGroupLeft)
{
    start();
    click_node(group_key(1, 3));
    // Bad cells are planted straight into group 3's grid; cells_changed tells the model about
    // them, and leaving the tab runs the check that clears, normalises or resets them.
    grid(3).set_cell(2, 1, "abc");
    grid(3).set_cell(2, 2, "Ghost");
    grid(3).set_cell(3, 1, "151,8125");
    grid(3).set_cell(3, 4, "100");
    grid(3).set_cell(3, 5, "On");
    model()->cells_changed();
    click_tab(4);
    // The row with the bad frequency loses its name too, the comma frequency is normalised, tone
    // 100 is cleared and "On" in grid column 5 becomes "Off".
    EXPECT_EQ(grid(3).cell(2, 1), "");
    EXPECT_EQ(grid(3).cell(2, 2), "");
    EXPECT_EQ(grid(3).cell(3, 1), "151.8125");
    EXPECT_EQ(grid(3).cell(3, 4), "");
    EXPECT_EQ(grid(3).cell(3, 5), "Off");

    // "Check Data In Table" checks the shown group; saving checks it through the hook.
    grid(4).set_cell(1, 1, "abc");
    editor_action("editorCheckData")->trigger();
    // Checking the shown group 4 clears grid (1,1), which is seen as model row 0.
    EXPECT_EQ(cell(0, kFreq), "");
    grid(4).set_cell(2, 1, "xyz");
    // Saving runs the same check and clears the entry planted after the last check.
    window().file_commands().save_system();
    EXPECT_EQ(grid(4).cell(2, 1), "");
}

TEST_F(GuiSystemEditor, TrunkedIdsStatusCountAndFormatHint)
{
    start();
    // new_system returns the new system's number; the tree is shown again before its group node is
    // clicked.
    const int n = ws().new_system(SystemKind::Trunked);
    window().show_tree();
    click_node(group_key(n, 1));
    // A trunked system has 7 model columns, and the first one holds IDs.
    ASSERT_EQ(model()->columnCount(), 7);
    EXPECT_EQ(model()->headerData(0, Qt::Horizontal).toString(), "Trunk ID");
    EXPECT_TRUE(view()->isColumnHidden(5)) << "talk groups have no priority";
    grid(1).set_cell(1, 1, "016001");
    grid(1).set_cell(2, 1, "16017");
    grid(2).set_cell(1, 1, "16033");
    editor().refresh();
    go(0, 0);
    EXPECT_EQ(editor().strip()->page(), "frequency");
    EXPECT_EQ(editor().strip()->format_hint()->text(), "Format: nnnnn (00000-65536) or innnnn (icall)");
    // The total counts three IDs across groups 1 and 2; qWaitFor polls until the panel shows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor().status_panel(3)->text() == "Total ID's:3 / 200"; }));

    click_tab(2);
    // Leaving group 1 by its tab checks it: the leading zero is dropped and grid column 3 gets
    // "Off".
    EXPECT_EQ(grid(1).cell(1, 1), "16001") << "Motorola Type 2 drops the leading zero";
    EXPECT_EQ(grid(1).cell(1, 3), "Off");
}

TEST_F(GuiSystemEditor, EditStripWritesIntoTheSelection)
{
    start();
    click_node(group_key(1, 1));
    // Three step cells are selected, and the current cell in the step column puts the strip on its
    // step page.
    view()->selectionModel()->select(QItemSelection(model()->index(0, kStep), model()->index(2, kStep)),
        QItemSelectionModel::ClearAndSelect);
    view()->selectionModel()->setCurrentIndex(model()->index(0, kStep), QItemSelectionModel::NoUpdate);
    EditStrip* strip = editor().strip();
    ASSERT_EQ(strip->page(), "step");
    // activated is emitted directly with the index of "12.5", as a pick from the list would emit
    // it; the strip writes the value into every selected cell.
    Q_EMIT strip->step_selector()->activated(strip->step_selector()->findText("12.5"));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cell(row, kStep), "12.5");

    go(0, kAlert);
    ASSERT_EQ(strip->page(), "choices");
    ASSERT_EQ(strip->choice_buttons().size(), 2);
    // The alert column offers two choice buttons, and the second one writes "On".
    strip->choice_buttons().at(1)->click();
    EXPECT_EQ(cell(0, kAlert), "On");

    go(0, kFreq);
    ASSERT_EQ(strip->page(), "frequency");
    // The box filters keys, so the comma and the letter are dropped; the text is then set whole,
    // and Return writes it to the current cell.
    QTest::keyClicks(strip->frequency_box(), "151,8125a");
    EXPECT_EQ(strip->frequency_box()->text(), "1518125") << "the box takes digits, - and . only";
    strip->frequency_box()->setText("151.8125");
    QTest::keyClick(strip->frequency_box(), Qt::Key_Return);
    EXPECT_EQ(cell(0, kFreq), "151.8125");

    go(0, kPriority);
    // The priority column has no strip page.
    EXPECT_EQ(strip->page(), "none");
}

TEST_F(GuiSystemEditor, NameSuggestionsComeFromTheHistoryFile)
{
    // The history file is written before start() so that it is there when the window starts; its
    // lines end in CRLF.
    test::write_bytes(folders.data / "history.txt", "Police Tac\r\nFire\r\nPolice\r\n");
    start();
    click_node(group_key(1, 1));
    go(0, kName);
    type("Pol");
    // Typing "Pol" opens the name list with the two entries that begin with it, and "Police" is
    // listed first.
    ASSERT_TRUE(editor().name_list()->isVisible());
    ASSERT_EQ(editor().name_list()->count(), 2);
    EXPECT_EQ(editor().name_list()->item(0)->text(), "Police");
    QPointer<QWidget> open = editor().delegate()->open_editor();
    QListWidgetItem* item = editor().name_list()->item(1);
    QTest::mouseClick(editor().name_list()->viewport(), Qt::LeftButton, {},
        editor().name_list()->visualItemRect(item).center());
    // Clicking an entry stores it in the cell and closes both the editor and the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
    EXPECT_EQ(cell(0, kName), "Police Tac");
    EXPECT_FALSE(editor().name_list()->isVisible());

    // The history is written back whole at exit.
    fs::remove(folders.data / "history.txt");
    // No answers the exit question, so close goes ahead.
    prompter.answer(Prompter::Answer::No);
    window().close();
    EXPECT_TRUE(fs::exists(folders.data / "history.txt"));
}

TEST_F(GuiSystemEditor, GroupHeaderStoresTheNameEverywhere)
{
    start();
    click_node(group_key(1, 2));
    QLineEdit* name = editor().group_name_box();
    name->clear();
    // The keys pass the box's filter one at a time.
    QTest::keyClicks(name, "North, \"Fire\" Dispatch");
    EXPECT_EQ(name->text(), "North Fire Dispatch") << "the box refuses commas and double quotes";
    QTest::keyClick(name, Qt::Key_Return);
    // Return stores the name cut to 16 characters in the workspace, the tab caption and the tree
    // label; tab(1) is group 2 because tabs count from 0.
    EXPECT_EQ(ws().group_name(1, 2), "North Fire Dispa");
    EXPECT_EQ(editor().tabs()->tab(1).caption, "North Fire Dispa");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window()
            .tree()
            ->item_for_key(QString::fromStdString(group_key(1, 2)))
            ->text(0)
            .startsWith("North Fire Dispa");
    }));
}

TEST_F(GuiSystemEditor, RaceCarsHaveAHeaderAndMoveWithTheButtons)
{
    start();
    // A race system shows no tabs; each car is a group, and the car header holds its name.
    const int n = ws().new_system(SystemKind::Race);
    window().show_tree();
    click_node(group_key(n, 1));
    EXPECT_FALSE(editor().tabs()->isVisible());
    EXPECT_TRUE(view()->isColumnHidden(kName)) << "the car header holds the name";
    // The car number is set directly and the driver is typed; Return joins them with three spaces
    // into the group name.
    editor().car_number_box()->setText("7");
    QTest::keyClicks(editor().driver_box(), "Smith");
    QTest::keyClick(editor().driver_box(), Qt::Key_Return);
    EXPECT_EQ(ws().group_name(n, 1), "7   Smith");
    EXPECT_EQ(editor().car_text_box()->text(), "7   Smith");

    // The next-car button moves to group 2, and the tree follows.
    editor().findChild<QToolButton*>("nextCarButton")->click();
    EXPECT_EQ(editor().current_group(), 2);
    EXPECT_EQ(
        SystemTreeWidget::key_of(window().tree()->currentItem()), QString::fromStdString(group_key(n, 2)));

    // Yes is queued before the delete, so the confirmation goes through; the editor then falls
    // back to group 1 and group 2 is no longer in use.
    prompter.answer(Prompter::Answer::Yes);
    editor().findChild<QPushButton*>("deleteCarButton")->click();
    EXPECT_EQ(prompter.questions().back(), "This will delete the current car.\nAre you sure?");
    EXPECT_EQ(editor().current_group(), 1);
    EXPECT_FALSE(ws().system(n).group_in_use(2));
}

TEST_F(GuiSystemEditor, ColumnWidthsAreStoredPerLayoutWhenTheGroupIsLeft)
{
    // The wf1 setting is seeded before start(), so the first layout begins from it; the stored
    // strings checked below are pinned as they are.
    settings.set_value("", "wf1", "3000x");
    start();
    click_node(group_key(1, 1));
    EXPECT_EQ(view()->columnWidth(kFreq), 200);
    view()->setColumnWidth(kName, 150);
    click_tab(2);
    // Leaving the group writes the widths under wf2 and keeps the changed name width on screen.
    EXPECT_EQ(read_setting(settings, "wf2", ""), "2250");
    EXPECT_EQ(view()->columnWidth(kName), 150);

    editor_action("editorResetWidths")->trigger();
    EXPECT_EQ(read_setting(settings, "wf12", ""), "2895");
}

TEST_F(GuiSystemEditor, EveryMenuEntryIsThereAndTheMirrorsFollowTheMainWindow)
{
    start();
    click_node(group_key(1, 1));
    // The two lists hold the same QAction objects, compared by pointer.
    EXPECT_EQ(window().menuBar()->actions(), editor().menu_bar()->actions())
        << "the editor's menus stand in the main window's menu bar";
    EXPECT_TRUE(editor_action("editorExportCsv")->isEnabled());
    // Entries that run a main-window command follow its state.
    for (const auto& [mine, theirs] : { std::pair { "editorReadData", "actionReadData" },
             std::pair { "editorCloseSystem", "actionCloseSystem" } })
        EXPECT_EQ(editor_action(mine)->isEnabled(),
            window().findChild<QAction*>(QString::fromLatin1(theirs))->isEnabled())
            << mine;
    // These entries do not follow the main window's state and are enabled once a system is open.
    for (const char* works : { "editorCheckData", "editorResetWidths", "editorSaveSystem", "editorOpenSystem",
             "editorKeyboardShortcuts", "editorSystemBrowser", "editorAbout", "editorPrintGroup",
             "editorPrintAll", "editorBandPlan", "editorDefaultData", "editorBandplanGroup",
             "editorGroups" })
        EXPECT_TRUE(editor_action(works)->isEnabled()) << works;
    // Four of the grid menu's actions are separators.
    EXPECT_EQ(editor().grid_menu()->actions().size() - 4, 15) << "fifteen entries and four separators";
    const QStringList tab_entries { "Add group", "Delete Group", "Sort Groups" };
    QStringList shown;
    for (QAction* a : editor().tab_menu()->actions())
        shown << a->text();
    EXPECT_EQ(shown, tab_entries);

    // The shortcuts entry shows its text through the prompter's messages.
    editor_action("editorKeyboardShortcuts")->trigger();
    ASSERT_FALSE(prompter.messages().empty());
    EXPECT_TRUE(prompter.messages().back().starts_with("You can use these keyboard shortcuts,\n"));

    // System Browser toggles the tree's visibility.
    editor_action("editorSystemBrowser")->trigger();
    EXPECT_FALSE(window().tree()->isVisible());
    editor_action("editorSystemBrowser")->trigger();
    EXPECT_TRUE(window().tree()->isVisible());
}

TEST_F(GuiSystemEditor, TabMenuDeletesAndSortsGroups)
{
    start();
    click_node(group_key(1, 2));
    grid(2).set_cell(1, 1, "151.8125");
    ws().rename_group(1, 5, "Alpha");
    editor().refresh();

    // Yes is queued for the delete question.
    prompter.answer(Prompter::Answer::Yes);
    const QRect tab = editor().tabs()->group_rect(2);
    // A context-menu event at the centre of group 2's tab opens the tab menu for that group; the
    // menu is hidden at once and its action triggered directly, so no popup loop blocks the test.
    QContextMenuEvent menu(
        QContextMenuEvent::Mouse, tab.center(), editor().tabs()->mapToGlobal(tab.center()));
    QCoreApplication::sendEvent(editor().tabs(), &menu);
    editor().tab_menu()->hide();
    editor().tab_menu()->findChild<QAction*>("tabDeleteGroup")->trigger();
    EXPECT_EQ(prompter.questions().back(), "Data in group will be lost. Are you sure?");
    EXPECT_EQ(prompter.prompts().back().title, "Delete Group?");
    EXPECT_EQ(grid(2).cell(1, 1), "");
    // Group 2's data goes, the tab count drops to 9 and the editor falls back to group 1.
    EXPECT_EQ(editor().tabs()->count(), 9);
    EXPECT_EQ(editor().current_group(), 1);

    // Sorting puts the group named Alpha first.
    editor().tab_menu()->findChild<QAction*>("tabSortGroups")->trigger();
    EXPECT_EQ(ws().group_name(1, 1), "Alpha");
    EXPECT_EQ(editor().tabs()->tab(0).caption, "Alpha");
}

TEST_F(GuiSystemEditor, AutoAdjustedTabRows)
{
    start();
    // The option is set before the group is shown, so the 10 tabs are laid out 5 per row on 2
    // rows.
    window().options().set(SoftOption::AutoTabsPerRow, true);
    click_node(group_key(1, 1));
    EXPECT_EQ(editor().tabs()->per_row(), 5);
    EXPECT_EQ(editor().tabs()->rows(), 2);
}

TEST_F(GuiSystemEditor, AWorkFileThatCannotBeWrittenKeepsTheTypedChannelAndSaysWhere)
{
    start();
    // The system button makes a second system and loads it.
    window().system_button()->click(); // New System 2
    ASSERT_EQ(ws().loaded(), 2);
    window().show_tree();
    click_node(group_key(2, 1));
    view()->setFocus();
    go(0, kFreq);
    type("151.8125");
    enter();
    // grid(1) reads the loaded system, which is number 2.
    ASSERT_EQ(grid(1).cell(1, 1), "151.8125");

    // A folder in place of the work file: the write fails even for root.
    const std::filesystem::path work = ws().work_file(2);
    std::filesystem::remove(work);
    std::filesystem::create_directories(work / "blocked");
    // Switching to system 1 first writes system 2's work file. The failure is reported once, with
    // the path and the system error, and system 2 stays loaded with the tree left on it.
    click_node(group_key(1, 1));
    ASSERT_EQ(prompter.messages().size(), 1u);
    const std::string message = prompter.messages().front();
    EXPECT_NE(message.find(work.string()), std::string::npos) << message;
    EXPECT_NE(message.find("Is a directory"), std::string::npos) << message;
    EXPECT_EQ(ws().loaded(), 2);
    EXPECT_EQ(
        SystemTreeWidget::key_of(window().tree()->currentItem()), QString::fromStdString(group_key(2, 1)));

    // The typed channel is still in the table.
    click_node(group_key(2, 1));
    EXPECT_EQ(cell(0, kFreq), "151.8125");

    // Once the file can be written, the switch takes the channel along.
    std::filesystem::remove_all(work);
    // This time the switch succeeds and loads system 1; coming back reads the channel from the
    // work file, and no new message appears.
    click_node(group_key(1, 1));
    EXPECT_EQ(ws().loaded(), 1);
    click_node(group_key(2, 1));
    EXPECT_EQ(cell(0, kFreq), "151.8125");
    EXPECT_EQ(prompter.messages().size(), 1u);
}

} // namespace
} // namespace kyn::ui
