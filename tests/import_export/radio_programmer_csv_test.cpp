/*
 * Checks the radio programmer CSV path from end to end: parsing a channel list into twelve scanner
 * cells per channel plus skipped rows with their file line and reason, adding a list to a
 * GroupGrid, writing the import summary, choosing a file through a prompter, and exporting a grid
 * back to CSV. Cell indexes used below match the grid columns shifted by one: 0 is frequency, 1
 * the name, 2 the lockout, 3 the receive tone, 8 the step, 9 the mode, 10 the priority and 11 the
 * comment. Tests that read the sample directory skip when the samples are absent.
 */
#include "import_export/radio_programmer_csv.h"

#include "core/file_io.h"
#include "core/text.h"
#include "editor/code_tables.h"
#include "import_export/csv_text.h"
#include "support/samples.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;

const fs::path kSamples = KYN_SAMPLES_DIR;

constexpr std::string_view kHeader
    = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
      "DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\r\n";

// Skips column 0 and reads columns 1 to columns()-1, which gives twelve cells for a 13-column
// grid, lining up with a parsed channel's cells.
std::vector<std::string> row(const GroupGrid& grid, int r)
{
    std::vector<std::string> cells;
    for (int c = 1; c < grid.columns(); ++c)
        cells.push_back(grid.cell(r, c));
    return cells;
}

// A file that cannot be read fails the check and is parsed as empty text, so the calling test goes
// on and reports its own mismatches.
RadioProgrammerList sample(const std::string& name)
{
    const auto bytes = read_file(kSamples / name);
    EXPECT_TRUE(bytes) << name;
    return parse_radio_programmer_csv(bytes.value_or(""), SystemKind::Conventional);
}

TEST(RadioProgrammerCsv, EverySampleListImports)
{
    KYN_SKIP_WITHOUT_SAMPLES();
    struct Case {
        std::string file;
        int channels;
        std::vector<std::string> first; // the cells of its first channel
    };
    const std::vector<Case> cases {
        { "chirp_stock_US_Aviation_Frequencies.csv", 42,
            { "121.5000", "VHF Guard", "Off", "", "Off", "Off", "Off", "Auto", "5.0", "AM", "",
                "Aircraft Emergency and Distress" } },
        { "chirp_stock_US_FRS_GMRS_Channels.csv", 52,
            { "462.5625", "FRS 1", "Off", "", "Off", "Off", "Off", "Auto", "12.5", "NFM", "", "" } },
        { "chirp_stock_US_Marine_VHF_Channels.csv", 50,
            { "156.0500", "SEA 01", "Off", "", "Off", "Off", "Off", "Auto", "25.0", "FM", "",
                "Port Operations and Commercial" } },
        { "chirp_stock_US_NOAA_Weather_Alert.csv", 10,
            { "162.5500", "WX1PA7", "Off", "", "Off", "Off", "Off", "Auto", "5.0", "FM", "", "" } },
        // DTCS first: its code, not the tone columns' 88.5.
        { "chirp_test_Generic_CSV.csv", 95,
            { "443.1000", "H-TAC1", "Off", "032", "Off", "Off", "Off", "Auto", "5.0", "FM", "", "" } },
    };
    for (const auto& c : cases) {
        const RadioProgrammerList list = sample(c.file);
        EXPECT_EQ(list.error, "") << c.file;
        EXPECT_EQ(list.channels.size(), static_cast<std::size_t>(c.channels)) << c.file;
        // gtest streams the message only when the check fails, so front() is read only when
        // skipped holds at least one row.
        EXPECT_TRUE(list.skipped.empty())
            << c.file << ": line " << list.skipped.front().line << " " << list.skipped.front().reason;
        // Each group starts with 20 slots and 13 columns.
        GroupGrid grid(20, 13);
        const GroupImport result = add_to_group(grid, list);
        EXPECT_EQ(result.taken, c.channels) << c.file;
        // The grid grows to fit the import but never drops below its first 20 slots: 42 channels
        // give 42 slots, while 10 channels leave 20.
        EXPECT_EQ(grid.slots(), std::max(20, c.channels)) << c.file;
        EXPECT_EQ(row(grid, 1), c.first) << c.file;
        for (int r = 1; r <= c.channels; ++r)
            EXPECT_FALSE(grid.cell(r, 1).empty()) << c.file << " row " << r;
    }
}

