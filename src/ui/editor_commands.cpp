// The domain first: its names must be declared before Qt's keyword macros exist.
#include "core/file_io.h"
#include "core/settings.h"
#include "core/text.h"
#include "editor/column_layout.h"
#include "editor/easy_fill.h"
#include "editor/memory_moves.h"

#include "ui/easy_fill_window.h"
#include "ui/editor_cell_delegate.h"
#include "ui/editor_commands.h"
#include "ui/editor_table_view.h"
#include "ui/find_replace_window.h"
#include "ui/group_table_model.h"
#include "ui/memory_edit_window.h"
#include "ui/qt_text.h"
#include "ui/system_editor_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace kyn::ui {

namespace {

constexpr int kAllGroups = 20; ///< "all groups" means groups 1..20 (the first 20 cars)
// Report of the last duplicate search, written into the data folder and replaced by each search.
constexpr const char* kDuplicateFile = "dupl.txt";

QAction* find_action(QWidget* in, const char* name)
{
    // Looks up an action by object name anywhere under `in`; null when absent, and callers then
    // skip it.
    return in->findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

EditorCommands::EditorCommands(
    SystemEditorWindow& window, Workspace& ws, SettingsStore& settings, Prompter& prompter)
    : QObject(&window)
    , m_window(window)
    , m_ws(ws)
    , m_settings(settings)
    , m_prompter(prompter)
{
    // The model asks found() whether a cell belongs to the last find hits.
    m_window.model()->found = [this](int g, int row, int column) { return found(g, row, column); };
    connect(m_window.model(), &GroupTableModel::cellsEdited, this, &EditorCommands::cells_edited);
    connect(m_window.model(), &QAbstractItemModel::modelReset, this, [this] {
        // Histories are kept only for systems still present in the tree.
        m_histories.keep_only([this](int n) { return m_ws.tree().find(n) != nullptr; });
        m_typing_open = false;
        rebaseline();
        update_actions();
    });
    // Moving the current cell ends the typing run, so typing in another cell starts a new "Typing"
    // step.
    connect(m_window.view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this] { m_typing_open = false; });
    // Several lines selected in column 1 or Name: a double click sorts them.
    auto entry_click = m_window.view()->double_click_handler;
    // The previous double-click handler runs only when the double click did not sort.
    m_window.view()->double_click_handler = [this, entry_click](const QModelIndex& index) {
        if (!sort_on_double_click(index) && entry_click)
            entry_click(index);
    };
    connect_actions();
    rebaseline();
    update_actions();
}

EditorCommands::~EditorCommands() = default;

// --- wiring -----------------------------------------------------------------------------------

void EditorCommands::connect_actions()
{
    QMenuBar* bar = m_window.menu_bar();
    // Menu entries that are missing are skipped; the found ones are enabled and wired to their
    // command.
    auto on = [this, bar](const char* name, auto run) {
        QAction* action = find_action(bar, name);
        if (!action)
            return;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, run);
    };
    on("editorCut", [this] { cut(false); });
    on("editorCopy", [this] { copy(false); });
    on("editorPaste", [this] { paste(false); });
    on("editorPasteFrequencies", [this] { paste_frequencies(); });
    on("editorDelete", [this] { delete_cells(); });
    on("editorCutLines", [this] { cut(true); });
    on("editorCopyLines", [this] { copy(true); });
    on("editorPasteLines", [this] { paste(true); });
    on("editorMoveChannels", [this] { move_channels(); });
    on("editorMoveGroups", [this] { move_groups(); });
    on("editorShiftUp", [this] { shift(-1); });
    on("editorShiftDown", [this] { shift(1); });
    on("editorSelectAll", [this] { select_all(); });
    on("editorFind", [this] { open_find(false); });
    on("editorReplace", [this] { open_find(true); });
    on("editorClearGroup", [this] { clear_group(); });
    on("editorClearLines", [this] { clear_selected_lines(); });
    on("editorInsertLine", [this] { insert_lines(); });
    on("editorRemoveEmptyGroup", [this] { remove_empty(false); });
    on("editorRemoveEmptyAll", [this] { remove_empty(true); });
    on("editorRemoveLines", [this] { remove_selected_lines(); });
    on("editorCleanUp", [this] { clean_up_grids(); });
    on("editorClearLockouts", [this] { clear_lockouts(); });
    on("editorFillDown", [this] { fill_down(); });
    on("editorFillSeries", [this] { fill_series(); });
    on("editorFindDupGroup", [this] { find_duplicates(false); });
    on("editorFindDupAll", [this] { find_duplicates(true); });
    on("editorRemoveDupGroup", [this] { remove_duplicates(false); });
    on("editorRemoveDupAll", [this] { remove_duplicates(true); });
    on("editorSortFreqAsc", [this] { sort(false, true); });
    on("editorSortFreqDesc", [this] { sort(false, false); });
    on("editorSortNameAsc", [this] { sort(true, true); });
    on("editorSortNameDesc", [this] { sort(true, false); });
    on("editorEasyFill", [this] { easy_fill(); });
    on("editorJustifyCenter", [this] { justify(Justify::Center); });
    on("editorJustifyLeft", [this] { justify(Justify::Left); });
    on("editorIncreaseChannels", [this] { change_channels(1); });
    on("editorDecreaseChannels", [this] { change_channels(-1); });

