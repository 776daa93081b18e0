// The DivAvezire and the TrunkCatcher offscreen with the real clipboard: the DivAvezire
// opened from the system editor writing into the shown group as one undoable step, the
// TrunkCatcher's import, split, filters, column edits, sort, copy, undo and save.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/file_io.h"
#include "core/settings.h"
#include "core/tree_register.h"
#include "core/workspace.h"
#include "import_export/div_avezire.h"
#include "import_export/trunk_catcher.h"
#include "support/samples.h"
#include "support/scripted_prompter.h"
#include "ui/main_window_fixture.h"
#include "ui/no_opener.h"
#include "ui/ui_test_env.h"

#include "ui/div_avezire_window.h"
#include "ui/editor_commands.h"
#include "ui/main_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"
#include "ui/trunk_catcher_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace kyn::ui {
namespace {

template <typename T> T* child(QWidget& w, const char* name)
{
    // Names are taken as Latin-1, so the child's objectName must match byte for byte; a missing
    // child adds a failure naming it.
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

/// A double click as a mouse gives it: press, release, double click, release.
void double_click(QWidget* viewport, QPoint at)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

void click(QWidget& w, const char* button)
{
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QString sample(const char* name)
{
    // Read from KYN_SAMPLES_DIR as Latin-1 bytes; a missing file fails the test and yields an
    // empty string.
    const auto text = read_file(std::filesystem::path(KYN_SAMPLES_DIR) / name);
    EXPECT_TRUE(text) << name;
    return QString::fromLatin1(text.value_or("").c_str());
}

/// 460.0125, 460.0250, ...: channel r of the full group.
std::string channel_frequency(int r)
{
    // The kHz part is r times 125, padded to four digits: r = 1 gives "125" and 460.0125, r = 50
    // gives "6250" and 460.6250; only r up to 79 keeps that part within four digits.
    const std::string khz = std::to_string(r * 125);
    return "460." + std::string(4 - khz.size(), '0') + khz;
}

class GuiCatchers : public test::MainWindowFixture<test::NoOpener> {
protected:
    void SetUp() override { start(); }
    /// Group 1 of system 1 shown, holding 50 channels.
    void show_full_group()
    {
        click_node(group_key(1, 1));
        GroupGrid& grid = ws().grids().group(1);
        // The grid holds 50 slots before the rows are filled; column 1 takes the frequency and
        // column 2 a name, which the export must leave alone.
        grid.set_slots(50);
        for (int r = 1; r <= 50; ++r) {
            grid.set_cell(r, 1, channel_frequency(r));
            grid.set_cell(r, 2, "Ch " + std::to_string(r));
        }
        // The cells were set on the grid directly, so the editor must be refreshed to show them.
        editor().refresh();
    }
    DivAvezireWindow* open_div_avezire(const QString& clipboard)
    {
        // The window imports from the real clipboard, so the text is put there before the menu
        // entry opens it; a window that is not found comes back null after the failures are
        // recorded.
        QApplication::clipboard()->setText(clipboard);
        editor().menu_bar()->findChild<QAction*>(QStringLiteral("editorDivAvezire"))->trigger();
        auto* window = editor().findChild<DivAvezireWindow*>();
        EXPECT_TRUE(window && window->isVisible());
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
            click(*window, "importButton");
        }
        return window;
    }
};

TEST_F(GuiCatchers, DivAvezireWritesTheChosenFrequenciesIntoTheShownGroupAsOneStep)
{
    show_full_group();
    DivAvezireWindow* w = open_div_avezire(QStringLiteral("Dispatch 151.2500 PL 100.0, Fire 154.1900MHz"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "DivAvezire");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // The import finds every number in the text, the tone included, in the order they appear, and
    // counts them.
    EXPECT_EQ(items(w->found_list()), (QStringList { "151.2500", "100.0", "154.1900" }));
    EXPECT_EQ(w->found_count()->text(), "3");

    // A double click and ">>>" move the frequencies; the PL tone stays behind.
    QListWidget* found = w->found_list();
    // After item 0 moves out, row 1 holds 154.1900, which the select button then moves; 100.0 is
    // the one left.
    double_click(found->viewport(), found->visualItemRect(found->item(0)).center());
    found->setCurrentRow(1);
    click(*w, "selectButton");
    EXPECT_EQ(items(w->selected_list()), (QStringList { "151.2500", "154.1900" }));
    EXPECT_EQ(w->selected_count()->text(), "2");
    EXPECT_EQ(w->found_count()->text(), "1");

    // A starting channel past the group's 50 channels becomes 50 on leaving the box.
    w->start_box()->setFocus();
    w->start_box()->selectAll();
    QTest::keyClicks(w->start_box(), "7x0");
    EXPECT_EQ(w->start_box()->text(), "70") << "a letter is refused";
    QTest::keyClick(w->start_box(), Qt::Key_Return);
    EXPECT_EQ(w->start_box()->text(), "50");
    // Starting at channel 2, the two chosen frequencies go into rows 2 and 3.
    w->start_box()->setText(QStringLiteral("2"));

    QPointer<DivAvezireWindow> open = w;
    click(*w, "exportButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); })) << "the window closes after the export";
    const GroupGrid& grid = ws().grids().group(1);
    EXPECT_EQ(grid.cell(2, 1), "151.2500");
    EXPECT_EQ(grid.cell(3, 1), "154.1900");
    EXPECT_EQ(grid.slots(), 50) << "the channels below the written ones stay";
    EXPECT_EQ(grid.cell(4, 1), channel_frequency(4));
    EXPECT_EQ(grid.cell(2, 2), "Ch 2") << "only the Frequency column is written";
    EXPECT_EQ(grid.cell(50, 2), "Ch 50");
    EXPECT_TRUE(prompter.messages().empty());

    // The whole export is one step in the history under 1, named as in the menu; one undo brings
    // back both old frequencies.
    UndoHistory& history = editor().commands()->histories().of(1);
    ASSERT_TRUE(history.can_undo());
    EXPECT_EQ(history.next_undo().name, "Export To Table");
    editor().commands()->undo();
    EXPECT_EQ(grid.cell(2, 1), channel_frequency(2));
    EXPECT_EQ(grid.cell(3, 1), channel_frequency(3));
}

TEST_F(GuiCatchers, DivAvezireAsksBeforeClosingWithNothingChosen)
{
    show_full_group();
    DivAvezireWindow* w = open_div_avezire(QStringLiteral("151.2500 154.1900"));
    ASSERT_NE(w, nullptr);
    // With no current row, select and deselect each show their message instead of moving anything.
    w->found_list()->setCurrentRow(-1);
    click(*w, "selectButton");
    w->selected_list()->setCurrentRow(-1);
    click(*w, "deselectButton");
    EXPECT_EQ(prompter.messages(),
        (std::vector<std::string> { DivAvezire::kSelectLeft, DivAvezire::kSelectRight }));

    // Counted before the export so the end can prove that declining and then closing added no
    // step.
    const std::size_t steps = editor().commands()->histories().of(1).size();
    QPointer<DivAvezireWindow> open = w;
    // The first question is answered No and the second Yes; prompts 0 and 1 are the two messages,
    // so prompts[2] is the first question.
    prompter.answer(Prompter::Answer::No).answer(Prompter::Answer::Yes);
    click(*w, "exportButton");
    EXPECT_TRUE(w->isVisible()) << "No returns to the window";
    click(*w, "exportButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
    ASSERT_EQ(prompter.prompts().size(), 4u);
    EXPECT_EQ(prompter.prompts()[2].text, DivAvezire::kNothingSelected);
    EXPECT_EQ(prompter.prompts()[2].title, "?");
    EXPECT_EQ(ws().grids().group(1).cell(1, 1), channel_frequency(1)) << "the group is left as it was";
    EXPECT_EQ(editor().commands()->histories().of(1).size(), steps) << "no step was recorded";
}

TEST_F(GuiCatchers, ATrunkedSystemOpensTheTrunkCatcher)
{
    KYN_SKIP_WITHOUT_SAMPLES();
    // The same menu entry opens the TrunkCatcher for a trunked system, and no DivAvezire is made.
    const int n = ws().new_system(SystemKind::Trunked);
    window().show_tree();
    click_node(group_key(n, 1));
    editor().menu_bar()->findChild<QAction*>(QStringLiteral("editorDivAvezire"))->trigger();
    auto* catcher = editor().findChild<TrunkCatcherWindow*>();
    ASSERT_NE(catcher, nullptr);
    EXPECT_TRUE(catcher->isVisible());
    // The title carries a trailing space, and the comparison keeps it.
    EXPECT_EQ(catcher->windowTitle(), "TrunkCatcher ");
    EXPECT_EQ(editor().findChild<DivAvezireWindow*>(), nullptr);
    catcher->close();
}

// Each test starts with the window shown and the EDACS sample page imported from the clipboard.
class GuiTrunkCatcher : public ::testing::Test {
protected:
    GuiTrunkCatcher()
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::clipboard()->setText(sample("rr_pagetext_TasGRN_EDACS_AFS.txt"));
        click(window, "importButton");
    }
    QString cell(int row, int column) const
    {
        // Row and column as index_of takes them; column 0 holds the row number, as cell(16, 0)
        // being "16" shows.
        return window.model()->index_of(row, column).data().toString();
    }
    QStringList column(int c, int rows) const
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r)
            out << cell(r, c);
        return out;
    }
    void tick(QCheckBox* box) { box->setChecked(true); }

    test::IsolatedHome home;
    test::ScriptedPrompter prompter;
    // Declared after home and prompter, which it is given: members are built in declaration order,
    // so moving this line up would hand it objects not yet made.
    TrunkCatcherWindow window { prompter, home.path().string() };
};

TEST_F(GuiTrunkCatcher, ImportSplitFilterCopyAndUndoThroughTheClipboard)
{
    KYN_SKIP_WITHOUT_SAMPLES();
    // After an import the import button is off and undo is on; clear reverses both at the end.
    EXPECT_FALSE(child<QPushButton>(window, "importButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(window, "undoButton")->isEnabled());
    EXPECT_EQ(window.model()->rowCount(), 16);
    EXPECT_EQ(cell(3, 1), "1058");
    EXPECT_EQ(cell(3, 3), "D PD S14 Police South 14 Law Dispatch");
    EXPECT_EQ(window.model()->headerData(3, Qt::Horizontal).toInt(), 3) << "the top row numbers the columns";
    EXPECT_EQ(cell(16, 0), "16");

    QComboBox* split = window.split_list();
    EXPECT_EQ(split->currentText(), "3");
    split->setCurrentIndex(split->findText(QStringLiteral("26")));
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted by hand to make the split happen.
    Q_EMIT split->activated(split->currentIndex());
    EXPECT_EQ(window.model()->columnCount(), 15);
    EXPECT_EQ(cell(3, 5), "S14");
    EXPECT_EQ(window.column_lists()[3]->count(), 15) << "the column lists follow the grid";

    const auto& boxes = window.filter_boxes();
    // With lines not containing "08-" removed and the digit filter at 4, ten of the sixteen lines
    // remain, and applying clears both boxes.
    tick(boxes.remove_not_containing);
    boxes.not_containing->setText(QStringLiteral("08-"));
    tick(boxes.need_digits);
    boxes.digits->setCurrentIndex(boxes.digits->findText(QStringLiteral("4")));
    click(window, "applyFiltersButton");
    EXPECT_EQ(window.model()->rowCount(), 10) << "ten lines left";
    EXPECT_EQ(column(1, 10),
        (QStringList { "1058", "1059", "1077", "1078", "1079", "1080", "1093", "1094", "1095", "1099" }));
    EXPECT_FALSE(boxes.remove_not_containing->isChecked()) << "the boxes are cleared";
    EXPECT_FALSE(boxes.need_digits->isChecked());

    // Blocks are given as first row, last row, first column, last column: rows 1 to 2 here now
    // hold 1058 and 1059, since the filter dropped the lines above them.
    window.select_block({ 1, 2, 1, 2 });
    EXPECT_EQ(window.status_panel(2)->text(), "Selection: 2 Rows x 2 Cols");
    EXPECT_EQ(window.cell_length()->text(), "4") << "the current cell holds 1058";
    click(window, "copySelectionButton");
    EXPECT_EQ(QApplication::clipboard()->text(), "1058\t08-042\n1059\t08-043");

    // Undo puts the original text back on the clipboard and imports it again, so the filter and
    // split are gone and sixteen rows return.
    click(window, "undoButton");
    EXPECT_EQ(QApplication::clipboard()->text(), sample("rr_pagetext_TasGRN_EDACS_AFS.txt"));
    EXPECT_EQ(window.model()->rowCount(), 16) << "the text is imported again";

    click(window, "clearButton");
    EXPECT_TRUE(child<QPushButton>(window, "importButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "undoButton")->isEnabled());
    EXPECT_EQ(cell(1, 1), "");
}

TEST_F(GuiTrunkCatcher, CombineAndClearColumnsFromTheSecondTab)
{
    const auto lists = window.column_lists();
    // The first two lists pick source columns 1 and 2 and the third target column 4: the sources
    // are joined with a space into the target and then emptied.
    lists[0]->setCurrentIndex(1);
    lists[1]->setCurrentIndex(2);
    lists[2]->setCurrentIndex(4);
    click(window, "combineButton");
    EXPECT_EQ(cell(3, 4), "1058 08-042");
    EXPECT_EQ(cell(3, 1), "");
    EXPECT_EQ(cell(3, 2), "");
    // Clearing column 3 empties only that column; the combined column 4 keeps its text.
    lists[3]->setCurrentIndex(3);
    click(window, "clearColumnButton");
    EXPECT_EQ(cell(3, 3), "");
    EXPECT_EQ(cell(3, 4), "1058 08-042");
}

TEST_F(GuiTrunkCatcher, DoubleClickSortsAColumnRunAndEditsASingleCell)
{
    // Three lines of a number and a letter give rows 1 to 3 with the numbers in column 1 and the
    // letters in column 2.
    QApplication::clipboard()->setText(QStringLiteral("3 c\n10 a\n2 b\n"));
    click(window, "clearButton");
    click(window, "importButton");
    QTableView* view = window.view();
    const auto double_click_cell = [&](int row, int col) {
        double_click(view->viewport(), view->visualRect(window.model()->index_of(row, col)).center());
    };
    window.select_block({ 1, 3, 1, 1 });
    // A double click inside the selected run sorts it by value, 2, 3, 10 and not as text, moving
    // whole rows while column 0 keeps numbering 1 to 3.
    double_click_cell(2, 1);
    EXPECT_EQ(column(1, 3), (QStringList { "2", "3", "10" })) << "numbers sort as numbers";
    EXPECT_EQ(column(2, 3), (QStringList { "b", "c", "a" })) << "whole rows move";
    EXPECT_EQ(column(0, 3), (QStringList { "1", "2", "3" }));
    window.select_block({ 1, 3, 1, 1 });
    double_click_cell(1, 1);
    EXPECT_EQ(column(1, 3), (QStringList { "10", "3", "2" })) << "the next sort descends";

    // Column 2 lies outside the selected run, so the double click edits that one cell instead of
    // sorting.
    double_click_cell(1, 2);
    EXPECT_NE(view->viewport()->findChild<QLineEdit*>(), nullptr) << "a single cell is edited";
}

TEST_F(GuiTrunkCatcher, EditMenuAndPopUpWorkOnTheSelectedBlock)
{
    const auto run
        = [&](const char* action) { window.findChild<QAction*>(QString::fromLatin1(action))->trigger(); };
    // Rows 3 to 4 and columns 1 to 2 hold 1058/08-042 and 1059/08-043, which the cut puts on the
    // clipboard tab-separated.
    window.select_block({ 3, 4, 1, 2 });
    EXPECT_EQ(window.status_panel(3)->text(), "Row:3");
    EXPECT_EQ(window.status_panel(4)->text(), "RowSel:4");
    EXPECT_EQ(window.status_panel(6)->text(), "ColSel:2");
    run("catcherCut");
    EXPECT_EQ(QApplication::clipboard()->text(), "1058\t08-042\n1059\t08-043");
    EXPECT_EQ(cell(3, 1), "");
    // Pasting the two-row block at row 16, column 2 needs row 17, so the grid grows and 08-043
    // lands at row 17, column 3.
    window.select_block({ 16, 16, 2, 2 });
    run("catcherPaste");
    EXPECT_EQ(window.model()->rowCount(), 17) << "the grid grows to hold the block";
    EXPECT_EQ(cell(17, 3), "08-043");
    window.select_block({ 5, 7, 1, 1 });
    // Fill down copies row 5's value into rows 6 and 7; mid(4) keeps rows 5 to 7 of the seven
    // read.
    run("catcherFillDown");
    EXPECT_EQ(column(1, 7).mid(4), (QStringList { "1077", "1077", "1077" }));
    run("catcherDelete");
    EXPECT_EQ(column(1, 7).mid(4), (QStringList { "", "", "" }));
    run("catcherSelectAll");
    // Seventeen rows after the paste, by ten columns besides the numbering column.
    EXPECT_EQ(window.status_panel(2)->text(), "Selection: 17 Rows x 10 Cols");
    const QStringList popup = [&] {
        QStringList texts;
        for (QAction* a : window.grid_menu()->actions())
            texts << a->text();
        return texts;
    }();
    EXPECT_EQ(popup, (QStringList { "Cut", "Copy", "Paste", "Delete", "Fill Down" }));
}

TEST_F(GuiTrunkCatcher, SaveAsCsvWritesTheGridAndNamesAFailedWrite)
{
    // The answer has no extension, and the file is expected as list.csv: a header line and then
    // the sixteen rows, each led by its row number, with empty fields for unused columns.
    prompter.save_file_answer((home / "list").string());
    window.findChild<QAction*>(QStringLiteral("catcherSaveAs"))->trigger();
    const auto written = read_lines(home / "list.csv");
    ASSERT_TRUE(written);
    ASSERT_EQ(written->size(), 17u);
    EXPECT_EQ(written->front().rfind("DeridOzoZaruzaz,data,Merin,", 0), 0u);
    EXPECT_EQ((*written)[3], "3,1058,08-042,D PD S14 Police South 14 Law Dispatch,,,,,,,");

    // A folder that does not exist makes the write fail; exactly one message must name the path,
    // and the window stays open.
    const std::string missing = (home / "gone" / "list.csv").string();
    prompter.save_file_answer(missing);
    window.findChild<QAction*>(QStringLiteral("catcherSaveAs"))->trigger();
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find(missing), std::string::npos) << prompter.messages()[0];
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace kyn::ui
