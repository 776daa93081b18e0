// UASD files through Open System, the radio programmer's channel lists in and out of the
// shown group, and F3's FCC lookup, driven through the main window's own menus and keys.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/file_io.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "import_export/fcc_lookup.h"
#include "support/recording_opener.h"
#include "support/scripted_prompter.h"
#include "ui/main_window_fixture.h"
#include "ui/ui_test_env.h"

#include "ui/editor_edit_strip.h"
#include "ui/editor_table_view.h"
#include "ui/fcc_lookup_window.h"
#include "ui/group_table_model.h"
#include "ui/main_window.h"
#include "ui/settings_editor_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"
#include "ui/trunk_pages.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;

// The fixture's opener keeps each URL it is given in opener.urls, which the F3 tests read back
// instead of anything being opened.
class GuiChannelLists : public test::MainWindowFixture<test::RecordingOpener> {
protected:
    // Focus goes to the view first so the key presses that follow reach it; ClearAndSelect then
    // leaves only the cell at (row, column) of the editor model selected and current.
    void go(int row, int column)
    {
        editor().view()->setFocus();
        editor().view()->selectionModel()->setCurrentIndex(
            editor().model()->index(row, column), QItemSelectionModel::ClearAndSelect);
    }
};

// The file holds one system named County with one group, Fire, and one channel; it must be added
// beside the system the fixture starts with and become the current one, number 2.
TEST_F(GuiChannelLists, OpenSystemImportsAUasdFileAsANewSystem)
{
    start();
    const fs::path file = home / "county.usd";
    test::write_bytes(file,
        "SystemCT,CNV,\"County\",3\r\nCGroup,\"Fire\"\r\nChannel,\"Dispatch\",01544300,x,FM,C1514,x,"
        "UNLOCK\r\n");
    // The scripted prompter answers the next open-file dialog with this path, so the menu action
    // runs without a real dialog.
    prompter.open_file_answer(file.string());
    action("actionOpenSystem")->trigger();
    ASSERT_EQ(ws().tree().systems().size(), 2u);
    const int n = ws().current();
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ws().system(n).name(), "County");
    EXPECT_TRUE(prompter.messages().empty());
    // group_key(n, 1) names the first group of system n; the tree needs a node for it labelled
    // with the file's group name.
    QTreeWidgetItem* fire = window().tree()->item_for_key(QString::fromStdString(group_key(n, 1)));
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->text(0), "Fire");
    // Showing the group puts the channel's field 01544300 in model column 0 as 154.4300 and its
    // field C1514 in column 3 as 151.4.
    click_node(group_key(n, 1));
    EXPECT_EQ(editor().shown_system(), n);
    EXPECT_EQ(editor().model()->index(0, 0).data().toString(), "154.4300");
    EXPECT_EQ(editor().model()->index(0, 3).data().toString(), "151.4");
}

TEST_F(GuiChannelLists, ARadioProgrammerListGoesIntoTheShownGroupAsOneStep)
{
    start();
    click_node(group_key(1, 2));
    // The grid counts rows and columns from 1: grid cell (3, 2) is model index (2, 1), as the
    // check on Tac below shows; row 1 is filled first so the import must go in after it.
    grid(2).set_cell(1, 1, "151.8125");
    grid(2).set_cell(1, 2, "Kept");
    const fs::path list = home / "list.csv";
    test::write_bytes(list,
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,"
        "Skip,"
        "Comment\n"
        "1,\"Fire, North\",154.430000,,0.000000,TSQL,88.5,151.4,023,NN,FM,5.00,S,North side\n"
        "2,HF,14.230000,,0.000000,,88.5,88.5,023,NN,USB,5.00,,\n"
        "3,Tac,460.025000,,0.000000,,88.5,88.5,023,NN,NFM,12.50,,\n");
    prompter.open_file_answer(list.string());
    action("editorImportRadioCsv")->trigger();
    // Row 1 keeps its name, the first imported channel lands on row 2 with the comma dropped from
    // "Fire, North", and its grid column 3 reads On.
    EXPECT_EQ(grid(2).cell(1, 2), "Kept");
    EXPECT_EQ(grid(2).cell(2, 1), "154.4300");
    EXPECT_EQ(grid(2).cell(2, 2), "Fire North");
    EXPECT_EQ(grid(2).cell(2, 3), "On");
    // The HF line is left out, so Tac follows on row 3 with its mode NFM in grid column 10.
    EXPECT_EQ(grid(2).cell(3, 10), "NFM");
    EXPECT_EQ(editor().model()->index(2, 1).data().toString(), "Tac");
    // One message gives the count, 2 of the file's 3 channels, and for each line left out its file
    // line, Location and name.
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find("2 channels of list.csv imported into Group2 from row 2."),
        std::string::npos)
        << prompter.messages()[0];
    EXPECT_NE(
        prompter.messages()[0].find("Line 3 (Location 2, HF): 14.230000 MHz is outside"), std::string::npos);

    // The whole import is one undo step: a single undo empties both imported rows and leaves row 1
    // as it was.
    QAction* undo = action("editorUndo");
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "Undo Import Radio Programmer CSV");
    undo->trigger();
    EXPECT_EQ(grid(2).cell(2, 1), "");
    EXPECT_EQ(grid(2).cell(3, 1), "");
    EXPECT_EQ(grid(2).cell(1, 2), "Kept");

    // The shown group goes out in the same layout.
    const fs::path out = home / "out.csv";
    // After the undo only row 1 holds data, so the file has 2 lines, the second Kept's with
    // Location 1 and its frequency written with six decimals like the input.
    prompter.save_file_answer(out.string());
    action("editorExportRadioCsv")->trigger();
    const auto lines = read_lines(out);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[1].substr(0, 24), "1,Kept,151.812500,,0.000");
}

