/*
 * Connects the CSV mapper's table to files and to the settings store. open asks for a file and
 * hands it to load_file, which reads the bytes, splits them with read_csv_lines and loads the
 * lines into the CsvTable; save_as writes the table's csv_text. Failures are shown to the user as
 * error messages and leave the table as it was. The window's place is read from and written to
 * four settings keys.
 */
#include "import_export/csv_mapper.h"

#include "core/file_io.h"
#include "core/text.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kyn {

std::filesystem::path with_csv_extension(const std::filesystem::path& chosen)
{
    // Only the file name is checked, so a dot in a folder name does not count. "list" becomes
    // "list.csv", while "list.txt" and "a.b" are kept as they are.
    if (chosen.filename().string().find('.') != std::string::npos)
        return chosen;
    auto out = chosen;
    out += ".csv";
    return out;
}

std::string read_failure_reason(const std::filesystem::path& path)
{
    std::error_code ec;
    // A folder is checked first, so the user gets a plain reason instead of an error text from
    // opening it.
    if (std::filesystem::is_directory(path, ec))
        return "it is a folder";
    // errno is cleared so that a value left by an earlier call is not reported. The stream need
    // not set errno, which is why a fallback text is given.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return errno != 0 ? std::strerror(errno) : "it cannot be opened";
    // The file opens now, so the read itself failed.
    return "it cannot be read";
}

std::optional<std::filesystem::path> CsvMapper::open(Prompter& prompter, const std::string& folder)
{
    const auto chosen = prompter.open_file("Open", folder, kCsvMapperOpenFilter);
    if (!chosen || chosen->empty())
        return std::nullopt;
    if (!load_file(*chosen, prompter))
        return std::nullopt;
    return std::filesystem::path(*chosen);
}

bool CsvMapper::load_file(const std::filesystem::path& path, Prompter& prompter)
{
    const auto bytes = read_file(path);
    if (!bytes) {
        prompter.message(
            "The file " + path.string() + " could not be opened: " + read_failure_reason(path) + ".", {},
            Prompter::Icon::Error);
        return false;
    }
    const CsvLines read = read_csv_lines(*bytes);
    // After the warning the lines that were read are still loaded, and the method returns true.
    if (read.too_large)
        prompter.message(kCsvTooLarge, {}, Prompter::Icon::Warning);
    m_table.load(read.lines);
    return true;
}

std::optional<std::filesystem::path> CsvMapper::save_as(Prompter& prompter, const std::string& folder)
{
    const auto chosen = prompter.save_file("Save As CSV", folder, kCsvMapperSaveFilter);
    if (!chosen || chosen->empty())
        return std::nullopt;
    const auto path = with_csv_extension(*chosen);
    const WriteResult written = write_file_atomic(path, m_table.csv_text());
    if (!written) {
        prompter.message("The file " + path.string() + " was not saved: " + written.message + ".", {},
            Prompter::Icon::Error);
        return std::nullopt;
    }
    return path;
}

CsvMapperPlace read_csv_mapper_place(const SettingsStore& store, ScreenTwips screen)
{
    CsvMapperPlace place;
    // Each value is read as a leading integer, and the default string covers a missing key.
    const int left = leading_int(read_setting(store, "csvleft", "100"));
    const int top = leading_int(read_setting(store, "csvtop", "100"));
    const int width = leading_int(read_setting(store, "csvwidth", "11640"));
    const int height = leading_int(read_setting(store, "csvheight", "8100"));
    // Sizes are in twips. For example, on a screen 19200 wide a left edge is taken only from 1 to
    // 18199, so a stored 20000 leaves 100. A width of 800 leaves 11640.
    if (left > 0 && left < screen.width - 1000)
        place.left = left;
    if (top > 0 && top < screen.height - 1000)
        place.top = top;
    if (width > 1000)
        place.width = width;
    if (height > 1000)
        place.height = height;
    return place;
}

// Writes all four values as decimal text without range checks; the limits apply only when reading.
void write_csv_mapper_place(SettingsStore& store, const CsvMapperPlace& place)
{
    write_setting(store, "csvleft", std::to_string(place.left));
    write_setting(store, "csvtop", std::to_string(place.top));
    write_setting(store, "csvwidth", std::to_string(place.width));
    write_setting(store, "csvheight", std::to_string(place.height));
}

} // namespace kyn
