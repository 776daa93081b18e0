// End to end: kyn230e-cli's scanner commands against the real kyn230e-sim program over
// the pseudo-terminal it serves, each run as a process of its own with its own data folder.
#include "core/file_io.h"
#include "core/profile_file.h"
#include "core/system_file.h"
#include "core/text.h"
#include "scanner/scanner_backup.h"
#include "scanner/send_session.h"
#include "scanner/sim/pty_server.h"
#include "scanner/sim/sim_process.h"
#include "scanner/sim/sim_scanner.h"
#include "sim_memories.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kyn::scanner {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::CliRun;

/// One system file as the tests compare it: the values a send carries and the work file.
struct SystemFile {
    std::unique_ptr<SystemRecord> record = std::make_unique<SystemRecord>();
    std::vector<std::string> work_lines;
};

// A file that cannot be read is recorded as a test failure, and the result keeps a default record
// with no work lines. Later comparisons then fail on values instead of crashing.
SystemFile read_mem(const fs::path& path)
{
    SystemFile file;
    const auto bytes = read_file(path);
    EXPECT_TRUE(bytes) << path;
    if (bytes)
        file.work_lines = parse_system_file(*bytes, *file.record).work_lines;
    return file;
}

/// How long a simulator may take to serve its link: the tests run in parallel on a busy
/// machine, and a slow start is no fault of the commands under test.
constexpr std::chrono::seconds kSimStartLimit { 30 };

// Each test gets its own temporary folder holding the simulators' memory files, links and outputs,
// and the CLI's data folder. Simulators are kept by name, so start on an existing name replaces
// that simulator.
class CliScannerTest : public ::testing::Test {
protected:
    /// A simulator on a memory file holding `memory` ("" for an empty scanner), with the
    /// faults ("err:CSY") switched on.
    void start(const std::string& name, const std::string& memory, std::vector<std::string> faults = {})
    {
        // The simulator this one replaces stops first: stopping, it saves its memory to the
        // same file and may remove the link the new one has just made.
        sims.erase(name);
        const fs::path file = dir / (name + ".txt");
        // With memory "" the file is left as it is, so a restart reuses the memory the stopped
        // simulator saved to it.
        if (!memory.empty())
            test::write_bytes(file, memory);
        sims[name] = std::make_unique<sim::SimProcess>(
            sim::SimProcessOptions { fs::path(KYN_APP_DIR) / "kyn230e-sim", link(name), file, 0,
                dir / (name + ".out"), std::move(faults) });
        // The test stops here, failing, when the simulator has not served its link within
        // kSimStartLimit.
        ASSERT_TRUE(sims[name]->ready(kSimStartLimit)) << "kyn230e-sim did not serve " << link(name);
    }
    /// Stops the simulator `name` and starts it again on its memory file, without faults.
    void restart(const std::string& name)
    {
        // The old simulator is stopped before start runs, so it has saved its memory file before
        // the new one loads it.
        sims[name].reset();
        start(name, "");
    }
    fs::path link(const std::string& name) const { return dir / (name + ".link"); }
    // The data folder follows from the XDG_DATA_HOME that run passes to the CLI; backups() looks
    // for backups in it.
    fs::path data_folder() const { return dir / "xdg" / "merin" / "KYN230E"; }

    CliRun run(const std::vector<std::string>& args) const
    {
        // Every CLI run gets XDG_DATA_HOME pointing into the temporary folder and runs with that
        // folder as its working directory, so it never touches the user's own data.
        return test::run_program(
            "XDG_DATA_HOME=" + test::shell_quoted((dir / "xdg").string()), KYN_CLI_PATH, args, dir.path());
    }
    /// `run` against the simulator `name`.
    CliRun on(const std::string& name, std::vector<std::string> args) const
    {
        // "--port LINK" is placed right after the command word: {"read","--out",X} becomes
        // {"read","--port",LINK,"--out",X}. args must hold at least the command word.
        args.insert(args.begin() + 1, { "--port", link(name).string() });
        return run(args);
    }

