// The CSV mapper and the CSV export offscreen: real keys, the real clipboard and real mouse
// clicks on the grid, files in a temporary folder, the blocks pasted into a group of the
// system editor, and a write that fails keeping the window open.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/file_io.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "import_export/csv_mapper.h"
#include "support/scripted_prompter.h"
#include "ui/main_window_fixture.h"
#include "ui/no_opener.h"
#include "ui/ui_test_env.h"

#include "ui/csv_export_window.h"
#include "ui/csv_mapper_window.h"
#include "ui/csv_table_model.h"
#include "ui/editor_table_view.h"
#include "ui/group_table_model.h"
#include "ui/main_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"
#include "ui/twips.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The model tester runs in Fatal mode, so any break of the item model's rules during a test aborts
// it; the window is shown and activated because the keys and clicks go to the active window.
class GuiCsvMapper : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<CsvMapperWindow>(settings, prompter, home.path().string());
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_window->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    void TearDown() override
    {
        // The tester, which watches m_window->model(), is dropped before the window.
        m_tester.reset();
        m_window.reset();
    }

    CsvMapperWindow& window() { return *m_window; }
    QTableView* view() { return m_window->view(); }
    QAction* action(const char* name) { return m_window->findChild<QAction*>(QString::fromLatin1(name)); }
    // Row 0 of the table holds the labels: table row r + 1 is view row r and the columns line up,
    // column 0 holding the numbers shown at the left.
    const CsvTable& table() { return m_window->table(); }

    /// Opens a file of these lines through File > Open.
    void open_lines(const std::string& text)
    {
        // The same path is reused, so each call overwrites the file the previous one wrote.
        const fs::path file = home / "list.csv";
        test::write_bytes(file, text);
        prompter.open_file_answer(file.string());
        action("csvOpen")->trigger();
    }
    QPoint centre(int row, int column)
    {
        return view()->visualRect(view()->model()->index(row, column)).center();
    }
    // The cell is scrolled into view first, since the centre of a cell off screen lies outside the
    // viewport and the click would miss.
    void click(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        view()->scrollTo(view()->model()->index(row, column));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, centre(row, column));
    }
    void key(int k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(view(), Qt::Key(k), modifiers); }
    /// A double click as a mouse makes it: a click (which selects one cell), then the
    /// double-click event with its release.
    void double_click(int row, int column)
    {
        click(row, column);
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, centre(row, column));
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, centre(row, column));
    }
    std::string status(int panel) { return m_window->status_panel(panel)->text().toStdString(); }
    // Collects table column c from row 1 down, leaving out the label row.
    Lines column(int c)
    {
        Lines out;
        for (int r = 1; r < table().rows(); ++r)
            out.push_back(table().cell(r, c));
        return out;
    }

    test::IsolatedHome home;
    MemorySettingsStore settings;
    test::ScriptedPrompter prompter;

private:
    std::unique_ptr<CsvMapperWindow> m_window;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(GuiCsvMapper, OpenShowsTheFileWithItsLabelsAndTheStatusFollowsTheSelection)
{
    EXPECT_EQ(window().windowTitle(), "CSV Mapper: Import And Modify CSV Files .102");
    // With no file the grid starts at 99 rows and 10 columns.
    EXPECT_EQ(view()->model()->rowCount(), 99);
    EXPECT_EQ(view()->model()->columnCount(), 10);

    // The first line gives the headings: Frequency becomes "Frequency (MHz)", Mode stays and Name
    // shows as Unknown; the blank line stays a row, so 3 rows remain and the third is numbered 3.
    open_lines("Location,Name,Frequency,Mode\r\n\r\n1,\"Fire, North\",154.1300,NFM\n2,EMS,155.3400,FM\n");
    EXPECT_TRUE(prompter.messages().empty());
    EXPECT_EQ(view()->model()->rowCount(), 3);
    EXPECT_EQ(view()->model()->headerData(3, Qt::Horizontal).toString(), "Frequency (MHz)");
    EXPECT_EQ(view()->model()->headerData(4, Qt::Horizontal).toString(), "Mode");
    EXPECT_EQ(view()->model()->headerData(2, Qt::Horizontal).toString(), "Unknown");
    EXPECT_EQ(view()->model()->index(1, 2).data().toString(), "Fire, North");
    EXPECT_EQ(view()->model()->index(2, 0).data().toString(), "3");

    // Click then shift-click spans view rows 1–2, columns 2–3; Row:3 and Col:3 name the
    // shift-clicked cell, its row counted in table rows.
    click(1, 2);
    click(2, 3, Qt::ShiftModifier);
    EXPECT_EQ(status(2), "Selection: 2 Rows x 2 Cols");
    EXPECT_EQ(status(3), "Row:3");
    EXPECT_EQ(status(4), "RowSel:2");
    EXPECT_EQ(status(5), "Col:3");
    EXPECT_EQ(status(6), "ColSel:2");
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(status(2), "Selection: 3 Rows x 10 Cols");
    // Ctrl+A selects all 3 rows and 10 columns, the block given in table rows and including column
    // 0.
    EXPECT_EQ(window().selected_block(), (CsvBlock { 1, 3, 0, 9 }));
}

