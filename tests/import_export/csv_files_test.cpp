// The CSV mapper's and the CSV export's files: opening, saving and exporting through the
// prompter, the names they give, writes that fail, the stored window place, and every
// sample list opening in the mapper.
#include "core/file_io.h"
#include "core/settings.h"
#include "import_export/csv_export.h"
#include "import_export/csv_mapper.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kyn {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::ScriptedPrompter;

// The file has 20000 lines. The mapper keeps the first 14501 below label row 0, so there are 14502
// rows, shows the too-large message, and still returns the path.
TEST(CsvMapperFiles, OpenLoadsAndSaysWhenTheFileIsTooLarge)
{
    test::TempDir dir;
    std::string big;
    for (int i = 1; i <= 20000; ++i)
        big += std::to_string(i) + ",154.1000\r\n";
    test::write_bytes(dir / "big.csv", big);
    ScriptedPrompter prompter;
    // The prompter replays queued answers: here the open dialog answers big.csv. prompts() keeps
    // each dialog's filter so it can be checked.
    prompter.open_file_answer((dir / "big.csv").string());
    CsvMapper mapper;
    EXPECT_EQ(mapper.open(prompter, dir.path().string()), dir / "big.csv");
    EXPECT_EQ(prompter.messages(), (Lines { "File too large, quiting import." }));
    EXPECT_EQ(prompter.prompts().front().filter,
        "CSV Files|*.csv|Text Files|*.txt|MEM Files|*.mem|M96 Files|*.m96|All Files|*.*");
    EXPECT_EQ(mapper.table().rows(), 14502);
    EXPECT_EQ(mapper.table().cell(14501, 1), "14501");

    // A cancelled open returns nothing, and the table loaded before keeps its 14502 rows.
    ScriptedPrompter cancel;
    cancel.open_file_answer(std::nullopt);
    EXPECT_FALSE(mapper.open(cancel, dir.path().string()));
    EXPECT_EQ(mapper.table().rows(), 14502);
}

TEST(CsvMapperFiles, AFileThatCannotBeReadIsNamedAndTheGridStays)
{
    test::TempDir dir;
    CsvMapper mapper;
    mapper.table().set_cell(1, 1, "kept");
    // Each case pairs a path that cannot be read with the reason text its message must end with.
    struct Case {
        fs::path path;
        const char* reason;
    };
    test::write_bytes(dir / "locked.csv", "a,b\r\n");
    ::chmod((dir / "locked.csv").c_str(), 0);
    // A root process can open the file whatever its mode bits, so the locked case is only checked
    // when the test does not run as root.
    const bool root = ::geteuid() == 0;
    std::vector<Case> cases { { dir / "missing.csv", "No such file or directory" },
        { dir.path(), "it is a folder" } };
    if (!root)
        cases.push_back({ dir / "locked.csv", "Permission denied" });
    // Every failure must name the path and reason, return false and leave the earlier "kept" cell
    // in place.
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        EXPECT_FALSE(mapper.load_file(c.path, prompter));
        EXPECT_EQ(prompter.messages(),
            (Lines { "The file " + c.path.string() + " could not be opened: " + c.reason + "." }));
        EXPECT_EQ(mapper.table().cell(1, 1), "kept");
    }
}

TEST(CsvMapperFiles, SaveAsAddsCsvAndAFailedWriteNamesPathAndReason)
{
    test::TempDir dir;
    CsvMapper mapper;
    mapper.table().load({ "154.1000,Fire" });
    ScriptedPrompter prompter;
    // Two queued answers: "list" has no extension and is saved as list.csv, while "my.list" is
    // saved as typed.
    prompter.save_file_answer((dir / "list").string()).save_file_answer((dir / "my.list").string());
    EXPECT_EQ(mapper.save_as(prompter, dir.path().string()), dir / "list.csv");
    EXPECT_EQ(mapper.save_as(prompter, dir.path().string()), dir / "my.list");
    EXPECT_EQ(prompter.prompts().front().filter, "CSV Files|*.csv");
    const auto written = read_lines(dir / "list.csv");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->at(1), "1,154.1000,Fire,,,,,,,,");
    EXPECT_TRUE(prompter.messages().empty());

    ScriptedPrompter failing;
    // The parent folder does not exist, so the write fails. The message names the path with ".csv"
    // added, as the file would have been named.
    const fs::path nowhere = dir / "no such folder" / "list";
    failing.save_file_answer(nowhere.string());
    EXPECT_FALSE(mapper.save_as(failing, dir.path().string()));
    EXPECT_EQ(failing.messages(),
        (Lines { "The file " + nowhere.string() + ".csv was not saved: folder does not exist." }));
}

