#pragma once
// The system work file: the channel rows of one open system, "temp" N ".txt" in the
// work area. Line 1 holds the slot count of every group, line 2 its record count, then
// the "CHN" record lines group after group.
#include "core/file_io.h"
#include "core/group_grid.h"
#include "core/system_kind.h"
#include "core/system_tables.h"

#include <filesystem>
#include <string>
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
bool load_work_file(const std::filesystem::path& path, EditorGrids& grids, SystemRecord& system);

/// The same over the bytes of a work file.
bool load_work_file_text(std::string_view text, EditorGrids& grids, SystemRecord& system);

/// Copies one work file to another path line by line. False when the source cannot be
/// read or the copy cannot be written.
[[nodiscard]] bool copy_work_file(const std::filesystem::path& from, const std::filesystem::path& to);

/// The slot count a group read from the scanner gets for `records` records: the smallest
/// of 10, 20, 30, 40, 50, 100, 150 not below it, else 200.
int slots_for_records(int records);

} // namespace kyn
