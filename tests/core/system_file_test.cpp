/*
 * Tests the system (`.mem`) file format and the commands that open, save, quick-save, back up and
 * batch-import systems. The format tests build files as older versions wrote them with `file_text`
 * and parse them into a `SystemRecord`. They check that the header tag decides the version, the
 * group count and whether trunk rows are read; that old record lines are widened to the current
 * columns; and that refused or cut-off input changes nothing or stays within the tables. The
 * command tests drive `SystemFileCommands` over a `Workspace`, with a `ScriptedPrompter` supplying
 * dialog answers and collecting messages, and a `FixedClock` fixing the time used in backup and
 * emergency-copy names.
 */
#include "core/system_file.h"
#include "core/system_file_commands.h"
#include "core/text.h"
#include "core/work_file.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace kyn {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;

std::string rec(const std::string& tag, const std::vector<std::string>& values)
{
    return record_line(tag, values);
}

std::vector<std::string> repeat(const std::string& value, int count)
{
    return std::vector<std::string>(static_cast<std::size_t>(count), value);
}

/// A system file as older versions wrote it: `groups` group records, the given work
/// lines, and `trunk_values` values per trunk frequency record (none when 0).
std::string file_text(const std::string& header, const std::vector<std::string>& params, int groups,
    const std::vector<std::string>& work, int trunk_values)
{
    // Lines follow the order the reader expects: the header, `SYSDATA#` with the parameters, and
    // `TRSDATA#` with 20 values, then the group records.
    std::vector<std::string> lines { header, rec("SYSDATA#", params), rec("TRSDATA#", repeat("t", 20)) };
    for (int g = 1; g <= groups; ++g)
        lines.push_back(rec("GROUPDATA#", { "Group" + num(g), "0", "", "0", g == 1 ? "1" : "0" }));
    lines.insert(lines.end(), work.begin(), work.end());
    // Writes 200 trunk rows with frequencies 851.0125 to 1050.0125. `resize` cuts each row to 3
    // values or keeps all 5, which mimics the two row widths older files used.
    if (trunk_values > 0)
        for (int r = 1; r <= 200; ++r) {
            std::vector<std::string> row { num(850 + r) + ".0125", "1", "", "", "" };
            row.resize(static_cast<std::size_t>(trunk_values));
            lines.push_back(rec("TRKFR#" + num(r), row));
        }
    return join_crlf(lines);
}

std::vector<std::string> params_of(const std::string& name, const std::string& type, const std::string& kind)
{
    // Twenty parameters, with the name first and the type and kind as the tenth and eleventh
    // values.
    return { name, "", "0", "2", "2", "0", "0", "0", "0", type, kind, "", "10", "1111111111", "", "0", "8",
        "", "", "" };
}

/// Count lines of a work file with one record in group 1.
std::vector<std::string> one_record_work(char letter, int groups, const std::string& record)
{
    // The first line gives every group 20; the second counts one record, in group 1 only, which is
    // why a single record line follows.
    std::vector<std::string> counts = repeat("0", groups);
    counts[0] = "1";
    return { rec(std::string(1, letter), repeat("20", groups)), rec(std::string(1, letter), counts), record };
}

// ---------------------------------------------------------------------------------------
// The file format
// ---------------------------------------------------------------------------------------

class SystemFileFormatTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // The parse target. Cases replace it with a fresh record before parsing, so no value from an
    // earlier case can satisfy a later check.
    std::unique_ptr<SystemRecord> read = std::make_unique<SystemRecord>();

    ParsedSystemFile parse(const std::string& bytes) { return parse_system_file(bytes, *read); }
};

TEST_F(SystemFileFormatTest, RaceSystemHas99GroupsAndNoTrunkFrequencies)
{
    auto race = std::make_unique<SystemRecord>();
    race->params[param::name] = "Daytona";
    race->params[param::type] = "12";
    race->params[param::kind] = "3";
    race->groups[99] = { "", "Car99", "4", "", "0", "1" };
    const auto work = empty_work_file_lines(20, 5, SystemKind::Race);
    const auto path = dir / "race.mem";
    ASSERT_TRUE(write_system_file(path, *race, work));

    const auto lines = *read_lines(path);
    // A race file is written with the `KYN330R` tag, followed by the fixed notice.
    EXPECT_EQ(lines[0], "KYN330R MEM V1.00 - " + std::string(kSystemFileNotice));
    int group_lines = 0, trunk_lines = 0;
    for (const auto& l : lines) {
        group_lines += l.starts_with("GROUPDATA#");
        trunk_lines += l.starts_with("TRKFR");
    }
    // A race system writes all 99 groups and no trunk frequency rows.
    EXPECT_EQ(group_lines, 99);
    EXPECT_EQ(trunk_lines, 0);

    const auto result = read_system_file(path, *read, dir / "temp2.txt");
    ASSERT_TRUE(result);
    EXPECT_EQ(result.format.groups, 99);
    EXPECT_EQ(read->groups[99][group_field::name], "Car99");
    EXPECT_EQ(read->params[param::type], "12");
    // The work lines are copied to the given temporary path unchanged.
    EXPECT_EQ(*read_lines(dir / "temp2.txt"), work);
}