    // The toolbar's sort buttons sort column 1 by the sort settings, not by the menu's kind.
    for (auto [name, ascending] :
        { std::pair { "tooleditorSortFreqAsc", true }, { "tooleditorSortFreqDesc", false } })
        if (QAction* tool = find_action(&m_window, name)) {
            // All earlier triggered connections are removed so the toolbar button runs only
            // sort_by_settings.
            disconnect(tool, &QAction::triggered, nullptr, nullptr);
            connect(tool, &QAction::triggered, this, [this, asc = ascending] { sort_by_settings(asc); });
        }

    // The table's menu runs the menu entries of the same names.
    static const std::pair<const char*, const char*> grid_entries[]
        = { { "Cut ", "editorCut" }, { "Copy", "editorCopy" }, { "Paste", "editorPaste" },
              { "Paste Frequencies", "editorPasteFrequencies" }, { "Delete", "editorDelete" },
              { "Cut Line", "editorCutLines" }, { "Copy Line", "editorCopyLines" },
              { "Paste Line", "editorPasteLines" }, { "Clear Selected Lines", "editorClearLines" },
              { "Insert Line", "editorInsertLine" }, { "Remove Selected Lines", "editorRemoveLines" },
              { "Shift Channel Up", "editorShiftUp" }, { "Shift Channel Down", "editorShiftDown" },
              { "Easy Fill", "editorEasyFill" }, { "Fill Down", "editorFillDown" } };
    // Table menu items are matched by their exact text, trailing spaces included; each mirrors its
    // menu entry's enabled state and triggers it.
    for (QAction* item : m_window.grid_menu()->actions()) {
        for (const auto& [text, name] : grid_entries) {
            QAction* target = find_action(bar, name);
            if (item->text() != QString::fromLatin1(text) || !target)
                continue;
            item->setEnabled(target->isEnabled());
            connect(
                target, &QAction::changed, item, [item, target] { item->setEnabled(target->isEnabled()); });
            connect(item, &QAction::triggered, target, &QAction::trigger);
        }
    }

    // Undo and redo head the Edit menu.
    if (auto* edit = bar->findChild<QMenu*>(QStringLiteral("editorEditMenu"))) {
        // Null when the menu is empty, in which case insertAction appends.
        QAction* first = edit->actions().value(0);
        m_undo = new QAction(tr("Undo"), edit);
        m_undo->setObjectName(QStringLiteral("editorUndo"));
        m_undo->setShortcut(QKeySequence(tr("Ctrl+Z")));
        m_redo = new QAction(tr("Redo"), edit);
        m_redo->setObjectName(QStringLiteral("editorRedo"));
        m_redo->setShortcuts({ QKeySequence(tr("Ctrl+Y")), QKeySequence(tr("Ctrl+Shift+Z")) });
        edit->insertAction(first, m_undo);
        edit->insertAction(first, m_redo);
        edit->insertSeparator(first);
        connect(m_undo, &QAction::triggered, this, &EditorCommands::undo);
        connect(m_redo, &QAction::triggered, this, &EditorCommands::redo);
    }
}

