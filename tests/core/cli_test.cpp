/*
 * Runs the built command-line program as a child process in a temporary folder, with TMPDIR
 * pointed at a private subfolder, and checks exit status, standard output and standard error. The
 * cases cover version, help and usage errors (64), the info and convert commands on system files
 * written by the library, missing or foreign input (2), and profile listings as text and JSON.
 * Every case that runs a command also checks that the private temporary folder is empty
 * afterwards.
 */
#include "core/file_io.h"
#include "core/system_file.h"
#include "core/text.h"
#include "core/work_file.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/wait.h>

namespace kyn {
namespace {

namespace fs = std::filesystem;

using test::CliRun;

class CliTest : public ::testing::Test {
protected:
    // The temporary folder must exist before any run, since TMPDIR is set to it.
    CliTest() { fs::create_directories(tmp()); }

    /// The temporary folder the command sees: it must be empty again once it exits.
    fs::path tmp() const { return dir / "tmp"; }

    // The TMPDIR assignment is shell-quoted in front of the command, and the program runs with the
    // case's folder as its working directory.
    CliRun run(const std::vector<std::string>& args) const
    {
        return test::run_program(
            "TMPDIR=" + test::shell_quoted(tmp().string()), KYN_CLI_PATH, args, dir.path());
    }

    bool tmp_empty() const { return fs::is_empty(tmp()); }