TEST_F(GuiChannelLists, F3LooksUpTheEditStripsFrequencyAndKeepsTheState)
{
    start();
    click_node(group_key(1, 1));
    // The grid is changed behind the model, so the editor is refreshed before the cursor moves.
    grid(1).set_cell(1, 1, "155.4750");
    editor().refresh();
    // Moving away first makes the step to (0, 0) a real change of current cell.
    go(1, 0);
    go(0, 0); // the strip shows the cell the cursor comes to
    ASSERT_EQ(editor().strip()->frequency_box()->text(), "155.4750");
    QTest::keyClick(editor().view(), Qt::Key_F3);
    FccLookupWindow* lookup = fcc_lookup_of(&editor());
    ASSERT_NE(lookup, nullptr);
    EXPECT_TRUE(lookup->isVisible());
    EXPECT_EQ(lookup->frequency_box()->text(), "155.4750");
    ASSERT_EQ(opener.urls.size(), 1u);
    // AL is the state the list starts on here; the frequency goes into the query as the strip
    // showed it.
    EXPECT_TRUE(opener.urls[0].ends_with("state=AL&freq=155.4750")) << opener.urls[0];

    // The state chosen is chosen again the next time.
    lookup->state_list()->setCurrentIndex(lookup->state_list()->findText(QStringLiteral("TX")));
    lookup->close();
    // Closing stores the chosen state as its index in the list, not its text.
    EXPECT_EQ(read_fcc_state(settings), lookup->state_list()->findText(QStringLiteral("TX")));
    FccLookupWindow again(settings, opener, prompter);
    EXPECT_EQ(again.state_list()->currentText(), "TX");
    // With an empty frequency box go() answers Nothing and opens no URL, so the count stays at 1.
    again.frequency_box()->clear();
    EXPECT_EQ(again.go(), LookupResult::Nothing);
    EXPECT_EQ(opener.urls.size(), 1u);
}

TEST_F(GuiChannelLists, F3InTheSettingsEditorLooksUpTheTrunkFrequencyLastSelected)
{
    start();
    const fs::path file = home / "metro.usd";
    // The two LCN lines become rows 0 and 1 of the trunk frequency table; row 1's field 08520125
    // goes into the URL as 0852.0125.
    test::write_bytes(file,
        "SystemCT,M82S,Metro,.\r\nLCN,1,08515625\r\nLCN,2,08520125\r\nTGroup,Police\r\n"
        "TGID,North,16001\r\n");
    prompter.open_file_answer(file.string());
    action("actionOpenSystem")->trigger();
    ASSERT_EQ(ws().current(), 2);
    SettingsEditorWindow* settings_editor = window().settings_editor();
    ASSERT_TRUE(settings_editor->isVisible());
    settings_editor->tabs()->setCurrentIndex(SettingsEditorWindow::TrunkFrequenciesTab);
    QTableWidget* table = settings_editor->trunk_frequencies()->table();
    table->setFocus();
    table->setCurrentCell(1, 0);
    table->setCurrentCell(1, 2); // the LCN column: the frequency cell stays the one last selected
    QTest::keyClick(table, Qt::Key_F3);
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_TRUE(opener.urls[0].ends_with("&freq=0852.0125")) << opener.urls[0];
}

} // namespace
} // namespace kyn::ui