void EditorCommands::update_actions()
{
    // A history is used only when a grid is shown for the loaded system; the texts name the next
    // step, e.g. "Undo Paste".
    const int n = m_ws.loaded();
    const bool shown = grid() != nullptr && n == m_window.shown_system();
    UndoHistory* history = shown ? &m_histories.of(n) : nullptr;
    if (m_undo) {
        const bool can = history && history->can_undo();
        m_undo->setEnabled(can);
        m_undo->setText(can ? tr("Undo %1").arg(to_qstring(history->next_undo().name)) : tr("Undo"));
    }
    if (m_redo) {
        const bool can = history && history->can_redo();
        m_redo->setEnabled(can);
        m_redo->setText(can ? tr("Redo %1").arg(to_qstring(history->next_redo().name)) : tr("Redo"));
    }
    // Easy Fill is not offered in trunked systems.
    if (QAction* fill = find_action(m_window.menu_bar(), "editorEasyFill"))
        fill->setEnabled(kind() != SystemKind::Trunked);
}

// --- steps -----------------------------------------------------------------------------------

int EditorCommands::group() const
{
    return m_window.current_group();
}

GroupGrid* EditorCommands::grid() const
{
    return m_window.model()->grid();
}

SystemKind EditorCommands::kind() const
{
    return m_window.model()->kind();
}

std::vector<int> EditorCommands::all_groups() const
{
    std::vector<int> groups;
    // Groups 1 up to the smaller of kAllGroups and the kind's group count, skipping groups whose
    // tab is hidden.
    const int last = std::min(kAllGroups, group_count(m_ws.grids().kind()));
    for (int g = 1; g <= last; ++g)
        if (m_ws.grids().tab_visible(g))
            groups.push_back(g);
    return groups;
}

void EditorCommands::rebaseline()
{
    // Records which system, group and grid are shown, with a copy of its cells; cells_edited diffs
    // the shown grid against this copy.
    m_baseline.system = m_ws.loaded();
    m_baseline.group = group();
    m_baseline.grid = grid();
    m_baseline.cells = grid() ? *grid() : GroupGrid {};
}

void EditorCommands::cells_edited()
{
    // Changes made inside a step or an undo are recorded by that step, not as typing.
    if (m_in_step)
        return;
    GroupGrid* shown = grid();
    if (!shown || m_ws.loaded() != m_baseline.system || group() != m_baseline.group
        || shown != m_baseline.grid || m_ws.loaded() != m_window.shown_system()) {
        // Another grid is shown now: nothing to compare with.
        rebaseline();
        return;
    }
    // An edit with no changed cells and the same slot count leaves the history untouched.
    GroupEdit edit = diff_group(group(), m_baseline.cells, *shown);
    if (edit.cells.empty() && edit.slots_before == edit.slots_after)
        return;
    EditStep step { "Typing", { std::move(edit) }, {} };
    UndoHistory& history = m_histories.of(m_ws.loaded());
    // Typing joins the previous step only while the run is open, the last step is "Typing" and
    // there is nothing to redo; otherwise a new step is pushed, which also clears any redo.
    if (m_typing_open && history.can_undo() && !history.can_redo() && history.next_undo().name == "Typing")
        history.merge_into_last(step);
    else
        history.push(std::move(step));
    m_typing_open = true;
    rebaseline();
    update_actions();
}

void EditorCommands::after_change(bool fields)
{
    const int n = m_ws.loaded();
    // Only steps that change fields rebuild the group nodes and notify the tree; every step
    // refreshes the window.
    if (fields && SystemTables::valid_index(n)) {
        m_ws.rebuild_group_nodes(n);
        m_ws.schedule_refresh();
        Q_EMIT m_window.treeChanged();
    }
    m_window.refresh();
}

void EditorCommands::run_step(const std::string& name, const std::function<void()>& change,
    std::vector<int> groups, const std::vector<int>& field_groups)
{
    const int n = m_ws.loaded();
    // Nested calls, or a system not loaded, not shown or without a grid, apply the change without
    // recording it.
    if (m_in_step || !SystemTables::valid_index(n) || n != m_window.shown_system() || !grid()) {
        change();
        return;
    }
    // Pending typing is recorded first so it gets its own step ahead of this one.
    cells_edited(); // typing not yet recorded comes first
    if (groups.empty())
        groups.push_back(group());
    // The recorder must watch every group and field group before the change, since finish compares
    // against what it saw then; an empty group list means the current group.
    StepRecorder recorder(m_ws.grids(), m_ws.system(n));
    for (int g : groups)
        recorder.watch_group(g);
    for (int g : field_groups)
        recorder.watch_fields(g);
    // Set during the change so the cellsEdited signals it causes do not become Typing steps.
    m_in_step = true;
    change();
    EditStep step = recorder.finish(name, m_ws.grids(), m_ws.system(n));
    const bool fields = step.changes_fields();
    m_histories.record(n, std::move(step));
    after_change(fields);
    m_in_step = false;
    m_typing_open = false;
    rebaseline();
    update_actions();
}

