// The scanner link window driven as a user drives it, against the simulated USC230E on a
// pseudo-terminal: Read Data and Send Data from the main window, deleting, the port's
// failures and closing in the middle of a read.
//
// The domain's headers come before Qt's.
#include "core/file_io.h"
#include "scanner/connect_session.h"
#include "scanner/send_session.h"
#include "scanner/transport.h"
#include "scanner_test_rig.h"

#include "ui/scanner_gauges.h"
#include "ui/scanner_link_window.h"
#include "ui/serial_port.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;
using scanner::sim::SimScanner;
using State = ScannerLinkWindow::State;

// Collects the texts of the first `columns` cells of top-level row `r`, so a whole row can be
// compared in one check; `r` must be an existing row.
QStringList row(const QTreeWidget* list, int r, int columns)
{
    QStringList out;
    for (int c = 0; c < columns; ++c)
        out << list->topLevelItem(r)->text(c);
    return out;
}

// Lists the names of the simulated scanner's systems in the order `systems()` yields them, so the
// checks below also check the order.
std::vector<std::string> system_names(const SimScanner& s)
{
    std::vector<std::string> out;
    for (int index : s.systems())
        out.push_back(s.record(index)->values.at(scanner::sim::sys_value::name));
    return out;
}

// Gives "<missing>" instead of an empty optional, so a `find` on a file that was never written
// fails the check rather than needing its own branch.
std::string text_of(const fs::path& file)
{
    return read_file(file).value_or("<missing>");
}

// Fixture for the scanner link window; each test fills or configures `sim` and calls `serve()`
// before `start_app()`, so that the port the application opens already answers.
class GuiScannerLink : public test::ScannerAppTest {
protected:
    /// Opens the window with `action` and waits until it is connected.
    ScannerLinkWindow* open_connected(const char* action)
    {
        // The action opens the window and connects by itself; the test only waits for the
        // connected state.
        trigger(action);
        ScannerLinkWindow* link = open_window<ScannerLinkWindow>();
        // A null window returns at once: callers must `ASSERT_TRUE` the result before using it.
        EXPECT_NE(link, nullptr);
        if (!link)
            return nullptr;
        // On a timeout the status line is printed, as it holds the reason the connection failed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return link->state() == State::Connected; }, test::kWaitMs))
            << link->status_line()->text().toStdString();
        return link;
    }
    bool wait_closed(const QPointer<ScannerLinkWindow>& link)
    {
        // The `QPointer` turns null only when the window is deleted, so this waits for the window
        // to be gone, not just hidden.
        return QTest::qWaitFor([&] { return link.isNull(); }, test::kWaitMs);
    }
    /// The sample systems read into the application with "Read All Systems", then an
    /// empty scanner.
    void read_sample_then_empty_scanner()
    {
        test::fill_sample(sim);
        serve();
        start_app();
        QPointer<ScannerLinkWindow> link = open_connected("actionReadData");
        ASSERT_TRUE(link);
        link->read_all_choice()->click();
        // Answers "No" to the quick-save question that a read replacing the open systems asks.
        prompter.answer(Prompter::Answer::No);
        link->read_button()->click();
        ASSERT_TRUE(wait_closed(link));
        // Loads the state of a fresh, empty simulator into the served one, which empties the
        // scanner while the same port stays open. Callers wrap this helper in
        // `ASSERT_NO_FATAL_FAILURE`, since an `ASSERT` in it only leaves the helper.
        with_scanner([](SimScanner& s) { ASSERT_TRUE(s.load(SimScanner().save())); });
    }
};

