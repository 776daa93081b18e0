/*
 * Holds the fixed column tables of the conventional, race and trunked group grids and answers
 * lookups on them: the layout of a system kind, the kind at a 1-based grid column and back, the
 * width settings key, default and remembered widths, status-bar hints and the tab-row count. Every
 * lookup goes through column_layout, so the order of a table's entries decides grid column
 * numbers. Widths go to and from the SettingsStore under width_key, and a column marked
 * always_zero reads as 0 whatever was stored.
 */
#include "editor/column_layout.h"

#include "core/text.h"

#include <algorithm>
#include <array>

namespace kyn {

namespace {

// Entry order is grid column order (entry 0 is column 1); reordering entries renumbers the
// columns, their width keys and the columns the data check walks.
constexpr std::array<ColumnSpec, 12> kConventional { {
    { ColumnKind::Frequency, "Frequency", 1080, false },
    { ColumnKind::Name, "Name", 1695, false },
    { ColumnKind::LockOut, "L/Out", 600, false },
    { ColumnKind::Tone, "CTCSS/DCS", 1110, false },
    { ColumnKind::ToneLockOut, "Tone L/Out", 975, false },
    { ColumnKind::Attenuator, "ATT", 495, false },
    { ColumnKind::Alert, "Alert", 495, false },
    { ColumnKind::AlertLevel, "Alert Level", 1080, true }, // the scanner has no alert levels
    { ColumnKind::Step, "Step", 900, false },
    { ColumnKind::Mode, "Mode", 555, false },
    { ColumnKind::Priority, "Priority", 675, false },
    { ColumnKind::Comments, "Comments:", 2895, false },
} };

// Same kinds in the same order as the conventional table, so conventional column numbers also hold
// for race grids; only widths and always_zero flags differ.
constexpr std::array<ColumnSpec, 12> kRace { {
    { ColumnKind::Frequency, "Frequency", 1050, false },
    { ColumnKind::Name, "Name", 2160, true }, // the car header holds the car's name
    { ColumnKind::LockOut, "L/Out", 600, false },
    { ColumnKind::Tone, "CTCSS/DCS", 1110, false },
    { ColumnKind::ToneLockOut, "Tone L/Out", 975, false },
    { ColumnKind::Attenuator, "ATT", 495, false },
    { ColumnKind::Alert, "Alert", 495, false },
    { ColumnKind::AlertLevel, "Alert Level", 700, true },
    { ColumnKind::Step, "Step", 900, false },
    { ColumnKind::Mode, "Mode", 555, false },
    { ColumnKind::Priority, "Priority", 675, false },
    { ColumnKind::Comments, "Comments:", 2895, false },
} };

// Only seven kinds, with no Tone, ToneLockOut, Attenuator, Step or Mode, so column_of gives 0 for
// those, and from column 4 on the numbers differ from the other tables (Alert is 4 here, 7 there).
constexpr std::array<ColumnSpec, 7> kTrunked { {
    { ColumnKind::Frequency, "Trunk ID", 1080, false },
    { ColumnKind::Name, "Name", 2160, false },
    { ColumnKind::LockOut, "L/Out", 600, false },
    { ColumnKind::Alert, "Alert", 495, false },
    { ColumnKind::AlertLevel, "Alert Level", 945, true },
    { ColumnKind::Priority, "Priority", 600, true }, // talk groups have no priority
    { ColumnKind::Comments, "Comments:", 2890, false },
} };

} // namespace

std::span<const ColumnSpec> column_layout(SystemKind kind)
{
    // Any kind other than Trunked and Race falls to the conventional table.
    switch (kind) {
    case SystemKind::Trunked:
        return kTrunked;
    case SystemKind::Race:
        return kRace;
    default:
        return kConventional;
    }
}

ColumnKind column_kind(SystemKind kind, int column)
{
    const auto layout = column_layout(kind);
    // For a trunked table column 6 gives Priority, while column 8 (past its seven entries), 0 or
    // any negative column gives Comments.
    if (column < 1 || column > static_cast<int>(layout.size()))
        return ColumnKind::Comments;
    return layout[static_cast<std::size_t>(column - 1)].kind;
}

int column_of(SystemKind kind, ColumnKind what)
{
    const auto layout = column_layout(kind);
    // Linear search that returns the first match as a 1-based column; ToneLockOut gives 5 in the
    // conventional table and 0 in the trunked one, which callers must treat as absent.
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (layout[i].kind == what)
            return static_cast<int>(i) + 1;
    return 0;
}

std::string width_key(SystemKind kind, int column)
{
    // Conventional column 3 gives "wf3", race "wr3", trunked "wt3"; the number is not checked
    // against the layout.
    const char* prefix = kind == SystemKind::Trunked ? "wt" : kind == SystemKind::Race ? "wr" : "wf";
    return prefix + std::to_string(column);
}

std::vector<int> default_column_widths(SystemKind kind)
{
    std::vector<int> widths;
    for (const auto& column : column_layout(kind))
        widths.push_back(column.always_zero ? 0 : column.default_twips);
    return widths;
}

std::vector<int> read_column_widths(const SettingsStore& store, SystemKind kind)
{
    const auto layout = column_layout(kind);
    std::vector<int> widths;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        // A hidden column skips the store, so a width stored for it never shows.
        if (layout[i].always_zero) {
            widths.push_back(0);
            continue;
        }
        const std::string text
            = read_setting(store, width_key(kind, column), std::to_string(layout[i].default_twips));
        // The default goes in as text so that a missing key is parsed the same way as a stored
        // one; the floor makes a stored 40 read as 100.
        widths.push_back(std::max(leading_int(text), kMinStoredTwips));
    }
    return widths;
}