void EditorCommands::record_step(int system, EditStep step)
{
    // The step is taken as already applied; it is recorded, and the window refreshed only when it
    // belongs to the loaded system.
    if (!SystemTables::valid_index(system))
        return;
    cells_edited();
    const bool fields = step.changes_fields();
    m_histories.record(system, std::move(step));
    if (system == m_ws.loaded()) {
        m_in_step = true;
        after_change(fields);
        m_in_step = false;
    }
    m_typing_open = false;
    rebaseline();
    update_actions();
}

void EditorCommands::undo()
{
    step_through_history(true);
}

void EditorCommands::redo()
{
    step_through_history(false);
}

void EditorCommands::step_through_history(bool undo)
{
    // The open editor is stored and its typing recorded first, so undo removes that typing before
    // anything older.
    m_window.delegate()->commit_and_close();
    cells_edited();
    const int n = m_ws.loaded();
    if (!SystemTables::valid_index(n) || n != m_window.shown_system())
        return;
    UndoHistory& history = m_histories.of(n);
    if (undo ? !history.can_undo() : !history.can_redo())
        return;
    const EditStep& step = undo ? history.next_undo() : history.next_redo();
    if (!step_matches(step, m_ws.grids(), m_ws.system(n), undo)) {
        // The cells were changed outside the history since: going on would put wrong texts back.
        history.clear();
        update_actions();
        return;
    }
    m_in_step = true;
    apply_step(step, m_ws.grids(), m_ws.system(n), undo);
    if (undo)
        history.undone();
    else
        history.redone();
    // A step of another group shows that group.
    const int changed = step.groups.empty() ? 0 : step.groups.front().group;
    const bool here = std::any_of(
        step.groups.begin(), step.groups.end(), [this](const GroupEdit& e) { return e.group == group(); });
    after_change(step.changes_fields());
    m_in_step = false;
    if (!here && changed > 0 && m_ws.grids().tab_visible(changed)) {
        m_window.show_group(changed);
        Q_EMIT m_window.groupSelected(n, changed);
    }
    m_typing_open = false;
    rebaseline();
    update_actions();
}

// --- selection ---------------------------------------------------------------------------------

CellRange EditorCommands::selected_range() const
{
    const QModelIndex current = m_window.view()->currentIndex();
    // Ranges are 1-based; with nothing selected the current cell alone, or row 0 and column 0 when
    // there is no current index.
    CellRange range { current.row() + 1, current.row() + 1, current.column() + 1, current.column() + 1 };
    const auto selected = m_window.view()->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return range;
    range = { selected.front().row() + 1, selected.front().row() + 1, selected.front().column() + 1,
        selected.front().column() + 1 };
    for (const QModelIndex& index : selected) {
        range.top = std::min(range.top, index.row() + 1);
        range.bottom = std::max(range.bottom, index.row() + 1);
        range.left = std::min(range.left, index.column() + 1);
        range.right = std::max(range.right, index.column() + 1);
    }
    return range;
}

void EditorCommands::select(CellRange range)
{
    GroupTableModel* model = m_window.model();
    const QModelIndex top_left = model->index_of({ range.top, range.left });
    const QModelIndex bottom_right = model->index_of({ range.bottom, range.right });
    // A range outside the model changes nothing.
    if (!top_left.isValid() || !bottom_right.isValid())
        return;
    // The current cell moves to the top-left without touching the selection, which is then
    // replaced by the range.
    m_window.view()->selectionModel()->setCurrentIndex(top_left, QItemSelectionModel::NoUpdate);
    m_window.view()->selectionModel()->select(
        QItemSelection(top_left, bottom_right), QItemSelectionModel::ClearAndSelect);
}

// --- cell and line commands ----------------------------------------------------------------------

