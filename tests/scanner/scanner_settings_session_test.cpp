/*
 * Tests the settings exchange with a simulated scanner. send_scanner_settings writes a
 * ScannerConfig as scanner commands between entering and leaving program mode, and
 * read_scanner_settings fills a config from the scanner's replies on top of a base config. Each
 * SimRig records every byte written to its transport, so checks can look for exact command
 * strings, and its scanner can be given faults per command word to drive the refused, unanswered,
 * NG and cancel paths. sample_settings supplies values that differ from the defaults, and
 * as_read_back turns what was sent into what a later read must return. A last check measures
 * cautious pauses on the rig's own clock.
 */
#include "scanner/scanner_settings_session.h"

#include "scanner/field_conversions.h"
#include "session_rig.h"

#include <gtest/gtest.h>

namespace kyn::scanner {
namespace {

using test::kSimSettings;
using test::SimRig;
using namespace std::chrono_literals;

/// Settings with a value other than the scanner's defaults in everything a send carries.
ScannerConfig sample_settings()
{
    ScannerConfig c;
    c.close_call_mode = 1;
    c.close_call_override = true;
    c.alert_mode = 2;
    // Seven band flags; as_read_back treats indexes 5 and 6 as never read.
    c.bands = { true, false, true, true, false, false, false };
    c.ranges[0] = { true, "108.0", "137.0", "Air", 1, 4, 3, true, false };
    // Start is above end, so the test expects the send to swap them before writing.
    c.ranges[1] = { false, "160.0", "150.0", "Swapped", 2, 0, 0, false, true };
    // An empty start keeps the row from being sent, so a read gives the scanner's own range for
    // it.
    c.ranges[4] = { true, "", "450.0", "No start", 0, 0, 0, false, false };
    // Row 10 goes out as range 0, as the CSP,0 string in the test shows.
    c.ranges[9] = { true, "406.0", "420.0", "Last", 3, 6, 5, false, false };
    // The test expects this to go out as CNT,12, one above the stored value.
    c.contrast = 11;
    c.backlight = 3;
    c.priority = 2;
    c.battery_saver = true;
    c.key_beep = false;
    c.opening_message = { "Good", "Morning" };
    c.max_auto_store = "128";
    c.search_step = 1;
    c.search_mode = 3;
    c.search_att = true;
    c.search_delay = 3;
    c.search_data_skip = false;
    c.pager_screen = true; // written sixth, read back seventh
    c.sub_tone_search = false;
    return c;
}

/// What a read gives back of what was sent: the contrast is never read, and neither are
/// the hidden bands, "Enable Close Call" nor the weather settings.
ScannerConfig as_read_back(ScannerConfig sent, const ScannerConfig& base)
{
    // sent is taken by value and only the fields a read does not carry are overwritten, copied
    // from base, because the read starts from base.
    sent.contrast = base.contrast;
    sent.bands[5] = base.bands[5];
    sent.bands[6] = base.bands[6];
    sent.close_call_enabled = base.close_call_enabled;
    sent.same = base.same;
    sent.weather_priority = base.weather_priority;
    sent.repeater_find = base.repeater_find;
    // Rows run 1 to 10 to match range_number, and the array index is row - 1.
    for (int row = 1; row <= kSearchRanges; ++row) {
        SearchRange& r = sent.ranges[static_cast<std::size_t>(row - 1)];
        if (r.start.empty() || r.end.empty()) {
            // Not sent: the scanner's own range.
            r = SearchRange { r.enabled, "0025.0000", "1300.0000", "Search " + range_number(row), 0, 0, 2,
                false, false };
        } else {
            // The round trip through freq_code and freq_text gives the text form the scanner
            // reports, the same form the send returns in its config (the swapped start comes back
            // as "150.0000").
            r.start = conv::freq_text(conv::freq_code(r.start));
            r.end = conv::freq_text(conv::freq_code(r.end));
        }
    }
    return sent;
}

TEST(ScannerSettingsSession, SendAndReadBackKeepEverySettingAndBothSearchTicks)
{
    SimRig rig;
    const ScannerConfig sent = sample_settings();
    // send.config holds the config as actually written, with the swap applied; the read-back
    // expectation is built from it rather than from sent.
    const ScannerSettingsResult send = send_scanner_settings(rig.transport, kSimSettings, rig.link, sent);
    ASSERT_TRUE(send.ok()) << send.message;
    EXPECT_EQ(send.message, "");
    EXPECT_EQ(send.config.ranges[1].start, "150.0000") << "end below start: swapped before sending";

    const std::string written = rig.transport.written();
    // One command per setting group, plus ranges 1, 2 and 10; range 5 is left out because it has
    // no start.
    for (const char* command : { "SCO,500,NFM,1,3,0,1,0,0,128\r", "CLC,1,1,L,10110\r", "CNT,12\r",
             "CSG,0100000000\r", "OMS,Good,Morning\r", "BLT,KY\r", "BSV,1\r", "KBP,0\r", "PRI,2\r",
             "CSP,1,Air,01080000,01370000,833,AM,1,3,0\r", "CSP,2,Swapped,01500000,01600000,AUTO,FM,0,0,1\r",
             "CSP,0,Last,04060000,04200000,1250,NFM,0,5,0\r" })
        EXPECT_NE(written.find(command), std::string::npos) << command;
    EXPECT_EQ(written.find("CSP,5,"), std::string::npos) << "a row without a start is not sent";
    EXPECT_EQ(written.substr(written.size() - 4), "EPG\r");
    // The scanner answers a read in the read form: sub tone search sixth, pager seventh.
    rig.scanner.handle("PRG");
    // The sample sent pager 1 in sixth place and sub tone 0 in seventh; the reply carries 0 then
    // 1, the read form.
    EXPECT_EQ(rig.scanner.handle("SCO").bytes, "SCO,500,NFM,1,3,0,0,1,0,128\r");

    const ScannerConfig base;
    const ScannerSettingsResult read = read_scanner_settings(rig.transport, kSimSettings, rig.link, base);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.model, "USC230E");
    EXPECT_EQ(read.firmware, "Version 1.02.01");
    // The base is the default config, so fields the read never touches stay at their defaults in
    // the expected result.
    const ScannerConfig expected = as_read_back(send.config, base);
    // Ranges are compared alone first so a mismatch points at the rows before the whole-config
    // comparison.
    EXPECT_EQ(read.config.ranges, expected.ranges);
    EXPECT_TRUE(read.config.pager_screen);
    EXPECT_FALSE(read.config.sub_tone_search);
    EXPECT_EQ(read.config, expected);

