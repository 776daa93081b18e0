/*
 * Names a dated backup folder and fills it. `back_up_systems` reads every listed system with
 * `read_systems`, asks "QSL" for the quick-key status, then saves the systems and the profile
 * through `save_read_systems`. Each failed step shows its message and calls `link.stop` before
 * anything is saved, and a cancelled read throws `SessionCancelled`.
 */
#include "scanner/scanner_backup.h"

#include "core/text.h"
#include "scanner/read_session.h"
#include "scanner/scanner_files.h"
#include "settings_editor/quick_keys.h"

#include <ctime>
#include <optional>

namespace kyn::scanner {

namespace fs = std::filesystem;

namespace {

/// How often "QSL" is asked while its reply is broken or a refusal.
constexpr int kStatusTries = 3;

std::string two_digits(int n)
{
    // Pads to two digits for the folder stamp: 7 gives "07", 12 stays "12".
    return (n < 10 ? "0" : "") + num(n);
}

} // namespace

fs::path backup_folder_for(const fs::path& data_folder, std::chrono::system_clock::time_point when)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm {};
    // `tm_year` counts from 1900 and `tm_mon` from 0, hence the +1900 and +1 in the stamp.
    localtime_r(&t, &tm);
    const std::string stamp = num(tm.tm_year + 1900) + "-" + two_digits(tm.tm_mon + 1) + "-"
        + two_digits(tm.tm_mday) + "_" + two_digits(tm.tm_hour) + two_digits(tm.tm_min)
        + two_digits(tm.tm_sec);
    const fs::path root = data_folder / std::string(kBackupsFolder);
    fs::path folder = root / stamp;
    std::error_code ec;
    // The first clash tries "_2", then "_3" and so on; an error from `exists` counts as absent and
    // ends the loop with that name.
    for (int n = 2; fs::exists(folder, ec); ++n)
        folder = root / (stamp + "_" + num(n));
    return folder;
}

std::string BackupResult::text() const
{
    const std::size_t n = files.size();
    return "Backup of " + num(static_cast<long long>(n)) + (n == 1 ? " system in " : " systems in ")
        + folder.string();
}

BackupResult back_up_systems(Link& link, const std::vector<ScannerSystem>& systems, const fs::path& folder)
{
    BackupResult backup;
    backup.folder = folder;
    ReadRequest request;
    request.systems = systems;
    for (const ScannerSystem& s : systems)
        request.positions.push_back(s.position);
    link.log("backup of " + num(static_cast<long long>(systems.size())) + " systems into " + folder.string());
    const ReadResult read = read_systems(link, request);
    if (read.end == SessionEnd::Cancelled)
        throw SessionCancelled();
    // The backup counts only when every requested system came back whole: a stop, a left-out entry
    // or a shorter list all end the session before the erase.
    if (read.end != SessionEnd::Done || !read.left_out.empty() || read.systems.size() != systems.size()) {
        link.message(std::string(kBackupNotRead));
        link.stop("the backup could not be read");
    }
    // The profile keeps the scanner's quick-key status: a broken or missing reply is asked
    // again, and a status that never comes makes no backup (a restore would send another).
    std::optional<SystemQuickKeyStatus> status;
    // Stops at the first reply that parses as a status, or after three tries.
    for (int attempt = 1; attempt <= kStatusTries && !status; ++attempt)
        status = SystemQuickKeyStatus::from_reply(link.fixed("QSL", link.timing().status_query).text);
    if (!status) {
        link.message(std::string(kBackupNotRead));
        link.stop("the quick-key status for the backup could not be read");
    }
    // The status goes into the profile as the text it was parsed into.
    const SavedSystems saved = save_read_systems(folder, read.systems, status->text());
    if (!saved) {
        link.message(std::string(kBackupNotWritten) + saved.error);
        link.stop("the backup could not be written");
    }
    backup.done = true;
    backup.files = saved.files;
    backup.profile = saved.profile;
    link.status(backup.text());
    link.log(backup.text());
    return backup;
}

} // namespace kyn::scanner
