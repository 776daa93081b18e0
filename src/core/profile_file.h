#pragma once
// The profile file (".pfl"): a list of system files opened together, with the user data
// folder and the system quick-key status that belong to them. CR LF text lines: a
// header the reader never interprets, one system file path per line, then
// "DATADIR#:" folder and "SYSQKEYS#:" status (left out of a "tempprof.pfl").
#include "core/file_io.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

inline constexpr std::string_view kProfileHeader = "KYN396 PRF V1.01";
inline constexpr std::string_view kProfileFilter = "KYN Profile files|*.pfl";
inline constexpr std::string_view kDataDirTag = "DATADIR#:";
inline constexpr std::string_view kQuickKeysTag = "SYSQKEYS#:";
/// A profile whose path holds this name keeps neither a data folder nor a quick-key
/// status, and opening it leaves the profile field alone.
inline constexpr std::string_view kTempProfileName = "tempprof.pfl";
/// The most systems a profile opens (the edition's system limit).
inline constexpr int kProfileSystems = 200;

/// True when the path names a "tempprof.pfl".
bool is_temp_profile(std::string_view path);

/// The path a profile is really written to: a path of exactly four characters that
/// starts with "." (a bare extension) becomes "246profile" followed by it.
std::filesystem::path profile_target(const std::filesystem::path& path);

/// A name chosen in a profile dialog: one that holds no ".pfl" (any case) gets it.
std::string with_profile_extension(std::string_view name);

/// What a profile holds once read.
struct ProfileContents {
    /// The system files to open, in order: every line after the first that is not empty,
    /// not a "DATADIR#" or "SYSQKEYS#" line and holds ".mem", at most 200.
    std::vector<std::string> systems;
    /// The folder of the "DATADIR#" line; an empty one counts as none.
    std::optional<std::string> data_folder;
    /// The 100 characters after "SYSQKEYS#:", when the line is there.
    std::optional<std::string> quick_keys;
};

struct ProfileReadResult {
    ProfileContents contents;
    std::string error; ///< "" when read; otherwise why, naming the line
    int error_line = 0; ///< the 1-based line the error is on, 0 when none
    explicit operator bool() const { return error.empty(); }
};

/// Reads a profile from a stream. Binary data (a NUL byte) or a read failure stops the
/// reading with an error that names the line.
ProfileReadResult read_profile(std::istream& in);

/// Reads a profile file; a missing file is an error at line 0.
ProfileReadResult read_profile_file(const std::filesystem::path& path);

/// What the writer puts in a profile.
struct ProfileData {
    std::vector<std::string> system_lines; ///< one line each, in order
    std::string data_folder;
    std::string quick_keys;
};

/// The lines of a profile: the header, the system lines, then (unless `temp`) the data
/// folder and the quick-key status lines.
std::vector<std::string> profile_lines(const ProfileData& data, bool temp);

/// Writes the profile at `path` (see `profile_target`) through a temporary file and a
/// rename: a failure leaves an earlier profile as it was.
WriteResult write_profile_file(const std::filesystem::path& path, const ProfileData& data);

/// The one line that tells the user a write failed: the path, "NOT SAVED!" and why.
std::string profile_failure_text(const std::string& path, const WriteResult& result);

} // namespace kyn