TEST_F(GuiScannerLink, ReadsEverySystemIntoTheBrowserThenSendsThemToAnEmptyScanner)
{
    test::fill_sample(sim);
    serve();
    start_app();

    QPointer<ScannerLinkWindow> link = open_connected("actionReadData");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->windowTitle(), "Read Data");
    // Reading shows only the scanner's list; `upload_list` belongs to sending.
    EXPECT_FALSE(link->upload_list()->isVisible()) << "reading shows the upper half only";
    EXPECT_TRUE(window->scanner_session_active());
    EXPECT_EQ(link->connect_button()->text(), "Connected");
    EXPECT_EQ(link->status_line()->text(), "OK");
    ASSERT_EQ(link->scanner_list()->topLevelItemCount(), 3);
    EXPECT_EQ(row(link->scanner_list(), 0, 3), QStringList({ "1", "Police", "Conv." }));
    EXPECT_EQ(row(link->scanner_list(), 1, 3), QStringList({ "2", "Daytona", "Race" }));
    EXPECT_EQ(row(link->scanner_list(), 2, 3), QStringList({ "3", "City", "Mot. Type2 - 800" }));
    EXPECT_GT(link->lights()->count(), 0);
    EXPECT_FALSE(link->read_button()->isEnabled()) << "a read choice comes first";

    // "Read all" ticks every scanner row and enables Read; before a choice, Read is disabled.
    link->read_all_choice()->click();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(link->scanner_list()->topLevelItem(r)->checkState(0), Qt::Checked);
    ASSERT_TRUE(link->read_button()->isEnabled());
    prompter.answer(Prompter::Answer::No);
    link->read_button()->click();
    ASSERT_TRUE(wait_closed(link));

    // The systems replaced "New System 1" and the first is shown.
    ASSERT_EQ(ws().tree().systems_in_tree_order(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(ws().system(1).name(), "Police");
    // The kinds differ per system: Daytona, shown as "Race", stores "3", and City, the trunked
    // system, stores "2".
    EXPECT_EQ(ws().system(2).params[param::kind], "3");
    EXPECT_EQ(ws().system(3).params[param::kind], "2");
    EXPECT_EQ(window->tree()->topLevelItemCount(), 3);
    EXPECT_EQ(window->work_page(), MainWindow::WorkPage::SettingsEditor);
    // The read feeds the channel names into the editor's name history, so "Chan" from the sample
    // can be picked again.
    const auto& history = window->system_editor()->entry().history().names();
    EXPECT_NE(std::find(history.begin(), history.end(), "Chan"), history.end());
    // The read leaves its log in the data folder and the group records in the work area; each
    // group record starts with "GIN,".
    EXPECT_NE(text_of(ws().folders().data / "readdata.txt").find("LBL_10: "), std::string::npos);
    EXPECT_EQ(text_of(ws().folders().work_area / "groupdata.txt").rfind("GIN,", 0), 0u);
    with_scanner([](SimScanner& s) { EXPECT_FALSE(s.program_mode()); });
    EXPECT_FALSE(window->scanner_session_active());

    // The same systems into an empty scanner.
    with_scanner([](SimScanner& s) { ASSERT_TRUE(s.load(SimScanner().save())); });
    link = open_connected("actionSendData");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->windowTitle(), "Send Data");
    EXPECT_FALSE(link->read_all_choice()->isVisible());
    EXPECT_EQ(link->scanner_list()->topLevelItemCount(), 0);
    ASSERT_EQ(link->upload_list()->topLevelItemCount(), 3);
    EXPECT_EQ(row(link->upload_list(), 0, 4), QStringList({ "0", "Police", "Conv.", "1" }));
    link->send_all_choice()->click();
    link->send_button()->click();
    ASSERT_TRUE(wait_closed(link));

    with_scanner([](SimScanner& s) {
        EXPECT_EQ(system_names(s), (std::vector<std::string> { "Police", "Daytona", "City" }));
        const int police = s.systems().front();
        ASSERT_EQ(s.children(police).size(), 2u);
        const auto channels = s.children(s.children(police).front());
        ASSERT_EQ(channels.size(), 1u);
        // 151.8125 MHz is stored in the scanner's eight-digit form, 01518125.
        EXPECT_EQ(s.record(channels.front())->values.at(scanner::sim::channel_value::freq), "01518125");
        EXPECT_FALSE(s.program_mode());
    });
    EXPECT_NE(text_of(ws().folders().data / "senddata.txt").find("CSY,CNV"), std::string::npos);
    // A finished send stores "1" under `com_updqkeys`; a send that goes through shows no message.
    EXPECT_EQ(read_setting(settings, "com_updqkeys", ""), "1");
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(GuiScannerLink, AReadThatReplacesTheOpenSystemsOffersAQuickSaveFirst)
{
    test::fill_sample(sim);
    serve();
    start_app();
    // A channel typed into the open system and not saved to any file.
    ws().grids().group(1).set_cell(1, 1, "151.8125");

    QPointer<ScannerLinkWindow> link = open_connected("actionReadData");
    ASSERT_TRUE(link);
    link->read_all_choice()->click();
    // "Cancel" to the quick-save question reads nothing and leaves the window connected, with the
    // typed cell kept.
    prompter.answer(Prompter::Answer::Cancel);
    link->read_button()->click();
    EXPECT_EQ(prompter.questions(), std::vector<std::string> { "Quick Save System Files First?" });
    EXPECT_EQ(link->state(), State::Connected) << "Cancel reads nothing";
    EXPECT_EQ(ws().system(1).name(), "New System 1");
    EXPECT_EQ(ws().grids().group(1).cell(1, 1), "151.8125");

    // Yes saves the open system to its file before the read replaces it.
    const fs::path saved = ws().user_data_folder() / "New System 1.mem";
    prompter.answer(Prompter::Answer::Yes);
    // The hook runs when the question is shown; the file must not exist yet, which proves the
    // question comes before the save.
    prompter.on_prompt = [&](const auto&) { EXPECT_FALSE(fs::exists(saved)) << "asked before saving"; };
    link->read_button()->click();
    ASSERT_TRUE(wait_closed(link));
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_NE(text_of(saved).find("151.8125"), std::string::npos);
    EXPECT_EQ(ws().system(1).name(), "Police");

    // The status bar sums the read: 3 systems holding 3 channels in all.
    EXPECT_EQ(window->statusBar()->currentMessage(), "Read 3 systems, 3 channels");

    // What was read holds no unsaved change.
    prompter.on_prompt = nullptr;
    EXPECT_EQ(ws().systems_with_unsaved_changes(), std::vector<int> {});

    // Adding to the browser replaces nothing and asks nothing.
    link = open_connected("actionReadData");
    ASSERT_TRUE(link);
    link->read_all_choice()->click();
    link->add_to_browser_box()->click();
    link->read_button()->click();
    ASSERT_TRUE(wait_closed(link));
    EXPECT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(ws().tree().systems_in_tree_order().size(), 6u);
}

TEST_F(GuiScannerLink, LeavingTheGroupsOfASystemJustReadChangesNothingToSave)
{
    // The scanner's forms: "0151.8125", no alert level; a race line named after its driver.
    const test::SampleMemory sample = test::fill_sample(sim);
    // Adds a race line named "Driver 3" at 04546250, that is 454.6250 MHz, to the first race
    // group.
    sim.write_values(sim.create_member(sim.children(sample.race).front()),
        { "Driver 3", "04546250", "1250", "NFM", "0", "0", "0", "0", "0", "0" });
    serve();
    start_app();
    QPointer<ScannerLinkWindow> link = open_connected("actionReadData");
    ASSERT_TRUE(link);
    link->read_all_choice()->click();
    link->read_button()->click();
    ASSERT_TRUE(wait_closed(link));
    ASSERT_EQ(ws().system(1).name(), "Police");

    // Every group shown and left: the data check runs on each.
    SystemTreeWidget* tree = window->tree();
    // The walk ends on group (1,1) again, so the group shown before it, system 3, is also left and
    // checked.
    for (const std::string& key :
        { group_key(1, 1), group_key(1, 2), group_key(2, 1), system_key(3), group_key(1, 1) }) {
        QTreeWidgetItem* item = tree->item_for_key(QString::fromStdString(key));
        ASSERT_NE(item, nullptr) << key;
        // Scrolling first makes sure `visualItemRect` gives a visible point for the click.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        ASSERT_EQ(ws().current(), parse_key(key).system);
    }
    // The read frequency is shown without its leading zero, and column 8 of the line holds "Auto".
    EXPECT_EQ(ws().grids().group(1).cell(1, 1), "151.8125");
    EXPECT_EQ(ws().grids().group(1).cell(1, 8), "Auto");
    EXPECT_FALSE(ws().has_unsaved_changes(1));
    EXPECT_FALSE(ws().has_unsaved_changes(3));
    // The check names a race line after its frequency: that is a change the file would keep.
    EXPECT_NE(read_file(ws().work_file(2)).value_or("").find("454.6250MHz"), std::string::npos);
    EXPECT_TRUE(ws().has_unsaved_changes(2));
}

TEST_F(GuiScannerLink, ASendTheScannerTookInPartSaysWhatItDidNotStore)
{
    ASSERT_NO_FATAL_FAILURE(read_sample_then_empty_scanner());
    // The scanner refuses the first channel's values five times.
    with_scanner([](SimScanner& s) { s.add_fault({ scanner::sim::FaultKind::Err, "CIN", 0, 5, {} }); });
    QPointer<ScannerLinkWindow> link = open_connected("actionSendData");
    ASSERT_TRUE(link);
    QString status_at_message;
    // Takes the status line at the moment the message is shown, while the window is still open;
    // `link` may already be null.
    prompter.on_prompt = [&](const test::ScriptedPrompter::Prompt&) {
        status_at_message = link ? link->status_line()->text() : QString();
    };
    link->send_all_choice()->click();
    link->send_button()->click();
    ASSERT_TRUE(wait_closed(link));

    const std::string refused
        = "System \"Police\", group 1 \"Dispatch\", line 1, 151.8125: refused, left empty in the scanner";
    EXPECT_EQ(
        prompter.messages(), std::vector<std::string> { "The scanner did not store 1 record:\n" + refused });
    EXPECT_EQ(status_at_message, "1 record not stored") << "never \"Done\"";
    EXPECT_NE(
        text_of(ws().folders().data / "senddata.txt").find("not stored: " + refused), std::string::npos);
    with_scanner([](SimScanner& s) {
        EXPECT_EQ(system_names(s), (std::vector<std::string> { "Police", "Daytona", "City" }));
        const auto channels = s.children(s.children(s.systems().front()).front());
        ASSERT_EQ(channels.size(), 1u);
        // The refused channel stays in the scanner with the all-zero frequency, as the message
        // says.
        EXPECT_EQ(s.record(channels.front())->values.at(scanner::sim::channel_value::freq), "00000000");
    });
}

// One answer to the erase question, the scanner's system names expected afterwards, and whether
// the send closes the window by itself.
struct ClearCase {
    Prompter::Answer answer;
    std::vector<std::string> scanner_after;
    bool window_closes;
};

// Names the case by its answer in gtest output.
void PrintTo(const ClearCase& c, std::ostream* os)
{
    *os << (c.answer == Prompter::Answer::Yes ? "Yes" : "No");
}

class GuiScannerClear : public GuiScannerLink, public ::testing::WithParamInterface<ClearCase> { };

TEST_P(GuiScannerClear, ClearAllSystemsFirstAsksBeforeAnythingIsErased)
{
    test::fill_sample(sim);
    serve();
    start_app();
    prompter.answer(GetParam().answer);
    // "City" is trunked: it is asked about first and kept.
    prompter.each_answer(Prompter::EachAnswer::No);

    QPointer<ScannerLinkWindow> link = open_connected("actionSendData");
    ASSERT_TRUE(link);
    // Only the first upload row, "New System 1", is ticked to be sent.
    link->send_selected_choice()->click();
    link->upload_list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Ticking "overwrite" clears "clear first" and the reverse; the last click ticks "clear first"
    // again for the send.
    link->clear_first_box()->click();
    link->overwrite_box()->click();
    EXPECT_FALSE(link->clear_first_box()->isChecked()) << "the two choices exclude each other";
    link->clear_first_box()->click();
    EXPECT_FALSE(link->overwrite_box()->isChecked());
    link->send_button()->click();

    // The trunked system is asked about before the general erase question, and the general
    // question is shown as a "Warning".
    ASSERT_EQ(prompter.questions(),
        (std::vector<std::string> { scanner::trunked_erase_question("City"), std::string(scanner::kEraseQuestion) }));
    EXPECT_EQ(prompter.prompts().back().title, "Warning");
    // On "Yes" everything but the kept "City" is erased, "New System 1" is sent after it, and the
    // window closes. On "No" nothing is erased and the window stays connected until it is
    // rejected.
    if (GetParam().window_closes) {
        ASSERT_TRUE(wait_closed(link));
    } else {
        EXPECT_EQ(link->state(), State::Connected);
        link->reject();
        ASSERT_TRUE(wait_closed(link));
    }
    with_scanner([&](SimScanner& s) { EXPECT_EQ(system_names(s), GetParam().scanner_after); });
}

INSTANTIATE_TEST_SUITE_P(Answers, GuiScannerClear,
    ::testing::Values(ClearCase { Prompter::Answer::Yes, { "City", "New System 1" }, true },
        ClearCase { Prompter::Answer::No, { "Police", "Daytona", "City" }, false }),
    [](const ::testing::TestParamInfo<ClearCase>& p) {
        // Names the instances "Yes" and "No".
        return std::string(p.param.answer == Prompter::Answer::Yes ? "Yes" : "No");
    });

TEST_F(GuiScannerLink, DeleteSystemsErasesTheTickedRowsAndReadsTheListAgain)
{
    test::fill_sample(sim);
    serve();
    start_app();
    prompter.answer(Prompter::Answer::Yes);

    QPointer<ScannerLinkWindow> link = open_connected("actionSendData");
    ASSERT_TRUE(link);
    // Ticks row 1, "Daytona", and answers "Yes" to the erase question.
    link->scanner_list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    link->delete_button()->click();
    // Waits for the list to be read again after the erase: connected with 2 rows. "City" then
    // moves up and is numbered 2.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return link->state() == State::Connected && link->scanner_list()->topLevelItemCount() == 2; },
        test::kWaitMs));
    EXPECT_EQ(row(link->scanner_list(), 1, 3), QStringList({ "2", "City", "Mot. Type2 - 800" }));
    with_scanner([](SimScanner& s) {
        EXPECT_EQ(system_names(s), (std::vector<std::string> { "Police", "City" }));
    });
    link->reject();
    ASSERT_TRUE(wait_closed(link));
    // Rejecting the connected window still takes the scanner out of program mode.
    with_scanner([](SimScanner& s) { EXPECT_FALSE(s.program_mode()); });
}

