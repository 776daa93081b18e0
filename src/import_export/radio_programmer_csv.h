#pragma once
// Channel lists in the CSV layout of the most used free radio programmer: a header line
// "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,..." and one
// channel a line. "Import" reads such a list into the shown group, "Export" writes a
// group in the same layout so that the list opens in that programmer.
#include "core/file_io.h"
#include "core/group_grid.h"
#include "core/interfaces.h"
#include "core/system_kind.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

inline constexpr std::string_view kRadioProgrammerFilter = "Radio Programmer CSV Files|*.csv|All Files|*.*";
inline constexpr std::string_view kRadioProgrammerImportTitle = "Import Radio Programmer CSV";
inline constexpr std::string_view kRadioProgrammerExportTitle = "Export Radio Programmer CSV";

/// The columns an export writes, in order.
inline constexpr std::array<std::string_view, 21> kRadioProgrammerColumns { "Location", "Name", "Frequency",
    "Duplex", "Offset", "Tone", "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode",
    "CrossMode", "Mode", "TStep", "Skip", "Power", "Comment", "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE" };

/// One channel of a list as a conventional or race group's twelve cells hold it.
struct ListChannel {
    int line = 0; ///< the line of the file, 1 for the header
    std::string location;
    std::array<std::string, 12> cells;
};

/// A row of a list the scanner cannot hold, and why.
struct SkippedRow {
    int line = 0;
    std::string location;
    std::string name;
    std::string frequency;
    std::string reason;
};

struct RadioProgrammerList {
    std::string error; ///< why the text is no such list; "" when it is one
    std::vector<ListChannel> channels;
    std::vector<SkippedRow> skipped;
};

/// Reads the text of a list for a group of `kind` (conventional or race). Columns are
/// found by their header names; Location, Name and Frequency must be there. A frequency
/// outside the scanner's bands, or a duplex the list's programmer means something else
/// by than a receive frequency, skips its row.
RadioProgrammerList parse_radio_programmer_csv(std::string_view text, SystemKind kind);

/// What an import into a group did.
struct GroupImport {
    int first_row = 0; ///< the row the first channel went to, 0 when none
    int taken = 0;
    std::vector<SkippedRow> skipped; ///< the list's skipped rows, then those past slot 200
};

/// The list's channels after the last used row of the group, whose slots grow as far as
/// 200; nothing already in the group is overwritten.
GroupImport add_to_group(GroupGrid& grid, const RadioProgrammerList& list);

/// The message that says what an import did: how many channels went into which group,
/// and each row skipped with its reason.
std::string import_summary(const std::string& file, const std::string& group, const GroupImport& result);

/// The lines of a group written in the list layout (header first): every row with a
/// frequency, its row number as the location.
std::vector<std::string> radio_programmer_lines(const GroupGrid& grid);

/// "Import" ▸ "Radio Programmer CSV...": asks for a file and reads it. Nothing when the
/// dialog was cancelled, or when the file cannot be read or is no such list (then a
/// message names it and says why).
struct ChosenList {
    std::string path;
    RadioProgrammerList list;
};
std::optional<ChosenList> choose_radio_programmer_list(
    Prompter& prompter, const std::filesystem::path& folder, SystemKind kind);

/// "Export" ▸ "Radio Programmer CSV...": asks for a file name (".csv" added when it has
/// none) and writes the group. A write that fails names the file and the reason. Returns
/// the number of channels written, nothing when cancelled or failed.
std::optional<int> export_radio_programmer_csv(
    const GroupGrid& grid, const std::string& group, Prompter& prompter, const std::filesystem::path& folder);

} // namespace kyn
