#pragma once
// The columns of the three group-table layouts: what each column holds (its kind, which
// the entry rules go by), its header, its width in twips and the settings key its width
// is remembered under; the status-bar hint of each kind; the rows of the group tabs.
#include "core/settings.h"
#include "core/system_kind.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// What a data column holds; the entry rules and hints go by the kind, never by the
/// column number, because the trunked layout numbers its columns differently.
enum class ColumnKind {
    Frequency, ///< Frequency, or Trunk ID in a trunked table
    Name,
    LockOut,
    Tone, ///< CTCSS/DCS
    ToneLockOut,
    Attenuator,
    Alert,
    AlertLevel,
    Step,
    Mode,
    Priority,
    Comments,
};

struct ColumnSpec {
    ColumnKind kind;
    std::string_view header;
    int default_twips;
    bool always_zero; ///< shown with width 0 whatever is stored
};

inline constexpr int kLineNumberTwips = 500;
inline constexpr int kMinStoredTwips = 100;

/// The data columns of a layout; entry i is grid column i + 1.
std::span<const ColumnSpec> column_layout(SystemKind kind);

/// The kind of grid column `column` (1-based); Comments for a column past the layout.
ColumnKind column_kind(SystemKind kind, int column);

/// The grid column (1-based) of a kind in a layout, 0 when the layout has none.
int column_of(SystemKind kind, ColumnKind what);

/// "wf" (conventional), "wt" (trunked) or "wr" (race) followed by the column number.
std::string width_key(SystemKind kind, int column);

/// The widths the layout starts with, column 1 first.
std::vector<int> default_column_widths(SystemKind kind);

/// The remembered widths: a missing key gives the default, a stored value of 100 or
/// less reads as 100, and the columns that are always hidden read as 0.
std::vector<int> read_column_widths(const SettingsStore& store, SystemKind kind);

/// Remembers the widths of the shown table (column 1 first).
void write_column_widths(SettingsStore& store, SystemKind kind, const std::vector<int>& widths);

/// The status-bar hint of a column kind.
std::string column_hint(ColumnKind kind);

/// Group tabs per row: 10, or with "Auto Adjust tabs per row" 5 for up to 10 groups in
/// use, then one more for every two groups up to 10 for 19 and 20.
int tabs_per_row(bool auto_adjust, int groups_in_use);

} // namespace kyn