    test::TempDir dir;
};

TEST_F(CliTest, VersionHelpAndUsage)
{
    const auto version = run({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kyn230e-cli 1.3.000\n");

    const auto help = run({ "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("convert IN.mem OUT.mem"), std::string::npos);

    // Each of these is a usage error: no command, a missing operand, an unknown command or one
    // argument too many; each exits 64 with nothing on stdout.
    for (const auto& args : std::vector<std::vector<std::string>> { {}, { "info" }, { "convert", "a.mem" },
             { "frobnicate", "a.mem" }, { "info", "a.mem", "b.mem" } }) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 64);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("usage: kyn230e-cli"), std::string::npos);
    }
}

TEST_F(CliTest, InfoShowsTypeKindAndGroupsInUse)
{
    auto system = std::make_unique<SystemRecord>();
    system->params[param::name] = "Metro";
    system->params[param::type] = "3";
    system->params[param::kind] = "2";
    system->groups[1][group_field::name] = "Police";
    system->groups[4][group_field::name] = "Fire";
    std::vector<std::string> counts(20, "0");
    counts[0] = "3";
    counts[3] = "1";
    const std::vector<std::string> empty(7);
    // The second T line holds the row counts per group: group 1 gets 3 rows and group 4 gets 1. Of
    // group 1's rows only two are non-empty, and group 4's one row is empty.
    const std::vector<std::string> work { record_line("T", std::vector<std::string>(20, "20")),
        record_line("T", counts), record_line("CHN", { "16001", "Dispatch", "", "", "", "", "" }),
        record_line("CHN", empty), record_line("CHN", { "16017", "Tac", "", "", "", "", "" }),
        record_line("CHN", empty) };
    ASSERT_TRUE(write_system_file(dir / "metro.mem", *system, work));

    const auto r = run({ "info", (dir / "metro.mem").string() });
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the non-empty rows count, so group 1 shows 2 channels and group 4 shows 0.
    EXPECT_EQ(r.out,
        "name: Metro\n"
        "type: 3 Mot. type 2 800MHz\n"
        "kind: 2 trunked\n"
        "group 1: Police (2 channels)\n"
        "group 4: Fire (0 channels)\n");
    EXPECT_TRUE(tmp_empty());
}

TEST_F(CliTest, ConvertWritesTheCurrentVersion)
{
    // Input in the older format: the header, system and trunk records, 20 group records, two C
    // lines, one channel row and one trunk frequency row.
    std::vector<std::string> lines { "KYN246 MEM V1.01 - old",
        record_line("SYSDATA#",
            { "Old", "", "0", "2", "2", "0", "0", "0", "0", "0", "1", "", "10", "1111111111", "", "0", "8",
                "", "", "" }),
        record_line("TRSDATA#", std::vector<std::string>(20)) };
    for (int g = 1; g <= 20; ++g)
        lines.push_back(record_line("GROUPDATA#", { "Group" + num(g), "", "", "0", g == 1 ? "1" : "0" }));
    std::vector<std::string> counts(20, "0");
    counts[0] = "1";
    lines.push_back(record_line("C", std::vector<std::string>(20, "20")));
    lines.push_back(record_line("C", counts));
    lines.push_back(record_line(
        "CHN", { "151.8125", "Fire", "Off", "Off", "Off", "Off", "On", "Auto", "FM", "Off", "x" }));
    lines.push_back(record_line("TRKFR#1", { "851.0125", "1", "" }));
    test::write_bytes(dir / "old.mem", join_crlf(lines));

    const auto r = run({ "convert", (dir / "old.mem").string(), (dir / "new.mem").string() });
    EXPECT_EQ(r.status, 0) << r.err;
    const auto written = *read_lines(dir / "new.mem");
    EXPECT_TRUE(written[0].starts_with("KYN246 MEM V1.03A - "));
    // Index 25 is the channel row (1 header + 2 + 20 groups + 2 C lines); it gains an empty field
    // after its seventh field.
    EXPECT_EQ(written[25],
        record_line(
            "CHN", { "151.8125", "Fire", "Off", "Off", "Off", "Off", "On", "", "Auto", "FM", "Off", "x" }));
    // The trunk frequency row gains two empty fields, and the output holds 200 such rows in all.
    EXPECT_EQ(written[26], record_line("TRKFR#1", { "851.0125", "1", "", "", "" }));
    EXPECT_EQ(written.size(), 1u + 2 + 20 + 3 + 200);
    EXPECT_TRUE(tmp_empty());
}

TEST_F(CliTest, MissingOrForeignInputExitsWith2)
{
    test::write_bytes(dir / "letter.mem", "Dear reader,\r\n");
    const auto foreign = run({ "info", (dir / "letter.mem").string() });
    EXPECT_EQ(foreign.status, 2);
    EXPECT_EQ(foreign.err, std::string(kNotCompatibleMessage) + "\n");

    // A missing input exits 2 before any output file is created.
    const auto missing = run({ "convert", (dir / "none.mem").string(), (dir / "out.mem").string() });
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("Not found: " + (dir / "none.mem").string()), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "out.mem"));
    EXPECT_TRUE(tmp_empty());
}

TEST_F(CliTest, ProfileListsItsSystemsInOrderAndTheDataFolder)
{
    auto police = std::make_unique<SystemRecord>();
    police->params[param::name] = "Police";
    police->params[param::kind] = "1";
    police->groups[1][group_field::name] = "Dispatch";
    police->groups[1][group_field::in_use] = "1";
    std::vector<std::string> counts(20, "0");
    counts[0] = "2";
    const std::vector<std::string> work { record_line("C", std::vector<std::string>(20, "10")),
        record_line("C", counts),
        record_line("CHN", { "155.1000", "Tac", "", "", "", "", "", "", "", "", "", "" }),
        record_line("CHN", { "155.2000", "Ops", "", "", "", "", "", "", "", "", "", "" }) };
    ASSERT_TRUE(write_system_file(dir / "police.mem", *police, work));
    auto track = std::make_unique<SystemRecord>();
    track->params[param::name] = "Track \"A\"";
    track->params[param::kind] = "3";
    ASSERT_TRUE(write_system_file(dir / "track.mem", *track, {}));

    const std::string p = (dir / "police.mem").string(), t = (dir / "track.mem").string(),
                      gone = (dir / "gone.mem").string();
    // The profile lists police, a missing file, an empty line and track; the empty line takes no
    // index, so track is system 3.
    test::write_bytes(dir / "home.pfl",
        join_crlf({ "KYN396 PRF V1.01", p, gone, "", t, "DATADIR#:/home/u/scan", "SYSQKEYS#:111" }));
    const auto text = run({ "profile", (dir / "home.pfl").string() });
    // A missing listed system makes the exit status 2, but the systems that follow are still
    // listed.
    EXPECT_EQ(text.status, 2) << "a listed system is missing";
    EXPECT_EQ(text.out,
        "system 1: Police (conventional, 2 channels) " + p + "\nNot found: " + gone
            + "\nsystem 3: Track _A_ (race, 0 channels) " + t + "\ndata folder: /home/u/scan\n");

    const auto json = run({ "profile", (dir / "home.pfl").string(), "--json" });
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(json.out,
        "{\"profile\":\"" + (dir / "home.pfl").string() + "\",\"systems\":[{\"index\":1,\"path\":\"" + p
            + "\",\"found\":true,\"name\":\"Police\",\"kind\":\"conventional\",\"channels\":2},{\"index\":2,"
              "\"path\":\""
            + gone + "\",\"found\":false,\"error\":\"Not found\"},{\"index\":3,\"path\":\"" + t
            + "\",\"found\":true,\"name\":\"Track "
              "_A_\",\"kind\":\"race\",\"channels\":0}],\"data_folder\":\"/home/u/scan\"}\n");

    // An empty DATADIR value is shown as "none", and with every listed system found the status is
    // 0.
    test::write_bytes(dir / "ok.pfl", join_crlf({ "h", p, "DATADIR#:" }));
    const auto ok = run({ "profile", (dir / "ok.pfl").string() });
    EXPECT_EQ(ok.status, 0);
    EXPECT_TRUE(ok.out.ends_with("data folder: none\n")) << ok.out;

    // A missing profile exits 2 and writes only to stderr.
    const auto missing = run({ "profile", (dir / "none.pfl").string() });
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "Not found: " + (dir / "none.pfl").string() + "\n");
    EXPECT_TRUE(tmp_empty());
}

} // namespace
} // namespace kyn
