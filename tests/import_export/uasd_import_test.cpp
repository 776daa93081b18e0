/*
 * Checks how UASD text becomes system records. `uasd_tone` turns tone items into grid text.
 * `uasd_system_type` maps system codes to a type and kind. `parse_uasd` fills a record's
 * parameters. The fixture writes a UASD file into a fresh temp folder and queues its path as the
 * prompter's open-file answer. It then calls `open_system`, which reads the file through
 * `read_uasd_system`. Each test inspects the new system record, the workspace's tree and grids,
 * and the messages the prompter collected.
 */
#include "import_export/uasd_import.h"

#include "core/file_io.h"
#include "core/system_file_commands.h"
#include "core/text.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace kyn {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;

// Each pair is a UASD tone item and the text the grid shows. C digits are tenths, so "C670" gives
// "67.0". D keeps its three digits, and NONE and an empty item give no text. Items that fit
// neither pattern pass through unchanged.
TEST(UasdImport, TonesBecomeTheGridsTexts)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        { "C1000", "100.0" },
        { "C670", "67.0" },
        { "D023", "023" },
        { "SEARCH", "Search" },
        { "NONE", "" },
        { "D23", "D23" }, // not three digits: kept as it is
        { "C67A", "C67A" },
        { "", "" },
    };
    for (const auto& [item, text] : cases)
        EXPECT_EQ(uasd_tone(item), text) << item;
}

TEST(UasdImport, SystemTypeCodesAndQuickKeys)
{
    struct Case {
        std::string code, type, kind;
    };
    // Conventional codes (CNV, RACE) give kind "1" and trunked codes give kind "2", each with its
    // type number. An unknown code such as P25X leaves both empty.
    for (const auto& c : std::vector<Case> { { "CNV", "0", "1" }, { "RACE", "0", "1" }, { "M82S", "3", "2" },
             { "EDS", "10", "2" }, { "LTR", "11", "2" }, { "MP25", "3", "2" }, { "P25X", "", "" } }) {
        const UasdType type = uasd_system_type(c.code);
        EXPECT_EQ(type.type, c.type) << c.code;
        EXPECT_EQ(type.kind, c.kind) << c.code;
    }
    // UASD key k is scanner key k, stored as k + 1; "." and "0" leave the system without one,
    // and so does a key past the scanner's 99 (a number too large for an int among them).
    for (const auto& [key, stored] : std::vector<std::pair<std::string, std::string>> { { "5", "6" },
             { ".", "0" }, { "0", "" }, { "x", "" }, { "", "" }, { "99", "100" }, { "100", "" },
             { "079555555555555555555", "" } }) {
        SystemRecord system;
        // The key sits in the fourth field of a SystemCT line. Parsing still succeeds when a key
        // is refused; only the quick-key parameter stays empty.
        ASSERT_EQ(parse_uasd("SystemCT,CNV,\"Metro\"," + key + "\r\n", system).status, UasdStatus::Ok);
        EXPECT_EQ(system.params[param::quick_key], stored) << key;
    }
}

// Members are built in declaration order. `dir` must exist before `ws` is built from its paths,
// and `commands` comes last because it holds `ws`, `prompter` and `clock`.
class UasdOpenTest : public ::testing::Test {
protected:
    UasdOpenTest()
        : ws(Folders::under(dir / "data", dir / "docs"))
    {
        ws.folders().create();
        ws.build_start_tree(false);
        // Gives `open_system` the UASD reader these tests exercise.
        commands.set_uasd_reader(read_uasd_system);
    }

    /// Writes a UASD file and opens it with Open System.
    int open(const std::string& name, const std::string& text)
    {
        test::write_bytes(dir / name, text);
        // The next open-file question is answered with the path just written, as if the user had
        // picked it.
        prompter.open_file_answer((dir / name).string());
        // Returns the new system's index, or 0 when nothing was added.
        return commands.open_system();
    }

    test::TempDir dir;
    Workspace ws;
    ScriptedPrompter prompter;
    SystemClock clock;
    SystemFileCommands commands { ws, prompter, clock };
};