// `serve` decides whether the simulator answers on the port at all.
struct PortCase {
    const char* name;
    bool hold_port; ///< the test holds the port: it is busy
    bool serve;
};

void PrintTo(const PortCase& c, std::ostream* os)
{
    *os << c.name;
}

class GuiScannerPort : public GuiScannerLink, public ::testing::WithParamInterface<PortCase> { };

TEST_P(GuiScannerPort, APortThatIsMissingOrBusyIsNotAvailable)
{
    // "missing" serves nothing and starts the application on a path that does not exist; "busy"
    // serves the simulator, but the test holds its port open at 115200 first.
    if (GetParam().serve)
        serve();
    QtSerialPort holder;
    if (GetParam().hold_port) {
        ASSERT_TRUE(holder.open(pty(), 115200));
    }
    start_app(GetParam().serve ? std::string() : (home / "no-such-port").string());

    trigger("actionReadData");
    QPointer<ScannerLinkWindow> link = open_window<ScannerLinkWindow>();
    ASSERT_TRUE(link);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompter.messages().empty(); }, test::kWaitMs));
    // Both cases give the same single message and leave the window not connected, with Connect
    // enabled again.
    EXPECT_EQ(prompter.messages(), std::vector<std::string> { std::string(scanner::kPortUnavailable) });
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->state() == State::NotConnected; }, test::kWaitMs));
    EXPECT_TRUE(link->connect_button()->isEnabled()) << "Connect is offered again";
    EXPECT_FALSE(link->read_all_choice()->isEnabled());
    link->reject();
    ASSERT_TRUE(wait_closed(link));
}

