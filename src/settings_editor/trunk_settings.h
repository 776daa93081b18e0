#pragma once
// The two trunk pages of the settings editor as plain values: "Trunk System Parameters"
// (the system's trunk parameters, with the fleet map and base configuration rules) and
// "Trunk Frequencies" (the system's trunk frequency rows, with cell entry and the page's
// editing commands). The window shows them and forwards what the user does.
#include "core/interfaces.h"
#include "core/system_tables.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

inline constexpr int kLtrType = 11;
inline constexpr int kLtrTrunkRows = 20;
inline constexpr int kFleetBlocks = 8;
inline constexpr int kFleetPresets = 16;
inline constexpr int kCustomFleetMap = kFleetPresets + 1; ///< "Custom", after "None" and the presets
inline constexpr int kBaseConfigs = 3;
inline constexpr int kTrunkColumns = 3; ///< Frequency, Name, LCN
inline constexpr int kTrunkNameMax = 16;
inline constexpr int kTrunkFrequencyBoxMax = 10;
inline constexpr int kTrunkLcnBoxMax = 5;
inline constexpr int kTrunkLcnMax = 999;

inline constexpr std::array<std::string_view, 2> id_scan_list { "ID Scan Mode", "ID Search Mode" };
inline constexpr std::array<std::string_view, 2> end_code_list { "Ignore", "Yes/detect" };
inline constexpr std::array<std::string_view, 2> afs_list { "Decimal", "AFS" };
inline constexpr std::array<std::string_view, 3> icall_list { "Off", "On", "Only" };

inline constexpr std::string_view kDuplicateTrunkFrequency
    = "Duplicate Frequency, Select Ok to add frequency";

/// The block size codes of fleet map presets 1..16 (index 0 is "None": all zero).
extern const std::array<std::array<int, kFleetBlocks>, kFleetPresets + 1> fleet_map_presets;

/// The fleet map list: "None", "Preset 1" .. "Preset 16", "Custom".
std::vector<std::string> fleet_map_list();

/// Which panels and grid shape a trunked system type shows.
struct TrunkLayout {
    bool fleet_map = false; ///< Motorola Type 1 (1, 2)
    bool motorola = false; ///< "End Code:", "Status Bit ON", "Control Channel Only" (1..7)
    bool base_config = false; ///< Motorola Type 2 VHF and UHF (6, 7)
    bool afs = false; ///< "AFS/Decimal:" (EDACS narrow and wide, 8, 9)
    bool icall = true; ///< every trunked type but LTR
    bool lcn = false; ///< the LCN column (EDACS and LTR, 8..11)
    int rows = kLimits.trunk_rows; ///< 20 for LTR
};

TrunkLayout trunk_layout(int type);

/// The "Trunk System Parameters" page. List choices are positions.
struct TrunkPage {
    int id_search = 0; ///< parameter 1
    bool status_bit = false; ///< 2
    int end_code = 1; ///< 3
    int afs = 1; ///< 4
    int icall = 0; ///< 5
    bool control_only = false; ///< 6
    int fleet_map = 0; ///< 7
    std::array<std::string, kFleetBlocks> blocks; ///< the "Custom:" boxes 0..7 as typed
    /// Base configurations 1..3: frequency, step, offset channel (parameters 9..17).
    std::array<std::array<std::string, 3>, kBaseConfigs> base;
};

/// Sets the page from a system's trunk parameters. A list moves only when the stored
/// value is one of its positions, so an empty or odd value leaves it where it stood; the
/// fleet map boxes show the preset's codes, or the custom map's hexadecimal digits.
void fill_trunk_page(TrunkPage& page, const SystemRecord& s);

/// A choice in the fleet map list: a preset shows its codes, "None" clears the boxes,
/// "Custom" leaves them for the user.
void choose_fleet_map(TrunkPage& page, int position);

/// The fleet map block rules of the commit: a "14" in block 0 fills the map, a "12" in
/// an even block takes the next, a "13" in block 0 or 4 takes that half, and a value above
/// 14 becomes "14". Blocks hold the decimal text of their value afterwards.
void tidy_fleet_blocks(std::array<std::string, kFleetBlocks>& blocks);

/// The rules of one base configuration (frequency, step, offset channel) for a system
/// type: frequency clamped to the band of type 6 or 7 and written "0150.0000", step
/// "012.5" (12.5 when missing, at most 100), offset 380..758; a frequency of 0 clears the
/// step and offset.
void tidy_base_config(std::array<std::string, 3>& config, int type);

/// `check_data_trunk`: the page tidied and committed into the system's trunk parameters
/// 1..17 for a system of `type`.
void check_data_trunk(TrunkPage& page, SystemRecord& s, int type);