TEST_F(UasdOpenTest, AConventionalSystemOpensWithItsGroupsAndChannels)
{
    // The input mixes quoted and unquoted fields and includes a Comment line that must be skipped.
    // Frequencies come as eight digits, so 01518125 becomes 151.8125.
    const int n = open("county.usd",
        "SystemCT,\"CNV\",\"County Fire\",\"5\",x\r\n"
        "Comment,ignored,line\r\n"
        "CGroup,\"Dispatch\",x\r\n"
        "Channel,\"Fire Disp\",01518125,x,AUTO,C1000,x,LOCKOUT,ON,x,OFF,AUTO\r\n"
        "Channel,Tac 2,04600250,x,NFM,D023,x,UNLOCK,OFF,x,ON,3\r\n"
        "CGroup,\"Empty\"\r\n"
        "CGroup,Air\r\n"
        "Channel,Tower,01193000,x,AM,NONE\r\n");
    // The start tree already holds system 1, so the import takes index 2.
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(prompter.messages().empty());
    const auto& system = ws.system(n);
    EXPECT_EQ(system.name(), "County Fire");
    // Quick key "5" is stored as "6".
    EXPECT_EQ(system.params[param::quick_key], "6");
    EXPECT_EQ(system.params[param::type], "0");
    EXPECT_EQ(system.params[param::kind], "1");
    EXPECT_EQ(system.params[param::group_keys], "1111111111");
    EXPECT_EQ(system.params[4], "2");
    EXPECT_EQ(system.params[17], "8");
    EXPECT_EQ(system.trunk[6], "1");
    EXPECT_EQ(system.groups[1][group_field::name], "Dispatch");
    EXPECT_EQ(system.groups[1][group_field::read_count], "10");
    // The file has three groups, so group 4 is marked not in use.
    EXPECT_EQ(system.groups[4][group_field::in_use], "0");
    // An imported system has no system file yet: Save must not write over the UASD file.
    EXPECT_TRUE(system.file_name.empty());
    EXPECT_TRUE(ws.has_unsaved_changes(n));

    // The system is current and its grids loaded, its groups in the tree.
    EXPECT_EQ(ws.current(), n);
    EXPECT_EQ(ws.loaded(), n);
    ASSERT_NE(ws.tree().find(n), nullptr);
    EXPECT_EQ(ws.tree().find(n)->text, "County Fire");
    const auto& dispatch = ws.grids().group(1);
    // Each group grid has 200 slots, which is also the limit on records per group tested below.
    EXPECT_EQ(dispatch.slots(), 200);
    // Column 3 comes from the lockout field and column 4 from the tone. Columns 6 to 8 come from
    // fields 8, 10 and 11, with ON, OFF and AUTO rewritten as On, Off and Auto. Column 10 is the
    // mode field.
    const std::vector<std::string> first { "151.8125", "Fire Disp", "On", "100.0", "", "On", "Off", "Auto",
        "", "Auto", "", "" };
    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(dispatch.cell(1, c), first[static_cast<std::size_t>(c - 1)]) << "column " << c;
    // The last field "3" is kept as written in column 8, and NFM lands in column 10.
    const std::vector<std::string> second { "460.0250", "Tac 2", "Off", "023", "", "Off", "On", "3", "",
        "NFM", "", "" };
    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(dispatch.cell(2, c), second[static_cast<std::size_t>(c - 1)]) << "column " << c;
    // A group without channels stays in use, with empty lines.
    EXPECT_TRUE(ws.grids().tab_visible(2));
    EXPECT_EQ(ws.grids().group(2).cell(1, 1), "");
    // Air's tone NONE leaves column 4 empty.
    EXPECT_EQ(ws.grids().group(3).cell(1, 1), "119.3000");
    EXPECT_EQ(ws.grids().group(3).cell(1, 4), "");
    EXPECT_FALSE(ws.grids().tab_visible(4));
}

TEST_F(UasdOpenTest, ATrunkedSystemKeepsItsTalkGroupsAndLcnFrequencies)
{
    // A quick key of "." stores "0". MP25 is trunked, so the grids switch to the trunked layout.
    const int n = open("metro.USD",
        "SystemCT,MP25,Metro,.\r\n"
        "LCN,1,08515625\r\n"
        "LCN,2,08520125\r\n"
        "TGroup,Police\r\n"
        "TGID,\"North\",16001,LOCKOUT,OFF,AUTO\r\n"
        "TGID,South,16016,UNLOCK,4,2\r\n"
        "Channel,Stray,01518125,x,FM,NONE\r\n");
    ASSERT_EQ(n, 2);
    const auto& system = ws.system(n);
    EXPECT_EQ(system.params[param::type], "3"); // APCO 25 is type 3 in this edition
    EXPECT_EQ(system.params[param::kind], "2");
    EXPECT_EQ(system.params[param::quick_key], "0");
    // LCN n goes to `trunk_freqs[n]`. These frequencies keep the leading zero: 08515625 becomes
    // "0851.5625".
    EXPECT_EQ(system.trunk_freqs[1][1], "0851.5625");
    EXPECT_EQ(system.trunk_freqs[1][3], "1");
    EXPECT_EQ(system.trunk_freqs[2][1], "0852.0125");
    EXPECT_EQ(ws.grids().kind(), SystemKind::Trunked);
    const auto& police = ws.grids().group(1);
    // Columns are the TGID, the name, LOCKOUT as On, OFF as Off, AUTO as Auto, then two empty
    // columns.
    const std::vector<std::string> north { "16001", "North", "On", "Off", "Auto", "", "" };
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(police.cell(1, c), north[static_cast<std::size_t>(c - 1)]) << "column " << c;
    EXPECT_EQ(police.cell(2, 4), "4");
    EXPECT_EQ(police.cell(3, 1), "");
    // The channel line has no place in a trunked system's work file; the user is told.
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find("1 channel in a trunked system"), std::string::npos)
        << prompter.messages()[0];
}

