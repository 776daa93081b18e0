#pragma once
// Reading systems from the scanner: the walk over the chains of the systems the user
// ticked (groups, channels, talk groups, trunk frequencies), and the step that turns
// what was read into open systems of the workspace.
//
// The walk is a session: it runs on the worker thread over a connected link and touches
// no table and no file; it returns a `ReadResult`. The window thread then hands that to
// `apply_read_result`, which makes the work files, tables and tree nodes.
#include "core/system_kind.h"
#include "core/workspace.h"
#include "scanner/connect_session.h"
#include "scanner/link.h"

#include <array>
#include <string>
#include <vector>

namespace kyn::scanner {

/// The four read modes: which rows, and whether the open systems are replaced or kept.
enum class ReadMode {
    ReplaceAll = 1, ///< "Read All Systems"
    AddAll = 2, ///< "Read All Systems" with "Add System(s) to Browser"
    ReplaceSelected = 3, ///< "Read Selected System"
    AddSelected = 4, ///< "Read Selected System" with "Add System(s) to Browser"
};

ReadMode read_mode(bool read_all, bool add_to_browser);
bool replaces_open_systems(ReadMode mode);

/// Positions past this are not read.
inline constexpr int kReadPositionLimit = kLimits.systems;

/// What a read is asked to do; made on the window thread.
struct ReadRequest {
    std::vector<ScannerSystem> systems; ///< the scanner's list as the connect read it
    std::vector<int> positions; ///< the ticked positions, in list order
    int free_indexes = kSystemLimit; ///< how many systems the workspace can still take
};

/// The request for `mode`: every position for the "All" modes, else `ticked`; the free
/// indexes counted in `ws` (all 200 when the open systems are replaced).
ReadRequest make_read_request(const Workspace& ws, ReadMode mode, const std::vector<ScannerSystem>& systems,
    const std::vector<int>& ticked);

/// One group as read, its values already in the form the tables hold.
struct ReadGroup {
    std::string name;
    std::string quick_key; ///< 1..10, "0" for none
    std::string lockout;
    /// The record values of its channels or talk groups (12 or 7 each), at most 200.
    std::vector<std::vector<std::string>> records;
    int scanner_records = 0; ///< how many the scanner holds
};

/// A trunk frequency row: frequency ("0851.0125"), an empty column, the second value.
using TrunkRow = std::array<std::string, 3>;

/// One system as read.
struct ReadSystem {
    ScannerSystem source; ///< its entry in the scanner's list (the system record's fields)
    std::vector<ReadGroup> groups; ///< in chain order, at most the kind's group count
    int scanner_groups = 0; ///< how many groups the scanner holds
    std::vector<TrunkRow> trunk_rows; ///< at most 200
    int scanner_trunk_rows = 0;

    SystemKind kind() const;
};

/// What a read brought back. Systems are whole: one cut off by a stop or a cancel is not
/// in `systems` but named in `left_out`.
struct ReadResult {
    SessionEnd end = SessionEnd::Done;
    std::vector<ReadSystem> systems;
    /// What did not fit or was not read, one text each, for the status line, the log and
    /// the message at the end.
    std::vector<std::string> left_out;
    /// The trimmed channel names read, each once, for the name history.
    std::vector<std::string> channel_names;
};

/// The walk over the requested systems on a connected link (program mode on). Progress
/// counts systems; cancel stops before the next command and keeps the systems read whole.
/// A refused or broken record reply is asked again; more failures in a row than the link
/// allows end the read with the baud-rate message; an unanswered query asked too often
/// ends it silently. What was left out is shown as one message at the end.
ReadResult read_systems(Link& link, const ReadRequest& request);

/// The message that lists what a read left out.
std::string left_out_message(const std::vector<std::string>& left_out);

/// The work file of a system as read: slot counts by the record counts, one empty record
/// line for a group read empty, groups not read with 10 slots and no records.
std::vector<std::string> read_work_file_lines(const ReadSystem& system);

/// Fills a cleared system record (parameters, trunk parameters, trunk frequencies and
/// groups) from one system as read: what `apply_read_result` gives each index, and what a
/// system file of a system read holds.
void fill_system_record(SystemRecord& record, const ReadSystem& system);

/// The system type number of a scanner type code ("M82S" 3, older "MOT2" 3); 0 for
/// "CNV" and any code it does not know.
int type_number_of_code(std::string_view code);

/// What `apply_read_result` did.
struct ReadApplied {
    std::vector<int> indexes; ///< the indexes filled, in read order
    std::vector<std::string> channel_names; ///< for the name history
    int records = 0; ///< channels and talk groups of the systems filled
    /// Work files that could not be written, one message each: a system read whose work
    /// file failed is not added, and a loaded system that could not be stored stays loaded.
    std::vector<std::string> problems;
};

/// Makes open systems of what was read, on the window thread: in the replacing modes the
/// open systems are removed first (only when the read ended whole: a read that brought
/// nothing or broke off leaves them as they were); each system takes the smallest free index and
/// gets its tables, work file and tree nodes; the first system read is made current.
ReadApplied apply_read_result(Workspace& ws, const ReadResult& result, ReadMode mode);

} // namespace kyn::scanner
