/*
 * Pins down the lookup tables and text normalisers that the editor's data check uses, mostly
 * through tables of input and expected output. The system type table must be indexed by its own
 * numbers and map codes back to them. The tone tables must map numbers and text both ways and
 * leave gaps empty. The selection lists must line up with those tables and cycle with wrap-around.
 * The frequency, tone, id and free-text normalisers are checked against typed input, and a sweep
 * checks that normalising an already normalised frequency changes nothing.
 */
#include "editor/code_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kyn {
namespace {

// An input text and the exact output expected for it, shared by the table-driven tests below.
struct TextCase {
    const char* input;
    const char* expected;
};

TEST(CodeTables, SystemTypesAreIndexedByNumberAndFoundByCode)
{
    // Each entry's number must equal its index, and lookup by number must return the table entry
    // itself, not a copy. Number 0 is conventional, 12 is race and every other number is trunked.
    for (std::size_t i = 0; i < systype_table.size(); ++i) {
        const SystemType& type = systype_table[i];
        EXPECT_EQ(type.number, static_cast<int>(i));
        EXPECT_EQ(find_system_type(type.number), &type);
        EXPECT_EQ(system_type_from_code(type.code), type.number) << type.code;
        SystemKind kind = type.number == 0 ? SystemKind::Conventional
            : type.number == 12            ? SystemKind::Race
                                           : SystemKind::Trunked;
        EXPECT_EQ(type.kind, kind) << type.number;
    }
    // Numbers outside 0..13 and unknown codes fail: nullptr for lookup by number, -1 for lookup by
    // code.
    EXPECT_EQ(find_system_type(-1), nullptr);
    EXPECT_EQ(find_system_type(14), nullptr);
    EXPECT_EQ(system_type_from_code("cnv"), -1);
    EXPECT_EQ(systype_table[13].code, "MP25");
    EXPECT_EQ(systype_table[4].short_name, "Mot. Type2 - 800 - Splinter");
    EXPECT_EQ(systype_table[10].entry_hint, "");
    EXPECT_EQ(systype_table[9].entry_hint, systype_table[8].entry_hint);
}

TEST(CodeTables, MotorolaFamilies)
{
    // Sweeping from -1 to 14 covers both out-of-range ends. Types 1, 2 and 13 are in the Motorola
    // family but are not Type 2.
    for (int type = -1; type <= 14; ++type) {
        EXPECT_EQ(is_motorola_family(type), (type >= 1 && type <= 7) || type == 13) << type;
        EXPECT_EQ(is_motorola_type2(type), type >= 3 && type <= 7) << type;
    }
}

TEST(CodeTables, ToneCodesMapBothWaysAndLeaveGapsEmpty)
{
    struct Case {
        int number;
        const char* text;
    };
    // The pairs mark the ends of the filled ranges: 64 and 113, 127 alone, and 128 to 231. Number
    // 0 maps to empty text.
    for (auto c : { Case { 0, "" }, Case { 64, "67.0" }, Case { 113, "254.1" }, Case { 127, "Search" },
             Case { 128, "023" }, Case { 231, "754" } }) {
        EXPECT_EQ(tone_text(c.number), c.text) << c.number;
        EXPECT_EQ(tone_number(c.text), c.number) << c.text;
    }
    for (int gap : { -1, 1, 63, 114, 126, 232 })
        EXPECT_EQ(tone_text(gap), "") << gap;
    // Every non-empty text must map back to its own number, so no two numbers share a text.
    for (int n = 1; n < kToneCodeCount; ++n) {
        if (!tone_text(n).empty()) {
            EXPECT_EQ(tone_number(tone_text(n)), n);
        }
    }
    EXPECT_EQ(tone_number("0"), -1); // ctcss_list[0] is never matched
    EXPECT_EQ(tone_number("67"), -1); // exact text only
    // Matching is case sensitive: "search" is not "Search".
    EXPECT_EQ(tone_number("search"), -1);
}

TEST(CodeTables, SelectionListsAndCycling)
{
    // Empty and "Search" come first, then the tones from index 2 to 51, which is 50 entries, then
    // the codes from 52 to 155, which is 104 entries. These counts match the number ranges 64..113
    // and 128..231.
    EXPECT_EQ(tone_selector_list[0], "");
    EXPECT_EQ(tone_selector_list[1], "Search");
    EXPECT_EQ(tone_selector_list[2], "67.0");
    EXPECT_EQ(tone_selector_list[51], "254.1");
    EXPECT_EQ(tone_selector_list[52], "023");
    EXPECT_EQ(tone_selector_list[155], "754");
    // step_cell_list is step_list with an extra empty choice in front. The band-plan-only step is
    // offered in neither list.
    EXPECT_EQ(step_cell_list[0], "");
    EXPECT_TRUE(std::equal(step_list.begin(), step_list.end(), step_cell_list.begin() + 1));
    EXPECT_FALSE(in_list(step_list, kBandPlanOnlyStep));
    EXPECT_TRUE(in_list(mode_list(SystemKind::Conventional), "WFM"));
    EXPECT_FALSE(in_list(mode_list(SystemKind::Race), "WFM"));
    EXPECT_EQ(quick_key_list[10], "0");

    // Cycling wraps from the last entry to the first, as "15" does to "Auto" in the alert levels.
    // A value not in the list also gives the first entry.
    EXPECT_EQ(next_in_list(on_off_list, "Off"), "On");
    EXPECT_EQ(next_in_list(on_off_list, "On"), "Off");
    EXPECT_EQ(next_in_list(step_list, "Auto"), "5.0");
    EXPECT_EQ(next_in_list(alert_level_list, "15"), "Auto");
    EXPECT_EQ(next_in_list(mode_list(SystemKind::Race), "bogus"), "Auto");
}

TEST(FormatFreq, FixedWidthWithCutDecimals)
{
    // With these arguments every result is nine characters long. The integer part is padded to
    // four digits and extra decimals are cut, not rounded, so 151.81259 gives 0151.8125. A longer
    // integer part takes decimal places away, so 12345.6 gives 12345.600.
    for (auto c : { TextCase { "151.8125", "0151.8125" }, TextCase { ".5", "0000.5000" },
             TextCase { "1300", "1300.0000" }, TextCase { "  0012.3", "0012.3000" },
             TextCase { "151.81259", "0151.8125" }, TextCase { "12345.6", "12345.600" },
             TextCase { "", "0000.0000" }, TextCase { "000", "0000.0000" } })
        EXPECT_EQ(format_freq(c.input, 8, 5), c.expected) << c.input;
}

TEST(NormFreq, CleansClampsBandsAndFormats)
{
    // Empty input stays empty, but text that is not a number becomes the 25.0000 floor. A comma
    // counts as the decimal point, trailing text and a second dot end the number, and leading
    // zeros are dropped. A value that falls in a gap moves to a fixed value: 174.9 is kept but 175
    // becomes 174.0000.
    for (auto c :
        { TextCase { "", "" }, TextCase { "abc", "25.0000" }, TextCase { "151,8125", "151.8125" },
            TextCase { "151.81", "151.8100" }, TextCase { "0151.8125 MHz", "151.8125" },
            TextCase { "151.81.25", "151.8100" }, TextCase { "24.9999", "25.0000" },
            TextCase { "88.5", "88.5000" }, TextCase { "95.5", "87.9000" }, TextCase { "107.9", "87.9000" },
            TextCase { "108", "108.0000" }, TextCase { "174.9", "174.9000" }, TextCase { "175", "174.0000" },
            TextCase { "225.9", "225.9000" }, TextCase { "226", "224.0000" }, TextCase { "400", "400.0000" },
            TextCase { "513", "512.0000" }, TextCase { "806", "806.0000" }, TextCase { "1239.5", "960.0000" },
            TextCase { "1240", "1240.0000" }, TextCase { "1300.5", "1300.5000" },
            TextCase { "2000", "1300.0000" }, TextCase { "99999999999999999999", "1300.0000" } })
        EXPECT_EQ(norm_freq(c.input), c.expected) << c.input;
}

// A value that is on no raster always moves down, never up: 150.8075 lies just below the shifted
// raster's edge and becomes 150.8050.
TEST(NormFreq, RasterKeepsOrMovesDown)
{
    for (auto c : { // 6.25 kHz channels lose and regain their fifth decimal
             TextCase { "851.00625", "851.0062" }, TextCase { "851.0062", "851.0062" },
             TextCase { "462.5687", "462.5687" }, TextCase { "151.812599", "151.8125" },
             // 8.33 kHz channels are kept outside the 150.81..154.6275 band only
             TextCase { "118.00833", "118.0083" }, TextCase { "118.0083", "118.0083" },
             TextCase { "118.0166", "118.0166" }, TextCase { "151.0083", "151.0050" },
             // 7.5 kHz and the shifted 7.5 kHz raster of 150.81..154.6275, edges included
             TextCase { "156.0375", "156.0375" }, TextCase { "152.0075", "152.0075" },
             TextCase { "150.8225", "150.8225" }, TextCase { "150.8075", "150.8050" },
             TextCase { "154.6175", "154.6175" }, TextCase { "154.6325", "154.6300" },
             // off every raster: down onto 5 kHz
             TextCase { "151.8137", "151.8100" }, TextCase { "173.2075", "173.2050" },
             TextCase { "851.0063", "851.0050" } })
        EXPECT_EQ(norm_freq(c.input), c.expected) << c.input;
}

TEST(NormFreq, ReportsKeptAirbandChannels)
{
    // The flag is set only when the result stays on the 8.33 kHz raster. 151.0083 is moved down,
    // and 118.0250 and empty input also give false.
    EXPECT_TRUE(norm_freq_result("118.0083").is_833);
    EXPECT_TRUE(norm_freq_result("118.01666").is_833);
    EXPECT_FALSE(norm_freq_result("151.0083").is_833); // moved down, no longer 8.33
    EXPECT_FALSE(norm_freq_result("118.0250").is_833);
    EXPECT_FALSE(norm_freq_result("").is_833);
}

// A canonical frequency must normalise to itself, or every check of a stored file would
// rewrite it; sweeping the bands exercises every raster and restore branch.
TEST(NormFreq, CanonicalTextIsAFixedPoint)
{
    // u100 counts units of 0.0001 MHz. Each start is swept over 6 MHz in steps of 7, so the last
    // digits vary. ASSERT stops the sweep at the first value that is not a fixed point.
    for (int start : { 1180000, 1500000, 4620000, 8510000 }) {
        for (int u100 = start; u100 < start + 60000; u100 += 7) {
            // Adding 10000 and dropping the first digit keeps four decimals with leading zeros:
            // 1180007 becomes "118.0007".
            std::string typed
                = std::to_string(u100 / 10000) + "." + std::to_string(10000 + u100 % 10000).substr(1);
            std::string once = norm_freq(typed);
            ASSERT_EQ(norm_freq(once), once) << typed;
            std::string trunk = norm_trunkfreq(typed);
            ASSERT_EQ(norm_trunkfreq(trunk), trunk) << typed;
        }
    }
}

TEST(NormTrunkFreq, ClampsAndKeepsLeadingZeros)
{
    // Unlike norm_freq, the result keeps four integer digits. Input that is too low, not a number
    // or negative becomes 0136.0000, and 957 is cut to 0956.0000 while 956.5 is kept.
    for (auto c : { TextCase { "851.0125", "0851.0125" }, TextCase { "100", "0136.0000" },
             TextCase { "abc", "0136.0000" }, TextCase { "-851", "0136.0000" },
             TextCase { "957", "0956.0000" }, TextCase { "956.5", "0956.5000" },
             TextCase { " 851.0125 MHz", "0851.0125" }, TextCase { "851.00625", "0851.0062" },
             TextCase { "851.0063", "0851.0050" },
             // the shifted 7.5 kHz raster is accepted at any frequency here
             TextCase { "154.6325", "0154.6325" }, TextCase { "851.0083", "0851.0050" } })
        EXPECT_EQ(norm_trunkfreq(c.input), c.expected) << c.input;
}

TEST(ToneNearest, DcsCodesAndCtcssTones)
{
    // The midpoint of 67.0 and 69.3 is 68.15, so 68.15 falls to the lower tone and 68.16 goes to
    // 69.3.
    for (auto c : { // no ".": a DCS code, the code itself or the next lower one
             TextCase { "24", "023" }, TextCase { "25", "025" }, TextCase { "0025", "025" },
             TextCase { "800", "754" }, TextCase { "754", "754" }, TextCase { "100", "074" },
             TextCase { "0", "023" }, TextCase { "-5", "023" }, TextCase { "abc", "023" },
             // with ".": the nearest CTCSS tone, the lower one on a tie
             TextCase { "100.", "100.0" }, TextCase { "70.0", "69.3" }, TextCase { "50.0", "67.0" },
             TextCase { "67.00", "67.0" }, TextCase { "68.15", "67.0" }, TextCase { "68.16", "69.3" },
             TextCase { "254.1", "254.1" }, TextCase { "300.", "254.1" }, TextCase { "-5.", "67.0" } })
        EXPECT_EQ(versub(c.input), c.expected) << c.input;
}

TEST(IdRules, VeridDispatchesByType)
{
    struct Case {
        int type;
        const char* input;
        const char* expected;
    };
    // Types 0 and 12 and numbers outside the table have no id rule and give empty text. The other
    // cases give the same output as the per-type tests below for the same input.
    for (auto c : { Case { 0, "123", "" }, Case { 12, "123", "" }, Case { 14, "5", "" }, Case { -1, "5", "" },
             Case { 2, "I5", "i00005" }, Case { 5, "i5", "700005" }, Case { 13, "i5", "700005" },
             Case { 10, "1-2", "01-02" }, Case { 11, "5", "001005" } })
        EXPECT_EQ(verid(c.input, c.type), c.expected) << c.type << " " << c.input;
}

TEST(IdRules, MotorolaType1)
{
    // An "i" prefix is lowercased and its number padded to five digits. A plain number is kept up
    // to 65536, and above that it becomes "0".
    for (auto c : { TextCase { "I5", "i00005" }, TextCase { "i1234", "i01234" },
             TextCase { "i12345", "i12345" }, TextCase { "i", "i" }, TextCase { "65536", "65536" },
             TextCase { "65537", "0" }, TextCase { "123", "123" } })
        EXPECT_EQ(check_id_mot1(c.input), c.expected) << c.input;
}

TEST(IdRules, MotorolaType2)
{
    // An "i" prefix becomes a leading 7 followed by five digits. Plain numbers are kept in
    // 0..65535 and 700000..765535, and anything else becomes "0". Surrounding spaces are trimmed.
    for (auto c : { TextCase { "i5", "700005" }, TextCase { "I5", "700005" }, TextCase { "i12345", "712345" },
             TextCase { "65535", "65535" }, TextCase { "65536", "0" }, TextCase { "699999", "0" },
             TextCase { "700000", "700000" }, TextCase { "765535", "765535" }, TextCase { "765536", "0" },
             TextCase { " 1234 ", "1234" }, TextCase { "0012345", "012345" } })
        EXPECT_EQ(check_id_mot2(c.input), c.expected) << c.input;
}

TEST(IdRules, Edacs)
{
    // In the dashed form the parts are padded to two and three digits, a third-part digit is cut
    // off, and the values are capped: 12-158 becomes 12-157. A plain number must lie in 0..2047,
    // or it becomes "0".
    for (auto c : { TextCase { "i5", "i00005" }, TextCase { "1-2", "01-02" }, TextCase { "-5", "00-05" },
             TextCase { "01-123", "01-123" }, TextCase { "01-1234", "01-123" },
             TextCase { "12-158", "12-157" }, TextCase { "123-45", "15-15" }, TextCase { "99-999", "15-157" },
             TextCase { "1234-5", "" }, TextCase { "------", "" }, TextCase { "0", "0" },
             TextCase { "2047", "2047" }, TextCase { "2048", "0" } })
        EXPECT_EQ(check_id_edacs(c.input), c.expected) << c.input;
}

TEST(IdRules, Ltr)
{
    // Short numbers become six digits with a 001 prefix: 5 gives 001005. The first three digits
    // are capped at 120 and the last three at 254, so 399999 gives 120254. Dashed and empty input
    // are returned unchanged.
    for (auto c :
        { TextCase { "5", "001005" }, TextCase { "12", "001012" }, TextCase { "12345", "012254" },
            TextCase { "399999", "120254" }, TextCase { "100254", "101254" }, TextCase { "130000", "120000" },
            TextCase { "1234567", "120254" }, TextCase { "1-2", "1-2" }, TextCase { "", "" } })
        EXPECT_EQ(check_id_ltr(c.input), c.expected) << c.input;
}

TEST(CleanText, ReplacesSeparatorsAndDropsOutOfRangeBytes)
{
    // A comma or a double quote becomes '_'. Braces, bar, tilde, tab, DEL and bytes above 127 are
    // removed.
    for (auto c : { TextCase { "A,B\"C", "A_B_C" }, TextCase { "Caf\xe9 M\xfcller", "Caf Mller" },
             TextCase { "a{b|c}~", "abc" }, TextCase { "\tx\x7f", "x" }, TextCase { "z_Z 0", "z_Z 0" } })
        EXPECT_EQ(clean_text(c.input), c.expected) << c.input;
    // Only digits, '-', '.' and the letter i in either case are kept, so text with none of them
    // becomes empty.
    EXPECT_EQ(clean_id("I-123/4.i x,"), "I-1234.i");
    EXPECT_EQ(clean_id("abc"), "");
}

TEST(StatusComment, MotorolaType2StatusBits)
{
    struct Case {
        const char* id;
        int type;
        const char* expected;
    };
    // Only Motorola Type 2 types get a comment; types 13 and 1 do not. The id is split into a
    // multiple of 16 and a remainder, as in 31 = 16 + 15. A remainder of 0 and an id that is not a
    // number give empty text.
    for (auto c :
        { Case { "16001", 3, "16000+1=All TalkGroup" }, Case { "16015", 7, "16000+15=Multi-select DES TG" },
            Case { "31", 4, "16+15=Multi-select DES TG" }, Case { "16000", 3, "" }, Case { "16001", 13, "" },
            Case { "16001", 1, "" }, Case { "abc", 3, "" } })
        EXPECT_EQ(status_comment(c.id, c.type), c.expected) << c.id << " " << c.type;
}

} // namespace
} // namespace kyn