TEST_F(SystemFileFormatTest, EveryAcceptedTagDecidesVersionGroupsAndTrunkRecords)
{
    struct Case {
        std::string header;
        int version;
        int groups;
        int trunk_values; ///< values per trunk frequency record in the file
        bool trunk_read;
    };
    // The tag may sit inside other text, as the "Saved by" case shows. Only the V1.01 and V1.03
    // tags of `KYN246` read trunk rows; the other tags leave the table empty even though rows are
    // present, and the rows still never appear among the work lines.
    for (const auto& c :
        { Case { "KYN246 MEM V1.00 - x", 0, 20, 3, false }, Case { "KYN246 MEM V1.01 - x", 1, 20, 3, true },
            Case { "KYN230 MEM V1.02 - x", 1, 99, 3, false },
            Case { "KYN330R MEM V1.00 - x", 2, 99, 5, false },
            Case { "KYN246 MEM V1.03 - x", 2, 20, 5, true },
            Case { "Saved by KYN246 MEM V1.03A", 2, 20, 5, true } }) {
        read = std::make_unique<SystemRecord>();
        const auto work = one_record_work('C', c.groups, rec("CHN", repeat("", 12)));
        const auto parsed
            = parse(file_text(c.header, params_of("S", "0", "1"), c.groups, work, c.trunk_values));
        ASSERT_EQ(parsed.status, ReadStatus::Ok) << c.header;
        EXPECT_EQ(parsed.format.version, c.version) << c.header;
        EXPECT_EQ(
            read->groups[static_cast<std::size_t>(c.groups)][group_field::name], "Group" + num(c.groups))
            << c.header;
        EXPECT_EQ(parsed.work_lines, work) << c.header;
        // Row 200 holds 850 + 200 = "1050.0125" as its first value, and row 1 holds "1" as its
        // second.
        EXPECT_EQ(read->trunk_freqs[200][1], c.trunk_read ? "1050.0125" : "") << c.header;
        EXPECT_EQ(read->trunk_freqs[1][2], c.trunk_read ? "1" : "") << c.header;
    }
}