TEST(CsvMapperPlace, StoredValuesAreTakenOnlyWhereTheyFitTheScreen)
{
    // Each case holds the four stored strings, where null means unset, and the place read back for
    // a 20000 by 15000 screen.
    struct Case {
        const char* name;
        std::array<const char*, 4> stored; ///< left, top, width, height; nullptr = none
        std::array<int, 4> place;
    };
    // Worked values: nothing stored gives 100, 100, 11640, 8100. A left of 19001 and top of 14001
    // fall back to 100 while 18999 and 13999 are kept. A width of 30000 and height of 20000 are
    // kept even when the position falls back.
    const Case cases[] = {
        { "nothing stored", { nullptr, nullptr, nullptr, nullptr }, { 100, 100, 11640, 8100 } },
        { "all fit", { "2000", "1500", "9000", "6000" }, { 2000, 1500, 9000, 6000 } },
        { "zero and too small", { "0", "0", "1000", "900" }, { 100, 100, 11640, 8100 } },
        { "off the screen", { "19001", "14001", "30000", "20000" }, { 100, 100, 30000, 20000 } },
        { "just inside", { "18999", "13999", "1001", "1001" }, { 18999, 13999, 1001, 1001 } },
    };
    static constexpr std::array<const char*, 4> names = { "csvleft", "csvtop", "csvwidth", "csvheight" };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        for (std::size_t i = 0; i < 4; ++i)
            if (c.stored[i])
                write_setting(store, names[i], c.stored[i]);
        const CsvMapperPlace place = read_csv_mapper_place(store, { 20000, 15000 });
        EXPECT_EQ((std::array<int, 4> { place.left, place.top, place.width, place.height }), c.place)
            << c.name;
    }
    MemorySettingsStore store;
    // The writer stores each number with a trailing "x", so 1 is stored as "1x" and 4000 as
    // "4000x".
    write_csv_mapper_place(store, { 1, 2, 3000, 4000 });
    EXPECT_EQ(*store.value("", "csvleft"), "1x");
    EXPECT_EQ(*store.value("", "csvheight"), "4000x");
}

