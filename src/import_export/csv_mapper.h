#pragma once
// What the CSV mapper's commands do with files: "Open" loads a file into the grid,
// "Save &As CSV" writes the grid; a file that cannot be read or written is named with the
// reason and changes nothing. The window's stored place is read and written here too.
#include "core/interfaces.h"
#include "core/settings.h"
#include "import_export/csv_table.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kyn {

inline constexpr const char* kCsvMapperOpenFilter
    = "CSV Files|*.csv|Text Files|*.txt|MEM Files|*.mem|M96 Files|*.m96|All Files|*.*";
inline constexpr const char* kCsvMapperSaveFilter = "CSV Files|*.csv";
inline constexpr const char* kCsvTooLarge = "File too large, quiting import.";

/// A chosen name whose file name holds no "." gets ".csv".
std::filesystem::path with_csv_extension(const std::filesystem::path& chosen);

/// Why a file cannot be read, in plain words ("No such file or directory").
std::string read_failure_reason(const std::filesystem::path& path);

class CsvMapper {
public:
    CsvTable& table() { return m_table; }
    const CsvTable& table() const { return m_table; }

    /// "Open": asks for a file and loads it. Nothing when the dialog is cancelled or the
    /// file cannot be read; otherwise the path loaded.
    std::optional<std::filesystem::path> open(Prompter& prompter, const std::string& folder);
    /// Loads one file: its lines into the grid, "File too large, quiting import." when it
    /// holds more lines than the grid takes. A file that cannot be read leaves the grid as
    /// it was and says so. True when the grid was loaded.
    bool load_file(const std::filesystem::path& path, Prompter& prompter);

    /// "Save &As CSV": asks for a name and writes the grid. A failed write names the path
    /// and the reason. The path written, or nothing.
    std::optional<std::filesystem::path> save_as(Prompter& prompter, const std::string& folder);

private:
    CsvTable m_table;
};

/// The mapper window's place and size in twips ("csvleft", "csvtop", "csvwidth",
/// "csvheight").
struct CsvMapperPlace {
    int left = 100;
    int top = 100;
    int width = 11640;
    int height = 8100;
};

/// The stored place: a left or top is taken only above 0 and below the screen size minus
/// 1000, a width or height only above 1000; otherwise the default stands.
CsvMapperPlace read_csv_mapper_place(const SettingsStore& store, ScreenTwips screen);
void write_csv_mapper_place(SettingsStore& store, const CsvMapperPlace& place);

} // namespace kyn