void EditorCommands::copy(bool lines)
{
    if (!grid() || m_window.view()->selectionModel()->selectedIndexes().isEmpty())
        return;
    CellRange range = selected_range();
    if (lines) {
        // With lines, the range widens to whole lines and the selection shows what was copied.
        range = whole_lines(*grid(), range);
        select(range);
    }
    QGuiApplication::clipboard()->setText(to_qstring(copy_cells(*grid(), range)));
}

void EditorCommands::cut(bool lines)
{
    if (!grid() || m_window.view()->selectionModel()->selectedIndexes().isEmpty())
        return;
    copy(lines);
    // Computed after copy, which for lines has already reselected the whole lines.
    const CellRange range = lines ? whole_lines(*grid(), selected_range()) : selected_range();
    run_step("Cut", [&] { clear_cells(*grid(), range); });
}

void EditorCommands::paste(bool lines)
{
    if (!grid())
        return;
    // An open editor's text is stored before the clipboard is pasted.
    m_window.delegate()->commit_and_close();
    const std::string text = from_qstring(QGuiApplication::clipboard()->text());
    CellRange range = selected_range();
    if (lines) {
        range = whole_lines(*grid(), range);
        select(range);
    }
    run_step("Paste", [&] { paste_text(*grid(), range, text); });
}

void EditorCommands::paste_frequencies()
{
    if (!grid())
        return;
    const std::string text = from_qstring(QGuiApplication::clipboard()->text());
    const int line = selected_range().top;
    run_step("Paste Frequencies", [&] { kyn::paste_frequencies(*grid(), line, text); });
}

void EditorCommands::delete_cells()
{
    if (!grid())
        return;
    const CellRange range = selected_range();
    run_step("Delete", [&] { clear_cells(*grid(), range); });
}

void EditorCommands::clear_selected_lines()
{
    if (!grid())
        return;
    const CellRange range = selected_range();
    run_step("Clear Lines", [&] { clear_lines(*grid(), range.top, range.bottom); });
}

void EditorCommands::insert_lines()
{
    if (!grid())
        return;
    const CellRange range = selected_range();
    // The insert line is clamped to 1, e.g. when there is no current cell and top is 0.
    run_step("Insert Line", [&] { kyn::insert_lines(*grid(), std::max(range.top, 1), range.lines()); });
}

void EditorCommands::remove_selected_lines()
{
    if (!grid())
        return;
    const CellRange range = selected_range();
    run_step("Remove Lines", [&] { remove_lines(*grid(), range.top, range.lines()); });
}

void EditorCommands::shift(int direction)
{
    if (!grid())
        return;
    const CellRange range = selected_range();
    // Only a single selected line can be shifted; the cursor follows it when it moved.
    if (range.lines() != 1)
        return;
    bool moved = false;
    run_step("Shift Channel", [&] { moved = shift_line(*grid(), range.top, direction); });
    if (moved)
        m_window.view()->setCurrentIndex(m_window.model()->index_of({ range.top + direction, range.left }));
}

void EditorCommands::select_all()
{
    if (grid() && grid()->slots() > 0)
        select({ 1, grid()->slots(), 1, data_columns(*grid()) });
}

void EditorCommands::clear_group()
{
    if (!grid())
        return;
    const auto answer = m_prompter.question(
        "This will clear the current group.\nAre you sure?", " ", Prompter::Icon::Question, false);
    if (answer != Prompter::Answer::Yes)
        return;
    // Only after an explicit Yes; afterwards the cursor goes to the first cell.
    run_step("Clear Group", [&] { grid()->clear_cells(); });
    m_window.view()->setCurrentIndex(m_window.model()->index_of({ 1, 1 }));
}

void EditorCommands::clear_lockouts()
{
    if (grid())
        run_step("Clear Lockouts", [&] { clear_lockout_lines(*grid(), kind()); });
}

void EditorCommands::remove_empty(bool all)
{
    if (!grid())
        return;
    const std::vector<int> groups = all ? all_groups() : std::vector<int> { group() };
    // The groups are passed so the step watches each one changed.
    run_step(
        "Remove Empty Lines",
        [&] {
            for (int g : groups)
                remove_empty_lines(m_ws.grids().group(g), kind());
        },
        groups);
}

