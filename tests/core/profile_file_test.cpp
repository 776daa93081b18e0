/*
 * Tests reading and writing profile files. A profile is a header line followed by system paths and
 * optional `DATADIR#` and `SYSQKEYS#` lines. Reading goes through `read_profile` on a stream or
 * `read_profile_file` on a path; both report success, the parsed contents, and an error text with
 * its line number. Writing builds the lines with `profile_lines`, saves them through
 * `write_profile_file`, and on failure `profile_failure_text` turns the result into the user's
 * message. Name helpers decide the `.pfl` extension, the default target and which file counts as
 * the temporary profile.
 */
#include "core/file_io.h"
#include "core/profile_file.h"
#include "core/text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kyn {
namespace {

namespace fs = std::filesystem;

// Wraps the text in a stream so each case reaches `read_profile` without touching the disk.
ProfileReadResult read_text(const std::string& text)
{
    std::istringstream in(text);
    return read_profile(in);
}

TEST(ProfileReader, TakesSystemLinesDataFolderAndQuickKeys)
{
    // The keys are 100 characters: fifty '1' then fifty '0'. One case appends "XYZ" and still
    // expects only these 100 back, so the reader keeps just the first 100 characters of the quick
    // keys.
    const std::string keys = std::string(50, '1') + std::string(50, '0');
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> systems;
        std::optional<std::string> data_folder;
        std::optional<std::string> quick_keys;
    };
    const std::vector<Case> cases {
        { "the first line is never read, whatever it holds",
            join_crlf({ "/x/first.mem", "/a/police.mem", "/a/fire.MEM" }), { "/a/police.mem", "/a/fire.MEM" },
            {}, {} },
        { "empty lines and lines without .mem are skipped; LF endings read too",
            "KYN230 PRF V1.01\n\n/a/notes.txt\n/a/police.mem\n\n", { "/a/police.mem" }, {}, {} },
        { "the data folder and the quick keys are no systems, wherever they stand",
            join_crlf({ "KYN246 PRF V1.01", "DATADIR#:/home/u/scan.mem", "/a/one.mem",
                "SYSQKEYS#:" + keys + "XYZ", "/a/two.mem" }),
            { "/a/one.mem", "/a/two.mem" }, "/home/u/scan.mem", keys },
        { "an empty data folder names none",
            join_crlf({ "KYN396 PRF V1.01", "/a/one.mem", "DATADIR#:", "SYSQKEYS#:" }), { "/a/one.mem" }, {},
            "" },
        { "a bare DATADIR# line names none either", join_crlf({ "h", "DATADIR#" }), {}, {}, {} },
        { "an empty file lists nothing", "", {}, {}, {} },
    };
    // Every case must read without error; a failure prints the case name together with the
    // reader's error text.
    for (const auto& c : cases) {
        const auto r = read_text(c.text);
        EXPECT_TRUE(r) << c.name << ": " << r.error;
        EXPECT_EQ(r.contents.systems, c.systems) << c.name;
        EXPECT_EQ(r.contents.data_folder, c.data_folder) << c.name;
        EXPECT_EQ(r.contents.quick_keys, c.quick_keys) << c.name;
    }
}

TEST(ProfileReader, TakesTheFirst200SystemsAndStillReadsTheLinesAfterThem)
{
    std::vector<std::string> lines { "header" };
    // 205 system lines run past the 200 the reader keeps. The `DATADIR#` line after them shows
    // that reading goes on past the cap instead of stopping there.
    for (int i = 1; i <= 205; ++i)
        lines.push_back("/s/system" + num(i) + ".mem");
    lines.push_back("DATADIR#:/s");
    const auto r = read_text(join_crlf(lines));
    ASSERT_EQ(r.contents.systems.size(), 200u);
    EXPECT_EQ(r.contents.systems.back(), "/s/system200.mem");
    EXPECT_EQ(r.contents.data_folder, "/s");
}

