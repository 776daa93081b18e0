/*
 * Reads and writes profile files: a list of system file paths plus an optional data folder and
 * quick-key line. `read_profile` walks the lines in one pass and stops at the first NUL byte, and
 * `read_profile_file` wraps it with existence and open checks. On the write side, `profile_target`
 * settles the real path, `profile_lines` builds the text with the temp-profile rule applied to
 * that final path, and `write_file_atomic` stores it.
 */
#include "core/profile_file.h"

#include "core/text.h"

#include <fstream>

namespace kyn {

namespace {

// The keys that pick out a line are the tags without their colon, so a line is recognised by its
// first eight or nine characters alone.
constexpr std::string_view kDataDirKey = "DATADIR#";
constexpr std::string_view kQuickKeysKey = "SYSQKEYS#";
constexpr std::size_t kQuickKeysLength = 100;

} // namespace

bool is_temp_profile(std::string_view path)
{
    return path.find(kTempProfileName) != std::string_view::npos;
}

std::filesystem::path profile_target(const std::filesystem::path& path)
{
    const std::string text = path.string();
    // For example, the path ".pfl" becomes "246profile.pfl"; ".p" or "x.pfl" are left alone.
    if (text.size() == 4 && text.front() == '.')
        return "246profile" + text;
    return path;
}

std::string with_profile_extension(std::string_view name)
{
    std::string out(name);
    // The test looks anywhere in the name and ignores case, so "Home.PFL" and "a.pfl.bak" both
    // stay as given.
    if (!contains_nocase(out, ".pfl"))
        out += ".pfl";
    return out;
}

ProfileReadResult read_profile(std::istream& in)
{
    ProfileReadResult result;
    auto& contents = result.contents;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Dropping a trailing CR lets CR LF files match the tags and keeps it out of the stored
        // paths.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('\0') != std::string::npos) {
            result.error = "line " + num(number) + " holds binary data: this is not a profile";
            result.error_line = number;
            return result;
        }
        // The first line is a header whatever it says.
        if (number == 1)
            continue;
        if (line.starts_with(kDataDirKey)) {
            // The cut is at the full tag length, colon included, so a bare "DATADIR#" line gives
            // an empty folder and clears any folder read earlier.
            std::string folder = line.size() > kDataDirTag.size() ? line.substr(kDataDirTag.size()) : "";
            contents.data_folder.reset();
            if (!folder.empty())
                contents.data_folder = std::move(folder);
            continue;
        }
        if (line.starts_with(kQuickKeysKey)) {
            contents.quick_keys = line.size() > kQuickKeysTag.size()
                ? line.substr(kQuickKeysTag.size(), kQuickKeysLength)
                : "";
            continue;
        }
        if (line.empty() || !contains_nocase(line, ".mem"))
            continue;
        // Systems past the limit are dropped without an error, and reading goes on, so a later
        // DATADIR or SYSQKEYS line is still taken.
        if (static_cast<int>(contents.systems.size()) < kProfileSystems)
            contents.systems.push_back(line);
    }
    // `bad()` marks a real read failure, not the end of the file; the error points at the line
    // after the last one read.
    if (in.bad()) {
        result.error = "the file could not be read past line " + num(number);
        result.error_line = number + 1;
    }
    return result;
}

ProfileReadResult read_profile_file(const std::filesystem::path& path)
{
    std::error_code ec;
    std::ifstream in;
    // Opening only regular files keeps a folder from being read; the exists check then picks which
    // message to give.
    if (std::filesystem::is_regular_file(path, ec))
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        ProfileReadResult result;
        result.error
            = std::filesystem::exists(path, ec) ? "the file cannot be opened" : "the file does not exist";
        return result;
    }
    return read_profile(in);
}

std::vector<std::string> profile_lines(const ProfileData& data, bool temp)
{
    std::vector<std::string> lines;
    // The extra three are the header and the two tag lines.
    lines.reserve(data.system_lines.size() + 3);
    lines.emplace_back(kProfileHeader);
    lines.insert(lines.end(), data.system_lines.begin(), data.system_lines.end());
    if (!temp) {
        lines.push_back(std::string(kDataDirTag) + data.data_folder);
        lines.push_back(std::string(kQuickKeysTag) + data.quick_keys);
    }
    return lines;
}

WriteResult write_profile_file(const std::filesystem::path& path, const ProfileData& data)
{
    const auto target = profile_target(path);
    // The temp test is made on the target path, after a bare extension has been expanded.
    return write_file_atomic(target, join_crlf(profile_lines(data, is_temp_profile(target.string()))));
}

std::string profile_failure_text(const std::string& path, const WriteResult& result)
{
    // The numeric code follows the colon with no space, e.g. "x.pfl NOT SAVED! Error while
    // saving:5".
    std::string text = path + " NOT SAVED! Error while saving:" + num(result.code);
    if (result.error == WriteError::FolderMissing)
        return text + " Selected Path/Folder does not exist.";
    if (result.error == WriteError::BadName)
        return text + " Bad Filename/number.";
    return text + " " + result.message;
}

} // namespace kyn