    /// The names `info` lists, in scanner order.
    std::vector<std::string> names_in(const std::string& name) const
    {
        const CliRun info = on(name, { "info" });
        EXPECT_EQ(info.status, 0) << info.err;
        std::vector<std::string> names;
        for (const auto& line : split_lines(info.out)) {
            const auto dot = line.find(". ");
            const auto colon = line.find(": ");
            // Only lines indented by two spaces that hold both ". " and ": " name a system; the
            // name is the text between them. For example, "  3. Metro: trunked ..." gives "Metro".
            if (line.rfind("  ", 0) == 0 && dot != std::string::npos && colon != std::string::npos)
                names.push_back(line.substr(dot + 2, colon - dot - 2));
        }
        return names;
    }

    /// The backup folders made so far.
    std::vector<fs::path> backups() const
    {
        std::vector<fs::path> out;
        std::error_code ec;
        // With an error code, a backups folder that does not exist yet gives an empty list instead
        // of throwing.
        for (const auto& e : fs::directory_iterator(data_folder() / std::string(kBackupsFolder), ec))
            out.push_back(e.path());
        return out;
    }

    // dir is declared before sims, so the simulators are destroyed first and stop before the
    // temporary folder is removed.
    test::TempDir dir;
    std::map<std::string, std::unique_ptr<sim::SimProcess>> sims;
};

TEST_F(CliScannerTest, ReadWritesASystemFileForEachSystemAndAProfileInScannerOrder)
{
    // A full read writes one .mem file per system and a scanner.pfl. It prints their paths in
    // scanner order, with the profile last.
    start("scanner", kThreeSystems);
    const CliRun all = on("scanner", { "read", "--out", (dir / "all").string() });
    ASSERT_EQ(all.status, 0) << all.err;
    const std::vector<std::string> files { (dir / "all" / "County Fire.mem").string(),
        (dir / "all" / "Daytona.mem").string(), (dir / "all" / "Metro.mem").string() };
    EXPECT_EQ(split_lines(all.out),
        (std::vector<std::string> { files[0], files[1], files[2], (dir / "all" / "scanner.pfl").string() }));
    const auto profile = read_profile_file(dir / "all" / "scanner.pfl");
    ASSERT_TRUE(profile) << profile.error;
    EXPECT_EQ(profile.contents.systems, files);
    // The profile records the --out folder as its data folder.
    EXPECT_EQ(profile.contents.data_folder, (dir / "all").string());

    const SystemFile metro = read_mem(files[2]);
    EXPECT_EQ(metro.record->name(), "Metro");
    EXPECT_EQ(metro.record->trunk_freqs[2][1], "0851.2625"); // what only the scanner held
    EXPECT_EQ(metro.record->groups[1][group_field::name], "Police");

    // The named systems only; a name the scanner does not hold reads nothing.
    const CliRun some
        = on("scanner", { "read", "--systems", "Metro,Daytona", "--out", (dir / "some").string() });
    ASSERT_EQ(some.status, 0) << some.err;
    EXPECT_EQ(read_profile_file(dir / "some" / "scanner.pfl").contents.systems,
        (std::vector<std::string> {
            (dir / "some" / "Daytona.mem").string(), (dir / "some" / "Metro.mem").string() }));
    const CliRun missing
        = on("scanner", { "read", "--systems", "Nowhere", "--out", (dir / "none").string() });
    // An unknown name fails with status 2 before anything is written, so the --out folder is never
    // created.
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("No system named \"Nowhere\" in the scanner."), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "none"));
}