/// Every list of the samples folder opens without a message, and the frequency column of
/// each list that has one is labelled.
TEST(CsvMapperFiles, EverySampleOpensAndItsFrequencyColumnIsLabelled)
{
    // The macro gives the samples folder. Without that folder the test is skipped instead of
    // failing.
    const fs::path samples = KYN_SAMPLES_DIR;
    if (!fs::is_directory(samples))
        GTEST_SKIP() << "no samples folder at " << samples;
    // The column that holds each list's (receive) frequencies; 0 for a list of talk groups.
    const std::map<std::string, int> frequency_column = {
        { "chirp_stock_US_Aviation_Frequencies.csv", 3 },
        { "chirp_stock_US_FRS_GMRS_Channels.csv", 3 },
        { "chirp_stock_US_Marine_VHF_Channels.csv", 3 },
        { "chirp_stock_US_NOAA_Weather_Alert.csv", 3 },
        { "chirp_test_Generic_CSV.csv", 3 },
        { "rtsystems_export_ftm400.csv", 2 },
        { "rr_pagetext_TasGRN_EDACS_AFS.txt", 0 },
        { "rr_talkgroups_NESRS.csv", 0 },
        { "rr_trs_tg_4879_MSWIN_first120lines.csv", 0 },
        { "trunkrecorder_dc_fems_talkgroups.csv", 0 },
        { "trunkrecorder_wmata_motorola_talkgroups.csv", 0 },
        { "README.txt", 0 },
    };
    // The count lets the final check catch a sample listed in the map but absent from the folder.
    int opened = 0;
    for (const auto& entry : fs::directory_iterator(samples)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ScriptedPrompter prompter;
        CsvMapper mapper;
        // The loop takes every entry in the folder, the text and README files too, and each must
        // load without a message.
        ASSERT_TRUE(mapper.load_file(entry.path(), prompter));
        EXPECT_TRUE(prompter.messages().empty());
        ++opened;
        const auto known = frequency_column.find(name);
        // A file not in the map fails here, so each new sample needs its expected column added.
        ASSERT_NE(known, frequency_column.end()) << "a sample this test does not know";
        const CsvTable& table = mapper.table();
        EXPECT_GT(table.rows(), 2);
        // The Frequency label must be on the expected column and on no other. The loop starts at
        // column 1, so an expected 0 means no column may carry the label.
        for (int c = 1; c < table.columns(); ++c)
            EXPECT_EQ(table.label(c) == CsvLabel::Frequency, c == known->second) << "column " << c;
    }
    EXPECT_EQ(opened, static_cast<int>(frequency_column.size()));

    // The list whose names hold commas keeps them in one cell.
    ScriptedPrompter prompter;
    CsvMapper rt;
    // In this file a name holding a comma is quoted, so "Poway, M" stays whole in column 7 and the
    // next value lands in column 8.
    ASSERT_TRUE(rt.load_file(samples / "rtsystems_export_ftm400.csv", prompter));
    EXPECT_EQ(rt.table().cell(2, 7), "Poway, M");
    EXPECT_EQ(rt.table().cell(2, 8), "0");
}

// --- the export ---------------------------------------------------------------------

EditorGrids conventional_grids()
{
    // Conventional layout for the export tests: groups 1 to 20 each get 10 slots, and only tabs 1
    // to 3 are visible.
    EditorGrids grids;
    grids.switch_kind(SystemKind::Conventional);
    for (int g = 1; g <= 20; ++g) {
        grids.group(g).set_slots(10);
        grids.set_tab_visible(g, g <= 3);
    }
    grids.switch_kind(SystemKind::Conventional);
    return grids;
}

TEST(CsvExport, ActiveGroupWritesEveryChannelSlotUsedOrNot)
{
    EditorGrids grids = conventional_grids();
    GroupGrid& group = grids.group(2);
    for (int row = 1; row <= 3; ++row)
        for (int c = 1; c <= 12; ++c)
            group.set_cell(row, c, "r" + std::to_string(row) + "c" + std::to_string(c));
    group.set_cell(1, 1, "154.1000");
    group.set_cell(2, 1, "155.2000");
    group.set_cell(3, 1, "156.3000");
    // Row 5 has a name but no frequency. It is still written as Empty below, so the frequency cell
    // alone decides whether a slot is written.
    group.set_cell(5, 2, "a name without a frequency");
    // With all set to false, only the active group, 2, is exported.
    EXPECT_EQ(csv_export_groups(grids, 2, false), (std::vector<int> { 2 }));
    const auto lines = csv_export_lines(grids, { 2 }, "USC230E");
    // 12 lines: the title, the column heading and one line for each of the 10 slots.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "Merin,Export Data USC230E");
    EXPECT_EQ(lines[1], "#,Frequency,Name,L/O,SubTone,SubTone L/O,ATT,Alert,Step,Mode,Pri");
    // A used slot writes its number unquoted, then its 11 cells each in quotes.
    EXPECT_EQ(lines[2],
        "1,\"154.1000\",\"r1c2\",\"r1c3\",\"r1c4\",\"r1c5\",\"r1c6\",\"r1c7\",\"r1c8\",\"r1c9\","
        "\"r1c10\",\"r1c11\"");
    EXPECT_EQ(lines[4].substr(0, 13), "3,\"156.3000\",");
    for (std::size_t i = 5; i < 12; ++i)
        EXPECT_EQ(lines[i], "Empty,,,,,,,,,,,") << i;
}

