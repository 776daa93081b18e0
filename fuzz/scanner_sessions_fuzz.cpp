// The replies to the sessions that write to the scanner or edit its lists must be survived
// as those of the connect and the read are: the send (alone, checked afterwards, or after
// the backup and the erase of the scanner's systems), the delete, the three exchanges of
// the global lockout list, the system quick-key status read and send, and the scanner
// settings read and send. The first byte picks the session ("A" the send, "B" the checked
// send, and so on in the order of `Session`); the rest is cut at each CR into the replies
// to its commands in turn, and once used up the line stays silent.
//
// Beyond a crash, two things count as faults: a session that ends through an error it did
// not expect (a parser that threw), and a backup file written outside its folder. The first
// is known by its message's opening words; some messages quote a reply, so an input that
// spells those words itself is only run for crashes and the backup's place.
#include "replay_line.h"
#include "scanner/connect_session.h"
#include "scanner/lockout_session.h"
#include "scanner/quick_key_session.h"
#include "scanner/read_session.h"
#include "scanner/scanner_settings_session.h"
#include "scanner/send_session.h"
#include "scanner/sim/manual_clock.h"
#include "scanner/sim/sim_scanner.h"
#include "scanner/sim/sim_transport.h"
#include "scanner/verify_send.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace kyn::scanner;
namespace fs = std::filesystem;

enum class Session {
    Send,
    CheckedSend,
    ConnectClearAllAndSend, ///< with the backup before the erase
    ConnectAndDelete, ///< with the backup before the erase
    ReadLockouts,
    AddLockouts,
    SendLockouts,
    ReadQuickKeyStatus,
    SendQuickKeyStatus,
    ReadSettings,
    SendSettings,
    Count,
};

/// A scanner memory with a system of each kind, a lockout list and settings of its own:
/// what the sent systems are read from, and what the seed replies come from.
constexpr std::string_view kSampleMemory = R"(KYN230E simulated scanner memory 1
setting,BLT,KY
setting,CLC,1,1,L,10110
setting,CSG,0100000000
setting,CSP1,Air,01080000,01370000,2500,AM,1,2,0
setting,OMS,Good,Morning
setting,PRI,2
setting,SCO,500,NFM,1,3,0,0,1,0,128
status,1202111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111
lockout,01621000
lockout,04605500
lockout,08560125
system,1,CNV,Police,1,2,0,0,2,0,0,1200000000
group,2,C,Dispatch,1,0
channel,3,Chan 1,01518125,1250,NFM,64,0,0,1,0,3
channel,4,Chan 2,04605500,0,FM,0,0,1,0,0,0
group,5,C,Tactical,1,0
channel,6,Chan 1,01518125,1250,NFM,64,0,0,1,0,3
channel,7,Chan 2,04605500,0,FM,0,0,1,0,0,0
system,8,RACE,Daytona,.,0,0,0,2,0,0,0000000000
group,9,C,Car 3,3,0
channel,10,Crew,04614125,0,NFM,0,0,0,0,0,0
system,11,M82S,City,5,0,0,0,2,0,0,0000000000
group,12,F,,.,0
tfq,16,08510125,1
group,13,T,Fire,2,0
talkgroup,14,Fire Ops,16001,0,0,5,0
talkgroup,15,Fire Tac,16033,1,0,0,0
)";