TEST_F(UasdOpenTest, GroupsPastTheTwentiethAndRecordsOutsideAGroupDoNotShiftTheOthers)
{
    // An orphan channel comes before any group, followed by 22 groups of one channel each.
    std::string text = "SystemCT,CNV,Big\r\nChannel,Orphan,01550000\r\n";
    for (int g = 1; g <= 22; ++g)
        text += "CGroup,G" + num(g) + "\r\nChannel,C" + num(g) + ",01550000\r\n";
    const int n = open("big.usd", text);
    ASSERT_EQ(n, 2);
    // Each of the first 20 groups holds exactly its own channel in row 1. The orphan did not take
    // a row, and groups 21 and 22 overwrote nothing.
    for (int g = 1; g <= 20; ++g) {
        EXPECT_EQ(ws.grids().group(g).cell(1, 2), "C" + num(g)) << "group " << g;
        EXPECT_EQ(ws.grids().group(g).cell(2, 1), "") << "group " << g;
    }
    // Both counts are reported in a single message.
    ASSERT_EQ(prompter.messages().size(), 1u);
    const std::string note = prompter.messages()[0];
    EXPECT_NE(note.find("2 groups past the 20th"), std::string::npos) << note;
    EXPECT_NE(note.find("1 record before the first group"), std::string::npos) << note;
}

TEST_F(UasdOpenTest, RecordsPastTwoHundredInAGroupAreLeftOut)
{
    std::string text = "SystemCT,CNV,Full\r\nCGroup,A\r\n";
    // Group A gets 203 channels: rows 1 to 200 are filled and three are dropped.
    for (int r = 1; r <= 203; ++r)
        text += "Channel,N" + num(r) + ",01550000\r\n";
    text += "CGroup,B\r\nChannel,First of B,01560000\r\n";
    ASSERT_EQ(open("full.usd", text), 2);
    EXPECT_EQ(ws.grids().group(1).cell(200, 2), "N200");
    // Group B still starts at its own row 1.
    EXPECT_EQ(ws.grids().group(2).cell(1, 2), "First of B");
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find("3 records past the 200th"), std::string::npos);
}

TEST_F(UasdOpenTest, AFileWithoutASystemOrOfAnUnknownTypeAddsNothing)
{
    // A cell edited in system 1 must survive each failed import.
    ws.grids().group(1).set_cell(1, 1, "155.1000");
    const std::vector<std::pair<std::string, std::string>> cases {
        { "CGroup,A\r\nChannel,X,01550000\r\n", "holds no system" },
        { "SystemCT,XYZ,Odd\r\nCGroup,A\r\n", "system type \"XYZ\"" },
    };
    // Both cases write odd.usd, each overwriting the last. Each must return 0, give its reason and
    // leave the tree, the next free index, the work files, the current system and the grid
    // unchanged.
    for (const auto& [text, reason] : cases) {
        EXPECT_EQ(open("odd.usd", text), 0);
        ASSERT_FALSE(prompter.messages().empty());
        EXPECT_NE(prompter.messages().back().find(reason), std::string::npos) << prompter.messages().back();
        EXPECT_EQ(ws.tree().systems().size(), 1u);
        EXPECT_EQ(ws.next_free_index(), 2);
        EXPECT_FALSE(fs::exists(ws.work_file(2)));
        EXPECT_EQ(ws.current(), 1);
        EXPECT_EQ(ws.grids().group(1).cell(1, 1), "155.1000");
    }
}

TEST_F(UasdOpenTest, AnImportedSystemSavesToASystemFileOfItsName)
{
    const int n = open("county.usd", "SystemCT,CNV,County\r\nCGroup,A\r\nChannel,One,01550000\r\n");
    ASSERT_EQ(n, 2);
    const SaveOutcome saved = commands.save_system();
    ASSERT_EQ(saved.status, SaveStatus::Saved);
    // The file name comes from the system's name, "County". The UASD file keeps its exact bytes.
    EXPECT_EQ(fs::path(saved.path).filename(), "County.mem");
    EXPECT_EQ(read_file(dir / "county.usd").value_or(""),
        "SystemCT,CNV,County\r\nCGroup,A\r\nChannel,One,01550000\r\n");

    auto reread = std::make_unique<SystemRecord>();
    // Reads the saved file back, writing its work-file lines to reread.txt.
    ASSERT_TRUE(read_system_file(saved.path, *reread, dir / "reread.txt"));
    EXPECT_EQ(reread->name(), "County");
    const auto lines = read_lines(dir / "reread.txt").value_or(std::vector<std::string> {});
    ASSERT_GE(lines.size(), 3u);
    // The third work-file line holds the first channel, with 01550000 read as 155.0000.
    EXPECT_EQ(split_items(lines[2])[1], "155.0000");
}

} // namespace
} // namespace kyn
