/*
 * Tests the work file, the text form of a system's groups: a line of slot counts per group, a line
 * of record counts per group, then CHN lines that each hold one record. Grids are turned into
 * lines or text, written, and loaded back into grids and a SystemRecord. The tests also check that
 * a load refuses another kind, survives broken counts and truncation, and clears every trace of
 * earlier grid contents. Further tests cover incremental formatting with its hash, trimming grids
 * to loaded counts, and choosing slot sizes for record counts.
 */
#include "core/file_io.h"
#include "core/text.h"
#include "core/work_file.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>

namespace kyn {
namespace {

TEST(WorkFile, NewConventionalSystemIs22LinesAndLoadsTenGroupsOfTwentyRows)
{
    const auto lines = empty_work_file_lines(20, 10, SystemKind::Conventional);
    ASSERT_EQ(lines.size(), 22u);
    std::string slots = "C";
    for (int g = 1; g <= 20; ++g)
        slots += ",\"20\"";
    EXPECT_EQ(lines[0], slots);
    std::string counts = "C";
    for (int g = 1; g <= 20; ++g)
        counts += g <= 10 ? ",\"1\"" : ",\"0\"";
    EXPECT_EQ(lines[1], counts);
    // An empty record is the CHN tag followed by twelve empty quoted items.
    EXPECT_EQ(lines[2], "CHN,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");

    test::TempDir dir;
    ASSERT_TRUE(write_work_file(dir / "temp1.txt", lines));
    // The slot line comes first, so the file begins with the first group's slot count.
    EXPECT_EQ(read_file(dir / "temp1.txt")->substr(0, 6), "C,\"20\"");
    EditorGrids grids;
    SystemRecord system;
    ASSERT_TRUE(load_work_file(dir / "temp1.txt", grids, system));
    EXPECT_EQ(grids.groups_in_use(), 10);
    for (int g = 1; g <= 20; ++g) {
        // Groups that have a record get a visible tab, and the loader also sets their in-use field
        // in the system record.
        EXPECT_EQ(grids.tab_visible(g), g <= 10) << g;
        EXPECT_EQ(system.groups[g][group_field::in_use], g <= 10 ? "1" : "0");
        EXPECT_EQ(grids.group(g).slots(), 20);
        EXPECT_EQ(grids.group(g).cell(20, 0), "20");
    }
}

TEST(WorkFile, RecordCountsFollowTheGridsAndRoundTrip)
{
    EditorGrids grids;
    grids.group(1).reshape(20, grids.columns());
    grids.group(2).reshape(250, grids.columns()); // more than a group may hold
    grids.group(3).reshape(10, grids.columns());
    for (int g : { 1, 2, 3 })
        grids.set_tab_visible(g, true);
    grids.group(1).set_cell(5, 1, "151.8125");
    grids.group(1).set_cell(5, 2, "Fire");
    grids.group(1).set_cell(2, 12, "comment, with \"quotes\"");
    for (int r = 1; r <= 200; ++r)
        grids.group(2).set_cell(r, 1, "460.0000");

    const auto lines = work_file_lines(grids);
    const auto records = split_items(lines[1]);
    EXPECT_EQ(records[1], "5"); // up to the last row with a frequency
    EXPECT_EQ(records[2], "200"); // never more than 200
    EXPECT_EQ(records[3], "1"); // a visible empty group keeps one empty record
    EXPECT_EQ(records[4], "0"); // a hidden group has none
    // Group 2's slot count is capped at 200, although its grid was reshaped to 250 rows.
    EXPECT_EQ(split_items(lines[0])[2], "200");

    test::TempDir dir;
    ASSERT_TRUE(write_work_file(dir / "t.txt", lines));
    EditorGrids back;
    SystemRecord system;
    // A group name in the system record becomes that group's tab caption on load.
    system.groups[1][group_field::name] = "Fire Dept";
    ASSERT_TRUE(load_work_file(dir / "t.txt", back, system));
    EXPECT_EQ(back.group(1).cell(5, 1), "151.8125");
    EXPECT_EQ(back.group(1).cell(5, 2), "Fire");
    // The commas and quotes were turned into underscores when the line was written.
    EXPECT_EQ(back.group(1).cell(2, 12), "comment_ with _quotes_");
    EXPECT_EQ(back.group(2).cell(200, 1), "460.0000");
    EXPECT_EQ(back.tab_caption(1), "Fire Dept");
    // The count of groups in use includes group 3, which has only its one empty record.
    EXPECT_EQ(back.groups_in_use(), 3);
}

TEST(WorkFile, LoaderRefusesAnotherKindAndEmptiesGridsForAMissingFile)
{
    test::TempDir dir;
    ASSERT_TRUE(write_work_file(dir / "t.txt", empty_work_file_lines(20, 10, SystemKind::Trunked)));
    EditorGrids grids;
    grids.group(1).set_cell(1, 1, "151.8125");
    SystemRecord system;
    // The file was written for a trunked system, so the load fails and leaves the grids untouched.
    EXPECT_FALSE(load_work_file(dir / "t.txt", grids, system));
    EXPECT_EQ(grids.group(1).cell(1, 1), "151.8125");

    // A missing file also fails, but it empties the grids and resets group 1 to 20 slots.
    EXPECT_FALSE(load_work_file(dir / "missing.txt", grids, system));
    EXPECT_EQ(grids.group(1).cell(1, 1), "");
    EXPECT_EQ(grids.group(1).slots(), 20);
}

TEST(WorkFile, LoaderIgnoresExtraLinesAndSurvivesBrokenCounts)
{
    test::TempDir dir;
    // Broken counts: the slot item "abc" reads as 0, and group 3's 500 records exceed the 200
    // limit.
    std::string text = "C,\"2\",\"abc\",\"99999\"\r\nC,\"1\",\"0\",\"500\"\r\n"
                       "CHN,\"151.8125\",\"A\"\r\n";
    // The CHN line beyond the counted record is ignored.
    test::write_bytes(dir / "t.txt", text + "CHN,\"extra\"\r\n");
    EditorGrids grids;
    SystemRecord system;
    ASSERT_TRUE(load_work_file(dir / "t.txt", grids, system));
    EXPECT_EQ(grids.group(1).cell(1, 1), "151.8125");
    EXPECT_EQ(grids.group(2).slots(), 0);
    EXPECT_EQ(grids.group(3).slots(), 200); // 500 records clamp to 200, slots follow
    // Group 2 has no records, so its tab stays hidden.
    EXPECT_FALSE(grids.tab_visible(2));

    // Every prefix of the text is loaded and the result is ignored; this only checks that the
    // loader returns on any truncation.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        test::write_bytes(dir / "cut.txt", text.substr(0, cut));
        EditorGrids g2;
        load_work_file(dir / "cut.txt", g2, system);
    }
}

TEST(WorkFile, ALoadOverFullerGridsLeavesNothingOfThem)
{
    // A load empties only the rows written since they were last emptied: every way of
    // writing a cell must count, or an old value would stay under the new file's.
    std::string big = "C,\"50\",\"20\"\r\nC,\"30\",\"20\"\r\n";
    for (int r = 1; r <= 50; ++r)
        big += "CHN,\"151." + std::to_string(r) + "\",\"Ch\",\"Off\"\r\n";
    // It counts 5 records in group 1 but ends after the first.
    const std::string small = "C,\"20\",\"10\"\r\nC,\"5\",\"0\"\r\nCHN,\"460.0000\",\"A\"\r\n";

    EditorGrids used;
    SystemRecord system;
    // The big file gives group 1 thirty records in fifty slots and group 2 twenty records.
    ASSERT_TRUE(load_work_file_text(big, used, system));
    // Each following step writes a cell in a different way: past the records, in a group not in
    // use, through row_for_write, across a reshape, or after clear_rows_from.
    used.group(2).set_cell(20, 12, "typed past the records");
    used.group(5).reshape(10, used.columns());
    used.group(5).set_cell(3, 1, "typed in an unused group");
    used.group(60).reshape(200, used.columns());
    used.group(60).row_for_write(199)[4] = "written in place";
    used.group(7).reshape(200, used.columns());
    used.group(7).set_cell(180, 2, "cut off by a smaller shape");
    used.group(7).reshape(100, used.columns());
    used.group(7).reshape(200, used.columns());
    used.group(8).reshape(10, used.columns());
    used.group(8).set_cell(5, 1, "emptied, then written again");
    used.group(8).clear_rows_from(1);
    used.group(8).set_cell(6, 1, "written after the emptying");
    ASSERT_TRUE(load_work_file_text(small, used, system));

    EditorGrids fresh;
    ASSERT_TRUE(load_work_file_text(small, fresh, system));
    // Groups past the kind's 20 keep their row counts, so a missing row reads as empty.
    auto cell = [](const EditorGrids& grids, int g, int r, int c) {
        return r <= grids.group(g).slots() ? grids.group(g).cell(r, c) : std::string();
    };
    // Every cell of every group up to kMaxRecords must match a load into fresh grids; column 0 is
    // left out of the comparison.
    for (int g = 1; g <= kEditorGroups; ++g)
        for (int r = 1; r <= kMaxRecords; ++r)
            for (int c = 1; c < used.columns(); ++c)
                ASSERT_EQ(cell(used, g, r, c), cell(fresh, g, r, c)) << "group " << g << " row " << r << " column " << c;
    // The formatted text must match as well, not only the cells.
    EXPECT_EQ(work_file_text(used), work_file_text(fresh));
}

TEST(WorkFile, EveryLineFormLoadsAsTheItemRulesReadIt)
{
    // Lines as other programs and broken files write them, each read in place as
    // `split_items` reads it, and LF, CR LF and a lone CR all ending a line.
    const std::vector<std::string> lines = {
        R"(CHN,"151.8125","Fire","Off","67.0","Off","Off","Off","Auto","Auto","FM","","main")",
        R"(CHN,  "154.4300" ,Fire Tac  ,"On)",
        R"(CHN,"453.1250"x,"",,"",)",
        R"(CHN,"460.0000)",
        "",
        R"(CHN, 155.3400 ,"a,b",last,)",
    };
    // The second header line gives group 1 one record per test line and ends with a bare LF.
    std::string text = "C,\"20\"\r\nC,\"" + std::to_string(lines.size()) + "\"\n";
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    EditorGrids grids;
    SystemRecord system;
    ASSERT_TRUE(load_work_file_text(text, grids, system));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Item 0 is the CHN tag, so grid column c is expected to equal item c, or empty when the
        // line has fewer items.
        const auto items = split_items(lines[i]);
        for (int c = 1; c <= 12; ++c)
            EXPECT_EQ(grids.group(1).cell(static_cast<int>(i) + 1, c),
                static_cast<std::size_t>(c) < items.size() ? items[static_cast<std::size_t>(c)] : "")
                << "line " << i + 1 << " column " << c;
    }
    // Written back as the grids hold them: the text is the lines joined, byte for byte.
    EXPECT_EQ(work_file_text(grids), join_crlf(work_file_lines(grids)));
}

