// Temporary files that a killed save left beside its file.
#include "core/file_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace kyn {
namespace {

namespace fs = std::filesystem;

// Writes a short body, then moves the modification time back by `age`, so the removal rule sees a
// file that many minutes old without the test having to wait.
void touch(const fs::path& path, std::chrono::minutes age)
{
    std::ofstream(path) << "partial";
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// Sorting makes the comparison with an expected list independent of the directory iteration order,
// which the filesystem library leaves unspecified.
std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(StaleTempFiles, OnlyOldTemporaryFilesOfAWriteAreRemoved)
{
    test::TempDir dir;
    const auto folder = dir.path();
    touch(folder / ".Police.mem.123456.tmp", std::chrono::minutes(60)); // a killed save
    touch(folder / ".Police.mem.7.tmp", std::chrono::minutes(11));      // a killed save
    touch(folder / ".Police.mem.654321.tmp", std::chrono::minutes(1));  // perhaps a writer now
    touch(folder / ".hidden.tmp", std::chrono::minutes(60));            // not ours: no number
    touch(folder / "notes.123.tmp", std::chrono::minutes(60));          // not ours: not hidden
    touch(folder / ".Fire.mem.12a.tmp", std::chrono::minutes(60));      // not ours: not a number
    touch(folder / ".Fire.mem.123.tmp.keep", std::chrono::minutes(60)); // not ours
    fs::create_directory(folder / ".dir.123.tmp");

    // With a 10-minute limit, only the 60- and 11-minute files both fit the hidden
    // `.name.digits.tmp` pattern and are old enough. The 1-minute file may still belong to a
    // running writer, and the directory is kept even though its name fits.
    EXPECT_EQ(remove_stale_temp_files(folder, std::chrono::minutes(10)), 2u);
    EXPECT_EQ(names_in(folder),
              (std::vector<std::string> { ".Fire.mem.123.tmp.keep", ".Fire.mem.12a.tmp",
                                          ".Police.mem.654321.tmp", ".dir.123.tmp", ".hidden.tmp",
                                          "notes.123.tmp" }));
}

TEST(StaleTempFiles, TheFirstWriteIntoAFolderClearsWhatAKillLeft)
{
    test::TempDir dir;
    const auto folder = dir.path() / "systems";
    fs::create_directory(folder);
    touch(folder / ".Police.mem.123456.tmp", std::chrono::minutes(60));

    // The write clears the hour-old leftover as well as placing its own file, so afterwards only
    // the target is left in the folder.
    ASSERT_TRUE(write_file_atomic(folder / "Police.mem", "whole"));
    EXPECT_EQ(names_in(folder), (std::vector<std::string> { "Police.mem" }));
    EXPECT_EQ(read_file(folder / "Police.mem"), "whole");
}

TEST(StaleTempFiles, NoFolderIsNoError)
{
    test::TempDir dir;
    // A folder that does not exist counts as zero removals, not as an error.
    EXPECT_EQ(remove_stale_temp_files(dir.path() / "missing", std::chrono::minutes(10)), 0u);
}

} // namespace
} // namespace kyn