void write_column_widths(SettingsStore& store, SystemKind kind, const std::vector<int>& widths)
{
    // Writes only as many keys as both the widths and the layout have; extra widths are dropped,
    // and always_zero columns are written too although reading ignores them.
    for (std::size_t i = 0; i < widths.size() && i < column_layout(kind).size(); ++i)
        write_setting(store, width_key(kind, static_cast<int>(i) + 1), std::to_string(widths[i]));
}

std::string column_hint(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Frequency:
        return "Enter frequency or trunk id. Use <ENTER> to jump to next channel.";
    case ColumnKind::Name: {
        std::string hint = "Enter tag. Maximum 16 characters are stored. A-Z a-z 0-9 ";
        hint += '!';
        // Appends the characters with codes 35 to 47, leaving out the comma, which falls inside
        // that range.
        for (char c = 35; c <= 47; ++c)
            if (c != ',')
                hint += c;
        hint += '_';
        for (char c = 58; c <= 64; ++c)
            hint += c;
        for (char c = 123; c <= 126; ++c)
            hint += c;
        return hint;
    }
    case ColumnKind::LockOut:
    case ColumnKind::ToneLockOut:
    case ColumnKind::Attenuator:
        return "Use double click or spacebar to toggle between Off/On";
    case ColumnKind::Tone:
        return "Select from list or use double click/spacebar to scroll up the list. TIP: Use SHIFT_SPACEBAR "
               "for scroll down. Use + / - for fast scroll. Use L for lockout.";
    case ColumnKind::Alert:
        return "Use double click or spacebar to toggle between Off/On. Beep alert will sound a beep when "
               "scanner "
               "stops at this channel";
    case ColumnKind::Step:
        return "Select from list or use double click/spacebar to scroll the list.";
    case ColumnKind::Mode:
        return "Use double click/spacebar to change mode or select from list in top frame. Shortcuts: W=WFM "
               "N=NFM A=AM F=FM";
    case ColumnKind::Priority:
        return "Use double click to set priority";
    case ColumnKind::Comments:
        return "Enter comment. Comment is only stored in file! Maximum 32 characters.";
    case ColumnKind::AlertLevel:
        // Alert Level has no hint: it breaks out to the empty string, as would a value outside the
        // enum.
        break;
    }
    return {};
}

int tabs_per_row(bool auto_adjust, int groups_in_use)
{
    // With auto adjust, 11 or 12 groups give 6, 13 gives 7, 18 gives 9, and 19 or more take the
    // fixed 10.
    if (!auto_adjust || groups_in_use > 18)
        return 10;
    if (groups_in_use <= 10)
        return 5;
    return 5 + (groups_in_use - 9) / 2;
}

} // namespace kyn
