#include "core/file_io.h"

#include "core/text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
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
    // Seeded once: a random_device per file costs more than writing a small file.
    static thread_local std::mt19937 random { std::random_device {}() };
    auto temp = folder / ("." + name + "." + std::to_string(random() % 1000000) + ".tmp");
    std::FILE* f = std::fopen(temp.c_str(), "wb");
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
