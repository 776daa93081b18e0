#pragma once
// The system work file: the channel rows of one open system, "temp" N ".txt" in the
// work area. Line 1 holds the slot count of every group, line 2 its record count, then
// the "CHN" record lines group after group.
#include "core/file_io.h"
#include "core/group_grid.h"
#include "core/system_kind.h"
#include "core/system_tables.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// work area / "temp" N ".txt".
std::filesystem::path work_file_path(const std::filesystem::path& work_area, int n);

/// The lines of an empty work file: every group gets `slots` slots, groups
/// 1..`groups_in_use` one empty record, the rest none; one empty record line per group.
std::vector<std::string> empty_work_file_lines(int slots, int groups_in_use, SystemKind kind);

/// The lines the grids are written as: a group with a hidden tab has no records; a
/// visible one has its rows up to the last with column 1 filled, at least 1, at most 200.
std::vector<std::string> work_file_lines(const EditorGrids& grids);

/// The same lines as the bytes of the file (each ended by CR LF), written straight into
/// one buffer.
std::string work_file_text(const EditorGrids& grids);

/// The bytes of the grids' work file, formatted group by group and kept: formatting the
/// same grids again formats only the groups whose cells, record count or layout changed
/// since (a typed cell in a race system reformats one car of 99).
class WorkFileText {
public:
    /// Brings the text in step with the grids.
    void format(const EditorGrids& grids);
    /// The whole file as last formatted, valid until the next call of either.
    std::string_view bytes();
    /// A hash of those bytes: the same bytes always give the same hash.
    std::uint64_t hash() const { return m_hash; }
    /// The record count of every group (0 for a hidden one), as line 2 holds them.
    const std::vector<int>& records() const { return m_records; }
    /// False when a value does not come back from the file as the grids hold it (a comma
    /// or a double quote is written as "_", a line break splits its line).
    bool round_trips() const { return m_round_trips; }

private:
    /// The record lines of one group.
    struct Piece {
        bool valid = false;
        std::uint64_t stamp = 0;
        int records = 0;
        std::size_t fields = 0;
        bool round_trips = true;
        std::uint64_t hash = 0;
        std::string text;
    };
    std::string m_head;
    std::array<Piece, kEditorGroups> m_pieces;
    std::size_t m_groups = 0;
    std::vector<int> m_records;
    std::uint64_t m_hash = 0;
    bool m_round_trips = true;
    std::string m_bytes;
    bool m_joined = false;
};

/// Makes the grids hold what loading the file of `records` (as `WorkFileText::records`)
/// would leave in them: the slots raised to the record count, the cells of the rows past
/// it emptied, and those of the groups the kind does not have. A group already so is left
/// as it is (its stamp too).
void trim_to_records(EditorGrids& grids, const std::vector<int>& records);

/// The part of a work-file load that follows the record counts: each group with records
/// is in use with its tab shown under its name, one without is hidden and not in use, and
/// the groups in use are counted.
void apply_record_counts(const std::vector<int>& records, EditorGrids& grids, SystemRecord& system);

/// Writes lines to a work file (CR LF) through a temporary file and a rename: a failed
/// write leaves the old file as it was and says why.
[[nodiscard]] WriteResult write_work_file(
    const std::filesystem::path& path, const std::vector<std::string>& lines);

/// How a write of the grids to a work file ended: the file and, when it failed, why.
struct [[nodiscard]] WorkFileWrite {
    std::filesystem::path path;
    WriteResult result;
    explicit operator bool() const { return static_cast<bool>(result); }
};

/// The message a failed work-file write shows: the path, the reason, and that the edits
/// stay in the editor.
std::string work_file_failure_message(const WorkFileWrite& write);

/// Loads a work file into the grids and marks the groups in use in `system`.
/// A missing file empties every grid; a file whose kind letter does not match the
/// grids' kind leaves them untouched (returns false). Counts are clamped to 0..200 and
/// a group's slots are raised to its record count, so a broken file never overruns.
bool load_work_file(const std::filesystem::path& path, EditorGrids& grids, SystemRecord& system,
    std::vector<int>* records = nullptr);

/// The same over the bytes of a work file; `records`, when given, receives the record
/// count of every group as the load took it.
bool load_work_file_text(std::string_view text, EditorGrids& grids, SystemRecord& system,
    std::vector<int>* records = nullptr);

/// Copies one work file to another path line by line. False when the source cannot be
/// read or the copy cannot be written.
[[nodiscard]] bool copy_work_file(const std::filesystem::path& from, const std::filesystem::path& to);

/// The slot count a group read from the scanner gets for `records` records: the smallest
/// of 10, 20, 30, 40, 50, 100, 150 not below it, else 200.
int slots_for_records(int records);

} // namespace kyn
