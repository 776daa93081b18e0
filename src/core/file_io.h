#pragma once
// Whole-file reading and writing. A file is replaced only once its new text is
// written whole: the text goes to a temporary file beside it, then is renamed.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// Why a write failed, in the terms the save message uses.
enum class WriteError { None, FolderMissing, BadName, Io };

struct WriteResult {
    WriteError error = WriteError::None;
    int code = 0; ///< errno of the failing step, 0 when none
    std::string message;
    explicit operator bool() const { return error == WriteError::None; }
};

/// The whole file as bytes, or nothing when it cannot be opened.
std::optional<std::string> read_file(const std::filesystem::path& path);

/// The lines of a file (CR LF or LF), or nothing when it cannot be opened.
std::optional<std::vector<std::string>> read_lines(const std::filesystem::path& path);

/// Lines joined with CR LF, each line ended.
std::string join_crlf(const std::vector<std::string>& lines);

/// Writes `bytes` to `path` through a temporary file in the same folder and a rename,
/// so that a failure leaves the old file as it was.
WriteResult write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

/// Removes the temporary files (".NAME.NNNNNN.tmp") in `folder` that a write killed before
/// its rename left behind, when they were last written at least `older_than` ago.
/// Returns how many were removed. `write_file_atomic` calls it once per folder and run.
std::size_t remove_stale_temp_files(const std::filesystem::path& folder,
                                    std::chrono::seconds older_than);

/// Removes a file; a missing file is no error.
void remove_file(const std::filesystem::path& path);

} // namespace kyn
