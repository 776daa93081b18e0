/*
 * Handles keyboard, edit-strip and double-click editing of channel table cells. It filters keys
 * per column, types straight into cells or asks the caller to open a cell editor, cycles listed
 * values, commits text on Enter with normalisation and default filling, and chooses the next
 * cursor cell. Most edits go to the cursor cell and to every selected cell of the same column
 * kind. Before the first change of an edit, the original texts are kept once in m_saved so
 * restore_saved can undo them; store_from_editor and navigate drop that snapshot. CellMarks
 * records (group, row, column) cells whose text is over its limit or was altered by tone
 * correction.
 */
#include "editor/channel_entry.h"

#include "core/text.h"
#include "editor/code_tables.h"

#include <algorithm>
#include <cctype>

namespace kyn {

void CellMarks::set(int group, int row, int column, bool on)
{
    if (on)
        m_cells.insert({ group, row, column });
    else
        m_cells.erase({ group, row, column });
}

void CellMarks::clear_group(int group)
{
    // Drops the marks of every row and column in the group; marks of other groups stay.
    std::erase_if(m_cells, [group](const auto& cell) { return std::get<0>(cell) == group; });
}

void CellMarks::clear_line(int group, int row)
{
    std::erase_if(m_cells,
        [group, row](const auto& cell) { return std::get<0>(cell) == group && std::get<1>(cell) == row; });
}

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

/// The entry before `current`; the first entry stays first, and a text not in the list
/// also gives the first entry.
std::string_view previous_in_list(std::span<const std::string_view> list, std::string_view current)
{
    // The loop starts at 1, so a current text equal to the first entry falls through to the first
    // entry again. For example, {"Off","On"} with "Off" stays "Off".
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i] == current)
            return list[i - 1];
    // An empty list gives an empty view.
    return list.empty() ? std::string_view {} : list.front();
}

/// Ten entries on (or back); past either end of the list the first entry.
std::string_view jump_in_list(std::span<const std::string_view> list, std::string_view current, int step)
{
    const auto it = std::find(list.begin(), list.end(), current);
    // A text not in the list counts as position 0. So +10 from an unknown text lands on entry 10,
    // and -10 from entry 5 (to -5) wraps to the first entry.
    const long at = it == list.end() ? 0 : it - list.begin();
    const long to = at + step;
    if (to < 0 || to >= static_cast<long>(list.size()))
        return list.front();
    return list[static_cast<std::size_t>(to)];
}

bool is_switch(ColumnKind column)
{
    return column == ColumnKind::LockOut || column == ColumnKind::ToneLockOut
        || column == ColumnKind::Attenuator || column == ColumnKind::Alert;
}

bool is_number_text(std::string_view text)
{
    // Only a nonzero leading value counts, so "0", "Empty" or text starting with a letter is
    // treated as not a number.
    return leading_value(text) != 0;
}

} // namespace