INSTANTIATE_TEST_SUITE_P(Ports, GuiScannerPort,
    ::testing::Values(PortCase { "missing", false, false }, PortCase { "busy", true, true }),
    [](const ::testing::TestParamInfo<PortCase>& p) { return std::string(p.param.name); });

TEST_F(GuiScannerLink, AnotherModelIsRefusedAndTheWindowClosesByItself)
{
    // Another model name answers on the port; the link gives up with `kNoScannerDetected` and the
    // window closes itself, leaving the tree with its single start system.
    sim.set_model("BC246T");
    serve();
    start_app();
    trigger("actionReadData");
    QPointer<ScannerLinkWindow> link = open_window<ScannerLinkWindow>();
    ASSERT_TRUE(link);
    link->switch_off_box()->click();
    ASSERT_TRUE(wait_closed(link));
    EXPECT_EQ(prompter.messages(), std::vector<std::string> { std::string(scanner::kNoScannerDetected) });
    EXPECT_EQ(ws().tree().systems_in_tree_order(), std::vector<int> { 1 });
}

TEST_F(GuiScannerLink, ReadSelectedWithNoRowTickedClosesWithoutReading)
{
    test::fill_sample(sim);
    serve();
    start_app();
    QPointer<ScannerLinkWindow> link = open_connected("actionReadData");
    ASSERT_TRUE(link);
    // "Read selected" with no row ticked closes the window, reads and replaces nothing, and still
    // leaves program mode.
    link->read_selected_choice()->click();
    link->read_button()->click();
    ASSERT_TRUE(wait_closed(link));
    EXPECT_EQ(ws().system(1).name(), "New System 1") << "nothing read, nothing replaced";
    with_scanner([](SimScanner& s) { EXPECT_FALSE(s.program_mode()); });
}