TEST_F(CliScannerTest, SendingTheProfileReadIntoAnEmptyScannerGivesTheSameSystemsBack)
{
    start("source", kThreeSystems);
    ASSERT_EQ(on("source", { "read", "--out", (dir / "source").string() }).status, 0);
    start("target", "");
    const CliRun sent = on("target", { "send", "--verify", (dir / "source" / "scanner.pfl").string() });
    ASSERT_EQ(sent.status, 0) << sent.err;
    EXPECT_NE(sent.err.find("Checked: the scanner holds what was sent."), std::string::npos);
    EXPECT_TRUE(backups().empty()); // nothing was erased

    ASSERT_EQ(on("target", { "read", "--out", (dir / "back").string() }).status, 0);
    for (const char* name : { "County Fire.mem", "Daytona.mem", "Metro.mem" }) {
        SCOPED_TRACE(name);
        const SystemFile a = read_mem(dir / "source" / name);
        const SystemFile b = read_mem(dir / "back" / name);
        // Only parameters, groups and work lines are compared, because trunk frequencies do not
        // survive a send.
        EXPECT_EQ(a.record->params, b.record->params);
        EXPECT_EQ(a.record->groups, b.record->groups);
        EXPECT_EQ(a.work_lines, b.work_lines);
    }
    // A send cannot write trunk frequencies: Metro comes back without them.
    EXPECT_EQ(read_mem(dir / "back" / "Metro.mem").record->trunk_freqs[1][1], "");
}

TEST_F(CliScannerTest, LockoutsAreListedAddedAndRemoved)
{
    start("scanner", "");
    const CliRun empty = on("scanner", { "lockouts", "list" });
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "");

    // Added frequencies are stored and printed with four integer and four decimal digits: "151.82"
    // becomes "0151.8200". Each add or remove prints the full remaining list.
    const CliRun added = on("scanner", { "lockouts", "add", "151.82", "462.5625" });
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "0151.8200\n0462.5625\n");
    const CliRun removed = on("scanner", { "lockouts", "remove", "151.8200" });
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, "0462.5625\n");
    EXPECT_EQ(on("scanner", { "lockouts", "list" }).out, "0462.5625\n");

    // Text that is not a frequency is a usage error with status 2, and the message quotes it.
    const CliRun bad = on("scanner", { "lockouts", "add", "abc" });
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("not a frequency: abc"), std::string::npos);
}

TEST_F(CliScannerTest, SettingsReadSentAndReadBackGiveTheSameSettingsFile)
{
    start("source", "");
    start("target", "");
    const CliRun read = on("source", { "settings", "read", (dir / "source").string() });
    ASSERT_EQ(read.status, 0) << read.err;
    // The read is given "source" and writes and prints "source.cg2", with the .cg2 extension
    // added.
    EXPECT_EQ(read.out, (dir / "source.cg2").string() + "\n");
    auto text = read_file(dir / "source.cg2").value_or("");
    ASSERT_NE(text.find("CSTAG1=Search 1\r\n"), std::string::npos) << text;
    // A renamed search range goes to the other scanner and comes back.
    text = replace_all(text, "CSTAG1=Search 1\r\n", "CSTAG1=Airport\r\n");
    test::write_bytes(dir / "changed.cg2", text);
    const CliRun sent = on("target", { "settings", "send", (dir / "changed.cg2").string() });
    ASSERT_EQ(sent.status, 0) << sent.err;
    ASSERT_EQ(on("target", { "settings", "read", (dir / "back.cg2").string() }).status, 0);
    EXPECT_EQ(read_file(dir / "back.cg2").value_or(""), text);
}

TEST_F(CliScannerTest, DeleteBacksUpFirstAndABackupThatCannotBeReadErasesNothing)
{
    // The err:GIN fault makes the pre-delete backup fail, so the delete stops with status 1.
    start("scanner", kThreeSystems, { "err:GIN" });
    const CliRun refused = on("scanner", { "delete", "Daytona" });
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(std::string(kBackupNotRead)), std::string::npos) << refused.err;

    // The restart drops the fault. All three names are still listed, which shows the refused
    // delete erased nothing.
    restart("scanner");
    EXPECT_EQ(names_in("scanner"), (std::vector<std::string> { "County Fire", "Daytona", "Metro" }));
    const CliRun deleted = on("scanner", { "delete", "Daytona" });
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "deleted: Daytona\n");
    EXPECT_EQ(names_in("scanner"), (std::vector<std::string> { "County Fire", "Metro" }));
    const auto folders = backups();
    ASSERT_EQ(folders.size(), 1u);
    // The delete names its backup folder on stderr. That folder holds only the deleted system and
    // a profile listing just that system.
    EXPECT_NE(deleted.err.find(folders[0].string()), std::string::npos) << deleted.err;
    EXPECT_EQ(read_mem(folders[0] / "Daytona.mem").record->groups[1][group_field::name], "Car 24");
    EXPECT_EQ(read_profile_file(folders[0] / "scanner.pfl").contents.systems,
        std::vector<std::string> { (folders[0] / "Daytona.mem").string() });
}