TEST(RadioProgrammerCsv, TheToneColumnChoosesTheReceiveTone)
{
    KYN_SKIP_WITHOUT_SAMPLES();
    const RadioProgrammerList list = sample("chirp_test_Generic_CSV.csv");
    // A location that is not found returns "(none)", so it fails differently from a channel whose
    // tone is empty.
    auto tone_of = [&list](const std::string& location) {
        for (const auto& ch : list.channels)
            if (ch.location == location)
                return ch.cells[3];
        return std::string("(none)");
    };
    EXPECT_EQ(tone_of("26"), "100.0"); // Tone: rToneFreq
    EXPECT_EQ(tone_of("53"), "127.3"); // TSQL: cToneFreq, both 127.3
    EXPECT_EQ(tone_of("100"), "156.7"); // TSQL: cToneFreq 156.7, not rToneFreq 88.5
    EXPECT_EQ(tone_of("119"), "074"); // DTCS
    EXPECT_EQ(tone_of("31"), ""); // no tone mode: the columns' values mean nothing
    // "Cross" receives what its CrossMode names after "->".
    const RadioProgrammerList cross = parse_radio_programmer_csv(
        "Location,Name,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,RxDtcsCode,CrossMode\n"
        "1,A,146.52,Cross,88.5,107.2,023,074,Tone->DTCS\n"
        "2,B,146.52,Cross,88.5,107.2,023,074,DTCS->Tone\n"
        "3,C,146.52,Cross,88.5,107.2,023,074,Tone->\n",
        SystemKind::Conventional);
    // The receive side of CrossMode decides the tone: DTCS takes RxDtcsCode 074, Tone takes
    // cToneFreq 107.2, and an empty side gives no tone.
    ASSERT_EQ(cross.channels.size(), 3u);
    EXPECT_EQ(cross.channels[0].cells[3], "074");
    EXPECT_EQ(cross.channels[1].cells[3], "107.2");
    EXPECT_EQ(cross.channels[2].cells[3], "");
    // Cut to what a typed name keeps; steps by value.
    const RadioProgrammerList air = sample("chirp_stock_US_Aviation_Frequencies.csv");
    // Every imported name must fit in kNameLength characters.
    for (const auto& ch : air.channels)
        EXPECT_LE(ch.cells[1].size(), kNameLength);
    for (const auto& ch : list.channels) {
        if (ch.location == "105") {
            EXPECT_EQ(ch.cells[8], "10.0");
        }
    }
}

TEST(RadioProgrammerCsv, RowsTheScannerCannotHoldAreSkippedWithTheirReason)
{
    const std::string text = std::string(kHeader)
        + "1,HF net,14.230000,,0.000000,,88.5,88.5,023,NN,USB,5.00,,,,,\r\n"
          "2,Gap,240.000000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,\r\n"
          "3,Microwave,2400.000000,,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,\r\n"
          "4,Odd duplex,146.520000,??,0.600000,,88.5,88.5,023,NN,FM,5.00,,,,,\r\n"
          "5,No freq,,,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,\r\n"
          "\r\n"
          "6,Six meters,52.525000,,0.000000,,88.5,88.5,023,NN,FM,5.00,S,,,,\r\n"
          "7,Split,446.000000,split,441.000000,TSQL,88.5,107.2,023,NN,DV,6.25,P,Rx tone,,,\r\n"
          "8,Wide,98.000000,,0.000000,,88.5,88.5,023,NN,WFM,100.00,,,,,\r\n"
          "9,Broadcast,1300.500000,,0.000000,,88.5,88.5,023,NN,WFM,2.50,,,,,\r\n";
    const RadioProgrammerList list = parse_radio_programmer_csv(text, SystemKind::Conventional);
    // Six rows are skipped: four are out of band, one has an unknown duplex and one has no
    // frequency. Locations 6, 7 and 9 stay as channels 0, 1 and 2.
    ASSERT_EQ(list.skipped.size(), 6u);
    const std::vector<std::pair<int, std::string>> expected {
        { 2, "14.230000 MHz is outside the scanner's bands" },
        { 3, "240.000000 MHz is outside the scanner's bands" },
        { 4, "2400.000000 MHz is outside the scanner's bands" },
        { 5, "duplex \"??\" is not one the scanner can use" },
        { 6, "no frequency" },
        { 10, "98.000000 MHz is outside the scanner's bands" },
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.skipped[i].line, expected[i].first) << i;
        EXPECT_EQ(list.skipped[i].reason, expected[i].second) << i;
    }
    ASSERT_EQ(list.channels.size(), 3u);
    // Skip "S" is a lockout, "P" a priority channel; a mode the scanner lacks is Auto.
    EXPECT_EQ(list.channels[0].cells[2], "On");
    EXPECT_EQ(list.channels[1].cells[10], "PRI");
    // DV is not a scanner mode, so it becomes Auto, while TSQL takes its receive tone from
    // cToneFreq 107.2.
    EXPECT_EQ(list.channels[1].cells[9], "Auto");
    EXPECT_EQ(list.channels[1].cells[3], "107.2");
    EXPECT_EQ(list.channels[1].cells[8], "6.25");
    EXPECT_EQ(list.channels[1].cells[11], "Rx tone");
    // Frequencies are written with four decimals, so 1300.500000 becomes 1300.5000.
    EXPECT_EQ(list.channels[2].cells[0], "1300.5000");
    EXPECT_EQ(list.channels[2].cells[9], "WFM");
    EXPECT_EQ(list.channels[2].cells[8], "Auto"); // 2.5 kHz is no step of the scanner
    // A race group has no WFM.
    EXPECT_EQ(parse_radio_programmer_csv(text, SystemKind::Race).channels[2].cells[9], "Auto");

    GroupGrid grid(20, 13);
    const std::string summary = import_summary("list.csv", "Dispatch", add_to_group(grid, list));
    EXPECT_NE(summary.find("3 channels of list.csv imported into Dispatch from row 1."), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("6 rows skipped:"), std::string::npos) << summary;
    // Each skipped row in the summary is given as its file line, then its Location and name in
    // parentheses, then its reason.
    EXPECT_NE(summary.find("Line 3 (Location 2, Gap): 240.000000 MHz is outside the scanner's bands"),
        std::string::npos)
        << summary;
}

