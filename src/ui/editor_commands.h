#pragma once
// The system editor's editing commands and its undo history. The commands themselves are
// the domain's (editor/editing_commands.h, easy_fill.h, memory_moves.h); this object
// takes the selection from the table, runs a command as one undoable step, puts the
// result on the clipboard or in a message, and redraws. Typing and the edit strip are
// recorded as steps too: every change the table model reports outside a command is
// compared with the shown group as it was and becomes a "Typing" step.
#include "core/interfaces.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "editor/editing_commands.h"
#include "editor/undo_history.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <set>
#include <tuple>

class QAction;
class QModelIndex;

namespace kyn::ui {

class SystemEditorWindow;
class FindReplaceWindow;

class EditorCommands : public QObject {
    Q_OBJECT
public:
    EditorCommands(SystemEditorWindow& window, Workspace& ws, SettingsStore& settings, Prompter& prompter);
    ~EditorCommands() override;

    /// Runs `change` as one undoable step of the shown system, named `name` ("Undo Sort"),
    /// recording the cells of `groups` (the shown group when empty) and the group-table
    /// fields of `field_groups`. The table is redrawn afterwards.
    void run_step(const std::string& name, const std::function<void()>& change, std::vector<int> groups = {},
        const std::vector<int>& field_groups = {});

    /// Adds a step another window recorded with a StepRecorder (editor/undo_history.h) on
    /// the grids and tables of system `system`, and redraws. An empty step is dropped.
    void record_step(int system, EditStep step);

    /// The histories of the open systems.
    EditHistories& histories() { return m_histories; }

    void undo();
    void redo();

    /// A double click that sorts (column 1 or Name with several lines selected); false
    /// when the click is not a sort.
    bool sort_on_double_click(const QModelIndex& index);

    /// The groups the "all groups" commands take: groups 1..20 in use.
    std::vector<int> all_groups() const;

    /// The cells "Find" marked light green.
    bool found(int group, int row, int column) const { return m_found.contains({ group, row, column }); }
    /// "Find": marks every cell of `column` holding `text` in `groups`; the cursor goes to
    /// the last one. "CLR" is a find of nothing. Returns the number found.
    int find(const std::vector<int>& groups, int column, const std::string& text);
    /// "Replace" in `groups`, one step; returns the cells changed.
    int replace(const std::vector<int>& groups, int column, const std::string& text, const std::string& with);

    FindReplaceWindow* find_window() const;
    /// The shown group.
    int group() const;

private:
    void step_through_history(bool undo);
    void connect_actions();
    void update_actions();
    void rebaseline();
    void cells_edited();
    void after_change(bool fields);
    CellRange selected_range() const;
    void select(CellRange range);
    GroupGrid* grid() const;
    SystemKind kind() const;

    // the commands
    void copy(bool lines);
    void cut(bool lines);
    void paste(bool lines);
    void paste_frequencies();
    void delete_cells();
    void clear_selected_lines();
    void insert_lines();
    void remove_selected_lines();
    void shift(int direction);
    void select_all();
    void clear_group();
    void clear_lockouts();
    void remove_empty(bool all);
    void clean_up_grids();
    void change_channels(int by);
    void fill_down();
    void fill_series();
    void find_duplicates(bool all);
    void remove_duplicates(bool all);
    void sort(bool by_name, bool ascending);
    void sort_by_settings(bool ascending);
    void justify(Justify how);
    void easy_fill();
    void move_channels();
    void move_groups();
    void open_find(bool replace);

    SystemEditorWindow& m_window;
    Workspace& m_ws;
    SettingsStore& m_settings;
    Prompter& m_prompter;
    EditHistories m_histories;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;

    /// The shown group as the last step left it: a change reported outside a command is
    /// the difference to it.
    struct Baseline {
        int system = 0;
        int group = 0;
        const GroupGrid* grid = nullptr;
        GroupGrid cells;
    };
    Baseline m_baseline;
    bool m_in_step = false;
    bool m_typing_open = false; ///< the last step is typing in the cell the cursor is still on
    bool m_double_click_ascending = true;
    std::set<std::tuple<int, int, int>> m_found;
    QPointer<FindReplaceWindow> m_find_window;
};

} // namespace kyn::ui
