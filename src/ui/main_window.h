#pragma once
// The main window (`mainform`): the menus, the left pane with the tree of open systems
// and its buttons, the work area and the blinking status line. It runs the start-up and
// exit sequences and the window's timers; every command is a workspace operation.
#include "browser/app_lifecycle.h"
#include "browser/backup_ticker.h"
#include "browser/quick_key_labels.h"
#include "browser/tree_operations.h"
#include "core/interfaces.h"
#include "core/settings.h"
#include "core/system_file_commands.h"
#include "core/system_kind.h"
#include "core/workspace.h"
#include "options/software_options.h"
#include "scanner/serial_settings.h"
#include "settings_editor/quick_keys.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QDialog;
class QLabel;
class QLockFile;
class QMenu;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressDialog;
class QToolButton;
class QSplitter;
class QStackedWidget;

namespace kyn {
class CrashRecovery;
class ProfileCommands;
class SystemFileCommands;
class Workspace;
} // namespace kyn

namespace kyn::ui {

class ConfigEditorWindow;
class ScannerPorts;
struct ScannerEnvironment;
class SettingsEditorWindow;
class SystemEditorWindow;
class SplashWindow;
class StartPage;
class SystemTreeWidget;

struct StartOptions {
    bool splash = true; ///< show the splash window while starting
    /// The one folder the user manual ("manual.md") is looked for in; when empty, beside the
    /// executable, in the installed share folder and in the source tree's docs/.
    QString manual_folder;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// The pages of the work area; at most one is in front.
    enum class WorkPage { Start, SettingsEditor, SystemEditor, Blank, ConfigurationEditor };