TEST_F(GuiScannerLink, ClosingInTheMiddleOfAReadCancelsAndLeavesProgramMode)
{
    test::fill_sample(sim);
    // A slow scanner: every channel record takes a while.
    const int police = sim.systems().front();
    const int group = sim.children(police).front();
    for (int i = 0; i < 20; ++i)
        sim.write_values(
            sim.create_member(group), { "Extra", "01520000", "1250", "NFM", "0", "0", "0", "0", "0", "0" });
    sim.add_fault({ scanner::sim::FaultKind::Late, "CIN", 0, -1, std::chrono::milliseconds(150) });
    serve();
    start_app();

    QPointer<ScannerLinkWindow> link = open_connected("actionReadData");
    ASSERT_TRUE(link);
    link->read_all_choice()->click();
    prompter.answer(Prompter::Answer::No);
    link->read_button()->click();
    ASSERT_EQ(link->state(), State::Busy);
    // `qWait` keeps processing events, so the window stays usable while the read runs.
    QTest::qWait(400); // the window answers meanwhile
    EXPECT_EQ(link->state(), State::Busy);
    const auto asked = std::chrono::steady_clock::now();
    link->reject();
    ASSERT_TRUE(wait_closed(link));
    // Cancelling must finish within 3 s, less than what the remaining slow reads would take.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3));
    with_scanner([](SimScanner& s) { EXPECT_FALSE(s.program_mode()); });
    EXPECT_FALSE(window->scanner_session_active());
    // The message after `<<` is built only when the check fails, so `front()` is called only on a
    // non-empty list.
    EXPECT_TRUE(prompter.messages().empty()) << prompter.messages().front();
    // Whatever was read whole is open, with a name.
    for (int n : ws().tree().systems_in_tree_order())
        EXPECT_FALSE(ws().system(n).name().empty()) << n;
}

