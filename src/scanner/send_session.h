#pragma once
// Sending open systems to the scanner, and deleting systems from it.
//
// The scanner creates every system, group and channel itself and answers with the new
// record's index; each record is then filled with a write command. Trunk parameters and
// trunk frequencies are not sent: the scanner's command set has no command that writes them.
// Nothing that already exists in the scanner is changed: systems are kept, deleted first
// ("Clear All Systems First") or deleted when their name matches ("Overwrite Systems
// with same name").
//
// Every reply is examined. What the scanner did not take is kept in the result, which
// words the end of the send: "Done" only when everything was stored.
//
// On the window thread: the upload list, a snapshot of the systems to send, and the
// deletions the choice asks for (to confirm with the user). On the worker thread:
// `send_systems` and `delete_systems`, which touch nothing but the link.
#include "core/workspace.h"
#include "scanner/connect_session.h"
#include "scanner/link.h"
#include "scanner/scanner_backup.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

inline constexpr std::string_view kNoSystemsSelected = "No systems selected.";
inline constexpr std::string_view kWrongScannerModel = "Wrong Scanner Model";
inline constexpr std::string_view kEraseQuestion
    = "This will erase the selected System(s), Select YES to continue.";
inline constexpr std::string_view kEraseTitle = "Warning";
inline constexpr std::string_view kErasingSystems = "Please Wait, Erasing System(s) ";
inline constexpr std::string_view kErasingSystem = "Please Wait, Erasing System: ";
/// A system to be replaced could not be deleted: the send does not start.
inline constexpr std::string_view kEraseFailed
    = "A system could not be erased from the scanner. Nothing was sent.";
inline constexpr std::string_view kSystemError = "Error Creating New System";
inline constexpr std::string_view kSystemNotInProgramMode
    = "Error Creating New System, Scanner Not in Program Mode";
inline constexpr std::string_view kSystemNoResources = "Error Creating New System, No Resources Available";
inline constexpr std::string_view kGroupError = "Error Creating New Group";
inline constexpr std::string_view kGroupNotInProgramMode
    = "Error Creating New Group, Scanner Not in Program Mode";
/// Follows the scanner's reply in the message.
inline constexpr std::string_view kGroupNoResources = " Error Creating New Group, No Resources Available";
inline constexpr std::string_view kChannelNoResources = "Error Creating New Channel, No Resources Available";
inline constexpr std::string_view kTalkGroupNoResources
    = "Error Creating New Trunk Channel, No Resources Available, A trunk system can only store 200 id's";
/// The status line after a send that stored everything.
inline constexpr std::string_view kSendDone = "Done";

// ---------------------------------------------------------------------------------------
// The upload list
// ---------------------------------------------------------------------------------------

/// A row of "Systems Available For Upload:".
struct UploadRow {
    int index = 0; ///< the system index
    int place = 0; ///< "#": the place in the tree order, from 0
    std::string name;
    std::string type; ///< the type's short name
    std::string qkey; ///< "None" or the scanner key
    std::string qkey2; ///< the hidden sort key: "9999" for none, keys 0, 10, .. 90 raised by 10
    bool ticked = false;
};

enum class UploadColumn { Name, Type, Qkey };

class UploadList {
public:
    /// One row per open system with a name, in tree order.
    explicit UploadList(const Workspace& ws);

    const std::vector<UploadRow>& rows() const { return m_rows; }
    void tick(std::size_t row, bool on) { m_rows.at(row).ticked = on; }
    /// "Select All" and "Send All Systems" tick every row; "Unselect All" none.
    void tick_all(bool on);
    /// A click on a column header: "Name" and "Type" switch between ascending and
    /// descending; "Qkey" sorts by key (1..9, 0, 11..19, 10, ..., none last), then name.
    void sort_by(UploadColumn column);
    /// The ticked systems' indexes in the order shown: the order they are sent in.
    std::vector<int> ticked_indexes() const;

private:
    std::vector<UploadRow> m_rows;
    bool m_name_ascending = false;
    bool m_type_ascending = false;
};

// ---------------------------------------------------------------------------------------
// What is sent
// ---------------------------------------------------------------------------------------

/// A record line ready to send: the fields after the new index, and the frequency or ID
/// it is known by.
struct SendRecord {
    int line = 0; ///< the line in its group, from 1
    std::string label;
    std::vector<std::string> fields;
};

struct SendGroup {
    int number = 0;
    std::string name;
    std::vector<std::string> fields; ///< "GIN" fields after the index
    std::vector<SendRecord> records; ///< the lines that can be sent
};

struct SendSystem {
    int index = 0;
    std::string name;
    std::string type_code; ///< "CSY" field
    bool channels = true; ///< "AGC"/"ACC" (conventional, race) or "AGT"/"ACT" (trunked)
    std::vector<std::string> fields; ///< "SIN" fields after the index
    std::string group_keys; ///< "QGL" value
    std::vector<SendGroup> groups; ///< the groups in use
};

/// The systems to send, converted for the scanner.
struct SendSnapshot {
    std::vector<SendSystem> systems;
};

/// One system converted for the scanner from its tables and work file lines; `index` is
/// the system index it is known by.
SendSystem send_system_of(const SystemRecord& system, const std::vector<std::string>& work_lines, int index);

/// The snapshot of systems `indexes`, in that order, from the tables and work files (the
/// loaded system from its grids). The caller has stored the loaded system's edits.
SendSnapshot make_send_snapshot(const Workspace& ws, const std::vector<int>& indexes);

enum class ReplaceChoice { Keep, ClearAll, OverwriteSameName };

/// The scanner systems a send deletes first, and the lines of "overwrite.log".
struct Deletions {
    std::vector<ScannerSystem> systems;
    std::vector<std::string> overwrite_log;
};