TEST_F(SystemFileFormatTest, OlderRecordLinesGetTheCurrentColumns)
{
    // `conv11` has 11 values after `CHN`. `conv12` has an empty value inserted after the seventh,
    // giving 12 values, so 13 items with the tag.
    const std::string conv11
        = "CHN,\"151.8125\",\"Fire\",\"Off\",\"67.0\",\"Off\",\"Off\",\"On\",\"Auto\",\"FM\","
          "\"Off\",\"note\"";
    const std::string conv12
        = "CHN,\"151.8125\",\"Fire\",\"Off\",\"67.0\",\"Off\",\"Off\",\"On\",\"\",\"Auto\","
          "\"FM\",\"Off\",\"note\"";
    struct Case {
        std::string header;
        char letter;
        int groups;
        std::string line;
        std::string expected;
    };
    for (const auto& c : {
             // The trunked line grows from 5 to 7 values, with two empty values inserted before
             // the last one.
             Case { "KYN246 MEM V1.01", 'C', 20, conv11, conv12 },
             Case { "KYN246 MEM V1.01", 'T', 20, "CHN,\"16001\",\"Disp\",\"Off\",\"On\",\"note\"",
                 "CHN,\"16001\",\"Disp\",\"Off\",\"On\",\"\",\"\",\"note\"" },
             Case { "KYN230 MEM V1.02", 'R', 99, conv11, conv12 },
             // The first layout lacked the last column: one empty value is appended.
             Case { "KYN246 MEM V1.00", 'C', 20,
                 "CHN,\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\"",
                 "CHN,\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"\"" },
             // A damaged short line still comes out with every column.
             Case { "KYN246 MEM V1.01", 'C', 20, "CHN,\"151.8125\"",
                 "CHN,\"151.8125\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"" },
         }) {
        read = std::make_unique<SystemRecord>();
        const auto parsed = parse(file_text(
            c.header, params_of("S", "0", "1"), c.groups, one_record_work(c.letter, c.groups, c.line), 0));
        ASSERT_EQ(parsed.status, ReadStatus::Ok);
        ASSERT_EQ(parsed.work_lines.size(), 3u);
        EXPECT_EQ(parsed.work_lines[2], c.expected) << c.header << " " << c.letter;
        // The first count line keeps the kind letter it was written with.
        EXPECT_EQ(parsed.work_lines[0].substr(0, 2), std::string(1, c.letter) + ",");
        EXPECT_EQ(split_items(c.expected).size(), c.letter == 'T' ? 8u : 13u);
    }
    // A race work file makes the type "12".
    EXPECT_EQ(read->params[param::type], "0");
    read = std::make_unique<SystemRecord>();
    parse(file_text("KYN230 MEM V1.02", params_of("S", "0", "3"), 99, one_record_work('R', 99, conv11), 0));
    EXPECT_EQ(read->params[param::type], "12");
}

TEST_F(SystemFileFormatTest, ALetteredRecordLineIsARecordAndEverySaveWritesTheSameSystem)
{
    // A hand edit can leave a kind letter in front of a record. Such a line is a channel
    // record: the kind stays what the real header lines say, and the first save reads
    // back as the same system, so the second save writes the same file.
    const std::string old_trunked = "C,CHN,\"16001\",\"Disp\",\"Off\",\"On\",\"note\"";
    const std::string old_conv = "T,CHN,\"151.8125\",\"Fire\",\"Off\",\"67.0\",\"Off\",\"Off\",\"On\","
                                 "\"Auto\",\"FM\",\"Off\",\"note\"";
    struct Case {
        std::string header;
        char letter;
        std::string kind;
        int groups;
        std::string line;
        std::string record; ///< the record line as read
    };
    // For V1.01 and V1.02 files the letter is dropped and the columns are widened to the header's
    // kind. The V1.03A line passes through as written, and the V1.00 line keeps its letter while
    // gaining empty values.
    for (const auto& c : {
             Case { "KYN246 MEM V1.01", 'T', "2", 20, old_trunked,
                 "CHN,\"16001\",\"Disp\",\"Off\",\"On\",\"\",\"\",\"note\"" },
             Case { "KYN230 MEM V1.02", 'R', "3", 99, old_conv,
                 "CHN,\"151.8125\",\"Fire\",\"Off\",\"67.0\",\"Off\",\"Off\",\"On\",\"\",\"Auto\","
                 "\"FM\",\"Off\",\"note\"" },
             Case { "KYN246 MEM V1.01", 'C', "1", 20, "R,CHN,\"\",\"\",\"\",\"\",\"\"",
                 "CHN,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"" },
             Case { "KYN246 MEM V1.03A", 'C', "1", 20, "T,CHN,\"\"", "T,CHN,\"\"" },
             Case { "KYN246 MEM V1.00", 'T', "2", 20, "R,CHN,\"1\"", "R,CHN,\"1\",\"\",\"\",\"\",\"\",\"\"" },
         }) {
        SCOPED_TRACE(c.header + " " + c.line);
        read = std::make_unique<SystemRecord>();
        // Race cases pass type 12 so that the type suits the kind and is not corrected.
        const auto first = parse(file_text(c.header, params_of("S", c.letter == 'R' ? "12" : "0", c.kind),
            c.groups, one_record_work(c.letter, c.groups, c.line), 0));
        ASSERT_EQ(first.status, ReadStatus::Ok);
        EXPECT_EQ(read->params[param::kind], c.kind);
        ASSERT_EQ(first.work_lines.size(), 3u);
        EXPECT_EQ(first.work_lines[2], c.record);

        // Writes the parsed record, parses that text again and writes it again. The two writes
        // being equal shows that repeated saves are stable.
        const std::string written = join_crlf(system_file_lines(*read, first.work_lines));
        auto again = std::make_unique<SystemRecord>();
        const auto second = parse_system_file(written, *again);
        ASSERT_EQ(second.status, ReadStatus::Ok);
        EXPECT_EQ(again->params[param::kind], c.kind);
        EXPECT_EQ(second.work_lines, first.work_lines);
        EXPECT_EQ(join_crlf(system_file_lines(*again, second.work_lines)), written);
    }
}

TEST_F(SystemFileFormatTest, TypeNumberMustSuitTheKind)
{
    struct Case {
        std::string type, kind;
        char letter;
        std::string expected;
    };
    // Trunked (kind 2) keeps 0, 3, 11 and 13 but turns 14, a non-number and a negative into 0.
    // Conventional (kind 1) turns 3 into 0 but keeps 12. Race (kind 3) forces 12. An empty type
    // becomes 0.
    for (const auto& c : { Case { "3", "2", 'T', "3" }, Case { "13", "2", 'T', "13" },
             Case { "11", "2", 'T', "11" }, Case { "0", "2", 'T', "0" }, Case { "14", "2", 'T', "0" },
             Case { "3", "1", 'C', "0" }, Case { "3", "3", 'R', "12" }, Case { "12", "1", 'C', "12" },
             Case { "", "1", 'C', "0" }, Case { "abc", "2", 'T', "0" }, Case { "-4", "2", 'T', "0" } }) {
        read = std::make_unique<SystemRecord>();
        // A race work file needs 99 count values, one per group.
        const auto work = one_record_work(c.letter, c.letter == 'R' ? 99 : 20, rec("CHN", {}));
        parse(file_text("KYN246 MEM V1.03A", params_of("S", c.type, c.kind), 20, work, 5));
        EXPECT_EQ(read->params[param::type], c.expected) << "type " << c.type << " kind " << c.kind;
    }
    // A kind number that contradicts the work file's letter follows the letter, so the
    // channels stay loadable.
    read = std::make_unique<SystemRecord>();
    // A kind of 1 with a trunked work file becomes 2. Type 3 is then checked against the trunked
    // kind and kept.
    parse(file_text("KYN246 MEM V1.03A", params_of("S", "3", "1"), 20, one_record_work('T', 20, "CHN"), 5));
    EXPECT_EQ(read->params[param::kind], "2");
    EXPECT_EQ(read->params[param::type], "3");
}

TEST_F(SystemFileFormatTest, RefusedOrMissingFileChangesNothing)
{
    read->params[param::name] = "Kept";
    // Refused: an empty file, a newer version tag, and a header that is not on the first line.
    for (const std::string bytes :
        { "", "KYN246 MEM V1.04 - newer\r\nSYSDATA#,\"X\"\r\n", "hello\r\nKYN246 MEM V1.03A\r\n" }) {
        const auto path = dir / "bad.mem";
        test::write_bytes(path, bytes);
        EXPECT_EQ(read_system_file(path, *read, dir / "temp1.txt").status, ReadStatus::Refused) << bytes;
    }
    EXPECT_EQ(read_system_file(dir / "none.mem", *read, dir / "temp1.txt").status, ReadStatus::Missing);
    EXPECT_EQ(read->params[param::name], "Kept");
    // A refused or missing file leaves the record as it was and creates no temporary work file.
    EXPECT_FALSE(fs::exists(dir / "temp1.txt"));
}

TEST_F(SystemFileFormatTest, TruncatedFilesNeverOverrunTheTables)
{
    for (const auto& text :
        {
            file_text("KYN246 MEM V1.01", params_of("S", "3", "2"), 20,
                one_record_work('T', 20, "CHN,\"1\",\"2\",\"3\",\"4\",\"5\""), 3),
            file_text("KYN330R MEM V1.00", params_of("S", "12", "3"), 99, one_record_work('R', 99, "CHN"), 0),
        }) {
        // Every prefix length, from 0 bytes to the whole text, is parsed. Whatever status results,
        // no trunk row may be taken as a work line.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            read = std::make_unique<SystemRecord>();
            const auto parsed = parse(text.substr(0, cut));
            for (const auto& line : parsed.work_lines)
                ASSERT_FALSE(line.starts_with("TRKFR")) << cut;
        }
    }
    // More trunk records than rows: the rest is ignored.
    std::string long_text = file_text("KYN246 MEM V1.03A", params_of("S", "0", "1"), 20, {}, 5);
    // Rows 201 to 260 lie past the 200 rows of the table. They are ignored, and row 200 keeps its
    // value.
    for (int r = 201; r <= 260; ++r)
        long_text += "TRKFR#" + num(r) + ",\"9\",\"9\",\"9\",\"9\",\"9\"\r\n";
    read = std::make_unique<SystemRecord>();
    ASSERT_EQ(parse(long_text).status, ReadStatus::Ok);
    EXPECT_EQ(read->trunk_freqs[200][1], "1050.0125");
}

TEST_F(SystemFileFormatTest, FailingWriteLeavesTheOldFile)
{
    // The temporary file beside a 250-character name is too long a name for the file
    // system, so the write fails after the old file exists.
    const auto path = dir / (std::string(246, 'p') + ".mem");
    test::write_bytes(path, "old");
    auto system = std::make_unique<SystemRecord>();
    const auto result = write_system_file(path, *system, {});
    EXPECT_FALSE(result);
    // The old content must survive the failed write.
    EXPECT_EQ(*read_file(path), "old");

    // A missing folder is reported as its own error kind rather than as a general failure.
    EXPECT_EQ(write_system_file(dir / "no" / "x.mem", *system, {}).error, WriteError::FolderMissing);
}

// ---------------------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------------------

class FixedClock : public Clock {
public:
    /// A local wall time: day of month, hours, minutes, seconds in May 2024.
    FixedClock(int day, int h, int m, int s)
    {
        // `tm_year` counts from 1900 and `tm_mon` from 0, so 124 and 4 give May 2024. `tm_isdst =
        // -1` lets `mktime` decide on daylight saving.
        std::tm tm {};
        tm.tm_year = 124;
        tm.tm_mon = 4;
        tm.tm_mday = day;
        tm.tm_hour = h;
        tm.tm_min = m;
        tm.tm_sec = s;
        tm.tm_isdst = -1;
        m_wall = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    }
    // Only the wall time is used by these tests; the steady clock always returns its epoch.
    std::chrono::steady_clock::time_point now() const override { return {}; }
    std::chrono::system_clock::time_point wall_now() const override { return m_wall; }

private:
    std::chrono::system_clock::time_point m_wall;
};

class SystemFileCommandsTest : public ::testing::Test {
protected:
    SystemFileCommandsTest()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        // After the folders are created, the start tree already holds system 1, so the first
        // `new_system` returns 2 and two systems are open.
        ws.folders().create();
        ws.build_start_tree(false);
    }

    int new_system(SystemKind kind, const std::string& name)
    {
        const int n = ws.new_system(kind);
        ws.system(n).params[param::name] = name;
        return n;
    }

    fs::path user_file(const std::string& name) const { return ws.user_data_folder() / name; }
    std::size_t open_systems() const { return ws.tree().systems().size(); }

    test::TempDir dir;
    Workspace ws;
    ScriptedPrompter prompter;
    // The 11th at 17:20:05 gives the backup set `D11_T17_20_05` and the emergency copy
    // `back20240511D172005_1`.
    FixedClock clock { 11, 17, 20, 5 };
    SystemFileCommands commands { ws, prompter, clock };
};

