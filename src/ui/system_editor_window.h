#pragma once
// The system editor (`form_freq`): the page of the work area that shows the groups of
// the loaded system, one group at a time, in one table. Above the table sit the menus,
// two toolbar rows, the group header (or a race system's car header), the edit strip and
// the group tabs; below it the status bar. Every rule is the domain's (ChannelEntry, the
// data check, the header rules); this window shows the current group and forwards what
// the user does.
#include "core/folders.h"
#include "core/interfaces.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "editor/channel_entry.h"
#include "options/software_options.h"

#include <QModelIndex>
#include <QTimer>
#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace kyn::ui {

class EditorCellDelegate;
class EditorCommands;
class EditorTabStrip;
class EditorTableView;
class EditStrip;
class GroupTableModel;

class SystemEditorWindow : public QWidget, public EditorHooks {
    Q_OBJECT
public:
    SystemEditorWindow(Workspace& ws, SettingsStore& settings, const SoftwareOptions& options,
        Prompter& prompter, QWidget* parent = nullptr);
    ~SystemEditorWindow() override;

    /// At start: the name history, the default data and the band plan of the data folder.
    void load_files();
    /// At exit: the column widths and the name history.
    void close_down();

    /// Shows group g of the loaded system (a group node was clicked). A system other than
    /// the one shown, or grids loaded again (`reloaded`), get their layout first.
    void show_group(int g, bool reloaded = false);
    /// The loaded system's grids were loaded again: its layout, tabs and shown group.
    void system_loaded();
    /// Redraws the shown group and its tab captions (the deferred refresh).
    void refresh();

    /// Shows no grid any more (the workspace is about to go).
    void release_grid();

    /// Remembers the column widths of the shown table under its layout's keys.
    void store_column_widths();

    /// The desktop's opener: a printout saved as a PDF for want of a printer is opened with it.
    void set_desktop_opener(DesktopOpener* opener) { m_opener = opener; }

    /// Entries of this window's menus that run a main-window command trigger the main
    /// window's action of the same object name and follow its enabled state.
    void mirror_actions(QWidget* main_window);

    // --- EditorHooks ---
    /// Closes an open in-cell editor (storing its text), stores the header and runs the
    /// data check on the shown group.
    void check_shown_group() override;
    void store_race_data() override;

    ChannelEntry& entry() { return m_entry; }
    /// The editing commands and the undo histories of the open systems.
    EditorCommands* commands() const { return m_commands; }
    const CellMarks& marks() const { return m_marks; }
    int shown_system() const { return m_system; }
    int current_group() const;

    // The parts a test drives.
    EditorTableView* view() const { return m_view; }
    GroupTableModel* model() const { return m_model; }
    EditorCellDelegate* delegate() const { return m_delegate; }
    EditorTabStrip* tabs() const { return m_tabs; }
    EditStrip* strip() const { return m_strip; }
    QMenuBar* menu_bar() const { return m_menu_bar; }
    QMenu* grid_menu() const { return m_grid_menu; }
    QMenu* tab_menu() const { return m_tab_menu; }
    QListWidget* name_list() const { return m_name_list; }
    QFrame* tone_panel() const { return m_tone_panel; }
    QLabel* status_panel(int i) const { return m_panels.at(static_cast<std::size_t>(i - 1)); }
    QLineEdit* group_name_box() const { return m_group_name; }
    QLabel* group_name_counter() const { return m_group_counter; }
    QComboBox* group_quick_key() const { return m_group_key; }
    QCheckBox* group_lockout() const { return m_group_lockout; }
    QLineEdit* car_number_box() const { return m_car_number; }
    QLineEdit* driver_box() const { return m_driver; }
    QLineEdit* car_text_box() const { return m_car_text; }
    QWidget* header() const { return m_header; }

Q_SIGNALS:
    /// The shown group changed from inside the window: the tree selects its node.
    void groupSelected(int system, int group);
    /// Group names or group nodes changed: the tree shows the register again.
    void treeChanged();
    /// "System Browser" was ticked or unticked.
    void systemBrowserToggled(bool shown);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build_menus();
    void build_toolbars();
    void build_group_header();
    void build_car_header();
    void build_status_bar();

