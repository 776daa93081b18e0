// Printing: the pages as they come out of the PDF (read back with pdftotext), the preview
// the system editor and the quick-key overview open, the PDF written when there is no
// printer, and a failed print's message.
//
// The domain's headers come before Qt's.
#include "core/workspace.h"
#include "printing/print_layout.h"
#include "support/pdf_text.h"
#include "support/scripted_prompter.h"
#include "ui_test_env.h"

#include "ui/main_window.h"
#include "ui/page_painter.h"
#include "ui/print_preview_window.h"
#include "ui/quick_key_layout_window.h"
#include "ui/system_editor_window.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QPrinterInfo>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDate = "13/12/2026";
// Cell i of kCells must start under heading i of kHeadings, so both lists keep the same order and
// length (ten entries).
const std::vector<std::string> kCells { "151.8125", "Dispatch North", "Off", "67.0", "On", "Off", "Off",
    "Auto", "FM", "On" };
const std::vector<std::string> kHeadings { "Frequency", "Name", "L/Out", "CTCSS", "C L/Out", "Att", "Alert",
    "Step", "Mode", "Pri" };

/// Fills row r of a conventional grid with kCells (Alert Level and Comments as well,
/// which are not printed).
void fill(GroupGrid& grid, int r)
{
    // Maps kCells index i to grid column columns[i]. Column 8 is left out of the map so that the
    // ten printed cells stay paired with the ten headings, and column 0 is never written.
    const int columns[] { 1, 2, 3, 4, 5, 6, 7, 9, 10, 11 };
    for (std::size_t i = 0; i < kCells.size(); ++i)
        grid.set_cell(r, columns[i], kCells[i]);
    grid.set_cell(r, 8, "0");
    grid.set_cell(r, 12, "not printed");
}

/// Where each heading starts on the heading line, as pdftotext lays it out.
std::vector<std::size_t> heading_columns(const std::string& heading, const std::vector<std::string>& names)
{
    // Each search starts just past the previous match, so headings are found in order. "L/Out"
    // therefore matches its own heading and not the tail of the later "C L/Out".
    std::vector<std::size_t> at;
    std::size_t from = 0;
    for (const auto& name : names) {
        from = heading.find(name, from);
        at.push_back(from);
        // A missing heading pushes npos and stops, so the result is shorter than names and its
        // back() is npos, which rows_under_header checks.
        if (from == std::string::npos)
            break;
        from += name.size();
    }
    return at;
}

// Builds one system, "Police", whose group 1 is named "Dispatch", and a 200 by 13 grid that the
// tests fill starting at row 1.
struct PrintedPages : ::testing::Test {
    PrintedPages()
    {
        system->params[param::name] = "Police";
        system->params[param::type] = "0";
        system->groups[1][group_field::name] = "Dispatch";
    }

    /// The pages of group 1 printed as a PDF and read back.
    std::vector<std::string> printed(SystemKind kind)
    {
        // Every call writes the same group.pdf in the temporary folder, overwriting the previous
        // one.
        const fs::path pdf = dir / "group.pdf";
        const PrintDocument document { "Police", group_pages(*system, 1, grid, kind, kDate) };
        // The PaintOutcome is tested as a bool. EXPECT rather than ASSERT lets the caller still
        // read back and report the pages.
        EXPECT_TRUE(write_pdf(document, QString::fromStdString(pdf.string())));
        return test::pdf_pages(pdf);
    }

    /// Checks the page header and the heading of a page; gives the row lines under it.
    std::vector<std::string> rows_under_header(const std::string& page, std::vector<std::size_t>& columns)
    {
        const auto lines = test::text_lines(page);
        EXPECT_GE(lines.size(), 5u);
        if (lines.size() < 5)
            return {};
        EXPECT_EQ(lines[0].find("Kynovo for Uniden USC230E - 13/12/2026"), 0u) << lines[0];
        EXPECT_EQ(lines[1].find("System: Police / Conventional"), 0u) << lines[1];
        EXPECT_EQ(lines[2].find("Group: Dispatch"), 0u) << lines[2];
        // Fills the caller's columns with each heading's character offset. A back() of npos means
        // a heading was not found.
        columns = heading_columns(lines[3], kHeadings);
        EXPECT_EQ(columns.back() != std::string::npos, true) << "heading: " << lines[3];
        return std::vector<std::string>(lines.begin() + 4, lines.end());
    }