TEST_F(SystemFileCommandsTest, AnUnwritableWorkFileStopsWhatLeavesTheLoadedSystemButNotASave)
{
    const int n = new_system(SystemKind::Conventional, "Metro");
    ws.grids().group(1).set_cell(1, 1, "151.8125");
    fs::remove(ws.work_file(n));
    // A folder with content standing at the work file's path keeps the grids from being stored
    // there.
    fs::create_directories(ws.work_file(n) / "blocked");

    // Open and batch import end by making another system current: they stop first.
    EXPECT_EQ(commands.open_system(), 0);
    EXPECT_EQ(commands.mem_batch_import(), 0);
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_NE(prompter.messages()[0].find(ws.work_file(n).string()), std::string::npos)
        << prompter.messages()[0];
    EXPECT_EQ(open_systems(), 2u);
    EXPECT_EQ(ws.loaded(), n);

    // A save takes the grids, so it is how the edits are kept.
    EXPECT_EQ(commands.save_system().status, SaveStatus::Saved);
    EXPECT_NE(read_file(user_file("Metro.mem"))->find("151.8125"), std::string::npos);
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "151.8125");
    EXPECT_TRUE(prompter.all_answers_used());
}

TEST_F(SystemFileCommandsTest, SystemReadsBackIdenticallyIntoAnotherIndex)
{
    const int n = new_system(SystemKind::Conventional, "Metro Fire");
    auto& s = ws.system(n);
    // Type and kind are left alone so the system stays conventional with a valid type.
    for (int f = 1; f <= 20; ++f) {
        if (f != param::type && f != param::kind)
            s.params[static_cast<std::size_t>(f)] = "p" + num(f);
        s.trunk[static_cast<std::size_t>(f)] = "t" + num(f);
    }
    for (int g = 1; g <= 20; ++g)
        for (int f = 1; f <= 4; ++f)
            s.groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(f)] = num(g) + "." + num(f);
    for (int r = 1; r <= 200; ++r)
        for (int f = 1; f <= 5; ++f)
            s.trunk_freqs[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)] = num(r * 10 + f);
    ws.grids().group(1).set_cell(1, 1, "151.8125");
    ws.grids().group(1).set_cell(1, 2, "Dispatch");
    // The work file keeps this cell as `"comment_ _quoted_"`: the comma and the quotes become
    // underscores.
    ws.grids().group(1).set_cell(1, 12, "comment, \"quoted\"");
    ASSERT_TRUE(ws.store_loaded());

    const auto path = user_file("metro.mem");
    ASSERT_TRUE(write_system(ws, path, n));
    const auto bytes = *read_file(path);
    EXPECT_TRUE(bytes.starts_with("KYN246 MEM V1.03A - "));
    // With every CRLF pair removed, no lone CR or LF is left, so every line ends in CRLF.
    EXPECT_EQ(replace_all(bytes, "\r\n", "").find_first_of("\r\n"), std::string::npos);

    // Index 150 differs from n, which shows that reading does not depend on the index the system
    // was saved from.
    const int m = 150;
    ASSERT_TRUE(read_system_into(ws, path, m));
    const auto& r = ws.system(m);
    for (int f = 1; f <= 20; ++f) {
        EXPECT_EQ(r.params[static_cast<std::size_t>(f)], s.params[static_cast<std::size_t>(f)]) << f;
        EXPECT_EQ(r.trunk[static_cast<std::size_t>(f)], s.trunk[static_cast<std::size_t>(f)]) << f;
    }
    for (int g = 1; g <= 20; ++g)
        for (int f = 1; f <= 5; ++f)
            EXPECT_EQ(r.groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(f)],
                s.groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(f)]);
    for (int row = 1; row <= 200; ++row)
        for (int f = 1; f <= 5; ++f)
            ASSERT_EQ(r.trunk_freqs[static_cast<std::size_t>(row)][static_cast<std::size_t>(f)],
                s.trunk_freqs[static_cast<std::size_t>(row)][static_cast<std::size_t>(f)]);
    EXPECT_EQ(r.file_name, path.string());
    EXPECT_EQ(*read_file(ws.work_file(m)), *read_file(ws.work_file(n)));
    EXPECT_NE(read_file(ws.work_file(m))->find("\"comment_ _quoted_\""), std::string::npos);
}