    // The other way round.
    ScannerConfig flipped = sent;
    // Flipping the two ticks shows they are mapped by name and not read back from the same
    // positions they were written to.
    flipped.pager_screen = false;
    flipped.sub_tone_search = true;
    ASSERT_TRUE(send_scanner_settings(rig.transport, kSimSettings, rig.link, flipped).ok());
    const ScannerSettingsResult again = read_scanner_settings(rig.transport, kSimSettings, rig.link, base);
    EXPECT_FALSE(again.config.pager_screen);
    EXPECT_TRUE(again.config.sub_tone_search);
}

TEST(ScannerSettingsSession, ReadTakesTheScannersForms)
{
    SimRig rig;
    // The settings are set straight on the simulated scanner in program mode and then EPG is sent,
    // so the read meets the scanner's own forms rather than ones a send wrote.
    rig.scanner.handle("PRG");
    for (const char* set : { "CSG,0101010101", "CLC,2,0,B,0110111", "BLT,SQ", "SCO,AUTO,WFM,0,5,1,0,0,1,7" })
        ASSERT_NE(rig.scanner.handle(set).bytes, "") << set;
    rig.scanner.handle("EPG");

    ScannerConfig base;
    // Fields a read does not carry keep these base values: bands[5] stays true and the contrast
    // stays 3.
    base.bands[5] = true;
    base.contrast = 3;
    const ScannerSettingsResult read = read_scanner_settings(rig.transport, kSimSettings, rig.link, base);
    ASSERT_TRUE(read.ok()) << read.message;
    for (int row = 1; row <= kSearchRanges; ++row)
        EXPECT_EQ(read.config.ranges[static_cast<std::size_t>(row - 1)].enabled, row % 2 == 1) << row;
    EXPECT_EQ(read.config.close_call_mode, 2);
    EXPECT_EQ(read.config.alert_mode, 1);
    EXPECT_EQ(read.config.bands,
        (std::array<bool, kCloseCallBands> { false, true, true, false, true, true, false }))
        << "five bands read, the hidden ones left";
    EXPECT_EQ(read.config.backlight, 4);
    EXPECT_EQ(read.config.search_step, 0);
    EXPECT_EQ(read.config.search_mode, 4);
    EXPECT_EQ(read.config.search_delay, 5);
    EXPECT_TRUE(read.config.search_data_skip);
    EXPECT_TRUE(read.config.repeater_find);
    EXPECT_EQ(read.config.max_auto_store, "7");
    EXPECT_EQ(read.config.contrast, 3) << "the contrast is never read";
    EXPECT_NE(rig.transport.written().find("CSP,0\r"), std::string::npos) << "row 10 is range 0";
    // Row 10 has no range set, so it reads the scanner's own range, whose tag uses range_number
    // and so ends in 0.
    EXPECT_EQ(read.config.ranges[9].tag, "Search 0");
}

TEST(ScannerSettingsSession, SendListsWhatTheScannerRefusedAndStopsAtNg)
{
    SimRig rig;
    // CLC is refused each time it is sent, and KBP goes unanswered once.
    rig.scanner.add_fault({ sim::FaultKind::Err, "CLC", 0, -1, {} });
    rig.scanner.add_fault({ sim::FaultKind::NoReply, "KBP", 0, 1, {} });
    const ScannerSettingsResult refused
        = send_scanner_settings(rig.transport, kSimSettings, rig.link, sample_settings());
    // Refusals do not stop the send: it ends Done, yet ok() is false and the message lists them.
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.end, SessionEnd::Done);
    EXPECT_EQ(refused.refused, std::vector<std::string> { "Close Call" });
    EXPECT_EQ(refused.unanswered, std::vector<std::string> { "Key beep" });
    EXPECT_EQ(
        refused.message, std::string(kSettingsNotTaken) + "\nRefused: Close Call\nNot answered: Key beep");
    EXPECT_EQ(rig.scanner.setting("PRI"), std::vector<std::string> { "2" }) << "the rest was sent";
    EXPECT_EQ(rig.scanner.setting("CSP0")[0], "Last");