    /// A full row: its number and every cell starting under its heading.
    void expect_full_row(const std::string& line, int number, const std::vector<std::size_t>& columns)
    {
        // A row starts with its number and ": ". Each cell must then begin at exactly its
        // heading's offset: compare returns 0 only when kCells[i] sits there.
        EXPECT_EQ(line.find(std::to_string(number) + ": "), 0u) << line;
        // Bounded by columns.size() as well, because heading_columns stops early when a heading is
        // missing.
        for (std::size_t i = 0; i < kCells.size() && i < columns.size(); ++i)
            EXPECT_EQ(line.compare(columns[i], kCells[i].size(), kCells[i]), 0)
                << "'" << kCells[i] << "' is not under '" << kHeadings[i] << "' in: " << line;
    }

    test::TempDir dir;
    std::unique_ptr<SystemRecord> system = std::make_unique<SystemRecord>();
    GroupGrid grid { 200, 13 };
};

// At 50 rows a page, 120 rows give page 1 rows 1-50, page 2 rows 51-100 and page 3 rows 101-120.
// number runs across pages, so after each page it must equal min(120, 50*(p+1)), which is 50, 100
// and 120.
TEST_F(PrintedPages, HundredAndTwentyRowsGoOnThreePagesEachUnderTheHeader)
{
    for (int r = 1; r <= 120; ++r)
        fill(grid, r);
    const auto pages = printed(SystemKind::Conventional);
    ASSERT_EQ(pages.size(), 3u);
    int number = 0;
    for (int p = 0; p < 3; ++p) {
        std::vector<std::size_t> columns;
        for (const auto& line : rows_under_header(pages[static_cast<std::size_t>(p)], columns))
            expect_full_row(line, ++number, columns);
        EXPECT_EQ(number, std::min(120, 50 * (p + 1))) << "rows up to page " << p + 1;
    }
}

TEST_F(PrintedPages, UnusedRowsAndEmptyGroupsPrintDashes)
{
    // The first pass prints an empty group, which has one dashed row. The second pass fills only
    // row 3, so rows 1 and 2 print dashes and row 3 is the last row printed.
    for (bool row3 : { false, true }) {
        // Clears the grid so that the second pass does not inherit cells from the first.
        grid.clear_cells();
        if (row3)
            fill(grid, 3);
        const auto pages = printed(SystemKind::Conventional);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<std::size_t> columns;
        const auto rows = rows_under_header(pages[0], columns);
        ASSERT_EQ(rows.size(), row3 ? 3u : 1u);
        for (std::size_t i = 0; i < (row3 ? 2u : 1u); ++i) {
            EXPECT_EQ(rows[i].find(std::to_string(i + 1) + ": "), 0u) << rows[i];
            // "--" stands one cell right of the frequencies' column, the same on every row.
            const std::size_t dashes = rows[i].find("--");
            // The dashes must start one or two characters after the frequency heading's offset.
            EXPECT_GT(dashes, columns[0]) << rows[i];
            EXPECT_LE(dashes, columns[0] + 2) << rows[i];
            // Compared with the first row's position, so every dashed row lines up.
            EXPECT_EQ(dashes, rows[0].find("--"));
        }
        if (row3)
            expect_full_row(rows[2], 3, columns);
    }
}

TEST_F(PrintedPages, ARaceGroupPrintsTheConventionalColumns)
{
    fill(grid, 1);
    const auto pages = printed(SystemKind::Race);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::size_t> columns;
    const auto rows = rows_under_header(pages[0], columns);
    ASSERT_EQ(rows.size(), 1u);
    expect_full_row(rows[0], 1, columns);
    // "not printed" is what fill writes into column 12, so it must not appear anywhere on the
    // page.
    EXPECT_EQ(pages[0].find("not printed"), std::string::npos);
}