[[noreturn]] void fault(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

/// What the sessions send and erase: the sample's systems as a read brings them.
struct Sample {
    std::vector<ScannerSystem> list;
    SendSnapshot snapshot;
    LockoutList lockouts;
    ScannerConfig settings;
};

Sample make_sample()
{
    Sample out;
    sim::ManualClock clock;
    sim::SimScanner scanner;
    if (!scanner.load(kSampleMemory))
        fault("the sample memory does not load");
    sim::SimTransport line(scanner, clock);
    Link link(line, clock);
    out.list = connect_scanner(line, SerialSettings {}, link).systems;
    ReadRequest request;
    request.systems = out.list;
    for (const ScannerSystem& s : out.list)
        request.positions.push_back(s.position);
    const ReadResult read = read_systems(link, request);
    for (std::size_t i = 0; i < read.systems.size(); ++i) {
        auto record = std::make_unique<kyn::SystemRecord>();
        fill_system_record(*record, read.systems[i]);
        out.snapshot.systems.push_back(
            send_system_of(*record, read_work_file_lines(read.systems[i]), static_cast<int>(i) + 1));
    }
    for (const char* typed : { "162.1", "154.4300", "460.55" })
        out.lockouts.add(typed);
    out.lockouts.set_remove(0, true);
    out.settings.ranges[0] = { true, "118.0", "136.0", "Tower", 1, 4, 3, true, false };
    out.settings.ranges[9] = { false, "406.0", "420.0", "Fed", 3, 6, 5, false, true };
    out.settings.opening_message = { "Hello", "There" };
    return out;
}

const Sample& sample()
{
    static const Sample s = make_sample();
    return s;
}

/// A folder of this process for the backups, emptied after every run.
const fs::path& backup_folder()
{
    static const fs::path folder
        = fs::temp_directory_path() / ("kyn230e-fuzz-backup-" + std::to_string(getpid()));
    return folder;
}

void check_backup(const BackupResult& backup)
{
    for (const fs::path& file : backup.files)
        if (file.parent_path() != fs::absolute(backup_folder()).lexically_normal())
            fault("a backup file outside its folder: " + file.string());
}

/// Runs `session` over `line`, whose replies `link` reads.
void run(Session session, Port& line, Link& link)
{
    const Sample& s = sample();
    const SerialSettings serial;
    switch (session) {
    case Session::Send: {
        SendOptions options;
        options.send_status = true;
        options.status = "1202" + std::string(96, '1');
        send_systems(link, s.snapshot, options);
        break;
    }
    case Session::CheckedSend:
        send_checked(link, s.snapshot, {}, true);
        break;
    case Session::ConnectClearAllAndSend: {
        const ConnectResult list = connect_scanner(line, serial, link);
        if (list.outcome != ConnectOutcome::Connected)
            break;
        SendOptions options;
        options.delete_first = deletions_before_send(ReplaceChoice::ClearAll, list.systems, s.snapshot).systems;
        options.backup_folder = backup_folder();
        check_backup(send_systems(link, s.snapshot, options).backup);
        break;
    }
    case Session::ConnectAndDelete: {
        const ConnectResult list = connect_scanner(line, serial, link);
        if (list.outcome == ConnectOutcome::Connected)
            check_backup(delete_systems(link, list.systems, backup_folder()).backup);
        break;
    }
    case Session::ReadLockouts:
        read_lockouts(line, serial, link);
        break;
    case Session::AddLockouts:
        add_lockouts(line, serial, link, s.lockouts);
        break;
    case Session::SendLockouts:
        send_lockouts(line, serial, link, s.lockouts);
        break;
    case Session::ReadQuickKeyStatus:
        read_quick_key_status(line, serial, link);
        break;
    case Session::SendQuickKeyStatus:
        send_quick_key_status(line, serial, link, kyn::SystemQuickKeyStatus("1202" + std::string(96, '1')));
        break;
    case Session::ReadSettings:
        read_scanner_settings(line, serial, link, s.settings);
        break;
    case Session::SendSettings:
        send_scanner_settings(line, serial, link, s.settings);
        break;
    case Session::Count:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto pick = static_cast<unsigned char>(data[0] - 'A');
    const auto session = static_cast<Session>(pick % static_cast<int>(Session::Count));
    sim::ManualClock clock;
    kyn::fuzz::ReplayLine line(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), clock);
    Link link(line, clock);
    run(session, line, link);
    // A reply's text is what arrived without its CR and LF, so the words may span lines.
    std::string replies(reinterpret_cast<const char*>(data), size);
    std::erase_if(replies, [](char c) { return c == '\r' || c == '\n'; });
    if (replies.find(kSessionError) == std::string::npos)
        for (const std::string& message : link.messages())
            if (message.starts_with(kSessionError))
                fault(message);
    if (session == Session::ConnectClearAllAndSend || session == Session::ConnectAndDelete) {
        std::error_code ec;
        fs::remove_all(backup_folder(), ec);
    }
    return 0;
}