TEST(RadioProgrammerCsv, AQuotedNameWithACommaStaysInItsColumn)
{
    const std::string text = std::string(kHeader)
        + "1,\"Fire, North\",154.430000,,0.000000,TSQL,88.5,151.4,023,NN,FM,5.00,,\"Say \"\"Hi\"\", then "
          "go\",,,\r\n";
    const RadioProgrammerList list = parse_radio_programmer_csv(text, SystemKind::Conventional);
    ASSERT_EQ(list.channels.size(), 1u);
    const auto& cells = list.channels[0].cells;
    // A stored name holds no comma or quote: they are dropped as the edit strip drops them.
    EXPECT_EQ(cells[1], "Fire North");
    EXPECT_EQ(cells[0], "154.4300");
    EXPECT_EQ(cells[3], "151.4");
    EXPECT_EQ(cells[9], "FM");
    EXPECT_EQ(cells[11], "Say Hi then go");
}

TEST(RadioProgrammerCsv, ImportAddsAfterTheChannelsThereAndStopsAtTwoHundred)
{
    KYN_SKIP_WITHOUT_SAMPLES();
    const RadioProgrammerList list = sample("chirp_test_Generic_CSV.csv");
    GroupGrid grid(20, 13);
    grid.set_cell(3, 1, "151.8125");
    grid.set_cell(3, 2, "Kept");
    GroupImport first = add_to_group(grid, list);
    // Row 3 holds a channel, so the import starts at row 4. The 95 sample channels then fill rows
    // 4 to 98.
    EXPECT_EQ(first.first_row, 4);
    EXPECT_EQ(grid.cell(3, 2), "Kept");
    EXPECT_EQ(grid.cell(4, 2), "H-TAC1");
    EXPECT_EQ(grid.slots(), 98);
    add_to_group(grid, list); // 193 rows
    // Rows 99 to 193 are filled by the second import. That leaves 7 free rows up to 200, so the
    // other 88 channels of the third import are skipped.
    const GroupImport third = add_to_group(grid, list);
    EXPECT_EQ(third.taken, 7);
    EXPECT_EQ(grid.slots(), 200);
    ASSERT_EQ(third.skipped.size(), 88u);
    EXPECT_EQ(third.skipped[0].reason, "the group is full (200 channels)");
    const std::string summary = import_summary("g.csv", "Dispatch", third);
    // Of the 88 rows that do not fit, 40 are listed by name and the remaining 48 are counted in
    // one line.
    EXPECT_NE(summary.find("... and 48 more"), std::string::npos) << summary;
}

TEST(RadioProgrammerCsv, AFileOfAnotherLayoutIsRefusedAndChangesNothing)
{
    KYN_SKIP_WITHOUT_SAMPLES();
    ScriptedPrompter prompter;
    prompter.open_file_answer((kSamples / "rtsystems_export_ftm400.csv").string());
    // A readable file in another layout gives no list and exactly one message that names the
    // problem.
    EXPECT_FALSE(choose_radio_programmer_list(prompter, kSamples, SystemKind::Conventional));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find("is no radio programmer channel list"), std::string::npos)
        << prompter.messages()[0];

    prompter.open_file_answer((kSamples / "missing.csv").string());
    EXPECT_FALSE(choose_radio_programmer_list(prompter, kSamples, SystemKind::Conventional));
    EXPECT_NE(prompter.messages().back().find("could not be read"), std::string::npos);

    // Every other sample (talk-group lists, copied page text) opens only to be refused.
    for (const auto& entry : fs::directory_iterator(kSamples)) {
        const std::string name = entry.path().filename().string();
        // The rfind call with position 0 tests whether the name starts with chirp_. Those files
        // and the README are the only ones skipped here.
        if (name.rfind("chirp_", 0) == 0 || name == "README.txt")
            continue;
        prompter.open_file_answer(entry.path().string());
        EXPECT_FALSE(choose_radio_programmer_list(prompter, kSamples, SystemKind::Conventional)) << name;
        EXPECT_NE(prompter.messages().back().find("is no radio programmer channel list"), std::string::npos)
            << name << ": " << prompter.messages().back();
    }
}