void EditorCommands::clean_up_grids()
{
    if (!grid())
        return;
    std::vector<int> groups;
    // Unlike all_groups, hidden tabs are included.
    for (int g = 1; g <= std::min(kAllGroups, group_count(kind())); ++g)
        groups.push_back(g);
    run_step(
        "CleanUp",
        [&] {
            for (int g : groups)
                clean_up(m_ws.grids().group(g));
        },
        groups);
}

void EditorCommands::change_channels(int by)
{
    if (grid())
        run_step(by > 0 ? "Increase Channels" : "Decrease Channels", [&] { change_slots(*grid(), by); });
}

void EditorCommands::fill_down()
{
    if (!grid())
        return;
    const CellRange range = selected_range();
    run_step("Fill Down", [&] { kyn::fill_down(*grid(), range); });
}

void EditorCommands::fill_series()
{
    if (!grid())
        return;
    const CellRange range = selected_range();
    run_step("Fill Series", [&] { kyn::fill_series(*grid(), kind(), range); });
}

void EditorCommands::justify(Justify how)
{
    if (grid())
        run_step("Justify", [&] { justify_names(*grid(), kind(), how); });
}

// --- sorting ---------------------------------------------------------------------------------------

void EditorCommands::sort(bool by_name, bool ascending)
{
    if (!grid())
        return;
    const CellRange range = selected_range();
    // Frequency sorts always sort column 1.
    run_step("Sort", [&] {
        if (by_name)
            sort_by_name(*grid(), kind(), range.top, range.bottom, ascending);
        else
            sort_lines(*grid(), kind(), 1, range.top, range.bottom,
                ascending ? kSortFreqAscending : kSortFreqDescending);
    });
}

void EditorCommands::sort_by_settings(bool ascending)
{
    if (!grid())
        return;
    std::array<int, 8> settings {};
    const auto& names = sort_setting_names();
    static constexpr std::array<int, 8> defaults { 3, 4, 3, 4, 5, 6, 5, 6 };
    // Eight values from the "sort" section, each falling back to its default and reduced to its
    // leading integer.
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i]
            = leading_int(read_section_setting(m_settings, "sort", names[i], std::to_string(defaults[i])));
    const int sort_kind = column_sort_kind(kind(), m_window.entry().system_type(), ascending, settings);
    // A sort kind of 0 means no sort.
    if (sort_kind == 0)
        return;
    const CellRange range = selected_range();
    run_step("Sort", [&] { sort_lines(*grid(), kind(), 1, range.top, range.bottom, sort_kind); });
}

bool EditorCommands::sort_on_double_click(const QModelIndex& index)
{
    if (!grid() || !index.isValid())
        return false;
    const CellRange range = selected_range();
    const ColumnKind column = m_window.model()->column_kind(index.column());
    // Sorts only for two or more lines within a single column, and only in Frequency or Name
    // columns; otherwise the double click goes on to the previous handler.
    if (range.lines() < 2 || range.left != range.right
        || (column != ColumnKind::Frequency && column != ColumnKind::Name))
        return false;
    const bool ascending = m_double_click_ascending;
    // The direction alternates with each double click that sorts.
    m_double_click_ascending = !m_double_click_ascending;
    if (column == ColumnKind::Name)
        sort(true, ascending);
    else
        sort_by_settings(ascending);
    return true;
}

// --- duplicates ----------------------------------------------------------------------------------

void EditorCommands::find_duplicates(bool all)
{
    if (!grid())
        return;
    const int g = group();
    // The group check runs as its own undoable step before the search.
    run_step("Check Data", [&] { m_window.entry().check_group(g); });
    const int n = m_ws.loaded();
    std::vector<std::string> lines;
    for (const Duplicate& d :
        kyn::find_duplicates(m_ws.grids(), all ? all_groups() : std::vector<int> { g })) {
        const std::string text
            = duplicate_message(d, all, m_ws.group_name(n, d.group_a), m_ws.group_name(n, d.group_b));
        lines.push_back(text);
        // Each duplicate is shown in turn; Cancel stops the search, and the lines gathered so far
        // are still written.
        if (m_prompter.ok_cancel(text, "", Prompter::Icon::Information) == Prompter::Answer::Cancel)
            break;
    }
    // The report holds what this search showed; a failed write loses only the report.
    (void)write_file_atomic(m_ws.folders().data / kDuplicateFile, join_crlf(lines));
    if (lines.empty())
        m_prompter.message("No duplicates found.", "", Prompter::Icon::Information);
}