TEST_F(GuiCsvMapper, ClipboardKeysFillDownAndRemoveLines)
{
    open_lines("154.1300,Fire,FM\n155.3400,EMS,NFM\n156.0000,PD,AM\n157.0000,Works,FM\n");
    click(0, 1);
    click(1, 2, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // Cells are joined by tabs and rows by newlines, with no newline at the end.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "154.1300\tFire\n155.3400\tEMS");

    // Paste at the current cell; what runs past the grid's end makes new rows.
    click(3, 2);
    // Pasting at view row 3 with 4 data rows loaded sends the block's second row one past the end,
    // so the table grows to 6 rows counting the label row, and the pasted block ends up selected.
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(table().rows(), 6);
    EXPECT_EQ(table().cell(4, 2), "154.1300");
    EXPECT_EQ(table().cell(5, 3), "EMS");
    EXPECT_EQ(view()->model()->index(4, 0).data().toString(), "5");
    EXPECT_EQ(window().selected_block(), (CsvBlock { 4, 5, 2, 3 }));

    key(Qt::Key_Delete);
    EXPECT_EQ(table().cell(4, 2), "");
    EXPECT_EQ(table().cell(5, 3), "");

    click(0, 3);
    click(3, 3, Qt::ShiftModifier);
    // Fill Down copies the top cell of the selection into view rows 1–3; the row the paste added
    // lies outside the selection and stays empty.
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(column(3), (Lines { "FM", "FM", "FM", "FM", "" }));

    click(1, 1);
    click(2, 2, Qt::ShiftModifier);
    // Cut copies the block to the clipboard and then empties it.
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "155.3400\tEMS\n156.0000\tPD");
    EXPECT_EQ(table().cell(2, 1), "");

    click(0, 1);
    click(1, 1, Qt::ShiftModifier);
    // Removing view rows 0–1 moves the rows below up, 157.0000 going from table row 4 to 2, while
    // the row count and the numbers in column 0 stay as they were.
    action("csvRemoveLines")->trigger();
    EXPECT_EQ(column(1), (Lines { "", "157.0000", "", "", "" }));
    EXPECT_EQ(view()->model()->index(4, 0).data().toString(), "5");

    // The grid's pop-up menu holds the same commands.
    QStringList entries;
    for (QAction* a : window().grid_menu()->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList { "Cut", "Copy", "Paste", "Delete", "Fill Down" }));
}