TEST_F(SystemFileCommandsTest, TrunkedSystemKeepsItsTypeThroughSaveAndOpen)
{
    const int trunked = new_system(SystemKind::Trunked, "Metro");
    ws.system(trunked).params[param::type] = "3";
    ws.grids().group(1).set_cell(1, 1, "16001");
    // The answer has no extension; `.mem` is added to both the written file and the system's file
    // name.
    prompter.save_file_answer((dir / "metro").string());
    ASSERT_EQ(commands.save_system_as().status, SaveStatus::Saved);
    EXPECT_EQ(ws.system(trunked).file_name, (dir / "metro.mem").string());

    const int conventional = new_system(SystemKind::Conventional, "County");
    // A conventional system with type 3 saves, but it opens again with type "0" because the reader
    // corrects the type to suit the kind.
    ws.system(conventional).params[param::type] = "3";
    ASSERT_EQ(commands.save_system().status, SaveStatus::Saved);
    EXPECT_TRUE(fs::exists(user_file("County.mem")));

    prompter.open_file_answer((dir / "metro.mem").string());
    const int reopened = commands.open_system();
    ASSERT_NE(reopened, 0);
    EXPECT_EQ(ws.current(), reopened);
    EXPECT_EQ(ws.system(reopened).params[param::type], "3");
    EXPECT_EQ(ws.system(reopened).kind(), SystemKind::Trunked);
    EXPECT_EQ(ws.grids().kind(), SystemKind::Trunked);
    EXPECT_EQ(ws.grids().group(1).cell(1, 1), "16001");
    // The tree icon follows the type number.
    EXPECT_EQ(ws.tree().find(reopened)->icon_type, 3);
    EXPECT_EQ(ws.tree().find(reopened)->text, "Metro");

    prompter.open_file_answer(user_file("County.mem").string());
    const int county = commands.open_system();
    ASSERT_NE(county, 0);
    EXPECT_EQ(ws.system(county).params[param::type], "0");
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(SystemFileCommandsTest, OpenSystemOfARefusedFileAddsNothing)
{
    // This grid edit must survive the refused open.
    ws.grids().group(1).set_cell(2, 1, "155.1000");
    test::write_bytes(dir / "notes.mem", "Shopping list\r\n");
    const std::size_t before = open_systems();
    prompter.open_file_answer((dir / "notes.mem").string());
    EXPECT_EQ(commands.open_system(), 0);
    EXPECT_EQ(prompter.messages(), std::vector<std::string> { std::string(kNotCompatibleMessage) });
    EXPECT_EQ(open_systems(), before);
    // No index was used up by the refused file.
    EXPECT_EQ(ws.next_free_index(), 2);
    // The shown system is left as it was: clearing its grids would later be stored over
    // its own work file.
    EXPECT_EQ(ws.current(), 1);
    EXPECT_EQ(ws.grids().group(1).cell(2, 1), "155.1000");

    prompter.open_file_answer((dir / "list.USD").string());
    EXPECT_EQ(commands.open_system(), 0);
    // Without a UASD reader the file is named as one that cannot be read.
    EXPECT_EQ(prompter.messages().back(),
        (dir / "list.USD").string() + " was not opened: UASD files cannot be read here.");
    EXPECT_EQ(open_systems(), before);
}

TEST_F(SystemFileCommandsTest, BatchImportReadsMemFilesOfAnyCase)
{
    const auto folder = dir / "import";
    fs::create_directories(folder);
    auto race = std::make_unique<SystemRecord>();
    race->params[param::name] = "Speedway";
    race->params[param::type] = "12";
    race->params[param::kind] = "3";
    race->groups[30] = { "", "Car30", "", "", "0", "1" };
    ASSERT_TRUE(
        write_system_file(folder / "SPEEDWAY.MEM", *race, empty_work_file_lines(20, 0, SystemKind::Race)));
    auto county = std::make_unique<SystemRecord>();
    county->params[param::name] = "County";
    county->params[param::kind] = "1";
    county->groups[2] = { "", "Fire", "", "", "0", "1" };
    ASSERT_TRUE(write_system_file(
        folder / "county.mem", *county, empty_work_file_lines(20, 2, SystemKind::Conventional)));
    test::write_bytes(folder / "broken.mem", "not a system\r\n");
    test::write_bytes(folder / "empty.mem", "");
    // `readme.txt` has a valid header but is not imported, because only `.mem` names, in any case,
    // are read.
    test::write_bytes(folder / "readme.txt", "KYN246 MEM V1.03A\r\n");

    prompter.folder_answer(folder.string());
    // Two files are imported; the broken and the empty file are named together in one message,
    // joined by a newline.
    EXPECT_EQ(commands.mem_batch_import(), 2);
    EXPECT_EQ(prompter.prompts()[0].text, "Choose a folder:");
    // Every refused file is named, in one message.
    const std::string refused = std::string(kNotCompatibleMessage) + ": ";
    EXPECT_EQ(prompter.messages(),
        std::vector<std::string> {
            refused + (folder / "broken.mem").string() + "\n" + refused + (folder / "empty.mem").string() });

    ASSERT_EQ(open_systems(), 3u);
    const auto& nodes = ws.tree().systems();
    // Node 0 is the start system. Speedway shows only group 30, the one group it filled.
    EXPECT_EQ(nodes[1].text, "Speedway");
    EXPECT_EQ(nodes[1].icon_type, 12);
    ASSERT_EQ(nodes[1].groups.size(), 1u);
    EXPECT_EQ(nodes[1].groups[0].group, 30);
    EXPECT_EQ(nodes[2].text, "County");
    ASSERT_EQ(nodes[2].groups.size(), 1u);
    EXPECT_EQ(nodes[2].groups[0].text, "Fire");
    EXPECT_EQ(ws.system(nodes[1].index).file_name, (folder / "SPEEDWAY.MEM").string());
    // Importing does not change the current system; it only marks the tree for a refresh.
    EXPECT_EQ(ws.current(), 1);
    EXPECT_TRUE(ws.refresh_pending());
}

TEST_F(SystemFileCommandsTest, QuickSaveGivesSameNamedSystemsUniqueFiles)
{
    for (int i = 0; i < 3; ++i)
        new_system(SystemKind::Conventional, "Police");
    ws.system(1).params[param::name] = "";
    const auto report = commands.quick_save(false);
    EXPECT_TRUE(report.ok());
    // The nameless system 1 is saved as `unknown.mem`. The duplicates become `Police_1`, then
    // `Police_1_2`: the third name builds on the second rather than counting up.
    EXPECT_EQ(report.saved,
        (std::vector<std::string> { user_file("unknown.mem").string(), user_file("Police.mem").string(),
            user_file("Police_1.mem").string(), user_file("Police_1_2.mem").string() }));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(ws.system(n).file_name, report.saved[static_cast<std::size_t>(n - 1)]);

    // A second quick save writes every system to its own file without a question.
    EXPECT_EQ(commands.quick_save(false).saved, report.saved);
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(SystemFileCommandsTest, BackupModeWritesANewSetSilently)
{
    new_system(SystemKind::Conventional, "Police");
    new_system(SystemKind::Conventional, std::string(300, 'x'));
    new_system(SystemKind::Race, "Police");
    ws.system(1).file_name = (dir / "own.mem").string();

    // Backup mode returns `Skipped` here and creates no set.
    EXPECT_EQ(commands.timed_backup(true), BackupRun::Skipped);
    EXPECT_FALSE(fs::exists(ws.folders().backup / "D11_T17_20_05"));

    const auto report = commands.quick_save(true);
    const auto set = ws.folders().backup / "D11_T17_20_05";
    EXPECT_EQ(report.backup_folder, set);
    // The set is written under the clock's folder name. System 1 is saved under its system name
    // despite its own file, the race system becomes `Police_1`, and the 300-character name is the
    // one not saved.
    EXPECT_EQ(report.saved,
        (std::vector<std::string> { (set / "New System 1.mem").string(), (set / "Police.mem").string(),
            (set / "Police_1.mem").string() }));
    ASSERT_EQ(report.not_saved.size(), 1u);
    EXPECT_TRUE(prompter.prompts().empty());
    // A backup leaves every system's file name as it was.
    EXPECT_EQ(ws.system(1).file_name, (dir / "own.mem").string());
    EXPECT_EQ(ws.system(2).file_name, "");
    EXPECT_TRUE(read_file(set / "Police_1.mem")->starts_with("KYN330R MEM V1.00"));
}

TEST_F(SystemFileCommandsTest, FailedSaveWritesTheEmergencyCopyFirstAndStops)
{
    const std::string missing = (dir / "gone" / "first.mem").string();
    ws.system(1).file_name = missing;
    new_system(SystemKind::Conventional, "Police");
    ws.make_current(1, AfterSwitch::RebuildNodes);
    ws.grids().group(1).set_cell(1, 1, "462.5625");

    const auto errors = ws.folders().errors;
    std::vector<fs::path> copies_at_message;
    std::string log_at_message;
    // Records the error folder and the log at the moment the message is shown, which shows that
    // both were written before the user sees the failure.
    prompter.on_prompt = [&](const ScriptedPrompter::Prompt&) {
        for (const auto& e : fs::directory_iterator(errors))
            if (e.path().extension() == ".mem")
                copies_at_message.push_back(e.path());
        log_at_message = read_file(errors / "save.err").value_or("");
    };
    const auto report = commands.quick_save(false);

    EXPECT_FALSE(report.ok());
    // Both systems are listed as not saved, and the second file does not exist: the quick save
    // stops after the first failure.
    EXPECT_EQ(report.not_saved, (std::vector<std::string> { missing, user_file("Police.mem").string() }));
    EXPECT_FALSE(fs::exists(user_file("Police.mem")));
    ASSERT_EQ(prompter.messages().size(), 1u);
    ASSERT_EQ(copies_at_message.size(), 1u);
    const std::string copy_name = copies_at_message[0].stem().string();
    // The copy name holds only ASCII letters, digits and underscores.
    EXPECT_EQ(copy_name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
        std::string::npos);
    EXPECT_EQ(copy_name, "back20240511D172005_1");
    EXPECT_NE(read_file(copies_at_message[0])->find("\"462.5625\""), std::string::npos);
    // The log is a CRLF list of key=value lines holding the date, the time, the error number, the
    // file, the data folder and the system index.
    EXPECT_EQ(log_at_message,
        join_crlf({ "date=2024-05-11", "time=17:20:05", "err=2", "file=" + missing,
            "app_path=" + ws.folders().data.string(), "index=1" }));
    EXPECT_EQ(prompter.messages()[0],
        missing
            + " NOT SAVED! Error while saving:2 Selected Path/Folder does not exist.\nA backup file was "
              "saved as "
            + copies_at_message[0].string() + " .");
    // The failed target stays as the system's file name.
    EXPECT_EQ(ws.system(1).file_name, missing);
}

TEST_F(SystemFileCommandsTest, FailedEmergencyCopyIsReported)
{
    // A file where the error folder should be: neither the copy nor the log can be written.
    test::write_bytes(ws.folders().errors, "in the way");
    // A 300-character name gives a file name the system refuses, reported as "Bad
    // Filename/number".
    ws.system(1).params[param::name] = std::string(300, 'n');
    const auto outcome = commands.save_system();
    EXPECT_EQ(outcome.status, SaveStatus::Failed);
    ASSERT_EQ(prompter.messages().size(), 1u);
    const std::string text = prompter.messages()[0];
    EXPECT_NE(text.find(" NOT SAVED! Error while saving:"), std::string::npos);
    EXPECT_NE(
        text.find(" Bad Filename/number.\nThe backup file could not be written either"), std::string::npos);
    // The failed save assigns no file name.
    EXPECT_EQ(ws.system(1).file_name, "");
}

TEST_F(SystemFileCommandsTest, SaveSystemAsksBeforeReplacingAnotherSystemsFile)
{
    fs::create_directories(ws.user_data_folder());
    test::write_bytes(user_file("Police.mem"), "another system");
    new_system(SystemKind::Conventional, "Police");
    const std::string target = user_file("Police.mem").string();

    prompter.answer(Prompter::Answer::No);
    EXPECT_EQ(commands.save_system().status, SaveStatus::Cancelled);
    // The question names the target once; the No answer leaves the other file untouched.
    EXPECT_EQ(prompter.questions(), std::vector<std::string> { replace_question(target) });
    EXPECT_EQ(*read_file(target), "another system");

    prompter.answer(Prompter::Answer::Yes);
    EXPECT_EQ(commands.save_system().status, SaveStatus::Saved);
    EXPECT_TRUE(read_file(target)->starts_with("KYN246 MEM V1.03A"));

    // Its own file now: written back without a question or a dialog.
    EXPECT_EQ(commands.save_system().status, SaveStatus::Saved);
    // Only the two replace questions were asked across the three saves.
    EXPECT_EQ(prompter.prompts().size(), 2u);
}

TEST_F(SystemFileCommandsTest, SaveAsAddsTheExtensionBeforeAskingToReplace)
{
    test::write_bytes(dir / "x.mem", "keep");
    // `save_file_answer` returns the prompter, so answers can be chained in the order they will be
    // used.
    prompter.save_file_answer((dir / "x").string()).answer(Prompter::Answer::No);
    EXPECT_EQ(commands.save_system_as().status, SaveStatus::Cancelled);
    // The question names `x.mem`: the extension is added before checking for an existing file.
    EXPECT_EQ(prompter.questions(), std::vector<std::string> { replace_question((dir / "x.mem").string()) });
    EXPECT_EQ(*read_file(dir / "x.mem"), "keep");

    // An upper-case `.MEM` is kept as given rather than getting a second extension.
    prompter.save_file_answer((dir / "y.MEM").string());
    EXPECT_EQ(commands.save_system_as().status, SaveStatus::Saved);
    EXPECT_TRUE(fs::exists(dir / "y.MEM"));
    EXPECT_EQ(ws.system(1).file_name, (dir / "y.MEM").string());

    // A system without a name is saved under a name asked for.
    new_system(SystemKind::Conventional, "");
    // No answer stands for a cancelled dialog, so the nameless save is cancelled.
    prompter.save_file_answer(std::nullopt);
    EXPECT_EQ(commands.save_system().status, SaveStatus::Cancelled);
    EXPECT_TRUE(prompter.all_answers_used());
}

} // namespace
} // namespace kyn