std::optional<char> accept_key(ColumnKind column, SystemKind kind, EntryPath path, char c)
{
    // Returns the character to insert, possibly translated, or nullopt to refuse the key. Columns
    // not listed take no typed characters here.
    switch (column) {
    case ColumnKind::Frequency:
        if (is_digit(c) || c == '-' || c == '.')
            return c;
        if (kind == SystemKind::Trunked) {
            // Trunked frequencies also take 'I'. A '/' is refused only when typing straight into
            // the table.
            if (c == 'I' || c == 'i' || (c == '/' && path != EntryPath::Table))
                return c;
            return std::nullopt;
        }
        // A comma is a decimal point where the keyboard's locale puts one there.
        if (c == ','
            && (path == EntryPath::Table
                || (path == EntryPath::CellEditor && kind == SystemKind::Conventional)))
            return '.';
        return std::nullopt;
    case ColumnKind::Name:
    case ColumnKind::Comments: {
        // Printable ASCII only. A quote and a comma are refused because they would break the
        // comma-separated record line.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126 && c != '"' && c != ',')
            return c;
        return std::nullopt;
    }
    case ColumnKind::Tone:
        if (is_digit(c) || c == '-' || c == '.')
            return c;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Keeps references to the grids, marks and options, so these must outlive the entry object.
ChannelEntry::ChannelEntry(EditorGrids& grids, CellMarks& marks, const SoftwareOptions& options)
    : m_grids(grids)
    , m_marks(marks)
    , m_options(options)
{
}

void ChannelEntry::set_system(SystemKind kind, int system_type)
{
    // The snapshot and the fresh flag belong to the previous layout, so both are reset whenever
    // the system changes.
    m_kind = kind;
    m_type = system_type;
    m_saved.clear();
    m_fresh = false;
}

bool ChannelEntry::valid(int group, CellRef cell)
{
    if (group < 1 || group > kEditorGroups)
        return false;
    const GroupGrid& g = grid(group);
    // Rows run from 1 to slots(). Columns run from 1 up to but not including columns().
    return cell.row >= 1 && cell.row <= g.slots() && cell.column >= 1 && cell.column < g.columns();
}

void ChannelEntry::put(int group, CellRef cell, std::string text)
{
    // No path may leave a comma or a double quote in a cell: a history entry or a pasted
    // name could bring one, and the record line would then read back shifted.
    if (valid(group, cell))
        grid(group).set_cell(cell.row, cell.column, stored_value(text));
}

CellList ChannelEntry::same_kind(const CellList& selection, CellRef cursor) const
{
    // The cursor always comes first. Selected cells of another column kind are skipped, so a
    // selection spanning Name and Tone never writes a name into a tone.
    const ColumnKind kind = kind_of(cursor.column);
    CellList cells { cursor };
    for (const CellRef& cell : selection)
        if (!(cell == cursor) && kind_of(cell.column) == kind)
            cells.push_back(cell);
    return cells;
}

void ChannelEntry::fill_all(int group, const CellList& cells, const std::string& text)
{
    for (const CellRef& cell : cells)
        put(group, cell, text);
}

void ChannelEntry::save(int group, const CellList& cells)
{
    // Only the first call of an edit stores anything. Later keystrokes keep the text from before
    // the first one, so restore_saved returns the cell to how it was before the edit began.
    if (!m_saved.empty())
        return;
    for (const CellRef& cell : cells)
        if (valid(group, cell))
            m_saved.push_back({ group, cell, grid(group).cell(cell.row, cell.column) });
}

bool ChannelEntry::restore_saved()
{
    // Returns false when there is no snapshot. Otherwise it puts each saved text back and
    // recomputes its over-limit mark, then drops the snapshot.
    if (m_saved.empty())
        return false;
    for (const Saved& s : m_saved) {
        put(s.group, s.cell, s.text);
        m_marks.set(s.group, s.cell.row, s.cell.column, s.text.size() > text_limit(kind_of(s.cell.column)));
    }
    m_saved.clear();
    return true;
}

std::size_t ChannelEntry::text_limit(ColumnKind column) const
{
    if (column == ColumnKind::Name)
        return kNameLength;
    if (column == ColumnKind::Comments)
        return kCommentLength;
    // npos means no limit, so cells of other columns are never marked as over length.
    return std::string::npos;
}

std::span<const std::string_view> ChannelEntry::cycle_list(ColumnKind column) const
{
    switch (column) {
    case ColumnKind::LockOut:
    case ColumnKind::ToneLockOut:
    case ColumnKind::Attenuator:
    case ColumnKind::Alert:
        return on_off_list;
    case ColumnKind::Mode:
        return mode_list(m_kind);
    case ColumnKind::Tone:
        return tone_selector_list;
    case ColumnKind::Step:
        return step_list;
    case ColumnKind::AlertLevel:
        return alert_level_list;
    case ColumnKind::Priority:
        return priority_list;
    default:
        // Columns without a value list get an empty span.
        return {};
    }
}

std::vector<std::string> ChannelEntry::name_suggestions(std::string_view text) const
{
    // With suggestions switched off, nothing is offered. Otherwise history entries start with the
    // trimmed text.
    if (!m_options[SoftOption::NameSuggestions])
        return {};
    return m_history.starting_with(trimmed(text));
}

// --- typing ------------------------------------------------------------------------------

TypeResult ChannelEntry::type_char(int group, const CellList& selection, CellRef cursor, char c)
{
    // Each branch either opens a cell editor seeded with the cell text plus the typed key, or
    // writes the new text into the cursor and same-kind selection at once. accepted tells the
    // caller whether the key was used.
    TypeResult result;
    if (!valid(group, cursor))
        return result;
    const ColumnKind column = kind_of(cursor.column);
    const CellList cells = same_kind(selection, cursor);
    const std::string& current = grid(group).cell(cursor.row, cursor.column);

    auto open = [&](CellEditor editor, std::optional<char> key) {
        // An editor edits one cell, so only the cursor cell is saved. The lambda fills the
        // enclosing result by reference.
        save(group, { cursor });
        result.accepted = true;
        result.open_editor = editor;
        result.editor_text = current;
        if (key)
            result.editor_text += *key;
        return result;
    };

    switch (column) {
    case ColumnKind::Frequency: {
        if (m_options[SoftOption::FreqAutoEdit]) {
            // With auto-edit on, a space opens the editor on the current text unchanged. Other
            // keys are filtered by the editor's rules, where a comma counts as a decimal point
            // only in conventional systems.
            if (c == ' ')
                return open(CellEditor::Frequency, std::nullopt);
            const auto key = accept_key(column, m_kind, EntryPath::CellEditor, c);
            return key ? open(CellEditor::Frequency, key) : result;
        }
        const auto key = accept_key(column, m_kind, EntryPath::Table, c);
        if (!key)
            return result;
        std::string text = current;
        // Typing replaces rather than appends when the cell holds the "Empty" placeholder, or in
        // trunked systems when navigate has just moved onto the cell.
        if (text == "Empty" || (m_kind == SystemKind::Trunked && m_fresh))
            text.clear();
        // Trunked refuses a 10th character. Conventional refuses only once the text is already
        // over 9, so it can reach 10 characters.
        if (m_kind == SystemKind::Trunked ? text.size() >= 9 : text.size() > 9)
            return result;
        save(group, cells);
        fill_all(group, cells, text + *key);
        m_fresh = false;
        result.accepted = true;
        return result;
    }
    case ColumnKind::Name:
    case ColumnKind::Comments: {
        const auto key = accept_key(column, m_kind, EntryPath::Table, c);
        if (!key)
            return result;
        if (m_options[SoftOption::NameAutoEdit]) {
            // The lambda's return value is not needed here; the result was already filled by
            // reference.
            open(CellEditor::Text, key);
            result.name_suggestions = column == ColumnKind::Name;
            return result;
        }
        const std::size_t limit = text_limit(column);
        // A cell exactly at its limit still accepts one more character and is marked as over. Only
        // a cell already past the limit refuses further keys.
        if (current.size() > limit)
            return result;
        const std::string text = current + *key;
        save(group, cells);
        fill_all(group, cells, text);
        for (const CellRef& cell : cells)
            m_marks.set(group, cell.row, cell.column, text.size() > limit);
        result.accepted = true;
        result.name_suggestions = column == ColumnKind::Name;
        return result;
    }
    case ColumnKind::Tone: {
        const auto key = accept_key(column, m_kind, EntryPath::Table, c);
        if (m_options[SoftOption::ToneAutoEdit]) {
            // A blank opens nothing: it steps through the list instead.
            if (!key)
                return result;
            return open(CellEditor::Tone, key);
        }
        if (!key)
            return result;
        save(group, cells);
        fill_all(group, cells, current + *key);
        result.accepted = true;
        result.tone_panel = m_options[SoftOption::ToneSuggestions];
        return result;
    }
    default:
        // Columns without free text take single-letter shortcuts instead.
        result.accepted = shortcut(group, selection, cursor, c);
        return result;
    }
}

TypeResult ChannelEntry::backspace(int group, const CellList& selection, CellRef cursor)
{
    TypeResult result;
    if (!valid(group, cursor))
        return result;
    const ColumnKind column = kind_of(cursor.column);
    // Only the free-text columns and Tone can lose characters. An empty cursor cell refuses the
    // key.
    if (column != ColumnKind::Frequency && column != ColumnKind::Name && column != ColumnKind::Comments
        && column != ColumnKind::Tone)
        return result;
    std::string text = grid(group).cell(cursor.row, cursor.column);
    if (text.empty())
        return result;
    text.pop_back();
    const CellList cells = same_kind(selection, cursor);
    save(group, cells);
    // Every same-kind cell gets the cursor's shortened text, not its own text shortened.
    fill_all(group, cells, text);
    for (const CellRef& cell : cells)
        m_marks.set(group, cell.row, cell.column, text.size() > text_limit(column));
    result.accepted = true;
    result.name_suggestions = column == ColumnKind::Name;
    result.tone_panel = column == ColumnKind::Tone && m_options[SoftOption::ToneSuggestions];
    return result;
}

bool ChannelEntry::special_key(int group, const CellList& selection, CellRef cursor, EditKey key)
{
    if (!valid(group, cursor))
        return false;
    if (key == EditKey::Delete) {
        // Delete clears the whole selection and the cursor in every column kind, without the
        // same-kind filter, and unmarks them. A cursor that is also selected is simply cleared
        // twice.
        CellList cells = selection;
        cells.push_back(cursor);
        for (const CellRef& cell : cells) {
            put(group, cell, "");
            m_marks.set(group, cell.row, cell.column, false);
        }
        return true;
    }
    const ColumnKind column = kind_of(cursor.column);
    const auto list = cycle_list(column);
    const std::string current = grid(group).cell(cursor.row, cursor.column);
    std::string_view next;
    switch (key) {
    case EditKey::Space:
    case EditKey::ShiftSpace:
        // Switches and Mode always step forward. Tone, Step and AlertLevel go back with
        // Shift+Space. Other columns ignore the space.
        if (is_switch(column) || column == ColumnKind::Mode)
            next = next_in_list(list, current);
        else if (column == ColumnKind::Tone || column == ColumnKind::Step || column == ColumnKind::AlertLevel)
            next = key == EditKey::Space ? next_in_list(list, current) : previous_in_list(list, current);
        else
            return false;
        break;
    case EditKey::KeypadPlus:
    case EditKey::KeypadMinus:
        if (column != ColumnKind::Tone)
            return false;
        // Keypad plus and minus work only on Tone and jump ten entries through the tone list.
        next = jump_in_list(list, current, key == EditKey::KeypadPlus ? 10 : -10);
        break;
    case EditKey::Delete:
        return false;
    }
    choose(group, selection, cursor, next);
    return true;
}

bool ChannelEntry::shortcut(int group, const CellList& selection, CellRef cursor, char c)
{
    if (!valid(group, cursor))
        return false;
    const ColumnKind column = kind_of(cursor.column);
    // Letters are case-insensitive. 'N' means "On" in a switch column but "NFM" in Mode.
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string_view value;
    if (is_switch(column)) {
        if (key == 'O' || key == 'N' || key == '1')
            value = "On";
        else if (key == 'F' || key == '0')
            value = "Off";
    } else if (column == ColumnKind::Mode) {
        if (key == 'T' || key == 'U')
            value = "Auto";
        else if (key == 'F' || key == 'M')
            value = "FM";
        else if (key == 'W')
            value = in_list(mode_list(m_kind), "WFM") ? "WFM" : "FM";
        else if (key == 'A')
            value = "AM";
        else if (key == 'N')
            value = "NFM";
    }
    // A key with no meaning for the column changes nothing and is reported as not used.
    if (value.empty())
        return false;
    choose(group, selection, cursor, value);
    return true;
}

// --- Enter ---------------------------------------------------------------------------------

void ChannelEntry::enter_frequency(int group, CellRef cursor, std::string_view text, bool band_plan)
{
    // Empty Step and Mode cells become "Auto" first. When band_plan is true, apply_bandplan then
    // works from the raw entered text, before normalisation. Afterwards the frequency is
    // normalised, an empty Name may copy it as "<frequency> MHz", and fil_defdata fills the row
    // defaults.
    GroupGrid& g = grid(group);
    const int row = cursor.row;
    const int step = column_of(m_kind, ColumnKind::Step);
    const int mode = column_of(m_kind, ColumnKind::Mode);
    for (int column : { step, mode })
        if (g.cell(row, column).empty())
            g.set_cell(row, column, "Auto");
    if (band_plan)
        apply_bandplan(m_band_plan, text, g, row, mode, step);
    const std::string frequency = norm_freq(text);
    g.set_cell(row, cursor.column, frequency);
    const int name = column_of(m_kind, ColumnKind::Name);
    if (m_options[SoftOption::NameCopiesFrequency] && g.cell(row, name).empty())
        g.set_cell(row, name, frequency + " MHz");
    fil_defdata(g, row, m_defaults);
}

void ChannelEntry::enter_tone(int group, CellRef cursor, std::string_view text)
{
    // Non-numeric text, such as a list entry, is stored exactly as given.
    if (!is_number_text(text)) {
        put(group, cursor, std::string(text));
        return;
    }
    const std::string tone = versub(text);
    // A value that versub changed is marked, so the user sees it was corrected. An unchanged value
    // keeps whatever mark the cell already had.
    if (tone != text)
        m_marks.set(group, cursor.row, cursor.column, true);
    put(group, cursor, tone);
}

EnterResult ChannelEntry::enter_in_table(int group, CellRef cursor)
{
    // Commits the text already typed into the cell, then hands off to navigate, which also drops
    // the snapshot.
    if (!valid(group, cursor))
        return { cursor, false };
    const std::string text = grid(group).cell(cursor.row, cursor.column);
    switch (kind_of(cursor.column)) {
    case ColumnKind::Frequency:
        if (m_kind == SystemKind::Trunked) {
            // Trunked frequencies are checked through the editor path (verid), so an empty cell is
            // left as is.
            if (!text.empty())
                store_from_editor(group, cursor, CellEditor::Frequency, text);
        } else if (is_number_text(text)) {
            // Only here does a conventional frequency pass through the band plan; non-numeric text
            // is left as typed.
            enter_frequency(group, cursor, text, true);
        }
        break;
    case ColumnKind::Name:
    case ColumnKind::Comments: {
        const std::size_t limit = text_limit(kind_of(cursor.column));
        // On Enter, text over its limit is cut to the limit and the mark is cleared.
        put(group, cursor, text.substr(0, std::min(text.size(), limit)));
        m_marks.set(group, cursor.row, cursor.column, false);
        break;
    }
    case ColumnKind::Tone:
        enter_tone(group, cursor, text);
        break;
    default:
        break;
    }
    return navigate(group, cursor);
}

void ChannelEntry::store_from_editor(int group, CellRef cursor, CellEditor editor, std::string_view text)
{
    if (!valid(group, cursor))
        return;
    switch (editor) {
    case CellEditor::Frequency:
        if (m_kind == SystemKind::Trunked) {
            if (text.empty()) {
                put(group, cursor, "");
                break;
            }
            // An empty result from verid leaves the typed text in the cell. Defaults are filled in
            // either case.
            std::string id = verid(text, m_type);
            put(group, cursor, id.empty() ? std::string(text) : id);
            fil_defdatat(grid(group), cursor.row, m_defaults, m_type);
        } else if (is_number_text(text)) {
            // Editor entries skip the band plan, unlike Enter in the table.
            enter_frequency(group, cursor, text, false);
        } else {
            put(group, cursor, std::string(text));
        }
        break;
    case CellEditor::Text:
        put(group, cursor, std::string(text));
        // Editor text is not cut; an over-limit cell is only marked.
        m_marks.set(group, cursor.row, cursor.column, text.size() > text_limit(kind_of(cursor.column)));
        break;
    case CellEditor::Tone:
        enter_tone(group, cursor, text);
        break;
    case CellEditor::None:
        break;
    }
    // Committing ends the edit, so the snapshot can no longer be restored.
    m_saved.clear();
}

EnterResult ChannelEntry::navigate(int group, CellRef cursor)
{
    // next starts as the cursor itself, so a case that moves nowhere leaves the cursor in place.
    EnterResult result { cursor, false };
    m_saved.clear();
    if (!valid(group, cursor))
        return result;
    const ColumnKind column = kind_of(cursor.column);
    const int name = column_of(m_kind, ColumnKind::Name);
    const int tone = column_of(m_kind, ColumnKind::Tone);
    bool next_line = false;
    switch (column) {
    case ColumnKind::Frequency:
        // Options are tried in order. Trunked "to name" moves one column right, while conventional
        // goes to the Name column. The tone option applies only to non-trunked systems.
        if (m_kind == SystemKind::Trunked && m_options[SoftOption::FreqEnterToName])
            result.next.column = cursor.column + 1;
        else if (m_kind == SystemKind::Conventional && m_options[SoftOption::FreqEnterToName])
            result.next.column = name;
        else if (m_kind != SystemKind::Trunked && m_options[SoftOption::FreqEnterToTone])
            result.next.column = tone;
        else
            next_line = true;
        break;
    case ColumnKind::Name:
        // Jumps to Tone only when column_of gave a positive column.
        if (m_options[SoftOption::NameEnterToTone] && tone > 0) {
            result.next.column = tone;
        } else {
            next_line = true;
            // Besides moving down, the cursor may return to column 1.
            if (m_options[SoftOption::NameEnterToNextLine])
                result.next.column = 1;
        }
        break;
    case ColumnKind::Tone:
        if (m_options[SoftOption::ToneEnterToName]) {
            result.next.column = name;
        } else {
            next_line = true;
            if (m_options[SoftOption::ToneEnterToNextLine])
                result.next.column = 1;
        }
        break;
    default:
        next_line = true;
        break;
    }
    if (next_line) {
        GroupGrid& g = grid(group);
        const bool grows
            = column == ColumnKind::Frequency || column == ColumnKind::Name || column == ColumnKind::Comments;
        // Below the last slot, only Frequency, Name and Comments add a slot, up to kMaxSlots.
        // Other columns leave the cursor on the last row.
        if (cursor.row < g.slots()) {
            result.next.row = cursor.row + 1;
        } else if (grows && g.slots() < kMaxSlots) {
            g.set_slots(g.slots() + 1);
            result.next.row = cursor.row + 1;
            result.slot_added = true;
        }
    }
    // Marks the next trunked frequency keystroke to replace the cell text instead of appending.
    m_fresh = true;
    return result;
}

// --- edit strip -----------------------------------------------------------------------------

void ChannelEntry::choose(int group, const CellList& selection, CellRef cursor, std::string_view text)
{
    // List values and strip entries are written to the cursor and same-kind selection with their
    // marks cleared.
    if (!valid(group, cursor))
        return;
    for (const CellRef& cell : same_kind(selection, cursor)) {
        put(group, cell, std::string(text));
        m_marks.set(group, cell.row, cell.column, false);
    }
}

void ChannelEntry::strip_frequency(
    int group, const CellList& selection, CellRef cursor, std::string_view text)
{
    // Unlike Enter, the strip does not apply the band plan or fill defaults. A trunked id verid
    // does not recognise is kept as typed.
    std::string value(text);
    if (m_kind == SystemKind::Trunked) {
        if (!text.empty()) {
            std::string id = verid(text, m_type);
            if (!id.empty())
                value = id;
        }
    } else if (is_number_text(text)) {
        value = norm_freq(text);
    }
    choose(group, selection, cursor, value);
}

void ChannelEntry::strip_text(int group, const CellList& selection, CellRef cursor, std::string_view text)
{
    const std::size_t limit = text_limit(kind_of(cursor.column));
    choose(group, selection, cursor, text.substr(0, std::min(text.size(), limit)));
}

void ChannelEntry::strip_tone(int group, const CellList& selection, CellRef cursor, std::string_view text)
{
    std::string value;
    // List entries are kept and numbers are corrected by versub; any other text clears the cells.
    if (in_list(tone_selector_list, text))
        value = std::string(text);
    else if (is_number_text(text))
        value = versub(text);
    choose(group, selection, cursor, value);
}

// --- double click ----------------------------------------------------------------------------

DoubleClickResult ChannelEntry::double_click(int group, const CellList& selection, CellRef cursor)
{
    // Editors open only when the cursor and selection lie on one row. Other columns cycle their
    // value forward across the same-kind selection.
    DoubleClickResult result;
    if (!valid(group, cursor))
        return result;
    std::set<int> rows { cursor.row };
    for (const CellRef& cell : selection)
        rows.insert(cell.row);
    const bool one_line = rows.size() == 1;
    const ColumnKind column = kind_of(cursor.column);
    const std::string current = grid(group).cell(cursor.row, cursor.column);
    switch (column) {
    case ColumnKind::Frequency:
        // Several lines are sorted by the editing commands; a double click alone does not.
        if (one_line && m_options[SoftOption::FreqF2Edit]) {
            save(group, { cursor });
            result.open_editor = CellEditor::Frequency;
        }
        break;
    case ColumnKind::Name:
        if (one_line && m_options[SoftOption::NameF2Edit]) {
            save(group, { cursor });
            result.open_editor = CellEditor::Text;
        }
        break;
    case ColumnKind::Tone:
        choose(group, selection, cursor, next_in_list(cycle_list(column), current));
        result.changed = true;
        if (m_options[SoftOption::ToneDoubleClickEdit]) {
            // The snapshot is taken after the cycle, so it holds the cycled value.
            save(group, { cursor });
            result.open_editor = CellEditor::Tone;
        }
        break;
    case ColumnKind::Comments:
        break;
    default:
        choose(group, selection, cursor, next_in_list(cycle_list(column), current));
        result.changed = true;
        break;
    }
    return result;
}

std::vector<CellChange> ChannelEntry::check_group(int group)
{
    if (group < 1 || group > kEditorGroups)
        return {};
    GroupGrid& g = grid(group);
    // After check_memtab, marks are dropped from every row whose first column is empty.
    auto changes = check_memtab(g, m_kind, m_type, group);
    for (int row = 1; row <= g.slots(); ++row)
        if (g.cell(row, 1).empty())
            m_marks.clear_line(group, row);
    return changes;
}

} // namespace kyn