TEST(RadioProgrammerCsv, AGroupExportedAndImportedAgainGivesTheSameChannels)
{
    GroupGrid group(20, 13);
    const std::vector<std::vector<std::string>> channels {
        { "151.8125", "Fire, Dispatch", "Off", "100.0", "Off", "Off", "Off", "Auto", "12.5", "FM", "",
            "Main" },
        { "851.0062", "Trunk", "On", "023", "Off", "Off", "Off", "Auto", "6.25", "NFM", "", "" },
        { "121.5000", "Guard", "Off", "", "Off", "Off", "Off", "Auto", "8.33", "AM", "PRI", "Air" },
        { "88.5000", "Radio", "Off", "", "Off", "Off", "Off", "Auto", "100.0", "WFM", "", "" },
        { "460.0250", "Any", "Off", "", "Off", "Off", "Off", "Auto", "5.0", "Auto", "", "" },
    };
    // Row 3 stays empty: the list keeps each channel's row as its location.
    const std::vector<int> rows { 1, 2, 4, 5, 6 };
    for (std::size_t i = 0; i < channels.size(); ++i)
        for (int c = 1; c <= 12; ++c)
            group.set_cell(rows[i], c, channels[i][static_cast<std::size_t>(c - 1)]);
    // The grid never holds a comma; set one to see that the writer quotes.
    group.set_cell(1, 2, "Fire, Dispatch");

    test::TempDir dir;
    ScriptedPrompter prompter;
    // The answer has no extension, and the file is written as dispatch.csv.
    prompter.save_file_answer((dir / "dispatch").string());
    // The export returns the number of channels written, here 5, and the success message names the
    // group and the full path.
    ASSERT_EQ(export_radio_programmer_csv(group, "Dispatch", prompter, dir.path()), std::optional<int>(5));
    EXPECT_NE(prompter.messages().back().find(
                  "5 channels of Dispatch written to " + (dir / "dispatch.csv").string()),
        std::string::npos);
    const auto lines = read_lines(dir / "dispatch.csv");
    ASSERT_TRUE(lines);
    // The export has one header line and one line for each of the five channels.
    ASSERT_EQ(lines->size(), 6u);
    EXPECT_EQ(split_csv_line((*lines)[0]).size(), kRadioProgrammerColumns.size());
    // The name that holds a comma is quoted, and 151.8125 is written with six decimals.
    EXPECT_EQ((*lines)[1].substr(0, 38), "1,\"Fire, Dispatch\",151.812500,,0.00000");
    EXPECT_EQ(split_csv_line((*lines)[2])[2], "851.006250");
    // The Trunk channel, with lockout On, is written with S in field 14, and 851.0062 goes out as
    // 851.006250.
    EXPECT_EQ(split_csv_line((*lines)[2])[14], "S");
    EXPECT_EQ(split_csv_line((*lines)[3])[0], "4");

    prompter.open_file_answer((dir / "dispatch.csv").string());
    const auto chosen = choose_radio_programmer_list(prompter, dir.path(), SystemKind::Conventional);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->list.skipped.empty());
    GroupGrid again(20, 13);
    ASSERT_EQ(add_to_group(again, chosen->list).taken, 5);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        std::vector<std::string> expected = channels[i];
        // The parser drops the comma from the first name, so only that cell differs after the
        // round trip.
        if (i == 0)
            expected[1] = "Fire Dispatch";
        EXPECT_EQ(row(again, static_cast<int>(i) + 1), expected) << "channel " << i;
    }
}

TEST(RadioProgrammerCsv, AnExportThatCannotBeWrittenSaysWhereAndWhy)
{
    test::TempDir dir;
    GroupGrid group(20, 13);
    group.set_cell(1, 1, "151.8125");
    ScriptedPrompter prompter;
    const fs::path target = dir / "no such folder" / "list.csv";
    prompter.save_file_answer(target.string());
    EXPECT_FALSE(export_radio_programmer_csv(group, "Dispatch", prompter, dir.path()));
    ASSERT_EQ(prompter.messages().size(), 1u);
    // The rfind call with position 0 checks that the message begins with the target path followed
    // by the words "was not written".
    EXPECT_EQ(prompter.messages()[0].rfind(target.string() + " was not written: ", 0), 0u)
        << prompter.messages()[0];
    // A failed write leaves no file at the target path.
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
} // namespace kyn