TEST_F(GuiCsvMapper, DoubleClickEditsACellOrSortsASelectedColumn)
{
    open_lines("x,10\ny,9\nz,Beta\nv,alpha\nu,100.5\n");
    // The double click opens a line editor on the cell; it is held in a QPointer because
    // committing with Return may delete it.
    double_click(0, 1);
    QPointer<QWidget> editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor.data()));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor.data())->text(), "x");
    qobject_cast<QLineEdit*>(editor.data())->selectAll();
    QTest::keyClicks(editor.data(), "first");
    QTest::keyClick(editor.data(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isNull() || !editor->isVisible(); }));
    EXPECT_EQ(table().cell(1, 1), "first");

    // Rows of one column selected, then a double click in them: ascending, then descending.
    // Its first click selects one cell; the rows selected before it say what to sort.
    click(0, 2);
    click(3, 2, Qt::ShiftModifier);
    ASSERT_EQ(window().selected_block(), (CsvBlock { 1, 4, 2, 2 }));
    // All five rows move, not only the four selected: numbers by value (9, 10, 100.5), then alpha
    // before Beta, ignoring case; column 1 moves with them while the numbers in column 0 stay, and
    // one column is left selected.
    double_click(1, 2);
    EXPECT_EQ(column(2), (Lines { "9", "10", "100.5", "alpha", "Beta" }));
    EXPECT_EQ(column(1), (Lines { "y", "first", "u", "v", "z" }));
    EXPECT_EQ(column(0), (Lines { "1", "2", "3", "4", "5" }));
    EXPECT_EQ(window().selected_block().columns(), 1);
    // A second double click in the sorted column turns the order round.
    double_click(2, 2);
    EXPECT_EQ(column(2), (Lines { "Beta", "alpha", "100.5", "10", "9" }));
}

TEST_F(GuiCsvMapper, FilterAndAddColumn)
{
    open_lines("Fire North,fire\nFire South,x\n");
    click(0, 1);
    click(1, 1, Qt::ShiftModifier);
    QTest::keyClicks(window().search_text(), "Fire");
    QTest::keyClicks(window().replacement_text(), "FD");
    // Only the selected cells of column 1 are filtered, so column 2's fire stays.
    QTest::mouseClick(window().apply_button(), Qt::LeftButton);
    EXPECT_EQ(column(1), (Lines { "FD North", "FD South" }));
    EXPECT_EQ(table().cell(1, 2), "fire");

    click(0, 1);
    click(1, 2, Qt::ShiftModifier);
    // With the upper option the whole selected block is upper-cased, both columns of it.
    QTest::mouseClick(window().upper_option(), Qt::LeftButton);
    QTest::mouseClick(window().apply_button(), Qt::LeftButton);
    EXPECT_EQ(table().cell(1, 1), "FD NORTH");
    EXPECT_EQ(table().cell(1, 2), "FIRE");

    // A new column is appended with the heading Unknown.
    QTest::mouseClick(window().add_column_button(), Qt::LeftButton);
    EXPECT_EQ(view()->model()->columnCount(), 11);
    EXPECT_EQ(view()->model()->headerData(10, Qt::Horizontal).toString(), "Unknown");
}

TEST_F(GuiCsvMapper, SaveAsWritesTheGridAndAFailedWriteSaysWhereAndWhy)
{
    open_lines("154.1300,\"Fire, North\"\n");
    const fs::path nowhere = home / "missing" / "list";
    // Two answers are queued: the first into a folder that does not exist, the second the one that
    // is written; .csv is added to both.
    prompter.save_file_answer(nowhere.string()).save_file_answer((home / "saved").string());
    action("csvSaveAs")->trigger();
    // The failed write names the full path with .csv and the reason, and the window stays open for
    // the second try.
    EXPECT_EQ(prompter.messages(),
        (Lines { "The file " + nowhere.string() + ".csv was not saved: folder does not exist." }));
    EXPECT_TRUE(window().isVisible());

    action("csvSaveAs")->trigger();
    const auto saved = read_lines(home / "saved.csv");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at(1), "1,154.1300,\"Fire, North\",,,,,,,,");
    EXPECT_EQ(status(1), QString::fromStdString((home / "saved.csv").string()).toStdString());
}

TEST_F(GuiCsvMapper, ThePlaceAndSizeAreStoredAndTakenBack)
{
    window().resize(900, 600);
    window().close();
    const Twips twips = Twips::of(&window());
    // On close the size is stored in twips under csvwidth and csvheight; a new window on the same
    // settings turns them back into 900 × 600 pixels.
    EXPECT_EQ(read_setting(settings, "csvwidth", ""), std::to_string(twips.from_pixels(900)));
    EXPECT_EQ(read_setting(settings, "csvheight", ""), std::to_string(twips.from_pixels(600)));

    CsvMapperWindow again(settings, prompter, home.path().string());
    EXPECT_EQ(again.size(), QSize(900, 600));
}

