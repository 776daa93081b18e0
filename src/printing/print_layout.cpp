/*
 * Turns a group's grid and the quick-key layout into pages of positioned text, rules and gaps for
 * the platform painter. group_pages walks rows 1 up to the last used row (at least one) and opens
 * a page every 50 rows, each under the banner, system, group and column headings. groups_document
 * joins those page lists for the chosen groups into one job. quick_key_document builds a single
 * page: either the systems on each system quick key, or, when the layout shows one system, that
 * system's group quick-key lists. Column positions are fixed text columns chosen by system kind.
 */
#include "printing/print_layout.h"

#include "core/edition.h"
#include "core/text.h"
#include "editor/code_tables.h"
#include "editor/column_layout.h"

#include <algorithm>

namespace kyn {

namespace {

/// A column of the channel list: where it starts on the paper, its heading and the grid
/// column it prints (by kind: the trunked layout numbers its columns differently).
struct PrintColumn {
    int at;
    std::string_view heading;
    ColumnKind kind;
};

// Starting text columns of the conventional layout; page_header prints each heading at the same
// column as the cells below it.
constexpr PrintColumn kConventionalColumns[] {
    { 7, "Frequency", ColumnKind::Frequency },
    { 21, "Name", ColumnKind::Name },
    { 52, "L/Out", ColumnKind::LockOut },
    { 60, "CTCSS", ColumnKind::Tone },
    { 70, "C L/Out", ColumnKind::ToneLockOut },
    { 79, "Att", ColumnKind::Attenuator },
    { 88, "Alert", ColumnKind::Alert },
    { 97, "Step", ColumnKind::Step },
    { 105, "Mode", ColumnKind::Mode },
    { 111, "Pri", ColumnKind::Priority },
};

constexpr PrintColumn kTrunkedColumns[] {
    { 7, "Trunk ID", ColumnKind::Frequency },
    { 21, "Name", ColumnKind::Name },
    { 52, "L/Out", ColumnKind::LockOut },
    { 60, "Alert", ColumnKind::Alert },
};

/// An empty row shows its number and this at column 8.
constexpr int kEmptyRowColumn = 8;
// A blank line follows every tenth row, except a row that ends a page (50, 100, …), where a new
// page header follows instead.
constexpr int kBlankEvery = 10;

std::span<const PrintColumn> print_columns(SystemKind kind)
{
    if (kind == SystemKind::Trunked)
        return kTrunkedColumns;
    return kConventionalColumns; // race groups print as conventional ones
}

std::string type_name(const SystemRecord& system)
{
    // The long name of the type whose number leads the system's type parameter; empty when no
    // known type has that number.
    const SystemType* type = find_system_type(leading_int(system.params[param::type]));
    return type ? std::string(type->long_name) : std::string();
}

/// A row is printed in full when its first column reads as a number above 0.
bool used_row(const GroupGrid& grid, int row)
{
    // The slot check comes first and short-circuits, so a row past the grid's slots prints as an
    // empty row without its cell being read.
    return row <= grid.slots() && leading_value(grid.cell(row, 1)) > 0;
}

void page_header(
    std::vector<PrintLine>& lines, const SystemRecord& system, int g, SystemKind kind, std::string_view date)
{
    lines.push_back(PrintLine::text(print_banner(date)));
    lines.push_back(PrintLine::text("System: " + system.name() + " / " + type_name(system)));
    lines.push_back(
        PrintLine::text("Group: " + system.groups.at(static_cast<std::size_t>(g))[group_field::name]));
    lines.push_back(PrintLine::empty());
    std::vector<PrintText> heading;
    for (const PrintColumn& c : print_columns(kind))
        heading.push_back({ c.at, std::string(c.heading) });
    lines.push_back(PrintLine::text(std::move(heading)));
    lines.push_back(PrintLine::gap(kHeadingGapTwips));
    lines.push_back(PrintLine::rule(kRuleShortTwips));
}

std::string num(int n)
{
    return std::to_string(n);
}

} // namespace

std::string print_banner(std::string_view date)
{
    return "Kynovo for Uniden " + std::string(edition::model_name) + " - " + std::string(date);
}

std::vector<PrintPage> group_pages(
    const SystemRecord& system, int g, const GroupGrid& grid, SystemKind kind, std::string_view date)
{
    std::vector<PrintPage> pages;
    // An empty group still prints one page, with its header and the single row "1: --".
    const int n = std::max(grid.last_used_row(), 1);
    for (int i = 1; i <= n; ++i) {
        // Rows 1, 51, 101, … start a new page; 120 used rows give three pages of 50, 50 and 20
        // rows.
        if ((i - 1) % kPrintRowsPerPage == 0) {
            pages.push_back({ {}, g });
            page_header(pages.back().lines, system, g, kind, date);
        }
        auto& lines = pages.back().lines;
        std::vector<PrintText> row { { 1, num(i) + ": " } };
        if (used_row(grid, i)) {
            for (const PrintColumn& c : print_columns(kind)) {
                // A column number of 0 or less gives an empty cell, which is then left out like
                // any other empty cell.
                const int column = column_of(kind, c.kind);
                const std::string& cell = column > 0 ? grid.cell(i, column) : std::string();
                // Empty cells are omitted from the row rather than printed as blanks.
                if (!cell.empty())
                    row.push_back({ c.at, cell });
            }
        } else {
            row.push_back({ kEmptyRowColumn, "--" });
        }
        lines.push_back(PrintLine::text(std::move(row)));
        if (i % kBlankEvery == 0 && i % kPrintRowsPerPage != 0)
            lines.push_back(PrintLine::empty());
    }
    return pages;
}

std::vector<int> groups_in_use(const EditorGrids& grids)
{
    std::vector<int> groups;
    for (int g = 1; g <= group_count(grids.kind()); ++g)
        if (grids.tab_visible(g))
            groups.push_back(g);
    return groups;
}

PrintDocument groups_document(const SystemRecord& system, const EditorGrids& grids,
    const std::vector<int>& groups, std::string_view date)
{
    PrintDocument document;
    document.title = trimmed(system.name());
    // A single group adds its trimmed name to the title, e.g. "Fire - Dispatch"; with several
    // groups the title is the system name alone.
    if (groups.size() == 1)
        document.title
            += " - " + trimmed(system.groups.at(static_cast<std::size_t>(groups.front()))[group_field::name]);
    for (int g : groups) {
        auto pages = group_pages(system, g, grids.group(g), grids.kind(), date);
        // Groups are appended in the order of `groups`, and each starts on a page of its own
        // because group_pages opens a new page at row 1.
        document.pages.insert(document.pages.end(), pages.begin(), pages.end());
    }
    return document;
}

PrintDocument quick_key_document(
    const QuickKeyLayout& layout, const SystemTables& tables, std::string_view date)
{
    PrintDocument document;
    document.pages.push_back({});
    auto& lines = document.pages.back().lines;
    lines.push_back(PrintLine::text(print_banner(date)));
    lines.push_back(PrintLine::empty());
    const KeyLists& view = layout.view();
    const auto separated = [&lines](int short_twips) {
        lines.push_back(PrintLine::empty());
        lines.push_back(PrintLine::rule(short_twips));
        lines.push_back(PrintLine::empty());
    };
    const int system = layout.shown_system();
    // Shown system 0 is the system quick-key view; any other number is the system whose group keys
    // are shown.
    if (system == 0) {
        document.title = "QuickKeys";
        for (int key = 0; key < kSystemQuickKeys; ++key) {
            // The window lists keys 0..9 as the user may have rearranged them; a key
            // above 9 is in no list and stands as the tables say.
            std::vector<KeyEntry> entries;
            // For keys past the keypad lists, entries are rebuilt from the tables: each system's
            // trimmed name with its index.
            if (key < kKeypadKeys)
                entries = view.list(key).entries;
            else
                for (int n : system_indexes_on_key(tables, key))
                    entries.push_back({ trimmed(tables[n].name()), n, 0 });
            if (entries.empty())
                continue;
            // Sorting by system index; stable_sort keeps entries of the same system in the order
            // the list gave them.
            std::stable_sort(entries.begin(), entries.end(),
                [](const KeyEntry& a, const KeyEntry& b) { return a.system < b.system; });
            lines.push_back(PrintLine::text("Quickkey: " + num(key)));
            separated(kRuleShortTwips);
            for (const KeyEntry& e : entries)
                lines.push_back(PrintLine::text(e.text));
            lines.push_back(PrintLine::empty());
        }
        return document;
    }
    document.title = "QuickKeys - " + trimmed(tables[system].name());
    // The selector's entry at the layout's selected position heads the system's list.
    lines.push_back(PrintLine::text(layout.selector().at(static_cast<std::size_t>(layout.selected()))));
    const auto key = system_quick_key(tables[system]);
    // A system without a quick key says so, where a bare "key - 1" would print "-1".
    lines.push_back(PrintLine::text("System QuickKey: " + (key ? num(*key) : std::string("None"))));
    separated(kRuleShortTwips);
    for (int v = 1; v <= kKeypadKeys; ++v) {
        const KeyList& list = view.list(v - 1);
        if (list.entries.empty())
            continue;
        // List v-1 is printed as key v modulo kKeypadKeys; with 10 keypad keys the lists print as
        // 1..9, then the tenth as "QuicKey 0".
        lines.push_back(PrintLine::text("QuicKey " + num(v % kKeypadKeys) + " :"));
        lines.push_back(PrintLine::rule(kKeyRuleShortTwips));
        lines.push_back(PrintLine::empty());
        for (const KeyEntry& e : list.entries)
            lines.push_back(PrintLine::text(e.text));
        lines.push_back(PrintLine::empty());
    }
    return document;
}

// The message names the group number along with the print system's reason.
std::string group_print_failure(int group, std::string_view reason)
{
    return "Problem in printerroutine bank: " + num(group) + " Error: " + std::string(reason);
}

std::string quick_key_print_failure(std::string_view reason)
{
    return "Problem in printerroutine Qkeys Error: " + std::string(reason);
}

} // namespace kyn
