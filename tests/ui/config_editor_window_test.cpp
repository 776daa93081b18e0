// The configuration editor in the main window against the simulated scanner on a
// pseudo-terminal: settings sent, read back, saved and opened, and what the scanner
// refused named.
//
// The domain's headers come before Qt's.
#include "core/file_io.h"
#include "scanner/scanner_settings_session.h"
#include "scanner/sim/sim_scanner.h"
#include "scanner_test_rig.h"

#include "ui/config_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace kyn::ui {
namespace {

using scanner::sim::SimScanner;

// with_scanner hands each helper's lambda the SimScanner, so a test can read back what a send left
// in the simulator.
class GuiConfigEditor : public test::ScannerAppTest {
protected:
    ConfigEditorWindow& open_editor()
    {
        // Triggering the View action must switch the main window's work page; the editor returned
        // is the one the main window holds.
        trigger("actionViewConfiguration");
        ConfigEditorWindow* editor = window->config_editor();
        EXPECT_EQ(window->work_page(), MainWindow::WorkPage::ConfigurationEditor);
        return *editor;
    }
    // busy() stays true while a send or read runs; qWaitFor spins the event loop meanwhile and
    // gives false after kWaitMs.
    bool wait_idle(const ConfigEditorWindow& w) const
    {
        return QTest::qWaitFor([&] { return !w.busy(); }, test::kWaitMs);
    }
    // The answer is the list of fields the simulator holds for one key, e.g. CSP1's tag, start,
    // end, step and mode.
    std::vector<std::string> setting(const std::string& key)
    {
        std::vector<std::string> out;
        with_scanner([&](SimScanner& s) { out = s.setting(key); });
        return out;
    }
};

TEST_F(GuiConfigEditor, SendReadSaveAndOpenThroughTheViewMenu)
{
    serve();
    start_app();
    const MainWindow::WorkPage before = window->work_page();
    ConfigEditorWindow& w = open_editor();
    EXPECT_FALSE(window->tree()->isVisible()) << "the browser pane hides";
    // A new editor shows 4 tabs, empty range starts and every range enabled.
    EXPECT_EQ(w.tabs()->count(), 4);
    EXPECT_EQ(w.range_row(1).start->text(), "");
    EXPECT_TRUE(w.range_row(1).enabled->isChecked());

    // Typing: the filters take what a field may hold; leaving "Start:" normalises it.
    const auto& row1 = w.range_row(1);
    // The filter drops the letter, so 108 goes in; Return leaves the field, which then reads
    // 108.0000.
    QTest::keyClicks(row1.start, "1a08");
    QTest::keyClick(row1.start, Qt::Key_Return);
    EXPECT_EQ(row1.start->text(), "108.0000");
    QTest::keyClicks(row1.end, "137");
    // The tag filter drops the comma and both quotes.
    QTest::keyClicks(row1.tag, "Air, \"band\"");
    EXPECT_EQ(row1.tag->text(), "Air band");
    // Indices 4 and 1 reach the scanner as "833" and "AM" in CSP1.
    row1.step->setCurrentIndex(4); // 8.33
    row1.mode->setCurrentIndex(1); // Am
    const auto& row10 = w.range_row(10);
    // Row 10's end below its start; the send swaps the two.
    QTest::keyClicks(row10.start, "470");
    QTest::keyClicks(row10.end, "406");
    w.range_row(2).enabled->setChecked(false);
    w.tabs()->setCurrentIndex(1);
    // Double-clicking the Att heading ticks Att on every range row.
    QTest::mouseDClick(w.att_heading(), Qt::LeftButton);
    for (int row = 1; row <= scanner::kSearchRanges; ++row)
        EXPECT_TRUE(w.range_row(row).att->isChecked()) << row;
    w.all_on_button()->click();
    EXPECT_TRUE(w.config().bands[6]) << "All On ticks the hidden bands too";
    auto* sub_tone = w.findChild<QCheckBox*>(QStringLiteral("subToneSearch"));
    sub_tone->setChecked(true);
    auto* max_as = w.findChild<QLineEdit*>(QStringLiteral("maxAutoStore"));
    // The x is refused, leaving 12, which the scanner gets as SCO field 8.
    QTest::keyClicks(max_as, "1x2");
    EXPECT_EQ(max_as->text(), "12");
    // Contrast index 9 is sent as CNT 10.
    w.findChild<QComboBox*>(QStringLiteral("contrast"))->setCurrentIndex(9);

    w.send_button()->click();
    // The progress bar shows only while the send runs.
    EXPECT_TRUE(w.progress_bar()->isVisible());
    ASSERT_TRUE(wait_idle(w));
    EXPECT_FALSE(w.progress_bar()->isVisible());
    EXPECT_EQ(w.result_label()->text(), "Settings sent to the scanner.");
    EXPECT_TRUE(prompter.messages().empty());
    // Frequencies go out as eight digits: 108 becomes 01080000 and 137 becomes 01370000.
    EXPECT_EQ(setting("CSP1"),
        (std::vector<std::string> { "Air band", "01080000", "01370000", "833", "AM", "1", "0", "0" }));
    EXPECT_EQ(setting("CSP0")[1], "04060000") << "row 10 is range 0, its end below its start swapped";
    EXPECT_EQ(row10.start->text(), "406.0000") << "the editor shows the entries as sent";
    EXPECT_EQ(setting("CSG"), std::vector<std::string> { "0100000000" });
    EXPECT_EQ(setting("CNT"), std::vector<std::string> { "10" });
    EXPECT_EQ(setting("SCO")[5], "1") << "sub tone search, as a read answers it";
    EXPECT_EQ(setting("SCO")[8], "12");
    // After a send the simulator is out of program mode again.
    with_scanner([](SimScanner& s) { EXPECT_FALSE(s.program_mode()); });

    // Saved, changed, opened again.
    prompter.save_file_answer((home / "mine").string());
    w.save_button()->click();
    ASSERT_TRUE(std::filesystem::exists(home / "mine.cg2"));
    EXPECT_EQ(prompter.prompts().back().filter, "KYN config files|*.cg2");
    // Opening the saved file must put back every field changed after the save, so the whole config
    // equals this copy.
    const scanner::ScannerConfig saved = w.config();
    row1.tag->setText("Other");
    sub_tone->setChecked(false);
    prompter.open_file_answer((home / "mine.cg2").string());
    w.open_button()->click();
    EXPECT_EQ(row1.tag->text(), "Air band");
    EXPECT_TRUE(sub_tone->isChecked());
    EXPECT_EQ(w.config(), saved);

    // A read shows what the scanner holds.
    row1.tag->setText("Changed");
    sub_tone->setChecked(false);
    w.read_button()->click();
    ASSERT_TRUE(wait_idle(w));
    EXPECT_EQ(w.result_label()->text(), "Settings read from the scanner.");
    EXPECT_EQ(row1.tag->text(), "Air band");
    // Read back from the scanner's 01080000, the start shows 0108.0000, unlike the 108.0000 typing
    // gave.
    EXPECT_EQ(row1.start->text(), "0108.0000");
    EXPECT_TRUE(sub_tone->isChecked());
    EXPECT_FALSE(w.range_row(2).enabled->isChecked());
    EXPECT_EQ(w.model_field()->text(), "USC230E");
    EXPECT_EQ(w.firmware_field()->text(), "Version 1.02.01");
    // The read also fills model and firmware and stores the firmware in settings under
    // firmwarescanner.
    EXPECT_EQ(read_setting(settings, "firmwarescanner", ""), "Version 1.02.01");
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("contrast"))->currentText(), "10")
        << "the contrast is not read: it stays";

    // View ▸ System Editor goes back.
    trigger("actionViewSystemEditor");
    // Leaving restores the work page shown before the editor opened.
    EXPECT_EQ(window->work_page(), before);
    EXPECT_TRUE(window->tree()->isVisible());
}

