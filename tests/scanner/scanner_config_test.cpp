/*
 * Checks the scanner settings file: the order and values of its key=value lines, the defaults for
 * missing keys, the extension given to a chosen name, a write-then-read round trip, how broken
 * files and out-of-range values are reported, and how entries are cleaned before sending.
 * busy_config gives every setting a value other than its default, so a lost or swapped field shows
 * up in the key order check and in the round trip. keys_of and values_of both skip the first line,
 * the "[test]" header, and split each later line at its first '='.
 */
#include "scanner/scanner_config.h"

#include "core/file_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>

namespace kyn::scanner {
namespace {

/// The keys of the file's lines, "[test]" left out.
std::vector<std::string> keys_of(const std::vector<std::string>& lines)
{
    std::vector<std::string> keys;
    // Starting at 1 skips the header line. A line with no '=' would give the whole line as its
    // key.
    for (std::size_t i = 1; i < lines.size(); ++i)
        keys.push_back(lines[i].substr(0, lines[i].find('=')));
    return keys;
}

std::map<std::string, std::string> values_of(const std::vector<std::string>& lines)
{
    std::map<std::string, std::string> out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto eq = lines[i].find('=');
        // A key repeated in the lines keeps only its last value in the map.
        out[lines[i].substr(0, eq)] = lines[i].substr(eq + 1);
    }
    return out;
}

/// A settings set with a value other than the default everywhere.
ScannerConfig busy_config()
{
    ScannerConfig c;
    for (int g = 0; g < kSameGroups; ++g) {
        c.same[static_cast<std::size_t>(g)].name = "County " + std::to_string(g);
        // Only fips[3] is set in each group, so the value shows up at one known key, SAM44 for
        // group index 3.
        c.same[static_cast<std::size_t>(g)].fips[3] = "01200" + std::to_string(g);
    }
    c.weather_priority = c.close_call_enabled = c.close_call_override = true;
    c.close_call_mode = 2;
    c.alert_mode = 1;
    // Seven bands, matching the keys CCBND0 to CCBND6 written below.
    c.bands = { true, false, true, false, true, false, true };
    for (int i = 0; i < kSearchRanges; ++i) {
        SearchRange& r = c.ranges[static_cast<std::size_t>(i)];
        // Even indexes are enabled, so range index 1, written as CSENA2, reads "0".
        r.enabled = i % 2 == 0;
        // Range index 9 gets start "119.0000", written under the one-based key CSSTR10.
        r.start = "1" + std::to_string(10 + i) + ".0000";
        r.end = "1" + std::to_string(20 + i) + ".5000";
        r.tag = "Range " + std::to_string(i);
        // The moduli keep mode, delay and the flags inside the ranges the controls accept, so the
        // round trip returns them unchanged.
        r.mode = i % 4;
        r.step = i + 1;
        r.delay = i % 6;
        r.att = r.data_skip = i % 3 == 0;
    }
    c.contrast = 14;
    c.backlight = 4;
    c.priority = 2;
    c.battery_saver = c.key_beep = true;
    c.opening_message = { "Hello", "World" };
    c.max_auto_store = "128";
    c.search_att = c.search_data_skip = c.pager_screen = c.repeater_find = true;
    c.sub_tone_search = false;
    c.search_delay = 5;
    c.search_mode = 4;
    c.search_step = 11;
    return c;
}

TEST(ScannerConfigFile, KeysInTheOrderWritten)
{
    std::vector<std::string> expected;
    // The field digit is the outer loop, so keys run SAM10, SAM20 … SAM50, then SAM11: each field
    // across all five groups before the next field.
    for (int i = 0; i <= 8; ++i)
        for (int g = 1; g <= 5; ++g)
            expected.push_back("SAM" + std::to_string(g) + std::to_string(i));
    for (const char* key : { "WXPRI", "CCENE", "CCMDE", "CCOVE", "CCAMD" })
        expected.emplace_back(key);
    for (int b = 0; b <= 6; ++b)
        expected.push_back("CCBND" + std::to_string(b));
    // All nine keys of one range come before the next range's keys.
    for (int i = 1; i <= 10; ++i)
        for (const char* key :
            { "CSSTR", "CSEND", "CSTAG", "CSMOD", "CSSTP", "CSDLY", "CSATT", "CSDSK", "CSENA" })
            expected.push_back(key + std::to_string(i));
    for (const char* key : { "KONTR", "BL", "PRIO", "BATSV", "KEYBP", "OPM0", "OPM1", "SRCMAX", "SRCATT",
             "SRCDS", "SRCPS", "SRCRF", "SRCST", "SRCDLY", "SRCMODE", "SRCSTEP" })
        expected.emplace_back(key);

    const auto lines = settings_file_lines(busy_config());
    EXPECT_EQ(lines.front(), "[test]");
    EXPECT_EQ(keys_of(lines), expected);
    const auto values = values_of(lines);
    // The second digit 0 is the group name and digits 1 to 8 are FIPS codes 0 to 7, so SAM44 is
    // group 4's fips[3], "012003".
    EXPECT_EQ(values.at("SAM44"), "012003") << "group 4, FIPS code 4";
    EXPECT_EQ(values.at("CSSTR10"), "119.0000");
    EXPECT_EQ(values.at("CSENA2"), "0");
    EXPECT_EQ(values.at("KONTR"), "14");
    EXPECT_EQ(values.at("OPM1"), "World");
    EXPECT_EQ(values.at("SRCSTEP"), "11");
}

TEST(ScannerConfigFile, MissingKeysTakeTheirDefaults)
{
    // A file of only its section header: every key missing.
    const SettingsFileRead read = parse_settings_file("[test]\r\n");
    ASSERT_TRUE(read.config);
    EXPECT_EQ(read.message, "");
    // Every key written gets a default: "0" for numbers and an empty string for text keys, except
    // KONTR, which is 7, and CCAMD, which is 1.
    for (const auto& [key, value] : values_of(settings_file_lines(*read.config))) {
        std::string expected = "0";
        for (const char* text_key : { "SAM", "CSSTR", "CSEND", "CSTAG", "OPM", "SRCMAX" })
            if (key.rfind(text_key, 0) == 0)
                expected = "";
        if (key == "KONTR")
            expected = "7";
        if (key == "CCAMD")
            expected = "1";
        EXPECT_EQ(value, expected) << key;
    }
    // Contrast position 7 is the "8" the list shows.
    EXPECT_EQ(contrasts().captions[static_cast<std::size_t>(read.config->contrast)], "8");

    // The editor's own defaults before anything is opened differ where its controls start
    // elsewhere.
    const auto fresh = values_of(settings_file_lines(ScannerConfig {}));
    // A default-constructed config is not what parsing an empty file gives: CCAMD is 3, SRCDLY 2,
    // and ranges start enabled.
    EXPECT_EQ(fresh.at("CCAMD"), "3") << "Beep / Light";
    EXPECT_EQ(fresh.at("SRCDLY"), "2");
    EXPECT_EQ(fresh.at("CSENA1"), "1") << "ranges start ticked";
    EXPECT_EQ(fresh.at("KONTR"), "7");
}

TEST(ScannerConfigFile, SavedFileReadsBackAndTakesItsExtension)
{
    test::TempDir dir;
    EXPECT_EQ(settings_file_name(dir / "mine"), dir / "mine.cg2");
    // An existing .cg2 or .cgf extension is kept in any letter case, and only a name without one
    // gains ".cg2".
    EXPECT_EQ(settings_file_name(dir / "mine.CG2"), dir / "mine.CG2");
    EXPECT_EQ(settings_file_name(dir / "old.Cgf"), dir / "old.Cgf");
    EXPECT_EQ(settings_file_name(dir / "mine.cg2.txt"), dir / "mine.cg2.txt") << "the name holds .cg2";

    const ScannerConfig config = busy_config();
    const auto path = settings_file_name(dir / "mine");
    ASSERT_TRUE(write_settings_file(path, config));
    const std::string bytes = read_file(path).value();
    // The first 16 bytes are the header, CR LF, then the first key, SAM10, with no blank line
    // between them.
    EXPECT_EQ(bytes.substr(0, 16), "[test]\r\nSAM10=Co") << "CR LF lines, no blanks";
    const SettingsFileRead read = read_settings_file(path);
    ASSERT_TRUE(read.config) << read.message;
    EXPECT_EQ(read.message, "");
    // Whole-struct equality, so any field lost in writing or reading fails here.
    EXPECT_EQ(*read.config, config);

    // A file that cannot be written leaves the old one as it was.
    EXPECT_FALSE(write_settings_file(dir / "no-such-folder" / "x.cg2", config));
}

TEST(ScannerConfigFile, BrokenFilesAreNamedAndNeverHalfRead)
{
    test::TempDir dir;
    const SettingsFileRead missing = read_settings_file(dir / "gone.cg2");
    EXPECT_FALSE(missing.config);
    EXPECT_NE(missing.message.find("gone.cg2"), std::string::npos) << missing.message;

    // Not a settings file at all (a system file picked by mistake).
    const SettingsFileRead other = parse_settings_file("TRUNK,\"1\",\"2\"\r\nCHN,\"a\"\r\n");
    EXPECT_FALSE(other.config);
    EXPECT_NE(other.message.find("[test]"), std::string::npos);

    // Values no control can show take their defaults and are named; the rest is read.
    const SettingsFileRead bad = parse_settings_file("[Test]\nKONTR=abc\nCSMOD3=9\nCCOVE=2\nBL=4\n"
                                                     "CSTAG1=A tag far longer than sixteen\n  OPM0 = Hi \n"
                                                     "CSTAG2=Fifteen letters x\n");
    ASSERT_TRUE(bad.config);
    EXPECT_EQ(bad.config->contrast, 7);
    EXPECT_EQ(bad.config->ranges[2].mode, 0);
    EXPECT_FALSE(bad.config->close_call_override);
    EXPECT_EQ(bad.config->backlight, 4);
    // Tags are cut to 16 characters. Blanks around keys and values are trimmed, as " OPM0 = Hi "
    // shows.
    EXPECT_EQ(bad.config->ranges[0].tag, "A tag far longer");
    EXPECT_EQ(bad.config->opening_message[0], "Hi");
    // "Fifteen letters x" cut to 16 ends in a blank, and that blank is dropped.
    EXPECT_EQ(bad.config->ranges[1].tag, "Fifteen letters") << "no blank the cut leaves at the end";
    for (const char* named : { "KONTR=abc", "CSMOD3=9", "CCOVE=2" })
        EXPECT_NE(bad.message.find(named), std::string::npos) << named;
    // A valid value such as BL=4 is read without being named in the message.
    EXPECT_EQ(bad.message.find("BL="), std::string::npos);
}

TEST(ScannerConfigEntries, CheckedBeforeSending)
{
    ScannerConfig c;
    c.opening_message = { "", "Too,\"long\" a message line" };
    c.same[0].name = "Name, with comma";
    c.same[0].fips[0] = "123";
    c.ranges[0].start = "160";
    c.ranges[0].end = "150";
    c.ranges[1].start = "160";
    c.ranges[2].end = "150.0";
    c.ranges[3].tag = "Tag,with\"quotes and more";

    // Commas and double quotes become "_", text is cut to 16 characters, and an empty opening line
    // becomes "_".
    const ScannerConfig checked = checked_for_send(c);
    EXPECT_EQ(checked.opening_message[0], "_");
    EXPECT_EQ(checked.opening_message[1], "Too__long_ a mes");
    EXPECT_EQ(checked.same[0].name, "Name_ with comma");
    // FIPS codes are zero-padded on the left to six digits, and an empty code becomes "------".
    EXPECT_EQ(checked.same[0].fips[0], "000123");
    EXPECT_EQ(checked.same[0].fips[1], "------");
    EXPECT_EQ(checked.ranges[0].start, "150.0000") << "end below start: swapped";
    EXPECT_EQ(checked.ranges[0].end, "160.0000");
    // Range 1's empty end counts as 0, below 160, so the pair is swapped: the start goes empty and
    // the end becomes "160.0000".
    EXPECT_EQ(checked.ranges[1].start, "") << "an empty end counts as 0";
    EXPECT_EQ(checked.ranges[1].end, "160.0000");
    EXPECT_EQ(checked.ranges[2].start, "");
    EXPECT_EQ(checked.ranges[2].end, "150.0000");
    // In this cut the trailing blank stays, unlike the tag cut when a file is read.
    EXPECT_EQ(checked.ranges[3].tag, "Tag_with_quotes ");
    // A comma is accepted as the decimal mark and written as a dot.
    EXPECT_EQ(normalised_range_freq("151,8125"), "151.8125");
}

} // namespace
} // namespace kyn::scanner