    SimRig ng;
    // An NG reply ends the send at once, with not_in_program_mode set.
    ng.scanner.add_fault({ sim::FaultKind::Ng, "OMS", 0, -1, {} });
    const ScannerSettingsResult stopped
        = send_scanner_settings(ng.transport, kSimSettings, ng.link, sample_settings());
    EXPECT_FALSE(stopped.ok());
    EXPECT_TRUE(stopped.not_in_program_mode);
    EXPECT_EQ(stopped.end, SessionEnd::Stopped);
    EXPECT_EQ(stopped.message, std::string(kSettingsSendStopped) + "Opening message.");
    const std::string written = ng.transport.written();
    EXPECT_NE(written.find("CSG,"), std::string::npos);
    EXPECT_EQ(written.find("BLT,"), std::string::npos) << "nothing is sent after NG";
    EXPECT_EQ(written.find("CSP,"), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 4), "EPG\r") << "program mode is left all the same";
}

TEST(ScannerSettingsSession, ReadKeepsWhatItCouldNotRead)
{
    SimRig rig;
    rig.scanner.add_fault({ sim::FaultKind::Err, "OMS", 0, -1, {} });
    rig.scanner.add_fault({ sim::FaultKind::Cut, "CSP", 2, 1, {} }); // the third range
    ScannerConfig base;
    base.opening_message = { "Keep", "Me" };
    base.ranges[2].tag = "Mine";
    const ScannerSettingsResult read = read_scanner_settings(rig.transport, kSimSettings, rig.link, base);
    // Items that fail keep their base values rather than being cleared.
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.end, SessionEnd::Done);
    EXPECT_EQ(read.config.opening_message, base.opening_message);
    EXPECT_EQ(read.config.ranges[2].tag, "Mine");
    EXPECT_EQ(read.config.ranges[3].tag, "Search 4") << "the read went on";
    // Each item that could not be read is named, with the names joined by ", ".
    EXPECT_EQ(read.message, std::string(kSettingsNotRead) + "\nCustom search 3, Opening message");

    SimRig ng;
    ng.scanner.add_fault({ sim::FaultKind::Ng, "SCO", 0, -1, {} });
    // An NG reply to SCO stops the read, and the message is the stopped text alone.
    const ScannerSettingsResult stopped = read_scanner_settings(ng.transport, kSimSettings, ng.link, base);
    EXPECT_EQ(stopped.end, SessionEnd::Stopped);
    EXPECT_EQ(stopped.message, kSettingsReadStopped);
}