TEST(CsvExport, AllGroupsAndTrunkedLayout)
{
    EditorGrids grids = conventional_grids();
    grids.group(1).set_cell(1, 1, "154.1000");
    grids.group(3).set_cell(10, 1, "155.2000");
    // With all set to true, the visible groups 1 to 3 are exported: 2 heading lines plus 3 times
    // 10 slots give 32 lines. The last line is slot 10 of group 3.
    const auto all = csv_export_lines(grids, csv_export_groups(grids, 1, true), "USC230E");
    EXPECT_EQ(csv_export_groups(grids, 1, true), (std::vector<int> { 1, 2, 3 }));
    ASSERT_EQ(all.size(), 32u);
    EXPECT_EQ(all[2].substr(0, 2), "1,");
    EXPECT_EQ(all[31].substr(0, 3), "10,");

    EditorGrids trunked;
    // The trunked heading has ID, Name, L/O and Alert. Column 6 of a used slot does not appear in
    // its line, and the unused slots 1 and 3 are written as Empty.
    trunked.switch_kind(SystemKind::Trunked);
    trunked.group(1).set_slots(3);
    trunked.group(1).set_cell(2, 1, "1616");
    trunked.group(1).set_cell(2, 2, "MetBus");
    trunked.group(1).set_cell(2, 6, "not exported");
    EXPECT_EQ(csv_export_lines(trunked, { 1 }, "USC230E"),
        (Lines { "Merin,Export Data USC230E", "ID,Name,L/O,Alert", "Empty,,,",
            "2,\"1616\",\"MetBus\",\"\",\"\",\"\"", "Empty,,," }));
}

TEST(CsvExport, OkNamesTheFileAndAFailedWriteKeepsTheWindowOpen)
{
    test::TempDir dir;
    EditorGrids grids = conventional_grids();

    ScriptedPrompter prompter;
    // The first answer "list" gets ".CSV" added and is written as list.CSV. The second answer,
    // "list.csv", is written as typed, as the exists check shows.
    prompter.save_file_answer((dir / "list").string()).save_file_answer((dir / "list.csv").string());
    EXPECT_EQ(run_csv_export(prompter, grids, 1, false, dir.path().string()), CsvExportOutcome::Written);
    EXPECT_EQ(run_csv_export(prompter, grids, 1, false, dir.path().string()), CsvExportOutcome::Written);
    EXPECT_EQ(prompter.prompts().front().filter, "Comma Separated Files (*.csv)|*.csv");
    const auto written = read_file(dir / "list.CSV");
    ASSERT_TRUE(written);
    // 27 characters: the 25-character title line plus its CR LF.
    EXPECT_EQ(written->substr(0, 27), "Merin,Export Data USC230E\r\n");
    EXPECT_TRUE(fs::exists(dir / "list.csv"));

    ScriptedPrompter cancel;
    cancel.save_file_answer(std::nullopt);
    // Cancelling the save dialog returns Cancelled and shows no message.
    EXPECT_EQ(run_csv_export(cancel, grids, 1, false, dir.path().string()), CsvExportOutcome::Cancelled);
    EXPECT_TRUE(cancel.messages().empty());

    // Before, the export went on past this message and closed as if done.
    ScriptedPrompter failing;
    const fs::path nowhere = dir / "gone" / "list.csv";
    failing.save_file_answer(nowhere.string());
    // A missing folder gives Failed, creates no file, and shows one message: a fixed text, a blank
    // line, then the path and the reason.
    EXPECT_EQ(run_csv_export(failing, grids, 1, false, dir.path().string()), CsvExportOutcome::Failed);
    EXPECT_EQ(failing.messages(),
        (Lines { "No access to file or file used by other software\n\n" + nowhere.string()
            + ": folder does not exist" }));
    EXPECT_FALSE(fs::exists(nowhere));
}

} // namespace
} // namespace kyn