TEST(WorkFile, FormattingAgainAfterEachEditGivesTheBytesAndHashOfAFreshFormat)
{
    EditorGrids grids;
    grids.switch_kind(SystemKind::Race);
    for (int g = 1; g <= 4; ++g) {
        grids.set_tab_visible(g, true);
        for (int r = 1; r <= 5; ++r)
            grids.group(g).set_cell(r, 1, "46" + std::to_string(g) + ".0" + std::to_string(r) + "00");
    }
    struct Case {
        const char* what;
        std::function<void(EditorGrids&)> edit;
        bool round_trips;
    };
    const Case cases[] = {
        { "a cell", [](EditorGrids& g) { g.group(2).set_cell(3, 12, "pit"); }, true },
        { "a line added", [](EditorGrids& g) { g.group(4).set_cell(9, 1, "470.0000"); }, true },
        { "a tab hidden", [](EditorGrids& g) { g.set_tab_visible(3, false); }, true },
        { "more slots", [](EditorGrids& g) { g.group(1).set_slots(100); }, true },
        { "two groups exchanged", [](EditorGrids& g) { std::swap(g.group(1), g.group(2)); }, true },
        { "a comma", [](EditorGrids& g) { g.group(1).set_cell(1, 2, "a,b"); }, false },
        { "the comma gone", [](EditorGrids& g) { g.group(1).set_cell(1, 2, "ab"); }, true },
        { "a quote", [](EditorGrids& g) { g.group(4).set_cell(2, 12, "\"x\""); }, false },
        { "a line break", [](EditorGrids& g) { g.group(4).set_cell(2, 12, "x\r\ny"); }, false },
        { "another kind", [](EditorGrids& g) { g.switch_kind(SystemKind::Trunked); }, true },
    };
    // One WorkFileText is formatted again after each edit and compared with a fresh format of the
    // same grids.
    WorkFileText text;
    text.format(grids);
    for (const auto& c : cases) {
        const std::uint64_t before = text.hash();
        c.edit(grids);
        text.format(grids);
        WorkFileText fresh;
        fresh.format(grids);
        EXPECT_EQ(text.bytes(), join_crlf(work_file_lines(grids))) << c.what;
        EXPECT_EQ(text.hash(), fresh.hash()) << c.what;
        // Every edit must change the hash, including one that only swaps two groups.
        EXPECT_NE(text.hash(), before) << c.what;
        // A comma, quote or line break in a cell is altered on write, so round_trips() turns
        // false; it becomes true again once the comma is removed.
        EXPECT_EQ(text.round_trips(), c.round_trips) << c.what;
    }
}

