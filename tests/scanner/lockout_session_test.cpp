/*
 * Tests the lockout list and the quick key status exchanges against the simulated scanner.
 * LockoutList holds typed or read frequencies as rows with a remove tick. add_lockouts,
 * send_lockouts and read_lockouts connect, run their LOF, ULF and GLF commands and return the
 * codes the scanner then holds, and show_scanner_list puts those codes back into the list. The
 * quick key tests read and write a 100-digit status string with QSL. Both parts check refused,
 * unanswered, cut and garbled replies and port failures, each with the message it leaves on the
 * link.
 */
#include "scanner/lockout_session.h"
#include "scanner/quick_key_session.h"

#include "session_rig.h"

#include <gtest/gtest.h>

namespace kyn::scanner {
namespace {

using test::kSimSettings;
using test::SimRig;

// Collects the frequency text of each row, in row order.
std::vector<std::string> frequencies(const LockoutList& list)
{
    std::vector<std::string> out;
    for (const auto& row : list.rows())
        out.push_back(row.frequency);
    return out;
}

// The typed frequency is padded to four digits before and after the point, and code() drops the
// point. key adds #0 and #1 here, so the two equal frequencies stay apart; empty text is refused.
TEST(ScannerLockouts, TypedFrequenciesBecomeRows)
{
    LockoutList list;
    EXPECT_TRUE(list.add("151.82"));
    EXPECT_TRUE(list.add("151.82"));
    EXPECT_FALSE(list.add(""));
    ASSERT_EQ(list.rows().size(), 2u) << "duplicates are allowed";
    EXPECT_EQ(list.rows()[0].frequency, "0151.8200");
    EXPECT_EQ(list.rows()[0].code(), "01518200");
    EXPECT_EQ(list.rows()[0].key, "01518200#0");
    EXPECT_EQ(list.rows()[1].key, "01518200#1");
}

TEST(ScannerLockouts, LockUnlockAndReadBack)
{
    SimRig rig;
    LockoutList list;
    list.add("151.82");
    list.add("462.5625");

    // "Add To Scanners LockOut List" locks the rows and shows the scanner's list.
    LockoutResult added = add_lockouts(rig.transport, kSimSettings, rig.link, list);
    ASSERT_EQ(added.connect, DirectConnect::Connected);
    EXPECT_TRUE(added.complete);
    EXPECT_EQ(added.codes, (std::vector<std::string> { "01518200", "04625625" }));
    EXPECT_NE(rig.transport.written().find("LOF,01518200\r"), std::string::npos);

    // A ticked row leaves the scanner on "Send To Scanner" and the list on the read after.
    list.show_scanner_list(added.codes);
    list.set_remove(0, true);
    LockoutResult sent = send_lockouts(rig.transport, kSimSettings, rig.link, list);
    EXPECT_EQ(rig.scanner.lockouts(), std::vector<std::string> { "04625625" });
    list.show_scanner_list(sent.codes);
    EXPECT_EQ(frequencies(list), std::vector<std::string> { "0462.5625" });

    // "Add To" alone never removes: a ticked row is only left alone.
    list.add("155.1");
    list.set_remove(0, true);
    add_lockouts(rig.transport, kSimSettings, rig.link, list);
    EXPECT_EQ(rig.scanner.lockouts(), (std::vector<std::string> { "04625625", "01551000" }));
    EXPECT_TRUE(rig.link.messages().empty());
}

TEST(ScannerLockouts, SendUnlocksOnlyTheTickedRowsAndNamesWhatTheScannerRefused)
{
    SimRig rig;
    // Setup goes straight to the simulator: PRG, then LOF for each of the three codes.
    rig.scanner.handle("PRG");
    for (const char* code : { "01621000", "04605500", "08560125" })
        rig.scanner.handle(std::string("LOF,") + code);
    LockoutList list;
    list.show_scanner_list(read_lockouts(rig.transport, kSimSettings, rig.link).codes);
    ASSERT_EQ(list.rows().size(), 3u);
    // Row 1 is the middle code, 04605500.
    list.set_remove(1, true); // 460.55 goes
    list.add("155.1"); // a new one
    const std::size_t before = rig.transport.written().size();

    // The scanner refuses every lock: what it held stays all the same.
    rig.scanner.add_fault({ sim::FaultKind::Err, "LOF", 0, -1, {} });
    // Only the ticked row is unlocked, with one ULF, and only the new code gets a LOF, since codes
    // already held are skipped. The refused LOF leaves complete true but names its frequency in
    // not_locked and in one message under kLockoutChangesNotTaken.
    LockoutResult sent = send_lockouts(rig.transport, kSimSettings, rig.link, list);
    EXPECT_EQ(rig.scanner.lockouts(), (std::vector<std::string> { "01621000", "08560125" }));
    EXPECT_EQ(sent.codes, rig.scanner.lockouts());
    EXPECT_TRUE(sent.complete);
    EXPECT_EQ(sent.not_locked, std::vector<std::string> { "0155.1000" });
    EXPECT_EQ(rig.link.messages(),
        std::vector<std::string> { std::string(kLockoutChangesNotTaken) + "\nNot locked: 0155.1000" });
    const std::string commands = rig.transport.written().substr(before);
    EXPECT_EQ(test::count_of(commands, "ULF,"), 1);
    EXPECT_NE(commands.find("ULF,04605500\r"), std::string::npos);
    EXPECT_EQ(test::count_of(commands, "LOF,"), 1) << "what the scanner holds is not locked again";

    // An unlock refused or unanswered is named too, and the frequency stays.
    SimRig refusing;
    refusing.scanner.handle("PRG");
    refusing.scanner.handle("LOF,04605500");
    refusing.scanner.handle("LOF,01621000");
    refusing.scanner.add_fault({ sim::FaultKind::Err, "ULF", 0, 1, {} });
    refusing.scanner.add_fault({ sim::FaultKind::NoReply, "ULF", 0, 1, {} }); // the second: the first is the ERR's
    list.show_scanner_list({ "04605500", "01621000" });
    // Every row is ticked for removal.
    list.set_remove_all(true);
    sent = send_lockouts(refusing.transport, kSimSettings, refusing.link, list);
    // A refused unlock is named as it is and an unanswered one with " (no answer)"; both codes
    // stay locked.
    EXPECT_EQ(sent.not_unlocked, (std::vector<std::string> { "0460.5500", "0162.1000 (no answer)" }));
    EXPECT_EQ(refusing.link.messages(),
        std::vector<std::string> {
            std::string(kLockoutChangesNotTaken) + "\nNot unlocked: 0460.5500, 0162.1000 (no answer)" });
    EXPECT_EQ(refusing.scanner.lockouts(), (std::vector<std::string> { "04605500", "01621000" }));
}

TEST(ScannerLockouts, EmptyListAndConnectFailures)
{
    SimRig rig;
    LockoutResult result = read_lockouts(rig.transport, kSimSettings, rig.link);
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(result.codes.empty());
    // The empty read writes KEY,H,P and PRG to connect, then GLF,START and a single GLF.
    EXPECT_EQ(rig.transport.written(), "KEY,H,P\rPRG\rGLF,START\rGLF\r");

    SimRig silent;
    // An empty word matches every command, so nothing is answered: the exchange stops after PRG
    // with NotConnected and the not-connected message.
    silent.scanner.add_fault({ sim::FaultKind::NoReply, "", 0, -1, {} });
    EXPECT_EQ(
        read_lockouts(silent.transport, kSimSettings, silent.link).connect, DirectConnect::NotConnected);
    EXPECT_EQ(silent.link.messages(), std::vector<std::string> { std::string(kScannerNotConnected) });
    EXPECT_EQ(silent.transport.written(), "KEY,H,P\rPRG\r");

    SimRig missing;
    // The open fails as a missing port, giving PortFailed and kComportNotAvailable.
    missing.transport.fail_open({ OpenError::Missing, kPortMissingCode, "test" });
    EXPECT_EQ(
        read_lockouts(missing.transport, kSimSettings, missing.link).connect, DirectConnect::PortFailed);
    EXPECT_EQ(missing.link.messages(), std::vector<std::string> { std::string(kComportNotAvailable) });

    // A list reply that never ends the list, or breaks off, ends the read all the same.
    SimRig cut;
    cut.scanner.handle("PRG");
    cut.scanner.handle("LOF,01518200");
    // The Cut fault lets the first two GLF commands through and cuts every later reply. The code
    // read before the cut is kept, and the result is marked incomplete with its own message.
    cut.scanner.add_fault({ sim::FaultKind::Cut, "GLF", 2, -1, {} });
    result = read_lockouts(cut.transport, kSimSettings, cut.link);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.codes, std::vector<std::string> { "01518200" });
    EXPECT_EQ(cut.link.messages(), std::vector<std::string> { std::string(kLockoutListIncomplete) });
}

TEST(ScannerQuickKeyStatus, ReadAndSendTheStatusString)
{
    SimRig rig;
    // The status is stored directly with QSL in program mode, and EPG leaves program mode again.
    rig.scanner.handle("PRG");
    rig.scanner.handle("QSL,1202000000,1111111111,1111111111,1111111111,1111111111,1111111111,1111111111,"
                       "1111111111,1111111111,2222222222");
    rig.scanner.handle("EPG");

    QuickKeyStatusResult read = read_quick_key_status(rig.transport, kSimSettings, rig.link);
    ASSERT_TRUE(read.status);
    EXPECT_EQ(read.status->text().substr(0, 10), "1202000000");
    EXPECT_EQ(read.status->text().substr(90), "2222222222");
    EXPECT_FALSE(rig.transport.is_open()) << "the exchange closes the port";
    EXPECT_FALSE(rig.scanner.program_mode());

    SystemTables tables;
    SystemQuickKeyBoxes boxes(tables, SystemQuickKeyStatus());
    boxes.set_all(false);
    boxes.set_ticked(2, true);
    // The sent status must arrive whole in the simulator, and the exchange must end by writing
    // EPG.
    QuickKeyStatusResult sent = send_quick_key_status(rig.transport, kSimSettings, rig.link, boxes.status());
    EXPECT_EQ(sent.connect, DirectConnect::Connected);
    EXPECT_EQ(rig.scanner.quick_key_status(), "212222222" + std::string(91, '1'));
    EXPECT_EQ(rig.transport.written().substr(rig.transport.written().size() - 4), "EPG\r");

    // A reply that is not ten blocks of ten digits is asked again; one that stays broken
    // changes nothing and says so. A refused status is written again, then said so.
    rig.scanner.add_fault({ sim::FaultKind::Garbled, "QSL", 0, 1, {} });
    read = read_quick_key_status(rig.transport, kSimSettings, rig.link);
    ASSERT_TRUE(read.status);
    EXPECT_EQ(read.status->text(), rig.scanner.quick_key_status());
    EXPECT_TRUE(rig.link.messages().empty());
    // A bad number in every QSL reply: the read stops with no status and kStatusNotRead.
    rig.scanner.add_fault({ sim::FaultKind::GarbledNumber, "QSL", 0, -1, {} });
    read = read_quick_key_status(rig.transport, kSimSettings, rig.link);
    EXPECT_EQ(read.end, SessionEnd::Stopped);
    EXPECT_FALSE(read.status);
    EXPECT_EQ(rig.link.messages(), std::vector<std::string> { std::string(kStatusNotRead) });
    rig.scanner.clear_faults();
    // Every QSL write is refused, so the stored status keeps its earlier value. The session stops
    // with kStatusNotStored, and program mode is still left.
    rig.scanner.add_fault({ sim::FaultKind::Err, "QSL", 0, -1, {} });
    boxes.set_ticked(3, true);
    sent = send_quick_key_status(rig.transport, kSimSettings, rig.link, boxes.status());
    EXPECT_EQ(sent.end, SessionEnd::Stopped);
    EXPECT_EQ(rig.scanner.quick_key_status(), "212222222" + std::string(91, '1'));
    EXPECT_EQ(rig.link.messages().back(), kStatusNotStored);
    EXPECT_FALSE(rig.scanner.program_mode());
    rig.scanner.clear_faults();

    SimRig missing;
    // A busy port is reported with the same message as a missing one.
    missing.transport.fail_open({ OpenError::Busy, kPortBusyCode, "test" });
    EXPECT_EQ(read_quick_key_status(missing.transport, kSimSettings, missing.link).connect,
        DirectConnect::PortFailed);
    EXPECT_EQ(missing.link.messages(), std::vector<std::string> { std::string(kComportNotAvailable) });
}

} // namespace
} // namespace kyn::scanner