    MainWindow(Folders folders, SettingsStore& settings, Prompter& prompter, DesktopOpener& opener,
        QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The start-up sequence: settings, folders, stale work files, serial settings, the
    /// start tree, the window's geometry and timers. Shows the window.
    void start(const StartOptions& options = {});

    Workspace& workspace();
    SoftwareOptions& options() { return m_options; }
    const StartSettings& start_settings() const { return m_start; }
    const scanner::SerialSettings& serial_settings() const { return m_serial; }

    SystemFileCommands& file_commands();

    /// The scanner windows report their sessions: the timed backup waits while one runs.
    void set_scanner_session_active(bool active) { m_scanner_session = active; }

    // --- the scanner windows ---
    /// "Read Data" (F5) and "Send Data" (F6): the shown system is stored, then the scanner
    /// link window opens.
    void read_data();
    void send_data();
    /// "RS232 Communication Setup".
    void open_serial_setup();
    /// "Search L/O Frequencies".
    void open_lockouts();
    /// The quick-key overview per system ("Overview"); `system` > 0 opens on the groups
    /// of that system without the selector.
    void open_quick_key_layout(int system = 0);
    /// The quick-key overview per quick key.
    void open_quick_key_groups();
    /// "System Quickkey Status".
    void open_quick_key_status();
    /// The system quick-key status string of the application (kept in profiles).
    SystemQuickKeyStatus& quick_key_status() { return m_quick_key_status; }
    /// Where the scanner windows' ports come from, the simulated scanner among them.
    ScannerPorts& scanner_ports() { return *m_scanner_ports; }
    bool scanner_session_active() const { return m_scanner_session; }

    /// The red, blinking message of the status line; "" removes it.
    void set_status_message(const QString& text);

    /// The open profile's path ("" for none); the title follows it.
    void set_profile(const std::string& path);

    // --- profiles ---
    ProfileCommands& profile_commands();
    /// `read profile`: the profile's systems replace the open ones, one at a time behind a
    /// progress bar while the window stays responsive. Interactive reads ask "Quick Save
    /// System Files First?" when systems are open; at start a profile that cannot be read
    /// is named in the status line and the start tree stays.
    void open_profile_file(const std::string& path, bool at_start);
    /// True while a profile's systems are being opened.
    bool profile_loading() const { return m_profile_loading; }
    /// Files given on the command line, in order: ".mem" opens as Open System, ".pfl" as
    /// Open Profile (after a profile being read at start), ".cg2" in the configuration
    /// editor; any other file is named as one that cannot be opened.
    void open_given_files(const QStringList& paths);

    /// Shows the tree register in the tree widget; every command that changes nodes
    /// calls it.
    void show_tree();

    /// "Close All Systems" (closing a profile may run it too): a backup set, the question
    /// "Quick Save System Files First?", then every system and node goes, the editors
    /// are hidden and the profile closed. False when it was cancelled or the quick save
    /// failed: then everything stays open.
    bool close_all_systems();

    /// "Create System(s)": the System Creator; the systems it made are shown with system 1
    /// current (main_window_setup.cpp).
    void create_systems();

    void set_quick_key_labels(bool on);
    bool quick_key_labels_shown() const { return m_labels_on; }

    /// The tree pane's width in twips, as stored at exit.
    int pane_width_twips() const { return m_pane_twips; }

    /// One tick of the deferred refresh (the one-second timer).
    void deferred_refresh();
    /// One tick of the one-minute backup timer.
    void backup_tick();

    WorkPage work_page() const;
    /// The fetched status page, "" until it has arrived.
    const std::string& status_page() const { return m_status_page; }

    SystemTreeWidget* tree() const { return m_tree; }
    SettingsEditorWindow* settings_editor() const { return m_settings_editor; }
    SystemEditorWindow* system_editor() const { return m_system_editor; }
    ConfigEditorWindow* config_editor() const { return m_config_editor; }
    QSplitter* splitter() const { return m_splitter; }
    QToolButton* labels_button() const { return m_labels_button; }
    QToolButton* system_button() const { return m_system_button; }
    QToolButton* group_button() const { return m_group_button; }
    QToolButton* overview_button() const { return m_overview_button; }
    QLabel* status_label() const { return m_status_label; }
    QMenu* tree_menu() const { return m_tree_menu; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_left_pane();
    void build_work_area();
    void build_menus();
    void build_tree_menu();
    void run_file_command(const std::function<void()>& command);

    LabelMetrics label_metrics() const;
    void relabel();
    void show_work_page(WorkPage page);
    // --- the configuration editor (main_window_config.cpp) ---
    void build_config_editor();
    /// View ▸ Configuration Editor: the editor fills the work area, the tree pane hides.
    void show_config_editor();
    /// View ▸ System Editor: the page shown before, with the tree pane.
    void leave_config_editor();

    void node_clicked(const QString& key);
    void new_system(SystemKind kind);
    void open_tree_menu(const QPoint& pos);
    // --- tree operations (main_window_tree.cpp): each runs the domain command, then
    // shows what it changed ---
    void add_group();
    void delete_group();
    void paste_group();
    void paste_system();
    void close_system();
    void sort_tree(const std::function<bool()>& sort);
    void sort_cars(CarSort by);
    void copy_quick_keys_into_names();
    /// Shows the system a tree operation made current (or none): its settings, its node.
    void show_current_system();
    void rename_group();
    void rename_finished(const QString& key, const QString& text, bool accepted);
    void set_all_expanded(bool expanded);
    void open_manual();
    void open_software_options();
    ScannerEnvironment scanner_environment();
    /// Shows a scanner window modally; the timed backup waits while it is open.
    void open_scanner_window(QDialog* window, const std::function<void()>& after = {});
    void show_about();
    void fetch_status_page();

    // --- profiles (main_window_profiles.cpp) ---
    void open_profile();
    void begin_profile_loading();
    void load_next_profile_system();
    void finish_profile();
    void save_profile(bool ask_name);
    void close_profile();
    void open_profile_creator();
    /// The title follows the profile field whenever the field changes.
    void profile_field_changed();
    /// The title of the profile field it was last made from (the start title before).
    void show_profile_title();
    /// Says in the status bar what a command did.
    void show_feedback(const std::string& text);
    void show_saved(const SaveOutcome& outcome);
    void fill_recent_menu();
    void open_recent(const std::string& path);
    void note_recent(const std::string& path);
    /// Notes a new system n as holding nothing to save.
    void note_unchanged(int n);
    /// Marks the systems with unsaved changes in the tree's register and the title.
    void mark_unsaved(std::vector<int> unsaved);
    /// Each second: the marks follow the changes and the crash-recovery copy is written.
    void watch_changes();
    /// Takes the marker of a running session; true when a session that stopped
    /// unexpectedly left systems to restore.
    bool claim_session();
    void offer_restore();

    bool query_exit();
    ExitSettings exit_settings() const;
    void restore_geometry();

    Folders m_folders;
    SettingsStore& m_settings;
    Prompter& m_prompter;
    DesktopOpener& m_opener;
    std::unique_ptr<Workspace> m_workspace;
    /// The editors' part in every switch of system: each editor window adds itself.
    HookChain m_editor_hooks;
    SystemClock m_clock;
    std::unique_ptr<SystemFileCommands> m_files;
    std::unique_ptr<TreeOperations> m_tree_ops;
    std::unique_ptr<ProfileCommands> m_profiles;
    StartSettings m_start;
    SoftwareOptions m_options; ///< read at start, edited by Software Setup, written at exit
    scanner::SerialSettings m_serial;
    SystemQuickKeyStatus m_quick_key_status;
    std::unique_ptr<ScannerPorts> m_scanner_ports;
    QStringList m_manual_folders;

    QSplitter* m_splitter = nullptr;
    QWidget* m_left_pane = nullptr;
    SystemTreeWidget* m_tree = nullptr;
    QToolButton* m_labels_button = nullptr;
    QToolButton* m_overview_button = nullptr;
    QToolButton* m_system_button = nullptr;
    QToolButton* m_group_button = nullptr;
    QStackedWidget* m_work_area = nullptr;
    StartPage* m_start_page = nullptr;
    QWidget* m_settings_page = nullptr;
    SettingsEditorWindow* m_settings_editor = nullptr; ///< the settings page
    QWidget* m_editor_page = nullptr;
    SystemEditorWindow* m_system_editor = nullptr; ///< the system editor page
    QWidget* m_blank_page = nullptr;
    ConfigEditorWindow* m_config_editor = nullptr; ///< the configuration editor page
    WorkPage m_page_before_config = WorkPage::Start;
    QLabel* m_status_label = nullptr;
    QString m_status_text;

    /// The main window's own top-level menus; an editor page in front shows its own.
    QList<QAction*> m_own_menus;
    QAction* m_view_system_editor = nullptr;
    QAction* m_view_configuration = nullptr;

    QMenu* m_tree_menu = nullptr;
    QAction* m_rename_group = nullptr;
    QAction* m_delete_group = nullptr;
    QAction* m_copy_group = nullptr;
    QAction* m_paste_group = nullptr;
    QAction* m_delete_system = nullptr;
    QAction* m_paste_system = nullptr;
    QMenu* m_sort_car = nullptr;
    QAction* m_autosort = nullptr;
    QString m_popup_key;

    std::unique_ptr<SplashWindow> m_splash;

    QTimer m_refresh_timer; ///< Timer2: deferred refresh
    QTimer m_backup_timer; ///< Timer6: timed backup
    QTimer m_blink_timer; ///< Timer7: status line blink
    QTimer m_status_timer; ///< Timer8: the one status-page fetch
    QTimer m_watch_timer; ///< the unsaved marks and the crash-recovery copy follow changes
    /// The marker of this running session; none when another instance holds it.
    std::unique_ptr<QLockFile> m_session_lock;
    std::unique_ptr<CrashRecovery> m_recovery;
    bool m_recovery_warned = false;
    std::vector<int> m_marked; ///< the systems the tree shows as unsaved
    BackupTicker m_ticker;
    bool m_scanner_session = false;

    std::string m_status_host;
    std::string m_status_page;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;

    bool m_labels_on = true;
    int m_pane_twips = 3000;
    bool m_exit_done = false;
    int m_opened = 0; ///< the index the last Open System opened
    QMenu* m_recent_menu = nullptr;
    std::optional<std::string> m_titled_profile; ///< the profile field the title was last made from
    bool m_profile_loading = false;
    QPointer<QProgressDialog> m_profile_progress;
};

} // namespace kyn::ui
