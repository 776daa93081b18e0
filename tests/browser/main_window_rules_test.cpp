// The start, exit and timer rules of the main window that need no window.
#include "browser/app_lifecycle.h"
#include "browser/backup_ticker.h"
#include "browser/status_page.h"
#include "core/workspace.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

// The address is the text after "<WEB>" or "<WEB=" up to "</WEB>". A missing close mark, or a
// close that comes before the open, gives "".
TEST(StatusPage, WebAddressBetweenMarks)
{
    struct Case {
        const char* page;
        const char* address;
    };
    for (auto c : { Case { "x <WEB>http://www.example.org/</WEB> y", "http://www.example.org/" },
             Case { "<WEB=https://a.b</WEB>", "https://a.b" }, Case { "<WEB>http://x</WEB", "" },
             Case { "no marks", "" }, Case { "</WEB><WEB>", "" } })
        EXPECT_EQ(status_web_address(c.page), c.address) << c.page;
}

// The exit address must pass is_web_address (http or https, scheme in any case, something after
// "//") and contain "www"; otherwise the result is nullopt.
TEST(StatusPage, ExitOpensOnlyHttpAddressesWithWww)
{
    EXPECT_EQ(exit_web_address("<WEB>https://www.example.org/news</WEB>"), "https://www.example.org/news");
    EXPECT_EQ(exit_web_address("<WEB>http://example.org</WEB>"), std::nullopt);
    EXPECT_EQ(exit_web_address("<WEB>file:///www./etc/passwd</WEB>"), std::nullopt);
    EXPECT_EQ(exit_web_address("<WEB>www.example.org</WEB>"), std::nullopt);
    EXPECT_EQ(exit_web_address(""), std::nullopt);
    EXPECT_TRUE(is_web_address("HTTPS://www.x"));
    EXPECT_FALSE(is_web_address("http://"));
    EXPECT_FALSE(is_web_address("javascript:alert(1)"));
}

TEST(StatusPage, UrlFromHost)
{
    EXPECT_EQ(status_page_url("status.example.org"), "http://status.example.org/status/kyn230e.html");
    EXPECT_EQ(status_page_url("https://h:8443/"), "https://h:8443/status/kyn230e.html");
}

// Twenty false ticks, then true on the 21st. A backup that falls due while tick(true) is passed
// waits, runs on the first tick(false), and leaves the count at 0.
TEST(BackupTicker, EveryTwentyFirstTickAndHeldDuringASession)
{
    BackupTicker ticker;
    for (int i = 1; i < 21; ++i)
        ASSERT_FALSE(ticker.tick(false)) << i;
    EXPECT_TRUE(ticker.tick(false));
    for (int i = 1; i < 21; ++i)
        ASSERT_FALSE(ticker.tick(false)) << i;
    // Due while a scanner session runs: waits, then runs on the first free tick.
    EXPECT_FALSE(ticker.tick(true));
    EXPECT_FALSE(ticker.tick(true));
    EXPECT_TRUE(ticker.tick(false));
    EXPECT_EQ(ticker.count(), 0);
}

// The folders are not created here; the second test calls finish_exit without creating them.
class ExitSequence : public ::testing::Test {
protected:
    test::TempDir home;
    Workspace workspace { Folders::under(home / "data", home / "docs") };
    MemorySettingsStore store;
};

// Finishing with no profile open removes work file 1, writes "datadir" and "panewidth", and leaves
// "lastprofile" unwritten.
TEST_F(ExitSequence, FinishRemovesWorkFilesAndWritesDatadirWithoutProfile)
{
    workspace.folders().create();
    workspace.build_start_tree(false);
    ASSERT_TRUE(workspace.write_editor_to_work_file(1));
    ASSERT_TRUE(std::filesystem::exists(workspace.work_file(1)));
    ExitSettings values;
    values.pane_width = 1234;
    finish_exit(workspace, store, values);
    EXPECT_FALSE(std::filesystem::exists(workspace.work_file(1)));
    EXPECT_EQ(read_setting(store, "datadir", "?"), workspace.user_data_folder().string());
    EXPECT_EQ(read_setting(store, "lastprofile", "none"), "none");
    EXPECT_EQ(read_setting(store, "panewidth", ""), "1234");
}

// With a profile open, "lastprofile" is written and "datadir" is not.
TEST_F(ExitSequence, FinishWritesLastProfileOnlyWhileOneIsOpen)
{
    workspace.set_profile("/p/my.pfl");
    finish_exit(workspace, store, ExitSettings {});
    EXPECT_EQ(read_setting(store, "lastprofile", "none"), "/p/my.pfl");
    EXPECT_EQ(read_setting(store, "datadir", "none"), "none");
}

} // namespace
} // namespace kyn
