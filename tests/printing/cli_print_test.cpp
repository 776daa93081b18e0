// kyn230e-cli print: a system file's channel lists as a PDF, read back with pdftotext.
#include "core/system_file.h"
#include "core/work_file.h"
#include "support/cli_run.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace kyn {
namespace {

namespace fs = std::filesystem;

TEST(CliPrint, WritesTheGroupsAsAPdfWithoutADisplay)
{
    test::TempDir dir;
    // Builds that lack the print command do not list it in `--help`, so the test is skipped.
    const auto help = test::run_program("", KYN_CLI_PATH, { "--help" }, dir.path());
    if (help.out.find("kyn230e-cli print") == std::string::npos)
        GTEST_SKIP() << "built without the user interface: no print command";

    // Groups 1 and 3 in use; group 1 has 60 rows, row 55 used, so two pages.
    auto system = std::make_unique<SystemRecord>();
    // The system is built in memory and written as Police.mem, together with the work-file lines
    // of its grids.
    system->params[param::name] = "Police";
    system->params[param::type] = "0";
    system->params[param::kind] = "1";
    auto grids = std::make_unique<EditorGrids>();
    grids->switch_kind(SystemKind::Conventional);
    for (int g : { 1, 3 }) {
        system->groups[g][group_field::name] = "Group" + std::to_string(g);
        system->groups[g][group_field::in_use] = "1";
        grids->set_tab_visible(g, true);
        grids->group(g).set_slots(60);
    }
    // Row 55 is the only used row. Printing runs to it, giving a page of 50 rows and then a second
    // page.
    grids->group(1).set_cell(55, 1, "460.0250");
    grids->group(1).set_cell(55, 2, "Fire Tac");
    const fs::path mem = dir / "Police.mem";
    ASSERT_TRUE(write_system_file(mem, *system, work_file_lines(*grids)));

    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> groups; ///< the "Group: " line of each page
    };
    // With no option and with `--all`, group 1 prints on two pages. Group 3 has no used rows and
    // prints one line on one page. `--group 3` prints only that page.
    const Case cases[] {
        { {}, { "Group: Group1", "Group: Group1", "Group: Group3" } },
        { { "--all" }, { "Group: Group1", "Group: Group1", "Group: Group3" } },
        { { "--group", "3" }, { "Group: Group3" } },
    };
    const fs::path pdf = dir / "out.pdf";
    for (const Case& c : cases) {
        std::vector<std::string> args { "print", mem.string() };
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), { "-o", pdf.string() });
        // No display: the command must not need one.
        const auto r = test::run_program(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", KYN_CLI_PATH, args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const auto pages = test::pdf_pages(pdf);
        ASSERT_EQ(pages.size(), c.groups.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const auto lines = test::text_lines(pages[p]);
            ASSERT_GE(lines.size(), 3u);
            // `rfind` at position 0 is a prefix check. The header continues with the date.
            EXPECT_EQ(lines[0].rfind("Kynovo for Uniden USC230E - ", 0), 0u) << lines[0];
            EXPECT_EQ(lines[1].rfind("System: Police / Conventional", 0), 0u) << lines[1];
            EXPECT_EQ(lines[2].rfind(c.groups[p], 0), 0u) << lines[2];
        }
        if (c.groups.size() == 3) {
            // Row 55 must be on the second page of group 1.
            EXPECT_NE(pages[1].find("55: "), std::string::npos) << pages[1];
        }
        // The PDF is removed so the next case and the refusal checks start without one.
        fs::remove(pdf);
    }

    // A group not in use, a missing file and an unwritable output are refused by name.
    struct Refusal {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    // Group 2 was never set in use. A missing file and a group not in use exit with 2, an
    // unwritable path with 1, and a missing `-o` with 64 and a usage line.
    const Refusal refusals[] {
        { { "print", mem.string(), "--group", "2", "-o", pdf.string() }, 2, "group 2 is not in use" },
        { { "print", (dir / "none.mem").string(), "-o", pdf.string() }, 2, "Not found" },
        { { "print", mem.string(), "-o", (dir / "no folder" / "x.pdf").string() }, 1, "cannot write" },
        { { "print", mem.string() }, 64, "usage" },
    };
    for (const Refusal& r : refusals) {
        const auto run = test::run_program("", KYN_CLI_PATH, r.args, dir.path());
        EXPECT_EQ(run.status, r.status) << r.says;
        EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
        // No refusal may leave a PDF behind.
        EXPECT_FALSE(fs::exists(pdf));
    }
}

} // namespace
} // namespace kyn