TEST_F(CliScannerTest, ASendThatFailsStopsWithItsMessageAfterTheBackupOfWhatWasErased)
{
    start("source", kThreeSystems);
    ASSERT_EQ(
        on("source", { "read", "--systems", "County Fire", "--out", (dir / "files").string() }).status, 0);
    const std::string file = (dir / "files" / "County Fire.mem").string();
    struct Case {
        const char* fault;
        std::string message;
    };
    for (const auto& c : { Case { "err:CSY", std::string(kSystemError) },
             Case { "ng:CSY", std::string(kSystemNotInProgramMode) },
             Case { "full:CSY", std::string(kSystemNoResources) },
             Case { "full:ACC", std::string(kChannelNoResources) },
             Case { "ng:CIN:4", std::string(kSystemNotInProgramMode) }, // after the backup's reads
             Case { "err:DSY", std::string(kEraseFailed) } }) {
        SCOPED_TRACE(c.fault);
        // The data folder is cleared for each case, so backups() sees only the backup made by this
        // case's send.
        fs::remove_all(data_folder());
        fs::remove(dir / "target.txt");
        start("target", kThreeSystems, { c.fault });
        const CliRun sent = on("target", { "send", "--clear-first", "--erase-trunked", file });
        EXPECT_EQ(sent.status, 1);
        EXPECT_NE(sent.err.find(c.message), std::string::npos) << sent.err;
        // Whatever fault stops the send, the backup holds all three systems, Metro's trunk
        // frequencies included, so nothing erased is lost.
        const auto folders = backups();
        ASSERT_EQ(folders.size(), 1u);
        for (const char* name : { "County Fire.mem", "Daytona.mem", "Metro.mem" })
            EXPECT_TRUE(fs::exists(folders[0] / name)) << name;
        EXPECT_EQ(read_mem(folders[0] / "Metro.mem").record->trunk_freqs[1][1], "0851.0125");
    }
}

TEST_F(CliScannerTest, ATrunkedSystemIsErasedOnlyWhenAskedAndTheSystemOfItsNameIsNotSentInstead)
{
    start("source", kThreeSystems);
    ASSERT_EQ(on("source", { "read", "--out", (dir / "files").string() }).status, 0);
    const std::string metro = (dir / "files" / "Metro.mem").string();
    const std::string county = (dir / "files" / "County Fire.mem").string();

    start("kept", kThreeSystems);
    const CliRun kept = on("kept", { "send", "--overwrite", metro, county });
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_NE(kept.err.find("\"Metro\" holds trunk frequencies that cannot be sent back. Erase it anyway?"),
        std::string::npos)
        << kept.err;
    // Metro, which is trunked, is kept, and County Fire is sent again; afterwards it is listed
    // after the systems that stayed.
    EXPECT_EQ(names_in("kept"), (std::vector<std::string> { "Daytona", "Metro", "County Fire" }));

    start("erased", kThreeSystems);
    const CliRun erased = on("erased", { "send", "--clear-first", "--erase-trunked", metro });
    EXPECT_EQ(erased.status, 0) << erased.err;
    // With --clear-first and --erase-trunked every system is erased, and only the sent Metro
    // remains.
    EXPECT_EQ(names_in("erased"), std::vector<std::string> { "Metro" });
}

