#pragma once
// A fresh folder under the system's temporary folder, removed with its contents when
// the test ends.
#include <filesystem>
#include <string>

namespace kyn::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

/// Writes bytes to a file, creating its folder.
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace kyn::test