TEST(GuiScannerGauges, MemoryGaugeBlinksFromNinetyFivePercent)
{
    MemoryGauge gauge;
    // At 94 the gauge shows no alarm and is green.
    gauge.set_percent(94);
    EXPECT_FALSE(gauge.alarm());
    EXPECT_EQ(gauge.colour(), QColor(0, 192, 0));
    // 130 is clamped to 100 and raises the alarm; the colour starts red and then blinks to black.
    gauge.set_percent(130);
    EXPECT_EQ(gauge.value(), 100);
    ASSERT_TRUE(gauge.alarm());
    const QColor first = gauge.colour();
    EXPECT_EQ(first, QColor(Qt::red));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gauge.colour() != first; }, 2000));
    EXPECT_EQ(gauge.colour(), QColor(Qt::black));
    // Falling to 20 ends the alarm and the gauge is green again.
    gauge.set_percent(20);
    EXPECT_EQ(gauge.colour(), QColor(0, 192, 0));
}

TEST(GuiScannerGauges, ActivityLightsFollowTheCommandCount)
{
    // Each `tick` adds one to the command count; `lit(i)` takes lights numbered from 1.
    ActivityLights lights;
    // Light 1 at multiples of 10, light 2 when even, light 3 multiples of 4, light 4 of 5.
    const std::vector<std::array<bool, 4>> expected { { false, false, false, false },
        { false, true, false, false }, { false, false, false, false }, { false, true, true, false },
        { false, false, false, true } };
    for (int count = 1; count <= 5; ++count) {
        lights.tick();
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(
                lights.lit(i), expected[static_cast<std::size_t>(count - 1)][static_cast<std::size_t>(i - 1)])
                << "count " << count << " light " << i;
    }
    // Twenty is a multiple of 10, 2, 4 and 5, so after the twentieth tick all four lights are on.
    for (int count = 6; count <= 20; ++count)
        lights.tick();
    EXPECT_TRUE(lights.lit(1) && lights.lit(2) && lights.lit(3) && lights.lit(4));
}

} // namespace
} // namespace kyn::ui
