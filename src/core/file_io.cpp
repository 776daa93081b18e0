#include "core/file_io.h"

#include "core/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <chrono>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

namespace kyn {

std::optional<std::string> read_file(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read straight into a string of the file's size: a profile of 200 systems reads
    // tens of megabytes, and every extra copy shows.
    std::string bytes;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.eof() || !in)
            return bytes;
    }
    // A file that grew while it was read, or one whose size is not known: the rest.
    in.clear();
    std::ostringstream rest;
    rest << in.rdbuf();
    bytes += rest.str();
    return bytes;
}

std::optional<std::vector<std::string>> read_lines(const std::filesystem::path& path)
{
    auto bytes = read_file(path);
    if (!bytes)
        return std::nullopt;
    return split_lines(*bytes);
}

std::string join_crlf(const std::vector<std::string>& lines)
{
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

namespace {

/// ".NAME.NNNNNN.tmp": the temporary file a write puts beside NAME.
bool is_temp_name(const std::string& name)
{
    constexpr std::string_view suffix = ".tmp";
    if (name.size() < 1 + 1 + 1 + suffix.size() || name.front() != '.'
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const auto stem = std::string_view(name).substr(0, name.size() - suffix.size());
    const auto dot = stem.rfind('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == stem.size())
        return false;
    for (auto c : stem.substr(dot + 1))
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

std::size_t remove_stale_temp_files(const std::filesystem::path& folder,
                                    std::chrono::seconds older_than)
{
    std::error_code ec;
    std::size_t removed = 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (!is_temp_name(name) || !it->is_regular_file(ec))
            continue;
        const auto written = it->last_write_time(ec);
        if (ec || now - written < older_than)
            continue;
        if (std::filesystem::remove(it->path(), ec))
            ++removed;
    }
    return removed;
}

WriteResult write_file_atomic(const std::filesystem::path& path, std::string_view bytes)
{
    WriteResult result;
    const auto name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
        result.error = WriteError::BadName;
        result.code = EINVAL;
        result.message = "bad file name";
        return result;
    }
    std::error_code ec;
    auto folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    if (!std::filesystem::is_directory(folder, ec)) {
        result.error = WriteError::FolderMissing;
        result.code = ENOENT;
        result.message = "folder does not exist";
        return result;
    }
    // A process killed between writing its temporary file and renaming it leaves the
    // file behind; the first write into a folder removes those that are old enough to be
    // no other writer's. Once per folder and run, so a switch's hand-over stays quick.
    {
        static std::mutex swept_lock;
        static std::set<std::filesystem::path> swept;
        std::lock_guard lock(swept_lock);
        if (swept.insert(std::filesystem::absolute(folder, ec)).second)
            remove_stale_temp_files(folder, std::chrono::minutes(10));
    }
    // Seeded once: a random_device per file costs more than writing a small file.
    static thread_local std::mt19937 random { std::random_device {}() };
    // "x": never open another writer's temporary file of the same name.
    std::filesystem::path temp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 8 && !f; ++attempt) {
        temp = folder / ("." + name + "." + std::to_string(random() % 1000000) + ".tmp");
        f = std::fopen(temp.c_str(), "wbx");
        if (!f && errno != EEXIST)
            break;
    }
    if (!f) {
        result.error = errno == ENAMETOOLONG || errno == EINVAL ? WriteError::BadName : WriteError::Io;
        result.code = errno;
        result.message = std::strerror(errno);
        return result;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            ok = false;
            err = ec.value();
        }
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
        result.error = WriteError::Io;
        result.code = err;
        result.message = std::strerror(err);
    }
    return result;
}

void remove_file(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace kyn