// Builds two systems and one group with a quick key, lockout and in-use flag, then reads back the
// overview of all systems and the overview of system 1.
TEST(PrintedOverview, BothViewsReadBackInOrder)
{
    test::TempDir dir;
    auto tables = std::make_unique<SystemTables>();
    (*tables)[1].params[param::name] = "Police";
    (*tables)[1].params[param::quick_key] = "4";
    (*tables)[2].params[param::name] = "Fire";
    (*tables)[2].params[param::quick_key] = "2";
    auto& group = (*tables)[1].groups[1];
    group[group_field::name] = "Tac";
    group[group_field::quick_key] = "10";
    group[group_field::lockout] = "1";
    group[group_field::in_use] = "1";

    // Pairs a layout with the exact lines its single page must read back, after leading spaces are
    // stripped.
    struct Case {
        QuickKeyLayout layout;
        std::vector<std::string> lines;
    };
    // Fire's stored "2" is expected as "Quickkey: 1" and Police's "4" as "Quickkey: 3", with Fire
    // listed first. The group's "10" is expected under "QuicKey 0 :", and its lockout appears as
    // "/L" after its name.
    Case cases[] {
        { QuickKeyLayout(*tables),
            { "Kynovo for Uniden USC230E - 13/12/2026", "Quickkey: 1", "Fire", "Quickkey: 3", "Police" } },
        { QuickKeyLayout::for_system(*tables, 1),
            { "Kynovo for Uniden USC230E - 13/12/2026", "Group Qkeys for System: Police",
                "System QuickKey: 3", "QuicKey 0 :", "Tac/L" } },
    };
    for (const Case& c : cases) {
        // Both cases write the same file, and the second overwrites the first.
        const fs::path pdf = dir / "overview.pdf";
        ASSERT_TRUE(
            write_pdf(quick_key_document(c.layout, *tables, kDate), QString::fromStdString(pdf.string())));
        const auto pages = test::pdf_pages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<std::string> lines;
        for (const auto& line : test::text_lines(pages[0]))
            lines.push_back(line.substr(line.find_first_not_of(' ')));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(PrintedPdf, AFileThatCannotBeWrittenGivesTheReasonAndLeavesNothing)
{
    test::TempDir dir;
    // The parent folder does not exist, so the write has to fail.
    const fs::path pdf = dir / "missing folder" / "group.pdf";
    const PaintOutcome written
        = write_pdf(PrintDocument { "x", { PrintPage { {}, 4 } } }, QString::fromStdString(pdf.string()));
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(pdf));
    const std::string message = print_failure_message(written);
    EXPECT_EQ(message.rfind("Problem in printerroutine bank: 4 Error: ", 0), 0u) << message;
    // The message must carry a reason after the fixed prefix, not just the prefix.
    EXPECT_GT(message.size(), std::string("Problem in printerroutine bank: 4 Error: ").size()) << "a reason";
}

/// Records the files it was asked to open.
class RecordingOpener : public DesktopOpener {
public:
    // Records the path and reports success, so the window goes on as if the desktop had opened the
    // file.
    bool open_file(const std::string& path) override
    {
        opened.push_back(path);
        return true;
    }
    bool open_url(const std::string&) override { return true; }
    std::vector<std::string> opened;
};

class GuiPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a printer, Print writes a PDF and hands it to the opener, which is the path
        // these tests check.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            GTEST_SKIP() << "a printer is installed: Print would open the print dialog";
        m_window = std::make_unique<MainWindow>(folders, settings, prompter, opener);
        m_window->start(StartOptions { false, QString::fromStdString((home / "app").string()) });
        // An ASSERT in SetUp stops the test before any step runs on a window that was never shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // Destroys the window while the prompter, opener, settings and folders it was given still
    // exist.
    void TearDown() override { m_window.reset(); }

    MainWindow& window() { return *m_window; }
    Workspace& ws() { return m_window->workspace(); }

    // Polls until a PrintPreviewWindow appears under parent. If it never appears, qWaitFor times
    // out and the function returns null, which callers ASSERT against.
    PrintPreviewWindow* preview_of(QWidget* parent)
    {
        PrintPreviewWindow* preview = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (preview = parent->findChild<PrintPreviewWindow*>()) != nullptr; });
        return preview;
    }

    test::IsolatedHome home;
    Folders folders = Folders::under(home / "data", home / "docs");
    MemorySettingsStore settings;
    test::ScriptedPrompter prompter;
    RecordingOpener opener;