TEST(ScannerSettingsSession, NoScannerCancelAndCautiousPauses)
{
    SimRig silent;
    // No command is ever answered, so the send ends at connecting: no SCO is written.
    silent.scanner.add_fault({ sim::FaultKind::NoReply, "", 0, -1, {} });
    const ScannerSettingsResult none = send_scanner_settings(silent.transport, kSimSettings, silent.link, {});
    EXPECT_EQ(none.connect, DirectConnect::NotConnected);
    EXPECT_EQ(none.message, kScannerNotConnected);
    EXPECT_EQ(silent.transport.written().find("SCO"), std::string::npos);

    SimRig rig;
    // Cancel is raised once progress reaches 15 steps; no CSP is written, so the ranges come after
    // that point.
    rig.observer.on_progress = [&](int done, int) {
        if (done >= 15)
            rig.cancel = true;
    };
    const ScannerSettingsResult cancelled = read_scanner_settings(rig.transport, kSimSettings, rig.link, {});
    EXPECT_EQ(cancelled.end, SessionEnd::Cancelled);
    EXPECT_EQ(rig.transport.written().find("CSP"), std::string::npos);
    EXPECT_EQ(rig.transport.written().substr(rig.transport.written().size() - 4), "EPG\r")
        << "a cancelled exchange still leaves program mode";
    // The simulator has left program mode, so EPG was received and not just written.
    EXPECT_FALSE(rig.scanner.program_mode());

    // With cautious timing a row that is not sent still gets its 0.2 s: a send of ten
    // empty rows takes as long as one of ten full ones.
    LinkTiming cautious;
    cautious.cautious = true;
    auto send_time = [&](const ScannerConfig& config) {
        // Each run builds its own rig with cautious timing and measures elapsed time on that rig's
        // clock.
        SimRig timed(cautious);
        const auto start = timed.clock.now();
        EXPECT_TRUE(send_scanner_settings(timed.transport, kSimSettings, timed.link, config).ok());
        return timed.since(start);
    };
    ScannerConfig full;
    for (auto& r : full.ranges)
        r = { true, "150.0", "160.0", "", 0, 0, 0, false, false };
    const auto empty_rows = send_time(ScannerConfig {});
    EXPECT_EQ(empty_rows, send_time(full));
    // Ten rows at 200 ms each give at least 2 s.
    EXPECT_GE(empty_rows, 10 * 200ms);
}

} // namespace
} // namespace kyn::scanner