    // showing
    void show_layout();
    void rebuild_tabs();
    void display_group(int g);
    void show_header();
    void update_strip();
    void update_status();
    void apply_column_widths(const std::vector<int>& widths);

    // the grid
    bool table_key(QKeyEvent* event);
    void table_double_click(const QModelIndex& index);
    CellList selection() const;
    CellRef cursor() const;
    void open_editor(CellEditor editor, const QString& text);
    void move_to(CellRef cell);
    void after_edit();
    void escape();
    void close_cell_editor();
    void show_name_suggestions(const QString& text);
    void show_tone_panel(const QString& text);
    void hide_popups();
    void place_under_cursor(QWidget* popup);

    // commands
    void change_group(int g);
    void check_data();
    /// "Print" > "Current Group" or "All Groups": the preview of the channel lists.
    void print_groups(bool all);
    void reset_widths();
    void store_group_header();
    void store_car_header();
    void add_car();
    void delete_car();
    void step_car(int step);
    void sort_groups(int column);
    void delete_group(int g);
    void keyboard_shortcuts();
    // Setup ▸ BandPlan and Default Data, Options ▸ Check Table using Bandplan
    // (system_editor_setup.cpp).
    void open_band_plan();
    void open_default_data();
    void check_table_bandplan(bool all);
    // File ▸ "DivAvezire": the DivAvezire, or the TrunkCatcher for a trunked system
    // (system_editor_catchers.cpp).
    void open_catcher();
    // File ▸ Import and Export ▸ "Radio Programmer CSV..." (system_editor_radio_csv.cpp).
    void import_radio_programmer_csv();
    void export_radio_programmer_csv();

public:
    /// Setup ▸ Groups (and the tree's "Edit Groups"): the group setup window of the shown
    /// conventional or trunked system. True when "Ok" stored it.
    bool open_group_setup();

private:
    void content_tick();
    void tab_sync_tick();

    Workspace& m_ws;
    SettingsStore& m_settings;
    const SoftwareOptions& m_options;
    Prompter& m_prompter;
    DesktopOpener* m_opener = nullptr;
    CellMarks m_marks;
    ChannelEntry m_entry;

    int m_system = 0; ///< the system whose layout is shown
    SystemKind m_kind = SystemKind::Conventional;
    bool m_loading = false;
    bool m_group_header_changed = false;
    bool m_car_header_changed = false;

    QMenuBar* m_menu_bar = nullptr;
    QMenu* m_edit_menu = nullptr;
    QMenu* m_grid_menu = nullptr;
    QMenu* m_tab_menu = nullptr;
    int m_tab_menu_group = 0;
    QAction* m_browser_action = nullptr;
    QToolBar* m_tools1 = nullptr;
    QToolBar* m_tools2 = nullptr;
    QWidget* m_header = nullptr; ///< holds the group header or the car header
    QWidget* m_group_page = nullptr;
    QWidget* m_car_page = nullptr;
    QLineEdit* m_group_name = nullptr;
    QLabel* m_group_counter = nullptr;
    QComboBox* m_group_key = nullptr;
    QCheckBox* m_group_lockout = nullptr;
    QToolButton* m_add_group = nullptr;
    QLineEdit* m_car_number = nullptr;
    QLineEdit* m_driver = nullptr;
    QLineEdit* m_car_text = nullptr;
    QCheckBox* m_car_lockout = nullptr;
    QComboBox* m_car_key = nullptr;
    EditStrip* m_strip = nullptr;
    EditorTabStrip* m_tabs = nullptr;
    EditorTableView* m_view = nullptr;
    GroupTableModel* m_model = nullptr;
    EditorCellDelegate* m_delegate = nullptr;
    QListWidget* m_name_list = nullptr;
    QFrame* m_tone_panel = nullptr;
    std::array<QLabel*, 8> m_tone_labels {};
    std::array<QLabel*, 6> m_panels {};

    EditorCommands* m_commands = nullptr;

    QTimer m_header_timer; ///< stores a changed group header
    QTimer m_content_timer; ///< group content flags and the talk-group count
    QTimer m_tab_timer; ///< a tab selected from outside becomes the shown group
};

} // namespace kyn::ui
