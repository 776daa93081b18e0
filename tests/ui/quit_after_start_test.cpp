// `--quit-after-start`: the option taken from the command line, and a real start and exit
// of the main window with Qt's own message boxes, answered by the hook.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/settings.h"
#include "ui/ui_test_env.h"

#include "ui/main_window.h"
#include "ui/qt_prompter.h"
#include "ui/quit_after_start.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;

struct OptionCase {
    std::vector<std::string> args;
    bool given;
    int delay_ms;
    bool valid;
    std::vector<std::string> left; ///< the arguments the application sees
};

/// A case is named by its command line.
void PrintTo(const OptionCase& c, std::ostream* out)
{
    for (std::size_t i = 0; i < c.args.size(); ++i)
        *out << (i ? " " : "") << c.args[i];
}

class QuitAfterStartOptionTest : public ::testing::TestWithParam<OptionCase> { };

TEST_P(QuitAfterStartOptionTest, IsTakenOutOfTheArguments)
{
    const OptionCase& c = GetParam();
    std::vector<std::string> storage = c.args;
    std::vector<char*> argv;
    for (std::string& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());

    const QuitAfterStartOption option = take_quit_after_start(argc, argv.data());

    EXPECT_EQ(option.given, c.given);
    EXPECT_EQ(option.delay_ms, c.delay_ms);
    EXPECT_EQ(option.valid, c.valid);
    std::vector<std::string> left(argv.begin(), argv.begin() + argc);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(argv[static_cast<std::size_t>(argc)], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitAfterStartOptionTest,
    ::testing::Values(OptionCase { { "kyn230e" }, false, 0, true, { "kyn230e" } },
        OptionCase { { "kyn230e", "a.mem" }, false, 0, true, { "kyn230e", "a.mem" } },
        OptionCase { { "kyn230e", "--quit-after-start" }, true, 0, true, { "kyn230e" } },
        OptionCase { { "kyn230e", "a.mem", "--quit-after-start=1500", "b.mem" }, true, 1500, true,
            { "kyn230e", "a.mem", "b.mem" } },
        OptionCase { { "kyn230e", "--quit-after-start=" }, true, 0, false, { "kyn230e" } },
        OptionCase { { "kyn230e", "--quit-after-start=2s" }, true, 0, false, { "kyn230e" } },
        OptionCase { { "kyn230e", "--quit-after-start=-5" }, true, 0, false, { "kyn230e" } },
        OptionCase { { "kyn230e", "--quit-after-starting" }, false, 0, true,
            { "kyn230e", "--quit-after-starting" } }));

// The start tree's system is open, so the exit asks "Quick Save System Files First?" in a
// real message box: the hook answers it "No" and the exit runs to its end.
TEST(QuitAfterStart, ClosesTheShownWindowThroughItsOwnExit)
{
    test::IsolatedHome home;
    const Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    QtPrompter prompter;
    class NoOpener : public DesktopOpener {
    public:
        bool open_file(const std::string&) override { return false; }
        bool open_url(const std::string&) override { return false; }
    } opener;
    MainWindow window(folders, settings, prompter, opener);
    prompter.set_parent(&window);
    QuitAfterStart quit(0);
    window.start(StartOptions { false, QString::fromStdString((home / "app").string()) });
    ASSERT_TRUE(window.isVisible());
    quit.arm(window);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 20000));
    EXPECT_EQ(quit.answered(), QStringList { QStringLiteral("Quick Save System Files First?") });
    // Answered "No": nothing was saved, the work files went and the exit settings were written.
    EXPECT_FALSE(fs::exists(folders.work_area / "temp1.txt"));
    EXPECT_TRUE(settings.value("", "panewidth").has_value());
    EXPECT_TRUE(!fs::exists(folders.user_data) || fs::is_empty(folders.user_data));
}

} // namespace
} // namespace kyn::ui