void EditorCommands::remove_duplicates(bool all)
{
    if (!grid())
        return;
    const int g = group();
    const std::vector<int> groups = all ? all_groups() : std::vector<int> { g };
    run_step(
        "Remove Duplicates",
        [&] {
            m_window.entry().check_group(g);
            kyn::remove_duplicates(m_ws.grids(), groups);
        },
        groups);
}

// --- find and replace ------------------------------------------------------------------------------

int EditorCommands::find(const std::vector<int>& groups, int column, const std::string& text)
{
    // The previous hits are replaced; the group and cursor move to the last hit, or the cursor
    // goes to cell 1,1 when nothing was found.
    m_found.clear();
    const auto found = find_in_groups(m_ws.grids(), groups, column, text);
    for (const FoundCell& f : found)
        m_found.insert({ f.group, f.row, f.column });
    if (!found.empty() && found.back().group != group()) {
        m_window.show_group(found.back().group);
        Q_EMIT m_window.groupSelected(m_ws.loaded(), found.back().group);
    }
    m_window.refresh();
    const CellRef cursor
        = found.empty() ? CellRef { 1, 1 } : CellRef { found.back().row, found.back().column };
    const QModelIndex index = m_window.model()->index_of(cursor);
    if (index.isValid())
        m_window.view()->setCurrentIndex(index);
    return static_cast<int>(found.size());
}

int EditorCommands::replace(
    const std::vector<int>& groups, int column, const std::string& text, const std::string& with)
{
    // Replacements in all groups are summed and form one undo step.
    int changed = 0;
    run_step(
        "Replace",
        [&] {
            for (int g : groups)
                changed += replace_in_group(m_ws.grids().group(g), column, text, with);
        },
        groups);
    return changed;
}

FindReplaceWindow* EditorCommands::find_window() const
{
    return m_find_window.data();
}

void EditorCommands::open_find(bool replace)
{
    // The window is created once and reused while it exists.
    if (!m_find_window) {
        m_find_window = new FindReplaceWindow(*this, m_prompter, &m_window);
    }
    m_find_window->open_for(replace, kind() == SystemKind::Trunked);
}

// --- the windows that ask first ------------------------------------------------------------------

void EditorCommands::easy_fill()
{
    if (!grid() || kind() == SystemKind::Trunked)
        return;
    const CellRange range = selected_range();
    // The preset comes from the selected lines and the slot count; each Apply runs its own step,
    // and grid() is checked again since the shown grid may have changed.
    EasyFillWindow window(easy_fill_preset(range.top, range.bottom, grid()->slots()), &m_window);
    window.on_apply = [this](const EasyFillForm& form) {
        if (grid())
            run_step("Easy Fill", [&] { kyn::easy_fill(*grid(), kind(), form); });
    };
    window.exec();
}

void EditorCommands::move_channels()
{
    if (!grid())
        return;
    MemoryEditWindow window(MemoryEditWindow::Mode::Channels, &m_window);
    window.channel_list
        = [this](bool all) { return channel_choices(m_ws.grids(), kind(), all, group(), all_groups()); };
    window.on_channels = [this](const ChannelChoice& from, const ChannelChoice& to, MemoryOp op) {
        // Both groups are watched, since a move or swap changes each.
        run_step(
            "Copy/Move/Swap", [&] { apply_channels(m_ws.grids(), from, to, op); }, { from.group, to.group });
    };
    window.fill();
    window.exec();
}

void EditorCommands::move_groups()
{
    if (!grid())
        return;
    MemoryEditWindow window(MemoryEditWindow::Mode::Groups, &m_window);
    window.group_list = [this] { return group_choices(m_ws.system(m_ws.loaded()), all_groups()); };
    window.on_groups = [this](int from, int to, MemoryOp op, bool with_name) {
        // Both groups are also watched for fields, since group names may move with the channels.
        run_step("Copy/Move/Swap",
            [&] { apply_groups(m_ws.grids(), m_ws.system(m_ws.loaded()), from, to, op, with_name); },
            { from, to }, { from, to });
    };
    window.fill();
    window.exec();
}

} // namespace kyn::ui