/// "Clear All Systems First": every scanner system; "Overwrite Systems with same name":
/// every scanner system whose trimmed name is that of a system to send.
Deletions deletions_before_send(
    ReplaceChoice choice, const std::vector<ScannerSystem>& scanner, const SendSnapshot& snapshot);

/// Asked before a trunked system is erased to make room for a send (the name goes first).
inline constexpr std::string_view kTrunkedEraseQuestion
    = " holds trunk frequencies that cannot be sent back. Erase it anyway?";

/// The question for one trunked system: its name in quotes, then `kTrunkedEraseQuestion`.
std::string trunked_erase_question(std::string_view name);

/// Asks `ask` of every trunked system among the deletions, in order, until it answers
/// Yes to All. A system answered No stays on the scanner: it leaves the deletions, and
/// the systems to send with its trimmed name leave the send. The scanner's command set
/// cannot write trunk frequencies, so an erased trunked system would come back without
/// them. Returns the names of the systems kept.
std::vector<std::string> confirm_trunked_erase(Deletions& deletions, SendSnapshot& snapshot,
    const std::function<Prompter::EachAnswer(const ScannerSystem&)>& ask);

struct SendOptions {
    /// Deleted before anything is sent (confirmed by the user beforehand).
    std::vector<ScannerSystem> delete_first;
    bool send_status = false; ///< "Send System Quickkey Status"
    std::string status; ///< the system quick-key status string (100 characters)
    /// Where `delete_first` is backed up before anything is erased; "" for no backup.
    std::filesystem::path backup_folder = {};
};

struct SentSystem {
    int index = 0; ///< the system index
    int scanner_index = 0; ///< the index the scanner gave it
};

/// Something a send wrote that the scanner did not store.
struct NotStored {
    enum class What {
        SystemSettings, ///< "SIN"
        Group, ///< "AGC"/"AGT" or "GIN"
        Record, ///< "ACC"/"ACT" or "CIN"/"TIN"
        GroupKeys, ///< "QGL"
        QuickKeyStatus, ///< "QSL"
    };
    enum class Why {
        NotCreated, ///< the create was refused (a record's five times)
        /// The create had no usable reply: the scanner may hold an empty record for it.
        CreateNotAnswered,
        Refused, ///< the write was refused five times: the record holds the scanner's defaults
        NoAnswer, ///< the write went unanswered: it may or may not have been stored
    };
    What what = What::Record;
    Why why = Why::Refused;
    std::string system; ///< the system's name
    int group = 0; ///< the group's number, 0 for none
    std::string group_name;
    int line = 0; ///< the record's line in its group, 0 for none
    std::string label; ///< the record's frequency or ID
    int lines_not_sent = 0; ///< of a group not created: its lines, which had nowhere to go

    /// How many of the scanner's records this stands for.
    int records() const { return 1 + lines_not_sent; }
    /// One line of the end message: system, group, line, frequency and what happened.
    std::string text() const;
};

struct SendResult {
    SessionEnd end = SessionEnd::Done;
    bool aborted = false; ///< the scanner's memory is full
    BackupResult backup; ///< the backup made before the deletions
    std::vector<int> deleted; ///< scanner indexes deleted first
    std::vector<SentSystem> sent; ///< systems created, whole or in part
    /// What the scanner did not store, in the order it was sent.
    std::vector<NotStored> not_sent;
    int memory_percent = -1; ///< the last "MEM" figure, -1 when none

    /// How many records the scanner did not store.
    int records_not_stored() const;
    /// The status line at the end: "Done" only when the send ended and everything was
    /// stored; otherwise how it ended and how many records the scanner did not store.
    std::string status_text() const;
    /// The message at the end: every item the scanner did not store, one per line (the
    /// first `kEndMessageItems`; the log holds them all). Empty when there is none.
    std::string end_message() const;
};

/// Items the end message names; the rest are counted.
inline constexpr std::size_t kEndMessageItems = 25;

/// How the scanner answered a write ("SIN", "GIN", "CIN", "TIN", "QGL", "QSL").
enum class WriteAnswer {
    Taken,
    Refused, ///< "ERR", bare or after the word, or "-1"
    NotInProgramMode, ///< "NG"
    NoAnswer, ///< nothing complete came
};
WriteAnswer write_answer(const Reply& reply);

/// The send on a connected link: model check, the backup and the deletions, then each system with its
/// groups, records and group quick keys, then the system quick-key status when asked.
/// A refused create or write is asked again, five times in all; "NG" ends the send.
/// At the end the status line shows `status_text` and the message `end_message` (unless
/// the send was cancelled). The link is left in program mode (see `close_link`).
SendResult send_systems(Link& link, const SendSnapshot& snapshot, const SendOptions& options);

struct DeleteResult {
    SessionEnd end = SessionEnd::Done;
    BackupResult backup; ///< the backup made before the deletion
    std::vector<int> deleted; ///< scanner indexes
    bool complete = false; ///< every system asked for was deleted
    /// The scanner's list read anew after the deletion.
    ConnectOutcome list_outcome = ConnectOutcome::ListStopped;
    std::vector<ScannerSystem> systems;
    int memory_percent = -1;
};

/// "Delete System(s)" on a connected link (after the user confirmed `kEraseQuestion`):
/// the systems are backed up into `backup_folder` (unless it is ""; a backup that fails
/// deletes nothing), then deleted from the last to the first; a reply other than
/// "DSY,OK" stops there. Then the scanner's system list is read anew.
DeleteResult delete_systems(
    Link& link, const std::vector<ScannerSystem>& systems, const std::filesystem::path& backup_folder = {});

} // namespace kyn::scanner
