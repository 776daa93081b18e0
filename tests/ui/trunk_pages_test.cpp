// The settings editor's trunk pages offscreen, with real keys and the real clipboard: the
// parameter page's panels and fleet map, the frequency grid's entry, duplicate question,
// keys and menu, and the commit of both into the tables.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/workspace.h"
#include "settings_editor/trunk_settings.h"
#include "support/scripted_prompter.h"
#include "ui/no_opener.h"
#include "ui/ui_test_env.h"

#include "ui/settings_editor_window.h"
#include "ui/trunk_pages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

// The members are built in declaration order: home, then ws from home's folders, then prompter and
// opener, then window from all three. Reordering them would use a member before it is built.
class GuiTrunkPages : public ::testing::Test {
protected:
    GuiTrunkPages()
    {
        // The folders are created on disk before the start tree is built from them.
        ws.folders().create();
        ws.build_start_tree(false);
    }
    // System 1 as a read from the scanner leaves a trunked system of `type`.
    void show_type(int type)
    {
        // The parameters are set before fill_settings, which loads system 1 into the pages.
        // Calling show_type again refills the same window.
        ws.system(1).params[param::type] = std::to_string(type);
        ws.system(1).params[param::kind] = "2";
        window.fill_settings(1);
        window.show();
        window.activateWindow();
        // Key tests need the window active, or key clicks may miss their targets.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    template <typename T> T* child(const char* name)
    {
        T* w = window.findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, so the failure names the widget, and the null is still
        // returned to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTableWidget* grid()
    {
        // The frequency tab is made current first, so the grid is on the page being shown.
        window.tabs()->setCurrentIndex(SettingsEditorWindow::TrunkFrequenciesTab);
        return child<QTableWidget>("trunkGrid");
    }
    // Types a cell's text into its edit box and Enter, and lets the grid show what was
    // kept.
    void type_cell(QTableWidget* table, int row, int column, const QString& text)
    {
        table->setFocus();
        // Focus arrives asynchronously; keys sent before it arrives would be lost.
        ASSERT_TRUE(QTest::qWaitFor([&] { return table->hasFocus(); }));
        table->setCurrentCell(row, column);
        QTest::keyClick(table, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The focus widget must be a QLineEdit in the table's viewport, that is, the cell's own
        // editor and not another line edit.
        ASSERT_TRUE(editor && editor->parent() == table->viewport()) << "an edit box opened";
        // Selecting everything first makes the typed text replace the cell instead of adding to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits through a queued call, and the page shows the grid after it.
        QTest::qWait(20);
    }
    QString text(QTableWidget* table, int row, int column)
    {
        const QTableWidgetItem* item = table->item(row, column);
        // A cell with no item reads as an empty QString.
        return item ? item->text() : QString();
    }
    // Triggers an action found by object name; a missing one is reported by child.
    void run(const char* action) { child<QAction>(action)->trigger(); }

    test::IsolatedHome home;
    Workspace ws { Folders::under(home / "data", home / "docs") };
    test::ScriptedPrompter prompter;
    test::NoOpener opener;
    SettingsEditorWindow window { ws, prompter, opener };
};

TEST_F(GuiTrunkPages, TypedFrequenciesAreNormalisedAndCancelOnADuplicateKeepsTheCell)
{
    // Grid row r, column c maps to trunk_freqs[r + 1][c + 1]. This value shows at row 2, column 0,
    // and the commit later reads row 0 back from trunk_freqs[1][1].
    ws.system(1).trunk_freqs[3][1] = "0852.5000";
    show_type(3);
    QTableWidget* table = grid();
    EXPECT_EQ(table->rowCount(), 200);
    // Column 2 holds the LCN; for type 3 it is hidden.
    EXPECT_TRUE(table->isColumnHidden(2)) << "no LCN for Motorola";

    // "851.0x125" is kept as "0851.0125": the 'x' is dropped, and the number is padded to four
    // digits on each side of the point.
    type_cell(table, 0, 0, QStringLiteral("851.0x125"));
    EXPECT_EQ(text(table, 0, 0), "0851.0125") << "a letter is refused";
    EXPECT_EQ(table->currentRow(), 1) << "Enter moves down";

    // The answer is queued before typing a frequency that already sits in row 0, so the duplicate
    // question is answered No.
    prompter.answer(Prompter::Answer::No);
    type_cell(table, 2, 0, QStringLiteral("851.0125"));
    EXPECT_EQ(prompter.questions(), std::vector<std::string> { std::string(kDuplicateTrunkFrequency) });
    EXPECT_EQ(text(table, 2, 0), "0852.5000") << "Cancel puts back the cell's text";

    type_cell(table, 4, 1, QStringLiteral("Dispatch,North side"));
    // The comma is dropped and the name is cut to 16 characters: "Dispatch" (8) + "North" (5) + "
    // " + "si".
    EXPECT_EQ(text(table, 4, 1), "DispatchNorth si");

    window.commit_settings(1);
    EXPECT_EQ(ws.system(1).trunk_freqs[1][1], "0851.0125");
    EXPECT_EQ(ws.system(1).trunk_freqs[3][1], "0852.5000");
    // Row 4 got a name but no frequency, so the commit clears trunk_freqs[5][2] instead of keeping
    // the name.
    EXPECT_EQ(ws.system(1).trunk_freqs[5][2], "") << "a row without a frequency is cleared";
}

TEST_F(GuiTrunkPages, LtrGridKeepsItsTwentyRowsThroughTheKeysAndTheMenu)
{
    // Rows 1 to 22 are filled, but the LTR grid has only 20 rows; the commit check shows that
    // trunk_freqs[21] is not kept.
    for (int r = 1; r <= 22; ++r)
        ws.system(1).trunk_freqs[static_cast<std::size_t>(r)][1] = "0851.0000";
    show_type(kLtrType);
    QTableWidget* table = grid();
    ASSERT_EQ(table->rowCount(), 20);
    EXPECT_FALSE(table->isColumnHidden(2)) << "LTR shows the LCN";
    auto* edit = window.findChild<QMenu*>(QStringLiteral("settingsEditMenu"));
    EXPECT_TRUE(edit->isEnabled());
    QStringList entries;
    for (QAction* a : edit->actions())
        if (!a->isSeparator())
            entries << a->text();
    EXPECT_EQ(entries,
        QStringList({ "Cut ", "Copy", "Paste", "Paste Frequenies", "Cut Line", "Copy Line", "Paste Line",
            "Fill Down", "Clear Selected Lines", "Insert Line", "Remove Selected Lines" }));

    // Ctrl+F at row 17 writes frequencies found in the text into rows 17 to 19. Row 19 holds
    // 862.5, so one of the two numbers between it and 860.5 took no row, and 863.5 has no row
    // left.
    QApplication::clipboard()->setText(QStringLiteral("from a page: 860.5 / 861.5 156.7 862.5 863.5"));
    table->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->hasFocus(); }));
    table->setCurrentCell(17, 0);
    QTest::keyClick(table, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(text(table, 17, 0), "860.5");
    EXPECT_EQ(text(table, 19, 0), "862.5") << "the last row of the grid";

    // Three tab-separated lines (frequency, name, LCN) pasted at row 18: rows 18 and 19 take the
    // first two lines, and the row count stays at 20.
    QApplication::clipboard()->setText(
        QStringLiteral("851.1\tOne\t7\r\n851.2\tTwo\t8\r\n851.3\tThree\t9\r\n"));
    table->clearSelection();
    table->setCurrentCell(18, 0);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(table, 19, 1), "Two");
    EXPECT_EQ(table->rowCount(), 20);