/// The mapper from the main window's menu, and its blocks pasted into a group.
class GuiCsvWithEditor : public test::MainWindowFixture<test::NoOpener> {
protected:
    // Each test starts with the main window open and group 1 of system 1 shown in the editor.
    void SetUp() override
    {
        start();
        click_node(group_key(1, 1));
    }
};

TEST_F(GuiCsvWithEditor, ImportCsvFilesOpensTheMapperWhoseCopyPastesIntoAGroup)
{
    ASSERT_TRUE(action("actionImportCsv")->isEnabled());
    ASSERT_TRUE(action("editorImportCsv")->isEnabled());
    test::write_bytes(home / "list.csv", "Frequency,Name\r\n154.1300,Fire\r\n155.3400,EMS\r\n");
    action("actionImportCsv")->trigger();
    auto* mapper = window().findChild<CsvMapperWindow*>();
    ASSERT_NE(mapper, nullptr);
    EXPECT_TRUE(mapper->isVisible());
    action("editorImportCsv")->trigger();
    EXPECT_EQ(window().findChildren<CsvMapperWindow*>().size(), 1) << "one mapper, shown again";

    // The block {2, 3, 1, 2} covers the two channel lines, as the clipboard check below shows.
    ASSERT_TRUE(mapper->load((home / "list.csv").string()));
    mapper->select_block({ 2, 3, 1, 2 });
    // Ctrl+C reaches the mapper only once it is the active window.
    mapper->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == mapper; }));
    QTest::keyClick(mapper->view(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QGuiApplication::clipboard()->text(), "154.1300\tFire\n155.3400\tEMS");

    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }));
    EditorTableView* table = editor().view();
    table->setFocus();
    // Pasting at the editor's first cell puts the two lines into grid rows 1–2 and columns 1–2 of
    // group 1.
    table->selectionModel()->setCurrentIndex(
        editor().model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ws().grids().group(1).cell(1, 1), "154.1300");
    EXPECT_EQ(ws().grids().group(1).cell(2, 2), "EMS");
    mapper->close();
}

TEST_F(GuiCsvWithEditor, ExportWritesTheFileAndAFailedWriteKeepsTheWindowOpen)
{
    GroupGrid& group = ws().grids().group(1);
    group.set_cell(1, 1, "154.1300");
    group.set_cell(1, 2, "Fire");
    QAction* export_csv = action("editorExportCsv");
    ASSERT_TRUE(export_csv->isEnabled());

    const fs::path nowhere = home / "missing" / "list.csv";
    const fs::path file = home / "list";
    // The second answer has no extension; the export writes it as list.CSV.
    prompter.save_file_answer(nowhere.string()).save_file_answer(file.string());
    bool stayed_open = false;
    // trigger() blocks in the modal dialog, so this zero-time timer fires inside the dialog's
    // event loop; the first OK fails on the missing folder and the dialog must still be open, the
    // second OK writes the file.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CsvExportWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Export To Csv:");
        EXPECT_TRUE(dialog->active_group_option()->isChecked());
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
        QTest::mouseClick(ok, Qt::LeftButton);
        stayed_open = dialog->isVisible();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    export_csv->trigger();
    EXPECT_TRUE(stayed_open);
    EXPECT_EQ(prompter.messages(),
        (Lines { "No access to file or file used by other software\n\n" + nowhere.string()
            + ": folder does not exist" }));
    const auto lines = read_lines(home / "list.CSV");
    ASSERT_TRUE(lines);
    ASSERT_GE(lines->size(), 3u);
    EXPECT_EQ(lines->at(0), "Merin,Export Data USC230E");
    EXPECT_EQ(lines->at(2).substr(0, 20), "1,\"154.1300\",\"Fire\",");
    // The file holds one line per slot plus two more, so every slot is written, empty or not.
    EXPECT_EQ(lines->size(), static_cast<std::size_t>(group.slots()) + 2);
}

} // namespace
} // namespace kyn::ui
