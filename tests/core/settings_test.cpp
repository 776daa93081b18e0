/*
 * Tests the settings read at startup and written at exit, the folder layout made at startup, and
 * INI file access. Values are stored with a trailing "x" marker, which `read_setting` strips and
 * `write_setting` adds. `read_start_settings` checks each stored value against fixed or
 * screen-based ranges, falls back to defaults, and writes corrected sort preferences back to the
 * store. `Folders::under` builds the paths that `create()` makes and cleans.
 * `read_ini`/`write_ini` work on a file, and `IniSection` parses one section from text.
 */
#include "core/folders.h"
#include "core/settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

// Screen size in twips; the window-position checks below are measured against it.
constexpr ScreenTwips kScreen { 28800, 16200 };

TEST(Settings, TrailingXConvention)
{
    MemorySettingsStore store;
    EXPECT_EQ(read_setting(store, "panewidth", "3000"), "3000");
    write_setting(store, "panewidth", "4000");
    EXPECT_EQ(store.value("", "panewidth"), "4000x");
    EXPECT_EQ(read_setting(store, "panewidth", "3000"), "4000");
    store.set_value("", "empty", "");
    // A stored empty value, which lacks the "x" marker, comes back empty rather than as the
    // default.
    EXPECT_EQ(read_setting(store, "empty", "1"), "");
}

TEST(Settings, DefaultsWithNothingStored)
{
    MemorySettingsStore store;
    auto s = read_start_settings(store, "/uasd", kScreen);
    EXPECT_EQ(s.win_state, 2);
    EXPECT_EQ(s.pane_width, 3000);
    EXPECT_TRUE(s.autosort);
    EXPECT_EQ(s.uasd_dir, "/uasd");
    EXPECT_TRUE(s.soft_options[1]);
    EXPECT_FALSE(s.soft_options[2]);
    EXPECT_FALSE(s.soft_options[18]);
    EXPECT_EQ(s.win_width, 11640);
    EXPECT_EQ(s.last_profile, "0");
}

TEST(Settings, StoredValuesAreCorrected)
{
    struct Case {
        const char* name;
        const char* stored;
        int StartSettings::*field;
        int expected;
    };
    // Pane width is held to 1000..10000. A left edge of 0 falls back to 100, and so does 28400,
    // which is too near the 28800 screen width, while 28000 is kept. Top 15800 against a height of
    // 16200 falls back the same way. A width of 900 returns to the 11640 default, and a window
    // state of 1 becomes 0.
    const Case cases[] = {
        { "panewidth", "500x", &StartSettings::pane_width, 1000 },
        { "panewidth", "20000x", &StartSettings::pane_width, 10000 },
        { "winleft", "0x", &StartSettings::win_left, 100 },
        { "winleft", "28400x", &StartSettings::win_left, 100 },
        { "winleft", "28000x", &StartSettings::win_left, 28000 },
        { "wintop", "15800x", &StartSettings::win_top, 100 },
        { "winwidth", "900x", &StartSettings::win_width, 11640 },
        { "winstate", "1x", &StartSettings::win_state, 0 },
    };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        store.set_value("", c.name, c.stored);
        EXPECT_EQ(read_start_settings(store, "", kScreen).*c.field, c.expected) << c.name << "=" << c.stored;
    }
    MemorySettingsStore store;
    // A boolean stored as 2 is not taken as true. A uasddir of "x" is empty once the marker is
    // stripped, so the passed default is used. Option 18 stored as 1 still reads as off.
    store.set_value("", "enterfreq", "2x");
    store.set_value("", "uasddir", "x");
    store.set_value("softie", "softoption18", "1x");
    auto s = read_start_settings(store, "/uasd", kScreen);
    EXPECT_FALSE(s.enter_freq);
    EXPECT_EQ(s.uasd_dir, "/uasd");
    EXPECT_FALSE(s.soft_options[18]);
}

TEST(Settings, WrongSortPreferenceIsReplacedAndWrittenBack)
{
    MemorySettingsStore store;
    // `freq_asc` holds 2, which is replaced by 3 and written back as "3x". `ltr_des` keeps its 8.
    // The missing `eda_des` is filled in the store with its default of 6.
    store.set_value("sort", "freq_asc", "2x");
    store.set_value("sort", "ltr_des", "8x");
    auto s = read_start_settings(store, "", kScreen);
    EXPECT_EQ(s.sort[0], 3);
    EXPECT_EQ(s.sort[7], 8);
    EXPECT_EQ(store.value("sort", "freq_asc"), "3x");
    EXPECT_EQ(store.value("sort", "eda_des"), "6x");
}