    table->setCurrentCell(0, 0);
    // Inserting at row 0 shifts every row down by one, so row 19 now holds the "One" line from row
    // 18 and the "Two" line drops out.
    run("trunkInsertLine");
    EXPECT_EQ(text(table, 0, 0), "");
    EXPECT_EQ(text(table, 19, 1), "One") << "the last row dropped";

    window.commit_settings(1);
    // Row 19 is stored as trunk_freqs[20]: 851.1 becomes "0851.1000", and its LCN 7 goes to index
    // 3.
    EXPECT_EQ(ws.system(1).trunk_freqs[20][1], "0851.1000");
    EXPECT_EQ(ws.system(1).trunk_freqs[20][3], "7");
    // Row 1 (trunk_freqs[2]) had no LCN, so the commit gives it 2.
    EXPECT_EQ(ws.system(1).trunk_freqs[2][3], "2") << "a row without LCN takes its number";
    EXPECT_EQ(ws.system(1).trunk_freqs[21][1], "") << "past row 20 nothing is kept";
}

TEST_F(GuiTrunkPages, CopyCutAndLineCommandsUseTheClipboard)
{
    // Index 0 of each row is not shown in the grid; indexes 1 to 3 are frequency, name and LCN.
    ws.system(1).trunk_freqs[1] = { "", "0851.0125", "Fire", "", "", "" };
    ws.system(1).trunk_freqs[2] = { "", "0852.0125", "Police", "", "", "" };
    show_type(4);
    QTableWidget* table = grid();
    table->setFocus();
    table->setCurrentCell(0, 0);
    table->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 0), true);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    // Copying a one-column selection writes each cell followed by CRLF.
    EXPECT_EQ(QApplication::clipboard()->text(), "0851.0125\r\n0852.0125\r\n");

    table->clearSelection();
    table->setCurrentCell(1, 1);
    run("trunkCutLine");
    // Cut Line copies the current row's three columns joined by tabs (the LCN is empty) and then
    // clears the row.
    EXPECT_EQ(QApplication::clipboard()->text(), "0852.0125\tPolice\t\r\n");
    EXPECT_EQ(text(table, 1, 0), "");

    table->clearSelection();
    table->setCurrentCell(5, 2);
    run("trunkPasteLine");
    EXPECT_EQ(text(table, 5, 0), "0852.0125") << "a line goes in from the row's first column";
    EXPECT_EQ(text(table, 5, 1), "Police");

    table->setRangeSelected(QTableWidgetSelectionRange(5, 0, 7, 1), true);
    // Fill Down over rows 5 to 7, columns 0 and 1, copies row 5 into rows 6 and 7.
    run("trunkFillDown");
    EXPECT_EQ(text(table, 7, 1), "Police");
    // Removing rows 5 to 7 leaves row 5 empty, because the rows below were empty, and row 0 is
    // untouched.
    run("trunkRemoveLines");
    EXPECT_EQ(text(table, 5, 0), "");
    EXPECT_EQ(text(table, 0, 1), "Fire");
}

