// The rules around an erase: the trunked-system question, the backup folder's name, the
// system files of systems read, and the systems to send taken from files.
#include "core/file_io.h"
#include "core/profile_file.h"
#include "scanner/port_help.h"
#include "scanner/scanner_backup.h"
#include "scanner/scanner_files.h"
#include "scanner/send_session.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ctime>

namespace kyn::scanner {
namespace {

namespace fs = std::filesystem;

// Index is always ten times the position, e.g. position 3 gives index 30, and kind is 1 for a
// trunked system and 0 otherwise.
ScannerSystem scanner_system(int position, std::string name, bool trunked)
{
    ScannerSystem s;
    s.position = position;
    s.index = position * 10;
    s.name = std::move(name);
    s.kind = trunked ? 1 : 0;
    return s;
}

// Only the name is set; every other SendSystem field keeps its default, which is all the snapshot
// matching below looks at.
SendSystem sending(std::string name)
{
    SendSystem s;
    s.name = std::move(name);
    return s;
}

// Collects the names in list order, so a whole list can be compared in one EXPECT_EQ.
std::vector<std::string> names(const std::vector<ScannerSystem>& systems)
{
    std::vector<std::string> out;
    for (const auto& s : systems)
        out.push_back(s.name);
    return out;
}

TEST(TrunkedErase, NoKeepsTheSystemAndLeavesItsNamesakeOutYesToAllAsksNoMore)
{
    Deletions deletions;
    // "Metro " carries a trailing blank, yet the question and the kept list say "Metro", so the
    // name is trimmed both for asking and for matching the snapshot's "Metro". County is not
    // trunked and is never asked about.
    deletions.systems = { scanner_system(1, "Metro ", true), scanner_system(2, "County", false),
        scanner_system(3, "State", true), scanner_system(4, "Airport", true) };
    SendSnapshot snapshot;
    snapshot.systems = { sending("Metro"), sending("County"), sending("State") };
    std::vector<std::string> asked;
    // Answers are taken front to back: No for Metro, then YesToAll for State. Airport, trunked
    // too, needs no third answer because after YesToAll the callback is not called again.
    std::vector<Prompter::EachAnswer> answers { Prompter::EachAnswer::No, Prompter::EachAnswer::YesToAll };
    const auto kept = confirm_trunked_erase(deletions, snapshot, [&](const ScannerSystem& s) {
        asked.push_back(trunked_erase_question(s.name));
        const auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    });
    EXPECT_EQ(asked,
        (std::vector<std::string> {
            "\"Metro\" holds trunk frequencies that cannot be sent back. Erase it anyway?",
            "\"State\" holds trunk frequencies that cannot be sent back. Erase it anyway?" }));
    // Only the system answered No is kept. It leaves the deletions, and its namesake leaves the
    // snapshot, so the snapshot drops from three systems to County and State.
    EXPECT_EQ(kept, std::vector<std::string> { "Metro" });
    EXPECT_EQ(names(deletions.systems), (std::vector<std::string> { "County", "State", "Airport" }));
    ASSERT_EQ(snapshot.systems.size(), 2u);
    EXPECT_EQ(snapshot.systems[0].name, "County");
}

TEST(BackupFolder, IsDatedUnderScannerBackupsAndNeverAnExistingOne)
{
    test::TempDir dir;
    // tm_mon counts from 0, so 2 is March. tm_isdst of -1 lets mktime decide daylight saving, so
    // the local time read back is 09:05:07 in any zone.
    std::tm tm {};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 4;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 7;
    tm.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    const fs::path first = backup_folder_for(dir.path(), when);
    // The name is year-month-day, an underscore, then hours, minutes and seconds, each
    // zero-padded.
    EXPECT_EQ(first, dir.path() / "scanner-backups" / "2026-03-04_090507");
    fs::create_directories(first);
    // With that folder now present, the same moment yields a "_2" suffix rather than the existing
    // folder.
    EXPECT_EQ(backup_folder_for(dir.path(), when), dir.path() / "scanner-backups" / "2026-03-04_090507_2");
}

TEST(ScannerFiles, SystemsReadAreSavedUnderQuickSaveNamesWithAProfileThatSendsThemBack)
{
    test::TempDir dir;
    ReadSystem police;
    police.source.name = "Police/Fire";
    police.source.type_code = "CNV";
    // The name also sits in fields[2], so the unnamed copy below clears both places.
    police.source.fields = { "SIN", "CNV", "Police/Fire", "1", "2", "0", "0", "2", "0", "0" };
    ReadGroup group;
    group.name = "Dispatch";
    group.quick_key = "1";
    group.lockout = "0";
    group.records
        = { { "0154.3250", "Dispatch 1", "Off", "", "Off", "Off", "Off", "", "7.5", "FM", "", "" } };
    police.groups = { group };
    // The twin shares the name "Police/Fire", which forces a second, suffixed file name.
    ReadSystem twin = police;
    ReadSystem unnamed = police;
    unnamed.source.name = "";
    unnamed.source.fields[2] = "";

    const SavedSystems saved
        = save_read_systems(dir / "out", { police, twin, unnamed }, std::string(100, '1'));
    ASSERT_TRUE(saved) << saved.error;
    // "/" in a name becomes "_", a repeated name gains "_1", and an empty name is saved as
    // "unknown".
    EXPECT_EQ(saved.files,
        (std::vector<fs::path> { dir / "out" / "Police_Fire.mem", dir / "out" / "Police_Fire_1.mem",
            dir / "out" / "unknown.mem" }));

    // The profile gives the systems to send, without the one that has no name.
    const FileSnapshot files = snapshot_of_files({ saved.profile.string() });
    ASSERT_TRUE(files) << files.error;
    // Two systems, not three: the unnamed system is left out of the profile. The 100 quick keys
    // come back unchanged.
    ASSERT_EQ(files.snapshot.systems.size(), 2u);
    EXPECT_EQ(files.quick_keys, std::string(100, '1'));
    const SendSystem& sent = files.snapshot.systems[0];
    EXPECT_EQ(sent.type_code, "CNV");
    ASSERT_EQ(sent.groups.size(), 1u);
    ASSERT_EQ(sent.groups[0].records.size(), 1u);
    // Frequency "0154.3250" is sent as "01543250", with its dot dropped.
    EXPECT_EQ(sent.groups[0].records[0].fields[1], "01543250");

    // A missing system file stops it and is named; so is a file that is no system file.
    test::write_bytes(dir / "junk.mem", "not a system file\r\n");
    // Either bad file fails the whole snapshot even though the first file is good, and the error
    // holds the bad path.
    for (const auto& bad : { (dir / "none.mem").string(), (dir / "junk.mem").string() }) {
        const FileSnapshot failed = snapshot_of_files({ saved.files[0].string(), bad });
        EXPECT_FALSE(failed);
        EXPECT_NE(failed.error.find(bad), std::string::npos) << failed.error;
    }
}

TEST(PortHelp, SaysWhyAPortDidNotOpenAndHowAnAdapterIsCalled)
{
    test::TempDir dir;
    const std::string device = (dir / "ttyUSB0").string();
    // An ordinary empty file is enough for device_group to report an owning group.
    test::write_bytes(device, "");
    const std::string group = device_group(device);
    ASSERT_FALSE(group.empty());
    const std::string permission = port_failure_help(device, { OpenError::Permission, kPortFailedCode, {} });
    EXPECT_EQ(permission.rfind("You have no permission to use " + device, 0), 0u) << permission;
    // When the group is root, no usermod line is checked.
    if (group != "root") {
        EXPECT_NE(permission.find("sudo usermod -a -G " + group + " $USER), then log out and log in again"),
            std::string::npos);
    }
    EXPECT_NE(port_failure_help(device, { OpenError::Busy, kPortBusyCode, {} }).find("is in use"),
        std::string::npos);
    EXPECT_NE(port_failure_help("/dev/ttyUSB9", { OpenError::Missing, kPortMissingCode, {} })
                  .find("does not exist"),
        std::string::npos);
    EXPECT_NE(no_answer_help("/dev/ttyUSB0", 57600).find("baud rate is 57600"), std::string::npos);

    // Parts are joined with ", ", the serial number gains a "serial " prefix, and empty parts are
    // dropped, so all-empty input gives an empty string.
    EXPECT_EQ(adapter_text("FT232R USB UART", "FTDI", "A50285BI"), "FT232R USB UART, FTDI, serial A50285BI");
    EXPECT_EQ(adapter_text("", "", ""), "");
    EXPECT_EQ(adapter_text("Prolific USB-Serial", "Prolific", ""), "Prolific USB-Serial");
}

} // namespace
} // namespace kyn::scanner