TEST(ProfileReader, BinaryDataIsAnErrorThatNamesTheLine)
{
    // The explicit length of 6 keeps the embedded NUL byte and the byte after it, which a plain
    // literal would cut off at the NUL.
    const auto r = read_text(join_crlf({ "header", "/a/one.mem",
        std::string("\x7f"
                    "ELF\0\x01",
            6) }));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error_line, 3);
    EXPECT_NE(r.error.find("line 3"), std::string::npos) << r.error;

    test::TempDir dir;
    const auto missing = read_profile_file(dir / "none.pfl");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, "the file does not exist");
}

TEST(ProfileWriter, WritesHeaderSystemsDataFolderAndQuickKeys)
{
    // The empty middle entry is written as a blank line but is skipped when the file is read back,
    // so only two systems return.
    const ProfileData data { { "/a/one.mem", "", "/a/two.mem" }, "/home/u/data", std::string(100, '1') };
    EXPECT_EQ(profile_lines(data, false),
        (std::vector<std::string> { "KYN396 PRF V1.01", "/a/one.mem", "", "/a/two.mem",
            "DATADIR#:/home/u/data", "SYSQKEYS#:" + std::string(100, '1') }));
    // With `true`, the data folder and quick-keys lines are left out. The file check below expects
    // this shorter form on disk for `tempprof.pfl`, while `home.pfl` keeps both lines.
    EXPECT_EQ(profile_lines(data, true),
        (std::vector<std::string> { "KYN396 PRF V1.01", "/a/one.mem", "", "/a/two.mem" }));

    test::TempDir dir;
    ASSERT_TRUE(write_profile_file(dir / "tempprof.pfl", data));
    EXPECT_EQ(read_file(dir / "tempprof.pfl"), join_crlf(profile_lines(data, true)));
    ASSERT_TRUE(write_profile_file(dir / "home.pfl", data));
    const auto back = read_profile_file(dir / "home.pfl");
    EXPECT_EQ(back.contents.systems, (std::vector<std::string> { "/a/one.mem", "/a/two.mem" }));
    EXPECT_EQ(back.contents.data_folder, "/home/u/data");
    EXPECT_EQ(back.contents.quick_keys, std::string(100, '1'));
}

TEST(ProfileWriter, FailedWriteLeavesTheOldProfileAndSaysWhy)
{
    test::TempDir dir;
    const ProfileData data { { "/a/one.mem" }, "/d", "1" };
    // Writing into a folder that does not exist fails, and the failure text carries error 2 with
    // the missing-folder wording after the given path.
    const auto missing = write_profile_file(dir / "gone" / "home.pfl", data);
    ASSERT_FALSE(missing);
    EXPECT_EQ(profile_failure_text("/x/home.pfl", missing),
        "/x/home.pfl NOT SAVED! Error while saving:2 Selected Path/Folder does not exist.");

    // A folder standing where the profile should go: the rename fails, nothing is left over.
    fs::create_directories(dir / "taken.pfl" / "inside");
    const auto blocked = write_profile_file(dir / "taken.pfl", data);
    ASSERT_FALSE(blocked);
    EXPECT_NE(profile_failure_text("taken.pfl", blocked).find("NOT SAVED!"), std::string::npos);
    // Only the `taken.pfl` folder remains in the temporary directory, so the failed write left no
    // temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(ProfileNames, ExtensionAndBareExtensionRules)
{
    EXPECT_EQ(with_profile_extension("/a/home"), "/a/home.pfl");
    EXPECT_EQ(with_profile_extension("/a/HOME.PFL"), "/a/HOME.PFL");
    // A bare `.pfl` with no folder gets the default file name, while the same name inside a folder
    // is kept as given.
    EXPECT_EQ(profile_target(".pfl"), fs::path("246profile.pfl"));
    EXPECT_EQ(profile_target("/a/.pfl"), fs::path("/a/.pfl"));
    EXPECT_TRUE(is_temp_profile("/a/tempprof.pfl"));
    EXPECT_FALSE(is_temp_profile("/a/home.pfl"));
}

} // namespace
} // namespace kyn