/// The characters a cell of the trunk grid takes as typed keys.
bool trunk_frequency_key_accepted(unsigned code);
bool trunk_name_key_accepted(unsigned code);
bool trunk_lcn_key_accepted(unsigned code);

/// A block of cells: rows first..last (1-based), columns first..last (0 frequency,
/// 1 name, 2 LCN).
struct TrunkBlock {
    int row_first = 1;
    int row_last = 1;
    int column_first = 0;
    int column_last = 0;
};

/// The "Trunk Frequencies" grid: the rows of one system as the page shows them. It holds
/// exactly the rows its layout gives (20 for LTR), and every command stays within them.
class TrunkFrequencyGrid {
public:
    /// `vul_f_data`: the rows of system `s` of `type`.
    void fill(const SystemRecord& s, int type);

    int rows() const { return static_cast<int>(m_rows.size()); }
    bool lcn_shown() const { return m_lcn; }
    /// Row r (1-based), column c (0..2); "" outside the grid.
    const std::string& cell(int r, int c) const;
    void set_cell(int r, int c, std::string text);

    /// `check_grid`: a row whose frequency reads 0 is cleared, "," in a name becomes "_",
    /// the LCN becomes the decimal text of its value and an LCN of 0 is cleared.
    void check_grid();
    /// `check_f_data`: frequencies normalised by the trunk frequency rule, names cut to 16
    /// characters, an LCN above 999 becomes "0", and with the LCN column shown a row with a
    /// frequency but no LCN gets its row number.
    void check_f_data();
    /// Copies the rows into the system's trunk frequency table; rows past the grid's
    /// (21..200 of an LTR system) are emptied, as the grid does not keep them.
    void store(SystemRecord& s) const;

    // --- cell entry; each returns the row the cursor moves to ---

    /// Enter in a frequency cell: a value other than zero is normalised; when another row
    /// holds the same frequency the duplicate question is asked, and Cancel keeps the
    /// text the cell had.
    int enter_frequency(int r, std::string_view text, Prompter& prompter);
    /// Enter in a name cell: "," and the double quote are dropped, the first 16
    /// characters kept.
    int enter_name(int r, std::string_view text);
    /// Enter in an LCN cell: at most five characters.
    int enter_lcn(int r, std::string_view text);

    // --- the page's Edit menu ---

    /// The block as the clipboard takes it: cells joined by tabs, rows ended by CR LF.
    std::string copy_text(const TrunkBlock& block) const;
    /// "Cut ": the block's text, and the block emptied.
    std::string cut(const TrunkBlock& block);
    /// "Paste": the clipboard's rows and tab-separated cells from (row, column) on, line
    /// feeds and characters above code 126 dropped; what falls past the grid is left out.
    /// Returns the block written.
    TrunkBlock paste(int row, int column, std::string_view text);
    /// "Paste Frequenies": the frequencies found in a copied text (see
    /// `trunk_frequencies_in_text`) written into the frequency column from `row` down. Returns
    /// how many were written.
    int paste_frequencies(int row, std::string_view text);
    /// "Fill Down": every column of the block takes its first row's cell.
    void fill_down(const TrunkBlock& block);
    /// "Clear Selected Lines": rows first..last emptied.
    void clear_lines(int first, int last);
    /// "Insert Line": an empty row at r, the last row dropped.
    void insert_line(int r);
    /// "Remove Selected Lines": rows first..last removed, those below move up and the
    /// rows left at the end are empty.
    void remove_lines(int first, int last);

private:
    using Row = std::array<std::string, kTrunkColumns>;
    bool valid(int r, int c) const { return r >= 1 && r <= rows() && c >= 0 && c < kTrunkColumns; }
    std::vector<Row> m_rows;
    bool m_lcn = false;
};

/// The frequencies "Paste Frequenies" takes from a copied text: split at blanks and
/// punctuation, letters dropped, every piece with a "." above 136 MHz once, CTCSS tones
/// left out, at most 200, in text order.
std::vector<std::string> trunk_frequencies_in_text(std::string_view text);

/// The two pages of one system together: what the settings editor fills and commits.
struct TrunkSettings {
    TrunkPage page;
    TrunkFrequencyGrid grid;

    void fill(const SystemRecord& s, int type)
    {
        fill_trunk_page(page, s);
        grid.fill(s, type);
    }
    /// `check_grid`, `check_data_trunk`, `check_f_data` in the order the commit runs
    /// them, then the rows into the table.
    void commit(SystemRecord& s, int type)
    {
        grid.check_grid();
        check_data_trunk(page, s, type);
        grid.check_f_data();
        grid.store(s);
    }
};

} // namespace kyn
