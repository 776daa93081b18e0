#pragma once
// Sending open systems to the scanner, and deleting systems from it.
//
// The scanner creates every system, group, channel and trunk frequency itself and
// answers with the new record's index; each record is then filled with a write command.
// Nothing that already exists in the scanner is changed: systems are kept, deleted first
// ("Clear All Systems First") or deleted when their name matches ("Overwrite Systems
// with same name").
//
// On the window thread: the upload list, a snapshot of the systems to send, and the
// deletions the choice asks for (to confirm with the user). On the worker thread:
// `send_systems` and `delete_systems`, which touch nothing but the link.
#include "core/workspace.h"
#include "scanner/connect_session.h"
#include "scanner/link.h"

#include <array>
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
inline constexpr std::string_view kTrunkFrequencyNoResources
    = "Error Creating New Trunk Frequency, No Resources Available";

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
    std::vector<std::array<std::string, 2>> trunk_frequencies; ///< 8 digits, second value
};

/// The systems to send, converted for the scanner.
struct SendSnapshot {
    std::vector<SendSystem> systems;
};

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

struct SendOptions {
    /// Deleted before anything is sent (confirmed by the user beforehand).
    std::vector<ScannerSystem> delete_first;
    bool send_status = false; ///< "Send System Quickkey Status"
    std::string status; ///< the system quick-key status string (100 characters)
};

struct SentSystem {
    int index = 0; ///< the system index
    int scanner_index = 0; ///< the index the scanner gave it
};

struct SendResult {
    SessionEnd end = SessionEnd::Done;
    bool aborted = false; ///< the scanner's memory is full
    std::vector<int> deleted; ///< scanner indexes deleted first
    std::vector<SentSystem> sent; ///< systems created, whole or in part
    /// What the scanner did not take (a group or record it refused), one text each.
    std::vector<std::string> not_sent;
    int memory_percent = -1; ///< the last "MEM" figure, -1 when none
};

/// The send on a connected link: model check, the deletions, then each system with its
/// trunk frequencies, groups, records and group quick keys, then the system quick-key
/// status when asked. The link is left in program mode (see `close_link`).
SendResult send_systems(Link& link, const SendSnapshot& snapshot, const SendOptions& options);

struct DeleteResult {
    SessionEnd end = SessionEnd::Done;
    std::vector<int> deleted; ///< scanner indexes
    bool complete = false; ///< every system asked for was deleted
    /// The scanner's list read anew after the deletion.
    ConnectOutcome list_outcome = ConnectOutcome::ListStopped;
    std::vector<ScannerSystem> systems;
    int memory_percent = -1;
};

/// "Delete System(s)" on a connected link (after the user confirmed `kEraseQuestion`):
/// the systems from the last to the first; a reply other than "DSY,OK" stops there. Then
/// the scanner's system list is read anew.
DeleteResult delete_systems(Link& link, const std::vector<ScannerSystem>& systems);

} // namespace kyn::scanner