TEST_F(CliScannerTest, VerifyListsWhatTheScannerStoredOtherwiseWithExitStatus3)
{
    start("source", kThreeSystems);
    ASSERT_EQ(
        on("source", { "read", "--systems", "County Fire", "--out", (dir / "files").string() }).status, 0);
    start("target", "", { "altered:CIN:1:1" });
    const CliRun sent = on("target", { "send", "--verify", (dir / "files" / "County Fire.mem").string() });
    // A verify that finds differences exits 3 and lists each one with its system, group, line and
    // frequency.
    EXPECT_EQ(sent.status, 3) << sent.err;
    EXPECT_NE(
        sent.err.find("The scanner holds 1 difference from what was sent:\nSystem \"County Fire\", group 1 "
                      "\"Dispatch\", line 2, 0154.0100: name sent \"Tac 2\", read \"Ta\""),
        std::string::npos)
        << sent.err;
}

TEST_F(CliScannerTest, PortProblemsAndUsage)
{
    const CliRun missing = run({ "info", "--port", (dir / "nothing").string() });
    // A port path that does not exist exits 4 and reports that it "does not exist".
    EXPECT_EQ(missing.status, 4);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
    // Usage errors exit 64; an input file that cannot be read exits 2 with "Not found: ".
    EXPECT_EQ(run({ "send", "--clear-first", "--overwrite", "x.mem" }).status, 64);
    EXPECT_EQ(run({ "info", "--port", "sim", "--baud", "1234" }).status, 64);
    const CliRun unreadable = run({ "send", "--port", "sim", (dir / "nothing.mem").string() });
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.err.find("Not found: "), std::string::npos);
}

TEST_F(CliScannerTest, TheSimulatedScannerOfTheDataFolderKeepsWhatWasSent)
{
    start("source", kThreeSystems);
    ASSERT_EQ(on("source", { "read", "--systems", "Metro", "--out", (dir / "files").string() }).status, 0);
    // "--port sim" uses a simulated scanner kept in the data folder; the first info creates its
    // sim-memory.txt.
    EXPECT_EQ(run({ "info", "--port", "sim" }).status, 0);
    ASSERT_TRUE(fs::exists(data_folder() / "sim-memory.txt"));
    const CliRun sent = run({ "send", "--port", "sim", (dir / "files" / "Metro.mem").string() });
    EXPECT_EQ(sent.status, 0) << sent.err;
    const CliRun info = run({ "info", "--port", "sim" });
    // The sent Metro is listed third, with its trunk type and counts, by a later, separate run,
    // which shows the memory file kept it.
    EXPECT_NE(
        info.out.find("3. Metro: trunked (Mot. Type2 - 800), 2 groups, 3 talk groups"), std::string::npos)
        << info.out;
}

TEST_F(CliScannerTest, CtrlCCancelsAndTheScannerLeavesProgramMode)
{
    // A slow line: the read takes seconds, so the interrupt comes in the middle of it.
    sim::SimScanner scanner;
    ASSERT_TRUE(scanner.load(kThreeSystems));
    // The server runs in this test process at 1200 baud, so it stays reachable for the
    // program-mode check after the CLI exits.
    sim::PtyServer server(scanner, link("slow"), 1200);
    ASSERT_TRUE(server.start());

    const std::string err = (dir / "cancel.err").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The CLI is spawned directly instead of through run, so the test has its pid for SIGINT;
    // stdout is discarded and stderr goes to a file.
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args { KYN_CLI_PATH, "read", "--port", link("slow").string(), "--out",
        (dir / "cancelled").string() };
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string xdg = "XDG_DATA_HOME=" + (dir / "xdg").string();
    // The environment holds only XDG_DATA_HOME, so the cancelled run uses the test's data folder.
    std::vector<char*> env { const_cast<char*>(xdg.c_str()), nullptr };
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, KYN_CLI_PATH, &files, nullptr, argv.data(), env.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    // The CLI gets 1.5 s to start reading before the interrupt, mid-read on the slow line.
    std::this_thread::sleep_for(1500ms);
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // A cancel exits 130 and leaves no scanner.pfl, so a partial read writes no profile.
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(
        read_file(err).value_or("").find("Cancelled: the scanner left program mode."), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "cancelled" / "scanner.pfl"));
    server.with_scanner([](sim::SimScanner& sim) { EXPECT_FALSE(sim.program_mode()); });
}

} // namespace
} // namespace kyn::scanner