private:
    std::unique_ptr<MainWindow> m_window;
};

TEST_F(GuiPrint, CurrentGroupPreviewsThenPrintsAPdfIntoTheDocumentsFolderWithoutAPrinter)
{
    // Selects group 2 of system 1 and fills row 3, so the group's single page holds one used row.
    ws().click(group_key(1, 2));
    window().system_editor()->show_group(2);
    fill(ws().grids().group(2), 3);

    auto* menu = window().system_editor()->menu_bar();
    menu->findChild<QAction*>(QStringLiteral("editorPrintGroup"))->trigger();
    // A QPointer turns null when the preview is destroyed, which lets the test observe that the
    // window closes after printing.
    QPointer<PrintPreviewWindow> preview = preview_of(window().system_editor());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->preview()->pageCount(), 1);
    EXPECT_EQ(preview->document().pages.front().group, 2);

    preview->print_action()->trigger();
    ASSERT_EQ(opener.opened.size(), 1u) << "the PDF opens in the desktop's viewer";
    // The path handed to the opener is the PDF that was written, and it must lie in the user data
    // folder.
    const fs::path pdf = opener.opened[0];
    EXPECT_EQ(pdf.parent_path(), folders.user_data);
    const auto pages = test::pdf_pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("3: "), std::string::npos);
    EXPECT_NE(pages[0].find("151.8125 "), std::string::npos) << pages[0];
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); })) << "the preview closes once printed";

    // A second print never replaces the first PDF.
    menu->findChild<QAction*>(QStringLiteral("editorPrintAll"))->trigger();
    preview = preview_of(window().system_editor());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->preview()->pageCount(), static_cast<int>(groups_in_use(ws().grids()).size()));
    preview->print_action()->trigger();
    ASSERT_EQ(opener.opened.size(), 2u);
    // A different path, together with the check that the first file still exists, shows the second
    // print did not overwrite the first.
    EXPECT_NE(opener.opened[1], opener.opened[0]);
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(GuiPrint, SaveAsPdfWritesTheChosenFileOrSaysWhyNot)
{
    ws().click(group_key(1, 1));
    window().system_editor()->show_group(1);
    window().system_editor()->menu_bar()->findChild<QAction*>(QStringLiteral("editorPrintGroup"))->trigger();
    QPointer<PrintPreviewWindow> preview = preview_of(window().system_editor());
    ASSERT_TRUE(preview);
    const fs::path chosen = home / "out";
    // Queues two save answers. The first has no suffix and must produce out.pdf. The second points
    // into a missing folder and must produce the failure message for group 1.
    prompter.save_file_answer(chosen.string()).save_file_answer((home / "no such folder" / "x.pdf").string());
    preview->save_action()->trigger();
    EXPECT_EQ(test::pdf_pages(home / "out.pdf").size(), 1u) << "the suffix is added";
    preview->save_action()->trigger();
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].rfind("Problem in printerroutine bank: 1 Error: ", 0), 0u)
        << prompter.messages()[0];
    // Saving writes only the file and never opens it.
    EXPECT_TRUE(opener.opened.empty());
    preview->reject();
}

TEST_F(GuiPrint, TheOverviewPrintsTheViewShown)
{
    // A stored quick key of "4" is expected to print as "Quickkey: 3", beside the start system's
    // name.
    ws().system(1).params[param::quick_key] = "4";
    QuickKeyLayoutWindow layout(ws().tables(), 0, &window());
    // Gives the overview window the prompter, the opener and the folder to write into, so Print
    // goes through the same PDF path as the editor.
    layout.set_print_outlet({ &prompter, &opener, folders.user_data });
    ASSERT_TRUE(layout.print_button()->isEnabled());
    layout.print_button()->click();
    QPointer<PrintPreviewWindow> preview = preview_of(&layout);
    ASSERT_TRUE(preview);
    preview->print_action()->trigger();
    ASSERT_EQ(opener.opened.size(), 1u);
    const auto pages = test::pdf_pages(opener.opened[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Quickkey: 3"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("New System 1"), std::string::npos) << pages[0];
}

} // namespace
} // namespace kyn::ui