TEST_F(GuiTrunkPages, ParameterPageShowsThePanelsOfTheTypeAndCommitsItsRules)
{
    show_type(1);
    window.tabs()->setCurrentIndex(SettingsEditorWindow::TrunkParametersTab);
    auto* fleet = child<QComboBox>("fleetmap");
    EXPECT_TRUE(fleet->isVisible());
    EXPECT_FALSE(child<QLineEdit>("baseConfig1_0")->isVisible());
    EXPECT_FALSE(child<QComboBox>("afsDecimal")->isVisible());

    // Fleet map preset 3 fills the blocks with its codes and makes them read-only; only the custom
    // map shows the clear button.
    fleet->setCurrentIndex(3);
    EXPECT_EQ(child<QLineEdit>("fleetBlock6")->text(), "12") << "the preset's codes";
    EXPECT_TRUE(child<QLineEdit>("fleetBlock0")->isReadOnly());
    EXPECT_FALSE(child<QPushButton>("clearBlocks")->isVisible());
    fleet->setCurrentIndex(kCustomFleetMap);
    EXPECT_TRUE(child<QPushButton>("clearBlocks")->isVisible());
    QTest::mouseClick(child<QPushButton>("clearBlocks"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("fleetBlock6")->text(), "");
    auto* block0 = child<QLineEdit>("fleetBlock0");
    block0->setFocus();
    // The letter is refused, so only "13" is kept.
    QTest::keyClicks(block0, QStringLiteral("13x"));
    EXPECT_EQ(block0->text(), "13");
    auto* block4 = child<QLineEdit>("fleetBlock4");
    QTest::keyClicks(block4, QStringLiteral("20"));
    child<QCheckBox>("statusBit")->click();
    window.commit_settings(1);
    // After the commit, trunk[7] is "17", trunk[8] is "DDDDE000" and the status bit sets trunk[2]
    // to "1".
    EXPECT_EQ(ws.system(1).trunk[7], "17");
    EXPECT_EQ(ws.system(1).trunk[8], "DDDDE000");
    EXPECT_EQ(ws.system(1).trunk[2], "1");
    EXPECT_EQ(child<QLineEdit>("fleetBlock1")->text(), "13") << "the page shows what was committed";

    // The same window is refilled for type 7, which hides the fleet map panel and shows the
    // base-frequency boxes.
    show_type(7);
    EXPECT_FALSE(fleet->isVisible());
    auto* frequency = child<QLineEdit>("baseConfig1_0");
    EXPECT_TRUE(frequency->isVisible());
    frequency->setFocus();
    QTest::keyClicks(frequency, QStringLiteral("600"));
    window.commit_settings(1);
    // The typed "600" is not kept as typed: trunk[9] is stored as "0512.0000", and the box then
    // shows the same value.
    EXPECT_EQ(ws.system(1).trunk[9], "0512.0000");
    EXPECT_EQ(ws.system(1).trunk[10], "012.5");
    EXPECT_EQ(ws.system(1).trunk[11], "380");
    EXPECT_EQ(ws.system(1).trunk[7], "") << "no fleet map for type 7";
    EXPECT_EQ(frequency->text(), "0512.0000");
}

} // namespace
} // namespace kyn::ui