TEST(Settings, ExitWritesProfileOrDatadirNeverBoth)
{
    MemorySettingsStore store;
    // Only `datadir` is set, so `lastprofile` is not written at all. Unset values are still
    // written with their defaults, soft options as far as number 100 among them.
    ExitSettings v;
    v.datadir = "/docs";
    write_exit_settings(store, v);
    EXPECT_EQ(store.value("", "datadir"), "/docsx");
    EXPECT_FALSE(store.value("", "lastprofile"));
    EXPECT_EQ(store.value("", "autosort"), "Truex");
    EXPECT_EQ(store.value("softie", "softoption100"), "0x");
}

TEST(Folders, BackupSetsAreClearedFromSixOn)
{
    // Five backup sets survive `create()`, but a sixth makes it remove every set, so the count
    // drops from 6 to 0.
    for (int sets : { 5, 6 }) {
        test::TempDir dir;
        auto f = Folders::under(dir / "share", dir / "Documents");
        for (int i = 0; i < sets; ++i)
            std::filesystem::create_directories(f.backup / ("D1_T" + std::to_string(i)));
        f.create();
        EXPECT_TRUE(std::filesystem::is_directory(f.user_data));
        EXPECT_TRUE(std::filesystem::is_directory(f.work_area));
        const auto left = std::distance(std::filesystem::directory_iterator(f.backup), {});
        EXPECT_EQ(left, sets == 5 ? 5 : 0);
    }
}

TEST(Folders, StaleWorkFilesAreDeletedOthersKept)
{
    test::TempDir dir;
    auto f = Folders::under(dir / "share", dir / "Documents");
    f.create();
    // Every name except `keep.txt` fits one of the work-file patterns that
    // `delete_stale_work_files` removes.
    for (const char* name : { "temp1.txt", "temp200.txt", "newtemp7.txt", "upl20.txt", "kyn250c9.tmp", "lotemp.dat",
             "keep.txt" })
        test::write_bytes(f.work_area / name, "x");
    f.delete_stale_work_files();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.work_area), {}), 1);
    EXPECT_TRUE(std::filesystem::exists(f.work_area / "keep.txt"));
}

TEST(Ini, ReadsAndWritesKeysOfASection)
{
    test::TempDir dir;
    auto file = dir / "com246.ini";
    EXPECT_EQ(read_ini(file, "com", "port", "1"), "1");
    // The file uses CRLF lines, the section name matches regardless of case, and spaces around the
    // key and the value are trimmed.
    test::write_bytes(file, "[other]\r\nport=9\r\n[COM]\r\n port = 3 \r\n");
    EXPECT_EQ(read_ini(file, "com", "port", "1"), "3");
    EXPECT_EQ(read_ini(file, "com", "baud", "115200"), "115200");
    ASSERT_TRUE(write_ini(file, "com", "baud", "57600"));
    ASSERT_TRUE(write_ini(file, "com", "port", "4"));
    EXPECT_EQ(read_ini(file, "com", "baud", ""), "57600");
    EXPECT_EQ(read_ini(file, "com", "port", ""), "4");
    EXPECT_EQ(read_ini(file, "other", "port", ""), "9");
}

TEST(Ini, RepeatedSectionsAreOneAndTheFirstOfAKeyWins)
{
    // Both `[com]` and `[ Com ]` feed one lookup. For each key, the first value in file order
    // wins: port is 1 from the first block, and baud is 9 from the second block because the first
    // lacks it. The line `=empty` gives a value under the empty key.
    const IniSection com("[com]\nport=1\n[x]\nport=2\nbaud=7\n[ Com ]\nPORT=3\nbaud=9\n=empty\n", "COM");
    EXPECT_EQ(com.value("Port", "?"), "1");
    EXPECT_EQ(com.value("baud", "?"), "9");
    EXPECT_EQ(com.value("", "?"), "empty");
    EXPECT_EQ(com.value("parity", "?"), "?");
}

} // namespace
} // namespace kyn
