#pragma once
// Channel entry: how a key, Enter, a double click, a shortcut or the edit strip changes
// the cells of the shown group, for every column kind and layout, with the software
// options that steer it. The window forwards what the user does; this class decides
// what happens to the cells and tells the window which editor or list to show.
#include "core/group_grid.h"
#include "core/system_kind.h"
#include "editor/column_layout.h"
#include "editor/data_check.h"
#include "editor/default_data.h"
#include "editor/name_history.h"
#include "options/software_options.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace kyn {

/// A grid cell: row 1..slots, column 1..
struct CellRef {
    int row = 0;
    int column = 0;
    bool operator==(const CellRef&) const = default;
};

using CellList = std::vector<CellRef>;

/// The light-yellow marking: cells whose text was changed by a rule while it was entered,
/// or that hold more than their column stores. Held per group of the loaded system.
class CellMarks {
public:
    bool marked(int group, int row, int column) const { return m_cells.count({ group, row, column }) > 0; }
    void set(int group, int row, int column, bool on);
    void clear() { m_cells.clear(); }
    void clear_group(int group);
    void clear_line(int group, int row);
    bool empty() const { return m_cells.empty(); }

private:
    std::set<std::tuple<int, int, int>> m_cells;
};

/// Where a key or a value comes from; each has its own accepted characters.
enum class EntryPath {
    Table, ///< typing straight into the grid
    CellEditor, ///< an in-cell editor laid over the cell
    Strip, ///< the edit strip above the grid
};

/// The in-cell editors.
enum class CellEditor { None, Frequency, Text, Tone };

/// Keys with a meaning of their own in the grid.
enum class EditKey { Space, ShiftSpace, KeypadPlus, KeypadMinus, Delete };

inline constexpr int kMaxSlots = kLimits.records;
inline constexpr std::size_t kFrequencyEditorLength = 18;
inline constexpr std::size_t kNameEditorLength = 17;
inline constexpr std::size_t kCommentEditorLength = 33;

/// The character a key gives in a column on a path ("," becomes "." where a frequency
/// takes it), or nothing when the key is refused there. Names and comments never take a
/// comma or a double quote: a stored value must not hold them.
std::optional<char> accept_key(ColumnKind column, SystemKind kind, EntryPath path, char c);

/// What a key typed into the grid asks of the window.
struct TypeResult {
    bool accepted = false; ///< the key changed a cell or opened an editor
    CellEditor open_editor = CellEditor::None; ///< open this editor over the cursor cell...
    std::string editor_text; ///< ...holding this text, the cursor at its end
    bool name_suggestions = false; ///< refresh the name list under the cell
    bool tone_panel = false; ///< refresh the tone suggestion panel
};

/// Where Enter leaves the cursor.
struct EnterResult {
    CellRef next;
    bool slot_added = false;
};

/// What a double click asks of the window.
struct DoubleClickResult {
    bool changed = false;
    CellEditor open_editor = CellEditor::None;
};

class ChannelEntry {
public:
    ChannelEntry(EditorGrids& grids, CellMarks& marks, const SoftwareOptions& options);

    /// The layout and system type (parameter 10) of the loaded system.
    void set_system(SystemKind kind, int system_type);
    SystemKind kind() const { return m_kind; }
    int system_type() const { return m_type; }
    ColumnKind kind_of(int column) const { return column_kind(m_kind, column); }

    void set_default_data(const DefaultData& data) { m_defaults = data; }
    const DefaultData& default_data() const { return m_defaults; }
    void set_band_plan(const BandPlan& plan) { m_band_plan = plan; }
    const BandPlan& band_plan() const { return m_band_plan; }
    NameHistory& history() { return m_history; }
    const NameHistory& history() const { return m_history; }

    // --- typing straight into the grid ---
    /// A printable key in the cursor's column; the selection's cells of that column take
    /// the new text.
    TypeResult type_char(int group, const CellList& selection, CellRef cursor, char c);
    /// Backspace: the last character goes.
    TypeResult backspace(int group, const CellList& selection, CellRef cursor);
    /// Delete, Space, Shift+Space and the keypad's + and −; false when the key means
    /// nothing in the cursor's column.
    bool special_key(int group, const CellList& selection, CellRef cursor, EditKey key);
    /// The letter and digit shortcuts of the switch and Mode columns; false when the key
    /// means nothing there.
    bool shortcut(int group, const CellList& selection, CellRef cursor, char c);

    // --- Enter ---
    /// Enter in the grid: the cursor cell's value is stored by its column's rule, then
    /// the cursor moves as the options say.
    EnterResult enter_in_table(int group, CellRef cursor);
    /// Stores an in-cell editor's text by the editor's rule.
    void store_from_editor(int group, CellRef cursor, CellEditor editor, std::string_view text);
    /// Enter navigation alone (a slot is added when Enter leaves the last line).
    EnterResult navigate(int group, CellRef cursor);

    // --- edit strip ---
    /// A choice button or a pick in a selector: the text into every selected cell of the
    /// cursor's column kind.
    void choose(int group, const CellList& selection, CellRef cursor, std::string_view text);
    /// Enter in the frequency/ID box: `norm_freq` or `verid` of the text into the selection.
    void strip_frequency(int group, const CellList& selection, CellRef cursor, std::string_view text);
    /// Enter in the text box: the first 16 (Name) or 32 (Comments) characters.
    void strip_text(int group, const CellList& selection, CellRef cursor, std::string_view text);
    /// Enter in the tone selector: `versub` of the text.
    void strip_tone(int group, const CellList& selection, CellRef cursor, std::string_view text);

    // --- double click ---
    DoubleClickResult double_click(int group, const CellList& selection, CellRef cursor);

    // --- the text a cell had when typing began ---
    /// Escape: puts the saved texts back; false when nothing was saved.
    bool restore_saved();
    void forget_saved() { m_saved.clear(); }

    /// The name suggestions for the text of a Name cell or editor (option 6).
    std::vector<std::string> name_suggestions(std::string_view text) const;

    /// `check_memtab` on group g of the grids; marks of cleared lines go.
    std::vector<CellChange> check_group(int group);

    /// The selector list a column cycles through (Space, double click), empty for none.
    std::span<const std::string_view> cycle_list(ColumnKind column) const;

private:
    GroupGrid& grid(int group) { return m_grids.group(group); }
    bool valid(int group, CellRef cell);
    void save(int group, const CellList& cells);
    void put(int group, CellRef cell, std::string text);
    /// The selection's cells whose column has the cursor column's kind (the cursor always).
    CellList same_kind(const CellList& selection, CellRef cursor) const;
    void fill_all(int group, const CellList& cells, const std::string& text);
    void enter_frequency(int group, CellRef cursor, std::string_view text, bool band_plan);
    void enter_tone(int group, CellRef cursor, std::string_view text);
    std::size_t text_limit(ColumnKind column) const;

    EditorGrids& m_grids;
    CellMarks& m_marks;
    const SoftwareOptions& m_options;
    SystemKind m_kind = SystemKind::Conventional;
    int m_type = 0;
    DefaultData m_defaults;
    BandPlan m_band_plan;
    NameHistory m_history;
    bool m_fresh = false; ///< set by Enter: the next key in a trunked ID cell replaces it

    struct Saved {
        int group;
        CellRef cell;
        std::string text;
    };
    std::vector<Saved> m_saved;
};

} // namespace kyn