TEST(WorkFile, TrimmedGridsHoldWhatTheirFileLoads)
{
    // Lines past a group's last frequency, a hidden group's lines, a visible group without
    // slots and a group the kind does not have: the file keeps none of them.
    EditorGrids grids;
    for (int g : { 1, 2, 3 })
        grids.set_tab_visible(g, true);
    grids.group(1).set_cell(2, 1, "151.8125");
    grids.group(1).set_cell(6, 2, "past the last");
    grids.group(2).set_slots(0);
    grids.group(4).set_cell(1, 1, "hidden");
    grids.group(30).set_cell(3, 3, "no such group");
    WorkFileText text;
    text.format(grids);
    test::TempDir dir;
    test::write_bytes(dir / "t.txt", std::string(text.bytes()));
    EditorGrids loaded;
    SystemRecord system;
    std::vector<int> records;
    // The optional last argument receives the record count read for each group, which must match
    // what the formatter recorded.
    ASSERT_TRUE(load_work_file(dir / "t.txt", loaded, system, &records));
    EXPECT_EQ(records, text.records());
    // After trimming to those counts, every group's slots and cells, column 0 included, must equal
    // the loaded grids.
    trim_to_records(grids, records);
    for (int g = 1; g <= kEditorGroups; ++g) {
        ASSERT_EQ(grids.group(g).slots(), loaded.group(g).slots()) << g;
        for (int r = 1; r <= grids.group(g).slots(); ++r)
            for (int c = 0; c < grids.columns(); ++c)
                EXPECT_EQ(grids.group(g).cell(r, c), loaded.group(g).cell(r, c)) << g << " " << r << " " << c;
    }
}

TEST(WorkFile, SlotsForScannerRecords)
{
    // Record counts round up to the next slot size among 10, 20, 50, 100, 150 and 200, and zero
    // records still get 10 slots.
    const std::pair<int, int> cases[] = { { 0, 10 }, { 10, 10 }, { 11, 20 }, { 45, 50 }, { 51, 100 }, { 150, 150 },
        { 151, 200 }, { 200, 200 } };
    for (auto [records, slots] : cases)
        EXPECT_EQ(slots_for_records(records), slots) << records;
}

} // namespace
} // namespace kyn
