/*
 * Checks the scanner field conversions with tables of input and expected output. Each
 * ConversionCase holds a one-argument conversion, and small wrappers fix the extra arguments (the
 * race flag, the clamp limit of 255) so they fit the Conversion pointer type. Further tests check
 * how a channel's step is chosen from its frequency, and how whole channel and talk-group lines go
 * from work-file column order to scanner field order and back. The last test covers system and
 * group records and the 100-character quick-key status. Empty, zero and unparseable inputs are
 * tested for most conversions, and for most they give an empty string, a default code or a
 * rejected line.
 */
#include "scanner/field_conversions.h"

#include <gtest/gtest.h>

namespace kyn::scanner {
namespace {

using Conversion = std::string (*)(std::string_view);

// One row: a label for the failure message, the conversion, its input and the expected result.
struct ConversionCase {
    const char* what;
    Conversion convert;
    const char* input;
    const char* expected;
};

// The race flag set: the cases show "3" giving "." here, while the same stored key gives a digit
// for other systems.
std::string race_quick_key(std::string_view stored)
{
    return conv::system_quick_key_code(stored, true);
}
std::string system_quick_key(std::string_view stored)
{
    return conv::system_quick_key_code(stored, false);
}
// Fixes the upper limit at 255; the cases show values above it clamped to 255, negatives to 0 and
// non-numbers to 0.
std::string clamp_hold(std::string_view text)
{
    return conv::clamped(text, 255);
}

TEST(ScannerFields, ValueTables)
{
    // Frequencies become eight digits with four decimals, so "151.8125" and "0151.8125" both give
    // "01518125", and "0" or empty gives an empty code. Steps become hundredths ("6.25" to "625"),
    // with "Auto" in any case and unlisted steps such as "7" giving "0". A stored system key 1 to
    // 10 becomes 0 to 9 and anything else "."; reading adds one back, and "." or out-of-range
    // codes read as 0. Group keys 1 to 9 stay, 10 becomes "0", and "0" reads back as 10.
    const ConversionCase cases[] = {
        { "freq", conv::freq_code, "151.8125", "01518125" },
        { "freq", conv::freq_code, "1240.5", "12405000" },
        { "freq", conv::freq_code, "0151.8125", "01518125" },
        { "freq", conv::freq_code, "0", "" },
        { "freq", conv::freq_code, "", "" },
        { "freq read", conv::freq_text, "01518125", "0151.8125" },
        { "freq read", conv::freq_text, "12405000", "1240.5000" },

        { "step", conv::step_code, "Auto", "0" },
        { "step", conv::step_code, "AUTO", "0" },
        { "step", conv::step_code, "6.25", "625" },
        { "step", conv::step_code, "100.0", "10000" },
        { "step", conv::step_code, "15.0", "1500" },
        { "step", conv::step_code, "7", "0" },
        { "step read", conv::step_text, "0", "Auto" },
        { "step read", conv::step_text, "833", "8.33" },
        { "step read", conv::step_text, "1234", "1234" },

        { "mode", conv::mode_code, "Auto", "AUTO" },
        { "mode", conv::mode_code, "NFM", "NFM" },
        { "mode", conv::mode_code, "WFM", "AUTO" },
        { "mode", conv::mode_code, "", "AUTO" },
        { "mode read", conv::mode_text, "AUTO", "Auto" },
        { "mode read", conv::mode_text, "WFM", "WFM" },

        { "tone", conv::tone_code, "67.0", "64" },
        { "tone", conv::tone_code, "254.1", "113" },
        { "tone", conv::tone_code, "023", "128" },
        { "tone", conv::tone_code, "754", "231" },
        { "tone", conv::tone_code, "Search", "127" },
        { "tone", conv::tone_code, "68.0", "" },
        { "tone", conv::tone_code, "", "" },
        { "tone read", conv::tone_from_code, "64", "67.0" },
        { "tone read", conv::tone_from_code, "127", "Search" },
        { "tone read", conv::tone_from_code, "231", "754" },
        { "tone read", conv::tone_from_code, "0", "" },
        { "tone read", conv::tone_from_code, "120", "" },
        { "tone read", conv::tone_from_code, "x", "" },

        { "switch", conv::switch_code, "On", "1" },
        { "switch", conv::switch_code, "Off", "0" },
        { "switch", conv::switch_code, "yes", "0" },
        { "switch read", conv::switch_text, "1", "On" },
        { "switch read", conv::switch_text, "0", "Off" },
        { "switch read", conv::switch_text, "2", "2" },

        // An alert tone the scanner gave comes back as it came.
        { "alert", conv::alert_code, "On", "1" },
        { "alert", conv::alert_code, "Off", "0" },
        { "alert", conv::alert_code, "1", "1" },
        { "alert", conv::alert_code, "9", "9" },
        { "alert", conv::alert_code, "10", "0" },
        { "alert", conv::alert_code, "", "0" },
        { "alert read", conv::alert_text, "0", "Off" },
        { "alert read", conv::alert_text, "3", "3" },
        { "talk-group alert", conv::talkgroup_alert_code, "Off", "0" },
        { "talk-group alert", conv::talkgroup_alert_code, "On", "1" },
        { "talk-group alert", conv::talkgroup_alert_code, "5", "5" },
        { "talk-group alert", conv::talkgroup_alert_code, "", "1" },
        { "alert level read", conv::alert_level_text, "0", "Auto" },
        { "alert level read", conv::alert_level_text, "7", "7" },

        { "priority", conv::priority_code, "PRI", "1" },
        { "priority", conv::priority_code, "Pri", "1" },
        { "priority", conv::priority_code, "On", "1" },
        { "priority", conv::priority_code, "", "0" },
        { "priority read", conv::priority_text, "0", "" },
        { "priority read", conv::priority_text, "1", "PRI" },
        { "priority read", conv::priority_text, "2", "2" },

        { "clamp", clamp_hold, "300", "255" },
        { "clamp", clamp_hold, "-4", "0" },
        { "clamp", clamp_hold, "abc", "0" },
        { "clamp", clamp_hold, "12", "12" },

        { "system key", system_quick_key, "0", "." },
        { "system key", system_quick_key, "1", "0" },
        { "system key", system_quick_key, "10", "9" },
        { "system key", system_quick_key, "11", "." },
        { "system key", system_quick_key, "-99999999999", "." },
        { "race key", race_quick_key, "3", "." },
        { "system key read", conv::system_quick_key_from_code, ".", "0" },
        { "system key read", conv::system_quick_key_from_code, "0", "1" },
        { "system key read", conv::system_quick_key_from_code, "42", "43" },
        { "system key read", conv::system_quick_key_from_code, "99", "100" },
        { "system key read", conv::system_quick_key_from_code, "100", "0" },
        { "system key read", conv::system_quick_key_from_code, "-1", "0" },
        { "system key read", conv::system_quick_key_from_code, "66666666666665", "0" },

        { "group key", conv::group_quick_key_code, "0", "." },
        { "group key", conv::group_quick_key_code, "1", "1" },
        { "group key", conv::group_quick_key_code, "9", "9" },
        { "group key", conv::group_quick_key_code, "10", "0" },
        { "group key", conv::group_quick_key_code, "11", "." },
        { "group key read", conv::group_quick_key_from_code, "0", "10" },
        { "group key read", conv::group_quick_key_from_code, ".", "0" },
        { "group key read", conv::group_quick_key_from_code, "4", "4" },

        { "group keys", conv::group_keys_code, "1200100000", "1222122222" },
        { "type", conv::system_type_code, "0", "CNV" },
        { "type", conv::system_type_code, "12", "RACE" },
        { "type", conv::system_type_code, "13", "MP25" },
        { "type", conv::system_type_code, "99", "CNV" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.convert(c.input), c.expected) << c.what << " of \"" << c.input << "\"";
}

TEST(ScannerFields, StepRule)
{
    struct Case {
        const char* freq;
        const char* step;
        const char* expected;
    };
    // channel_step may replace the table's step by testing the frequency against bands; for
    // example 151.8125 at 5.0 gives 1250, but 151.82 gives 750.
    const Case cases[] = {
        { "462.5625", "Auto", "0" }, // on the 400-956 grid: the table's step stays
        { "151.8125", "5.0", "1250" }, // the 7.5 kHz rule, then the 150.8-162 tests
        { "151.82", "5.0", "750" }, // on the grid, but a 7.5 kHz channel
        { "453.00625", "Auto", "625" }, // third and fourth decimals "62"
        { "118.0083", "8.33", "833" }, // off every test: the table's step
        { "1000.0", "12.5", "1250" }, // outside every band
        { "27.0125", "Auto", "1250" }, // 25-28: A then D, the later test wins
    };
    // The step goes through step_code first, so "Auto" reaches channel_step as "0".
    for (const auto& c : cases)
        EXPECT_EQ(conv::channel_step(c.freq, conv::step_code(c.step)), c.expected) << c.freq << " " << c.step;
}

TEST(ScannerFields, ChannelLines)
{
    // Work-file order: frequency, name, L/Out, tone, tone L/Out, ATT, alert, alert level,
    // step, mode, priority, comments.
    std::vector<std::string> line { "151.8125", "Fire Disp", "On", "67.0", "Off", "On", "3", "", "5.0", "NFM",
        "PRI", "note" };
    // Twelve work-file columns become ten scanner fields, name first. Here "5.0" arrives as "1250"
    // by the step rule, and the alert level and comments are dropped.
    auto fields = conv::channel_fields(line);
    ASSERT_TRUE(fields);
    EXPECT_EQ(*fields,
        (std::vector<std::string> { "Fire Disp", "01518125", "1250", "NFM", "64", "0", "1", "1", "1", "3" }));

    // Read back from the scanner: comments and alert level are not carried.
    auto values = conv::channel_values("CIN,Fire Disp,01518125,1250,NFM,64,0,1,1,1,3,-1,-1,7\r");
    EXPECT_EQ(values,
        (std::vector<std::string> {
            "0151.8125", "Fire Disp", "On", "67.0", "Off", "On", "3", "", "12.5", "NFM", "PRI", "" }));

    // An empty or zero frequency rejects the whole line rather than sending a blank channel.
    for (const char* freq : { "", "0", "0.0000" }) {
        line[0] = freq;
        EXPECT_FALSE(conv::channel_fields(line)) << "frequency \"" << freq << "\"";
    }
    EXPECT_FALSE(conv::channel_fields({ "151.8125", "short line" }));
}

TEST(ScannerFields, TalkGroupLines)
{
    // Work-file order: ID, name, L/Out, alert, alert level, priority, comments.
    auto fields = conv::talkgroup_fields({ " 16001/ ", "Fire, \"Main\"", "On", "5", "Auto", "", "" });
    ASSERT_TRUE(fields);
    EXPECT_EQ(*fields, (std::vector<std::string> { "Fire_ _Main_", "16001", "1", "5" }));
    // An ID of only slashes leaves no number, so the line is rejected.
    EXPECT_FALSE(conv::talkgroup_fields({ "//", "No ID", "Off", "Off", "Auto", "", "" }));

    // Read back, the alert level is "Auto" and priority and comments are empty.
    EXPECT_EQ(conv::talkgroup_values("TIN,Fire,16001,0,0,0,0,-1,12,9\r"),
        (std::vector<std::string> { "16001", "Fire", "Off", "Off", "Auto", "", "" }));
}

TEST(ScannerFields, SystemAndGroupRecords)
{
    SystemRecord system;
    auto& p = system.params;
    // Only the shown keys feed system_fields: the name is cut to 16 characters, a key of 11
    // becomes ".", a hold of 300 is clamped to 255, and "x" becomes "0".
    p[param::name] = "A name longer than sixteen";
    p[param::quick_key] = "11";
    p[param::lockout] = "2";
    p[param::hold_time] = "300";
    p[5] = "9"; // delay
    p[6] = "1"; // attenuator
    p[7] = "x"; // data skip
    p[8] = "1"; // alert
    p[param::type] = "0";
    EXPECT_EQ(conv::system_fields(system),
        (std::vector<std::string> { "A name longer th", ".", "255", "1", "1", "5", "0", "1" }));
    // Key 4 sends "3", the stored key minus one as in the system key cases.
    p[param::quick_key] = "4";
    EXPECT_EQ(conv::system_fields(system)[1], "3");
    p[param::type] = "12"; // a race system never sends its key
    EXPECT_EQ(conv::system_fields(system)[1], ".");

    // Of six group values three are sent: name, key and one switch. Key "10" goes out as "0", and
    // "0" as ".".
    GroupRecord group { "1", "Dispatch", "0", "10", "7", "1" };
    EXPECT_EQ(conv::group_fields(group), (std::vector<std::string> { "Dispatch", "0", "1" }));
    group[group_field::quick_key] = "0";
    EXPECT_EQ(conv::group_fields(group)[1], ".");

    // The 100-character status is cut into ten comma-separated blocks of ten, so the first and
    // last characters land in the first and last blocks.
    std::string status(100, '0');
    status[0] = '1';
    status[99] = '2';
    EXPECT_EQ(conv::system_status_blocks(status),
        "1000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,0000000000,"
        "0000000000,0000000002");
    // A short status is padded with '0' to full blocks: "12" gives "1200000000" first.
    EXPECT_EQ(conv::system_status_blocks("12").substr(0, 21), "1200000000,0000000000");
}

} // namespace
} // namespace kyn::scanner