TEST_F(GuiConfigEditor, RefusedSettingsAndBrokenFilesAreNamed)
{
    // The simulator answers the CLC command with an error, which the send names as Close Call
    // after kSettingsNotTaken.
    sim.add_fault({ scanner::sim::FaultKind::Err, "CLC", 0, -1, {} });
    serve();
    start_app();
    ConfigEditorWindow& w = open_editor();
    // Row 3's tag is set so the later steps can show that nothing was applied over it.
    w.range_row(3).tag->setText("Kept");

    w.send_button()->click();
    ASSERT_TRUE(wait_idle(w));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0], std::string(scanner::kSettingsNotTaken) + "\nRefused: Close Call");
    EXPECT_NE(w.result_label()->text(), "Settings sent to the scanner.");

    // A file that is no settings file changes nothing and says why.
    test::write_bytes(home / "system.cg2", "CHN,\"a\",\"151.8200\"\r\n");
    prompter.open_file_answer((home / "system.cg2").string());
    w.open_button()->click();
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_NE(prompter.messages()[1].find("[test]"), std::string::npos);
    EXPECT_EQ(w.range_row(3).tag->text(), "Kept");

    // No scanner on the port: nothing is applied.
    server.stop();
    w.read_button()->click();
    ASSERT_TRUE(wait_idle(w));
    ASSERT_GE(prompter.messages().size(), 3u);
    EXPECT_EQ(w.range_row(3).tag->text(), "Kept");
}

} // namespace
} // namespace kyn::ui
