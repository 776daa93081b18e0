/*
 * Table-driven tests of the helpers that split scanner replies into fields, decide whether
 * received bytes hold a finished reply, frame an outgoing command, and turn typed serial settings
 * into a port, timeout, device path and the com246.ini file. Each table row pairs an input with
 * the result the helper must give, and the failure output names that input. The settings tests
 * check clamping and defaults on bad text, and a write-then-read round trip in a temporary
 * directory.
 */
#include "scanner/link.h"
#include "scanner/serial_settings.h"
#include "scanner/sim/sim_transport.h"
#include "support/temp_dir.h"

#include "core/file_io.h"

#include <gtest/gtest.h>

namespace kyn::scanner {
namespace {

// Rows with count -1 go through reply_field; the rest go through reply_field_counted. That gives
// "0" unless the reply splits into exactly count+1 fields, and a count of 0 skips the check. For
// example, "MDL,USC230E,X" with count 1 has three fields, so it gives "0".
TEST(ScannerLinkHelpers, ReplyFields)
{
    struct Case {
        const char* reply;
        int n;
        int count; ///< -1: plain reply_field
        const char* expected;
    };
    const Case cases[] = {
        { "SIN,CNV,Police\r", 0, -1, "SIN" },
        { "SIN,CNV,Police\r", 2, -1, "Police" }, // CR dropped
        { "SIN,CNV,Pol\r\nice\r", 2, -1, "Police" }, // CR and LF dropped before splitting
        { "SIN,CNV,Police", 3, -1, "" }, // missing field
        { "SIN,CNV", -1, -1, "" },
        { "OMS,\"Hello\",\"World\"\r", 1, 0, "Hello" }, // quotes dropped, no count check
        { "OMS,\"Hello\",\"World\"\r", 2, 2, "World" },
        { "OMS,\"\"\"\r", 1, 1, "\"" }, // only one quote at each end
        { "MDL,USC230E\r", 1, 1, "USC230E" },
        { "MDL,USC230E,X\r", 1, 1, "0" }, // not exactly count+1 fields
        { "MDL\r", 1, 1, "0" },
        { "", 0, 1, "0" },
    };
    for (const auto& c : cases) {
        std::string got
            = c.count < 0 ? reply_field(c.reply, c.n) : reply_field_counted(c.reply, c.n, c.count);
        EXPECT_EQ(got, c.expected) << c.reply << " field " << c.n << " count " << c.count;
    }
}

// A reply counts only once it ends in CR and its last finished line starts with the command word,
// or is a bare NG or ERR. A stale line of another command, or a garbled word, leaves the result
// empty.
TEST(ScannerLinkHelpers, CompleteReplyNeedsCrAndTheCommandWord)
{
    struct Case {
        const char* received;
        const char* word;
        const char* expected; ///< nullptr: not complete yet
    };
    const Case cases[] = {
        { "SIN,CNV,Police,", "SIN", nullptr }, // no CR yet
        { "SIN,CNV,Police\r", "SIN", "SIN,CNV,Police" },
        { "SIN,CNV\r\n", "SIN", "SIN,CNV" },
        { "KEY,OK\r", "SIN", nullptr }, // a stale line of another command
        { "KEY,OK\rSIN,ERR\r", "SIN", "SIN,ERR" },
        { "SIN,ERR\rSIN,CNV,Police\r", "SIN", "SIN,CNV,Police" }, // the latest reply counts
        { "NG\r", "CSY", "NG" }, // the scanner's bare refusals end a wait too
        { "ERR\r", "CSY", "ERR" },
        { "S?N,???\r", "SIN", nullptr },
    };
    for (const auto& c : cases) {
        auto got = complete_reply(c.received, c.word);
        if (c.expected)
            EXPECT_EQ(got, std::optional<std::string>(c.expected)) << c.received;
        else
            EXPECT_FALSE(got) << c.received;
    }
}

// The command goes out with a single CR appended and no LF. Once the transport is closed,
// send_command reports false.
TEST(ScannerLinkHelpers, SendCommandEndsWithCrOnly)
{
    sim::SimScanner scanner;
    sim::SimTransport transport(scanner);
    EXPECT_TRUE(send_command(transport, "SIN, 5"));
    EXPECT_EQ(transport.written(), "SIN, 5\r");
    transport.close();
    EXPECT_FALSE(send_command(transport, "MDL"));
}

// clamp_port caps typed ports at 19, and text that is empty, non-numeric, zero or negative gives
// port 1. For example, "25" becomes 19 and "-3" becomes 1.
TEST(ScannerSerialSettings, PortAndRateRules)
{
    struct PortCase {
        const char* typed;
        int port;
    };
    for (auto c : { PortCase { "25", 19 }, PortCase { "0", 1 }, PortCase { "abc", 1 }, PortCase { "", 1 },
             PortCase { "12", 12 }, PortCase { "19", 19 }, PortCase { "-3", 1 } })
        EXPECT_EQ(clamp_port(c.typed), c.port) << c.typed;

    struct TimeoutCase {
        const char* setting;
        long long ms;
    };
    // Settings are seconds and are kept only from 3 to 29; anything else, including "2", "30",
    // empty or non-numeric text, falls back to 8000 ms rather than being clamped.
    for (auto c : { TimeoutCase { "2", 8000 }, TimeoutCase { "30", 8000 }, TimeoutCase { "3", 3000 },
             TimeoutCase { "29", 29000 }, TimeoutCase { "6", 6000 }, TimeoutCase { "", 8000 },
             TimeoutCase { "abc", 8000 } })
        EXPECT_EQ(read_timeout(c.setting).count(), c.ms) << c.setting;

    EXPECT_EQ(line_settings_text(115200), "115200,n,8,1");
    EXPECT_EQ(line_settings_text(9600), "9600,n,8,1");
    // Port n maps to /dev/ttyS(n-1), so port 3 is /dev/ttyS2; a non-empty path in the settings
    // takes its place.
    EXPECT_EQ(port_device(1), "/dev/ttyS0");
    EXPECT_EQ(device_of({ 3, 57600, "", false }), "/dev/ttyS2");
    EXPECT_EQ(device_of({ 3, 57600, "/dev/ttyUSB0", false }), "/dev/ttyUSB0");

    // With the settings' last flag true the timing is cautious, and the setting "12" becomes a
    // write limit of 12000 ms.
    LinkTiming timing = link_timing({ 1, 115200, "", true }, "12");
    EXPECT_TRUE(timing.cautious);
    EXPECT_EQ(timing.write_limit.count(), 12000);
}

// A missing ini file reads as the default SerialSettings. Written settings read back equal, a
// stored path included, and values outside the choices are clamped or replaced by defaults.
TEST(ScannerSerialSettings, Com246IniFile)
{
    test::TempDir dir;
    auto ini = dir / "com246.ini";
    EXPECT_EQ(read_serial_settings(ini), SerialSettings {}); // no file: port 1, 115200

    ASSERT_TRUE(write_serial_settings(ini, { 4, 57600, "", false }));
    // The file has a [com] section with CRLF line ends and stores the last flag as usbc=0; an
    // empty path adds no line.
    EXPECT_EQ(read_file(ini), "[com]\r\nport=4\r\nbaud=57600\r\nusbc=0\r\n");
    EXPECT_EQ(read_serial_settings(ini), (SerialSettings { 4, 57600, "", false }));

    SerialSettings with_path { 1, 115200, "/tmp/scanner-link", true };
    ASSERT_TRUE(write_serial_settings(ini, with_path));
    EXPECT_EQ(read_serial_settings(ini), with_path);

    // Values outside the choices: the port is clamped, an unknown rate gives the default.
    test::write_bytes(ini, "[com]\r\nport=25\r\nbaud=12345\r\n");
    EXPECT_EQ(read_serial_settings(ini), (SerialSettings { 19, 115200, "", false }));
    // Lines ending in LF alone are read too. A non-numeric port falls back to 1 while the valid
    // rate 9600 is kept.
    test::write_bytes(ini, "[com]\nport=x\nbaud=9600\n");
    EXPECT_EQ(read_serial_settings(ini), (SerialSettings { 1, 9600, "", false }));
}

} // namespace
} // namespace kyn::scanner
