#pragma once
// What goes on the printed pages: the channel list of a group and the quick-key overview,
// as lines of text at text columns (character cells of the print font), ruled lines and
// page breaks. A page painter of the platform layer measures the columns with the
// printer's own font and draws the lines; nothing here knows a font or a device.
#include "core/group_grid.h"
#include "core/system_tables.h"
#include "settings_editor/quick_keys.h"

#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// The page set-up of every printout: the origin sits this far right of and below the
/// page's printable origin, the font is Arial 8.25 points.
inline constexpr int kPrintOriginRightTwips = 1000;
inline constexpr int kPrintOriginDownTwips = 500;
inline constexpr std::string_view kPrintFontFamily = "Arial";
inline constexpr double kPrintFontPoints = 8.25;
/// A rule ends this far short of the page's right edge; the rule under a group quick key
/// of the overview ends further in.
inline constexpr int kRuleShortTwips = 2000;
inline constexpr int kKeyRuleShortTwips = 10000;
/// The heading of a channel list is followed by this much space and a rule.
inline constexpr int kHeadingGapTwips = 100;
inline constexpr int kPrintRowsPerPage = 50;

/// A text starting at a text column (1-based, in character cells of the print font).
struct PrintText {
    int column = 1;
    std::string text;

    bool operator==(const PrintText&) const = default;
};

/// One step down a page. A text line (an empty one too) moves the print position down by
/// the font's line height; a rule is drawn at the print position and does not move it; a
/// gap moves it down by a distance.
struct PrintLine {
    enum class Kind { Text, Rule, Gap };
    Kind kind = Kind::Text;
    std::vector<PrintText> texts; ///< Text: its pieces, none for an empty line
    int twips = 0; ///< Rule: how far short of the page's right edge it ends; Gap: its height

    static PrintLine text(std::vector<PrintText> pieces) { return { Kind::Text, std::move(pieces), 0 }; }
    static PrintLine text(std::string line) { return text({ PrintText { 1, std::move(line) } }); }
    static PrintLine empty() { return { Kind::Text, {}, 0 }; }
    static PrintLine rule(int short_twips) { return { Kind::Rule, {}, short_twips }; }
    static PrintLine gap(int twips) { return { Kind::Gap, {}, twips }; }
};

/// One sheet. A page whose lines run past the bottom of the paper continues on a new
/// sheet: the painter breaks it, so no line is ever lost off the edge.
struct PrintPage {
    std::vector<PrintLine> lines;
    /// The group this page prints, 0 for the quick-key overview: a failure names it.
    int group = 0;
};

/// A print job: its pages in order and a name for the job (and for a PDF of it).
struct PrintDocument {
    std::string title;
    std::vector<PrintPage> pages;
};

/// "Kynovo for Uniden USC230E - " and the date: the first line of every printout.
std::string print_banner(std::string_view date);

/// The pages of group g of a system: the channel list of its grid, 50 rows a page, each
/// page under the page header and the column heading. Rows are numbered within the group.
std::vector<PrintPage> group_pages(
    const SystemRecord& system, int g, const GroupGrid& grid, SystemKind kind, std::string_view date);

/// The channel lists of groups `groups` of the editor grids, each starting on a page of
/// its own, as one job.
PrintDocument groups_document(const SystemRecord& system, const EditorGrids& grids,
    const std::vector<int>& groups, std::string_view date);

/// The groups whose tabs are in use, in group order: what "All Groups" prints.
std::vector<int> groups_in_use(const EditorGrids& grids);

/// The quick-key overview of the view the layout window shows: the systems on each system
/// quick key, or the groups of one system on each group quick key.
PrintDocument quick_key_document(
    const QuickKeyLayout& layout, const SystemTables& tables, std::string_view date);

/// The message of a failed group print, with the print system's reason.
std::string group_print_failure(int group, std::string_view reason);
/// The message of a failed overview print, with the print system's reason.
std::string quick_key_print_failure(std::string_view reason);

} // namespace kyn
