/*
 * Gives each test its own temporary folder, removed with everything in it on destruction, and
 * writes raw bytes to files beneath it.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>

namespace kyn::test {

TempDir::TempDir()
{
    std::random_device rd;
    for (;;) {
        m_path = std::filesystem::temp_directory_path() / ("kyn230e-test-" + std::to_string(rd()));
        // Returns false when the folder already exists, so a clashing name draws another random
        // number.
        if (std::filesystem::create_directories(m_path))
            break;
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace kyn::test
