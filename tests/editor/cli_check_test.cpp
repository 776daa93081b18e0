// kyn230e-cli check: the data check of a system file from the command line.
#include "core/file_io.h"
#include "core/system_file.h"
#include "core/text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/wait.h>

namespace kyn {
namespace {

namespace fs = std::filesystem;

// Outcome of one CLI run: the process exit code, or -1 when std::system reports that the process
// did not exit normally, plus everything it wrote to stdout and stderr.
struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

class CliCheck : public ::testing::Test {
protected:
    // Runs the CLI through the shell and reads its two output streams back from files in the temp
    // dir. A file that cannot be read becomes an empty string, so a crash before any output still
    // gives comparable text.
    CliResult run(const std::vector<std::string>& args) const
    {
        // Wraps each word in single quotes, turning every ' into '\'' so the shell takes it
        // literally: it's becomes 'it'\''s'.
        auto quoted = [](const std::string& a) { return "'" + replace_all(a, "'", "'\\''") + "'"; };
        std::string command = quoted(KYN_CLI_PATH);
        for (const auto& a : args)
            command += " " + quoted(a);
        // Each run overwrites the same out and err files, so a CliResult only ever holds the
        // output of its own run.
        command += " >" + quoted((dir / "out").string()) + " 2>" + quoted((dir / "err").string());
        const int raw = std::system(command.c_str());
        return { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir / "out").value_or(""),
            read_file(dir / "err").value_or("") };
    }

    /// A system file of the kind with one group per entry of `groups`, each a list of
    /// channel records.
    fs::path write_system(const std::string& name, const std::string& kind, const std::string& type,
        const std::vector<std::vector<std::vector<std::string>>>& groups)
    {
        auto system = std::make_unique<SystemRecord>();
        system->params[param::name] = name;
        system->params[param::kind] = kind;
        system->params[param::type] = type;
        // One count per group slot. Twenty slots limit a test to twenty groups, and unused slots
        // stay "0".
        std::vector<std::string> counts(20, "0");
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Groups are numbered from 1, so entry g of groups becomes group g + 1 and is named
            // G1, G2 and so on.
            system->groups[g + 1][group_field::name] = "G" + num(static_cast<long long>(g + 1));
            counts[g] = num(static_cast<long long>(groups[g].size()));
        }
        // The header record letter depends on the kind: "T" for kind "2", "C" for any other. It is
        // followed by a fixed line of twenty "20" values and then the count line.
        const std::string letter = kind == "2" ? "T" : "C";
        std::vector<std::string> work { record_line(letter, std::vector<std::string>(20, "20")),
            record_line(letter, counts) };
        for (const auto& group : groups)
            for (const auto& line : group)
                work.push_back(record_line("CHN", line));
        const fs::path path = dir / (name + ".mem");
        // A failed write marks the test as failed but still returns the path, so the CLI call that
        // follows reports its own error as well.
        EXPECT_TRUE(write_system_file(path, *system, work));
        return path;
    }

    test::TempDir dir;
};

// Exit status 1 means cells were changed. Each change is printed as group, line, column, old and
// new value, and the result goes to the -o file. Checking that file again must give status 0 and
// print nothing.
TEST_F(CliCheck, PrintsEveryChangedCellAndWritesTheCheckedSystem)
{
    const std::vector<std::string> good { "151.8125", "Fire", "Off", "", "Off", "Off", "Off", "Auto", "Auto",
        "FM", "", "" };
    std::vector<std::string> tone = good;
    tone[3] = "100";
    tone[4] = "On";
    const fs::path in = write_system(
        "Town", "1", "0", { { good, { "abc", "Ghost", "", "", "", "", "", "", "", "", "", "" } }, { tone } });

    const CliResult r = run({ "check", in.string(), "-o", (dir / "checked.mem").string() });
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out,
        "group 1 line 2 column 1: 'abc' -> ''\n"
        "group 1 line 2 column 2: 'Ghost' -> ''\n"
        "group 2 line 1 column 4: '100' -> ''\n"
        "group 2 line 1 column 5: 'On' -> 'Off'\n");

    const CliResult again = run({ "check", (dir / "checked.mem").string() });
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "");
}

// Kind "2" with type "3" is a trunked system, so the id column loses its leading zero.
TEST_F(CliCheck, TrunkedIdsFollowTheSystemType)
{
    const fs::path in
        = write_system("Metro", "2", "3", { { { "016001", "Dispatch", "Off", "Off", "Auto", "", "" } } });
    const CliResult r = run({ "check", in.string() });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "group 1 line 1 column 1: '016001' -> '16001'\n");
}

// Status 2 is used for input that cannot be parsed or does not exist, and then no output file is
// created. An unknown option gives 64, and an output path whose directories are missing gives 3
// with "cannot write" on stderr.
TEST_F(CliCheck, UnreadableInputAndBadUsage)
{
    test::write_bytes(dir / "letter.mem", "Dear reader,\r\n");
    EXPECT_EQ(run({ "check", (dir / "letter.mem").string() }).status, 2);
    EXPECT_EQ(run({ "check", (dir / "none.mem").string(), "-o", (dir / "x.mem").string() }).status, 2);
    EXPECT_FALSE(fs::exists(dir / "x.mem"));
    EXPECT_EQ(run({ "check", (dir / "letter.mem").string(), "-x", "out" }).status, 64);

    const fs::path in = write_system("Town", "1", "0", { { { "151.8125" } } });
    const CliResult cannot = run({ "check", in.string(), "-o", (dir / "no" / "such" / "out.mem").string() });
    EXPECT_EQ(cannot.status, 3);
    EXPECT_NE(cannot.err.find("cannot write"), std::string::npos);
}

} // namespace
} // namespace kyn
