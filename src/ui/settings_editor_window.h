#pragma once
// The settings editor (`form_general`): the page of the work area that shows the current
// system's settings. The "General" page edits them; the two trunk pages edit a trunked
// system's trunk parameters and trunk frequencies. Every rule is the domain's
// SettingsEditor; this window shows its page and forwards what the user does.
#include "core/interfaces.h"
#include "core/workspace.h"
#include "settings_editor/settings_editor.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace kyn::ui {

class ElidedLabel;
class TrunkFrequenciesPage;
class TrunkParametersPage;

class SettingsEditorWindow : public QWidget, public EditorHooks {
    Q_OBJECT
public:
    /// The tabs, in order.
    enum Tab { GeneralTab = 0, TrunkParametersTab = 1, TrunkFrequenciesTab = 2 };

    SettingsEditorWindow(Workspace& ws, Prompter& prompter, DesktopOpener& opener, QWidget* parent = nullptr);

    SettingsEditor& editor() { return m_editor; }

    // --- EditorHooks: the main window's switches of system ---
    void commit_settings(int n) override;
    void fill_settings(int n) override;

    /// Entries of this window's menus that run a main-window command trigger the main
    /// window's action of the same object name and follow its enabled and ticked state.
    void mirror_actions(QWidget* main_window);

    /// The file name and the default folder as the workspace holds them now (after a
    /// save, Software Setup or a profile changed them).
    void refresh_file_fields();

    /// Shows the page's values again (after the domain changed them).
    void show_page();

    QTabWidget* tabs() const { return m_tabs; }
    QMenuBar* menu_bar() const { return m_menu_bar; }
    QFrame* easy_pick_panel() const { return m_easy_pick_panel; }
    TrunkFrequenciesPage* trunk_frequencies() const { return m_trunk_frequencies; }

Q_SIGNALS:
    /// Node texts or icons changed in the tree register: the tree should show it again.
    /// Quick-key labels follow at the main window's deferred refresh, which the editor
    /// schedules.
    void treeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_menus();
    QWidget* build_general_page();
    QWidget* build_trunk_parameters_page();
    QWidget* build_trunk_frequencies_page();
    QFrame* build_easy_pick_panel(QWidget* page);

    void show_trunk_pages();
    void show_name();
    void show_hold_time_state();
    void refresh_quick_keys();
    void refresh_group_key_warnings();
    void fill_easy_pick_list();
    void set_easy_pick_shown(bool shown);

    void apply();
    void quick_key_chosen(int position);
    void open_website();
    void clear_file_names();
    void enable_group_keys_for_all_systems();
    void choose_default_folder();
    /// Setup ▸ "Set Parameters for All Systems": the all-systems window.
    void set_parameters_for_all_systems();

    bool filter_key(QObject* watched, QEvent* event);

    Workspace& m_ws;
    Prompter& m_prompter;
    DesktopOpener& m_opener;
    SettingsEditor m_editor;

    QMenuBar* m_menu_bar = nullptr;
    QMenu* m_edit_menu = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_general = nullptr;

    QLabel* m_heading = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_name_count = nullptr;
    QComboBox* m_type = nullptr;
    QLabel* m_quick_key_caption = nullptr;
    QComboBox* m_quick_key = nullptr;
    QLabel* m_easy_pick_caption = nullptr;
    QFrame* m_easy_pick_panel = nullptr;
    std::array<QLabel*, kEasyPickKeys> m_tiles {};
    QListWidget* m_easy_pick_list = nullptr;
    QLineEdit* m_website = nullptr;
    QLineEdit* m_file_name = nullptr;
    ElidedLabel* m_default_folder = nullptr;
    QLineEdit* m_hold_time = nullptr;
    QScrollBar* m_hold_scroll = nullptr;
    QComboBox* m_delay = nullptr;
    QLabel* m_delay_unit = nullptr;
    QCheckBox* m_lockout = nullptr;
    QCheckBox* m_data_skip = nullptr;
    QCheckBox* m_alert = nullptr;
    std::array<QCheckBox*, kGroupQuickKeys> m_group_keys {};
    QPushButton* m_apply = nullptr;
    QList<QLabel*> m_captions;

    QToolButton* m_easy_pick_arrow = nullptr;

    TrunkParametersPage* m_trunk_parameters = nullptr;
    TrunkFrequenciesPage* m_trunk_frequencies = nullptr;

    QTimer m_quick_key_timer; ///< the display refresh after the window is shown
    QTimer m_easy_pick_timer; ///< the EasyPick list fill
    QTimer m_warning_timer; ///< the group quick-key warning
    int m_easy_pick_key = -1; ///< the tile under the pointer or last clicked
};

} // namespace kyn::ui
