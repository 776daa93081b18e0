// The domain first: its names must be declared before Qt's keyword macros exist.
#include "browser/action_feedback.h"
#include "browser/crash_recovery.h"
#include "browser/profile_commands.h"
#include "browser/recent_files.h"
#include "browser/status_page.h"
#include "core/edition.h"
#include "core/system_file_commands.h"
#include "core/text.h"
#include "core/tree_register.h"
#include "core/workspace.h"
#include "import_export/uasd_import.h"

#include "ui/about_box.h"
#include "ui/config_editor_window.h"
#include "ui/csv_mapper_window.h"
#include "ui/editor_edit_strip.h"
#include "ui/fcc_lookup_window.h"
#include "ui/lockout_window.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/quick_key_groups_window.h"
#include "ui/quick_key_layout_window.h"
#include "ui/quick_key_status_window.h"
#include "ui/scanner_link_window.h"
#include "ui/scanner_ports.h"
#include "ui/serial_setup_dialog.h"
#include "ui/settings_editor_window.h"
#include "ui/software_setup_dialog.h"
#include "ui/system_editor_window.h"
#include "ui/splash_window.h"
#include "ui/start_page.h"
#include "ui/system_tree_widget.h"
#include "ui/trunk_pages.h"
#include "ui/twips.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProgressDialog>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kyn::ui {

namespace {

// The editor's main window: a horizontal splitter holds a left pane (quick-key row, system tree,
// add buttons) and a stacked work area whose start page, settings editor, system editor, blank
// page and configuration editor take turns in front. Tree clicks go to Workspace::click, and the
// category it returns picks the page; file commands go through run_file_command, which redraws the
// tree and selects whatever was opened. The window owns the workspace and hands it by reference to
// the file commands, tree operations, profile commands and both editors, so they all act on one
// set of systems. The constructor only builds widgets and menus; start() must run next to read
// settings, claim the session, build the tree and start the timers, and closeEvent ends with
// query_exit, which asks its questions once.
constexpr int kRefreshMs = 1000;
// Period of backup_tick. Each tick asks m_ticker whether a timed backup is due, so this sets how
// often that question is asked, not how often a backup is written.
constexpr int kBackupMs = 60000;
/// How often the unsaved marks and the crash-recovery copy catch up with the changes.
constexpr int kWatchMs = 1000;
/// How long the line that says what a command did stays in the status bar.
constexpr int kFeedbackMs = 15000;
// Each tick flips the red status label's visibility, so a message is shown for 1.5 s and hidden
// for 1.5 s for as long as it has text.
constexpr int kBlinkMs = 1500;
// Delay of the single fetch of the status page after start; the fetch is only scheduled when a
// status host is configured.
constexpr int kStatusFetchDelayMs = 2000;
// Given to QNetworkRequest::setTransferTimeout: the request is aborted when no data moves for this
// long, and the reply then finishes with an error.
constexpr int kStatusFetchTimeoutMs = 20000;
// The splash stays at least this long after the serial settings are read; start-up work that
// already took longer adds no wait.
constexpr int kSplashAfterSerialMs = 1000;
// A floor for each pane's width, in twips, applied only where the pane's own size hint asks for
// less.
constexpr int kMinPaneTwips = 1000;
// In twips, like every stored size here; Twips::of converts it to pixels for this window.
constexpr int kGroupButtonTwips = 900;

// A pane button: tool buttons keep to their text's width, so the pane's rows fit a
// narrow pane.
QToolButton* pane_button(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QString::fromLatin1(name));
    // Text only, with a Preferred horizontal policy, so each button's width follows its text.
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The fixed vertical policy keeps the button rows at their own height when the pane grows
    // taller; the tree takes the extra room.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

// Returns the new action so a caller can connect it in one expression or keep it to enable later;
// the paste entries of the tree menu pass false and are switched on by open_tree_menu.
QAction* add_action(QMenu* menu, const QString& text, const char* name, bool enabled = true)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

// Where the user manual may be: beside the executable, in the share folder of an
// installed copy (bin/../share/doc/kyn230e), and in the docs/ of the source tree a build
// was made from.
QStringList manual_folders()
{
    const QString bin = QCoreApplication::applicationDirPath();
    // open_manual tries these in order and stops at the first folder that has a manual.md, so a
    // copy beside the executable wins over an installed one, and that over the source tree's.
    // KYN_SOURCE_DIR is fixed when the program is built.
    return { bin, QDir::cleanPath(bin + QStringLiteral("/../share/doc/kyn230e")),
        QStringLiteral(KYN_SOURCE_DIR "/docs") };
}

// Sets a wait cursor for as long as it lives.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack: each object pushes one and its destructor pops one, so
    // nested waits stay balanced and the cursor comes back even when the scope ends early.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // No copies: a copy would pop the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// Builds the helpers on one another in the initializer list, each taking references to those made
// before it (workspace, then file commands, then tree operations), and the profile commands in the
// body once m_quick_key_status can be passed. It then lays out the left pane before the work area,
// which fixes their splitter indexes at 0 and 1, adds a red status label, builds the menus and the
// tree menu before the editors mirror them, and sets up the timers. Nothing is started here:
// start() starts the timers after the tree exists.
MainWindow::MainWindow(
    Folders folders, SettingsStore& settings, Prompter& prompter, DesktopOpener& opener, QWidget* parent)
    : QMainWindow(parent)
    , m_folders(std::move(folders))
    , m_settings(settings)
    , m_prompter(prompter)
    , m_opener(opener)
    , m_workspace(std::make_unique<Workspace>(m_folders))
    , m_files(std::make_unique<SystemFileCommands>(*m_workspace, m_prompter, m_clock))
    , m_tree_ops(std::make_unique<TreeOperations>(*m_workspace, m_prompter, *m_files, m_settings))
    , m_scanner_ports(std::make_unique<ScannerPorts>(m_folders.data / std::string(kSimulatedMemoryFile)))
{
    // The hooks list is still empty here; build_work_area adds both editors, and the workspace
    // reaches them through it, as note_unchanged does with commit_settings.
    m_workspace->set_hooks(&m_editor_hooks);
    // The file commands read UASD systems through this function, which comes from the import code.
    m_files->set_uasd_reader(read_uasd_system);
    m_profiles
        = std::make_unique<ProfileCommands>(*m_workspace, *m_files, m_prompter, m_settings, m_quick_key_status);
    setObjectName(QStringLiteral("mainform"));
    setWindowTitle(QString::fromStdString(edition::main_title()));

    // The left pane is added first and the work area second; the stretch factors and setSizes
    // below rely on that order.
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("paneSplitter"));
    // Neither pane can be dragged to zero width, so the tree and the editor stay reachable.
    m_splitter->setChildrenCollapsible(false);
    build_left_pane();
    build_work_area();
    // When the window is resized only the work area gains or loses width; the tree pane keeps the
    // width the user gave it.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);

    m_status_label = new QLabel(this);
    m_status_label->setObjectName(QStringLiteral("statusMessage"));
    QPalette red = m_status_label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_status_label->setPalette(red);
    // Stretch 1 gives the message the free width. A temporary message from show_feedback covers
    // this label while it lasts.
    statusBar()->addWidget(m_status_label, 1);

    build_menus();
    // Taken before the tree menu exists, so this is the bar show_work_page brings back when
    // neither editor is in front.
    m_own_menus = menuBar()->actions();
    build_tree_menu();
    // The editors' entries follow the main window's, the tree menu's among them.
    m_settings_editor->mirror_actions(this);
    m_system_editor->mirror_actions(this);

    m_refresh_timer.setInterval(kRefreshMs);
    connect(&m_refresh_timer, &QTimer::timeout, this, &MainWindow::deferred_refresh);
    m_backup_timer.setInterval(kBackupMs);
    m_watch_timer.setInterval(kWatchMs);
    connect(&m_watch_timer, &QTimer::timeout, this, &MainWindow::watch_changes);
    connect(&m_backup_timer, &QTimer::timeout, this, &MainWindow::backup_tick);
    m_blink_timer.setInterval(kBlinkMs);
    // An empty message is never blinked back in: set_status_message hides the label when the text
    // is cleared.
    connect(&m_blink_timer, &QTimer::timeout, this, [this] {
        if (!m_status_text.isEmpty())
            m_status_label->setVisible(!m_status_label->isVisible());
    });
    // Single shot: the status page is fetched once per run.
    m_status_timer.setSingleShot(true);
    m_status_timer.setInterval(kStatusFetchDelayMs);
    connect(&m_status_timer, &QTimer::timeout, this, &MainWindow::fetch_status_page);
}

// Aborting a pending status request makes its finished handler run and schedule the reply's
// deletion. The members are destroyed after this body and the child windows after them, with the
// base class, so the workspace is already gone while the editors still exist; the system editor
// has to let go of the workspace's grid here, beforehand.
MainWindow::~MainWindow()
{
    if (m_reply)
        m_reply->abort();
    // The workspace goes before the child windows: the system editor lets go of its grid.
    m_system_editor->release_grid();
}

// The window owns the workspace for its whole life, so this reference stays valid until the window
// is destroyed.
Workspace& MainWindow::workspace()
{
    return *m_workspace;
}

// Owned by the window like the workspace, and built on it.
SystemFileCommands& MainWindow::file_commands()
{
    return *m_files;
}

// --- layout ---------------------------------------------------------------------------

void MainWindow::build_left_pane()
{
    // The first child of the splitter, so index 0: setSizes and the stretch factors treat it as
    // the tree pane.
    m_left_pane = new QWidget(m_splitter);
    m_left_pane->setObjectName(QStringLiteral("treePane"));

    auto* quick_keys = new QLabel(QStringLiteral("QuickKeys:"), m_left_pane);
    // eventFilter recognises the label by this object name, so renaming it disables the double
    // click.
    quick_keys->setObjectName(QStringLiteral("quickKeysLabel"));
    m_labels_button = pane_button(QStringLiteral("Hide"), "labelsButton", m_left_pane);
    m_overview_button = pane_button(QStringLiteral("Overview"), "overviewButton", m_left_pane);
    quick_keys->installEventFilter(this); // a double click opens the overview per quick key
    auto* top = new QHBoxLayout;
    top->addWidget(quick_keys);
    top->addWidget(m_labels_button);
    top->addWidget(m_overview_button);
    top->addStretch();

    m_tree = new SystemTreeWidget(m_left_pane);
    // The filter turns the tree's resizes into a scheduled relabel, because the labels are padded
    // to the tree's width.
    m_tree->installEventFilter(this);

    auto* add = new QLabel(QStringLiteral("Add:"), m_left_pane);
    // A double click on "Add:" opens the same overview per quick key as the "QuickKeys:" label
    // does; eventFilter matches the name set next.
    add->installEventFilter(this);
    add->setObjectName(QStringLiteral("addLabel"));
    m_system_button = pane_button(QStringLiteral("System"), "systemButton", m_left_pane);
    m_group_button = pane_button(QStringLiteral("Car/Group"), "groupButton", m_left_pane);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(add);
    bottom->addWidget(m_system_button);
    bottom->addWidget(m_group_button);
    bottom->addStretch();

    auto* layout = new QVBoxLayout(m_left_pane);
    layout->setContentsMargins(4, 4, 2, 4);
    layout->addLayout(top);
    layout->addWidget(m_tree, 1);
    layout->addLayout(bottom);

    // The button's text flips between Hide and Show in set_quick_key_labels.
    connect(m_labels_button, &QToolButton::clicked, this, [this] { set_quick_key_labels(!m_labels_on); });
    connect(m_overview_button, &QToolButton::clicked, this, [this] { open_quick_key_layout(); });
    // This button always adds a conventional system; a race system comes only from File > New.
    connect(m_system_button, &QToolButton::clicked, this, [this] { new_system(SystemKind::Conventional); });
    connect(m_group_button, &QToolButton::clicked, this, &MainWindow::add_group);
    connect(m_tree, &SystemTreeWidget::nodeClicked, this, &MainWindow::node_clicked);
    // Only system nodes keep their expanded state in the register, so the next show_register
    // redraws them the same way; a group's expansion is not recorded.
    connect(m_tree, &SystemTreeWidget::nodeExpansionChanged, this, [this](const QString& key, bool expanded) {
        const NodeRef ref = parse_key(key.toStdString());
        if (ref.category == NodeCategory::System)
            if (auto* node = m_workspace->tree().find(ref.system))
                node->expanded = expanded;
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &MainWindow::open_tree_menu);
    connect(m_tree, &SystemTreeWidget::inPlaceEditFinished, this, &MainWindow::rename_finished);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        // Stored in twips so exit_settings can save it; the new width also needs new labels, hence
        // the refresh.
        m_pane_twips = Twips::of(this).from_pixels(m_splitter->sizes().value(0));
        m_workspace->schedule_refresh();
    });
}

void MainWindow::build_work_area()
{
    // The second child of the splitter, index 1.
    m_work_area = new QStackedWidget(m_splitter);
    m_work_area->setObjectName(QStringLiteral("workArea"));
    m_start_page = new StartPage(m_work_area);
    m_settings_editor = new SettingsEditorWindow(*m_workspace, m_prompter, m_opener, m_work_area);
    // work_page compares the current widget with these page pointers to tell which page is in
    // front.
    m_settings_page = m_settings_editor;
    // Joined to the workspace's hooks; the workspace calls the editor through this list.
    m_editor_hooks.add(m_settings_editor);
    // Queued: a commit can run inside the tree's own click handling.
    connect(m_settings_editor, &SettingsEditorWindow::treeChanged, this, &MainWindow::show_tree,
        Qt::QueuedConnection);
    m_system_editor = new SystemEditorWindow(*m_workspace, m_settings, m_options, m_prompter, m_work_area);
    m_system_editor->set_desktop_opener(&m_opener);
    // F3: the FCC lookup of the edit strip's frequency (not for a trunked system's talk
    // groups), and in the settings editor of the trunk frequency cell last selected.
    install_fcc_lookup(
        m_system_editor, m_settings, m_opener, m_prompter,
        [this] { return m_system_editor->strip()->frequency_box()->text(); },
        [this] { return m_workspace->grids().kind() != SystemKind::Trunked; });
    // In the settings editor the frequency comes from column 0 of the last cell selected in the
    // trunk frequency table.
    install_fcc_lookup(m_settings_editor, m_settings, m_opener, m_prompter,
        last_selected_cell(m_settings_editor->trunk_frequencies()->table(), 0));
    m_editor_page = m_system_editor;
    m_editor_hooks.add(m_system_editor);
    // A group picked in the editor selects its node in the tree, keeping the two in step.
    connect(m_system_editor, &SystemEditorWindow::groupSelected, this,
        [this](int n, int g) { m_tree->select_key(QString::fromStdString(group_key(n, g))); });
    // Queued: a header is stored inside the tree's own click handling too.
    connect(
        m_system_editor, &SystemEditorWindow::treeChanged, this,
        [this] {
            relabel();
            show_tree();
        },
        Qt::QueuedConnection);
    // The system editor can hide the whole left pane; show_work_page shows it again when the
    // configuration view is left.
    connect(m_system_editor, &SystemEditorWindow::systemBrowserToggled, this,
        [this](bool shown) { m_left_pane->setVisible(shown); });
    m_blank_page = new QWidget(m_work_area);
    m_blank_page->setObjectName(QStringLiteral("blankPage"));
    m_work_area->addWidget(m_start_page);
    m_work_area->addWidget(m_settings_page);
    m_work_area->addWidget(m_editor_page);
    m_work_area->addWidget(m_blank_page);
    build_config_editor();
    // The start page is in front until start() or a tree click picks another.
    m_work_area->setCurrentWidget(m_start_page);
}

void MainWindow::build_menus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* add_new = file->addMenu(QStringLiteral("&New"));
    connect(add_action(add_new, QStringLiteral("Conv. System"), "actionNewConvSystem"), &QAction::triggered,
        this, [this] { new_system(SystemKind::Conventional); });
    connect(add_action(add_new, QStringLiteral("Race System"), "actionNewRaceSystem"), &QAction::triggered,
        this, [this] { new_system(SystemKind::Race); });
    connect(add_action(add_new, QStringLiteral("Group"), "actionNewGroup"), &QAction::triggered, this,
        &MainWindow::add_group);
    file->addSeparator();
    // The outcome of the quick save turns into one line in the status bar.
    connect(add_action(file, QStringLiteral("&Quick Save All Systems"), "actionQuickSave"),
        &QAction::triggered, this, [this] {
            run_file_command([this] { show_feedback(quick_save_feedback(m_files->quick_save(false))); });
        });
    // m_opened is set only when a system was opened, so run_file_command selects it and the recent
    // list gains its file; a cancelled open changes neither.
    connect(add_action(file, QStringLiteral("&Open System"), "actionOpenSystem"), &QAction::triggered, this,
        [this] {
            run_file_command([this] {
                if (const int n = m_files->open_system()) {
                    m_opened = n;
                    note_recent(m_workspace->system(n).file_name);
                }
            });
        });
    // Refilled on each aboutToShow, so the entries always match the stored list.
    m_recent_menu = file->addMenu(QStringLiteral("Open &Recent"));
    m_recent_menu->setObjectName(QStringLiteral("recentMenu"));
    connect(m_recent_menu, &QMenu::aboutToShow, this, &MainWindow::fill_recent_menu);
    // show_saved gives feedback and notes the file only when the save reports Saved.
    connect(add_action(file, QStringLiteral("&Save System"), "actionSaveSystem"), &QAction::triggered, this,
        [this] { run_file_command([this] { show_saved(m_files->save_system()); }); });
    connect(add_action(file, QStringLiteral("Save System &As"), "actionSaveSystemAs"), &QAction::triggered,
        this, [this] { run_file_command([this] { show_saved(m_files->save_system_as()); }); });
    connect(add_action(file, QStringLiteral("&Close System"), "actionCloseSystem"), &QAction::triggered, this,
        &MainWindow::close_system);
    file->addSeparator();
    connect(add_action(file, QStringLiteral("Open &Profile"), "actionOpenProfile"), &QAction::triggered, this,
        &MainWindow::open_profile);
    connect(add_action(file, QStringLiteral("Save Profile"), "actionSaveProfile"), &QAction::triggered, this,
        [this] { save_profile(false); });
    connect(add_action(file, QStringLiteral("Save Profile As"), "actionSaveProfileAs"), &QAction::triggered,
        this, [this] { save_profile(true); });
    connect(add_action(file, QStringLiteral("Close profile"), "actionCloseProfile"), &QAction::triggered, this,
        &MainWindow::close_profile);
    connect(add_action(file, QStringLiteral("Close All Systems"), "actionCloseAllSystems"),
        &QAction::triggered, this, &MainWindow::close_all_systems);
    file->addSeparator();
    QMenu* import = file->addMenu(QStringLiteral("&Import"));
    // Opened directly, not through run_file_command, so the tree is not redrawn when the window
    // opens.
    connect(add_action(import, QStringLiteral("CSV Files"), "actionImportCsv"), &QAction::triggered, this,
        [this] { CsvMapperWindow::open_for(this, m_settings, m_prompter, m_folders.user_data.string()); });
    connect(add_action(import, QStringLiteral("MEM batch import"), "actionMemBatchImport"),
        &QAction::triggered, this, [this] { run_file_command([this] { m_files->mem_batch_import(); }); });
    connect(add_action(file, QStringLiteral("Profile Creator"), "actionProfileCreator"), &QAction::triggered,
        this, &MainWindow::open_profile_creator);
    connect(add_action(file, QStringLiteral("Create System(s)"), "actionCreateSystems"), &QAction::triggered,
        this, &MainWindow::create_systems);
    file->addSeparator();
    // Goes through close(), so closeEvent and query_exit ask about unsaved work as for any other
    // close.
    connect(
        add_action(file, QStringLiteral("E&xit"), "actionExit"), &QAction::triggered, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // Exclusive: exactly one of the two views is checked at any time.
    auto* editors = new QActionGroup(this);
    editors->setExclusive(true);
    m_view_system_editor = add_action(view, QStringLiteral("System Editor"), "actionViewSystemEditor");
    m_view_system_editor->setCheckable(true);
    m_view_system_editor->setChecked(true);
    m_view_system_editor->setActionGroup(editors);
    m_view_configuration = add_action(view, QStringLiteral("Configuration Editor"), "actionViewConfiguration");
    m_view_configuration->setCheckable(true);
    m_view_configuration->setActionGroup(editors);
    // Connected to triggered, which fires only on user action; show_work_page checks the system
    // view without running leave_config_editor.
    connect(m_view_configuration, &QAction::triggered, this, &MainWindow::show_config_editor);
    connect(m_view_system_editor, &QAction::triggered, this, &MainWindow::leave_config_editor);

    // The menu title is the scanner model's name, taken from the edition.
    QMenu* scanner = menuBar()->addMenu(QString::fromLatin1(edition::model_name));
    scanner->setObjectName(QStringLiteral("scannerMenu"));
    QAction* read_data = add_action(scanner, QStringLiteral("Read Data"), "actionReadData");
    // F5 reads and F6 sends; both go through the checks in read_data and send_data.
    read_data->setShortcut(Qt::Key_F5);
    connect(read_data, &QAction::triggered, this, &MainWindow::read_data);
    QAction* send_data = add_action(scanner, QStringLiteral("Send Data"), "actionSendData");
    send_data->setShortcut(Qt::Key_F6);
    connect(send_data, &QAction::triggered, this, &MainWindow::send_data);
    connect(add_action(scanner, QStringLiteral("RS232 Communication Setup"), "actionCommSetup"),
        &QAction::triggered, this, &MainWindow::open_serial_setup);

    QMenu* setup = menuBar()->addMenu(QStringLiteral("&Setup"));
    connect(add_action(setup, QStringLiteral("Search L/O Frequencies"), "actionLockouts"),
        &QAction::triggered, this, &MainWindow::open_lockouts);
    connect(add_action(setup, QStringLiteral("Software Options"), "actionSoftwareOptions"),
        &QAction::triggered, this, &MainWindow::open_software_options);
    QMenu* quick_keys = setup->addMenu(QStringLiteral("QuickKeys"));
    connect(add_action(quick_keys, QStringLiteral("Overview Per System"), "actionOverviewPerSystem"),
        &QAction::triggered, this, [this] { open_quick_key_layout(); });
    connect(add_action(quick_keys, QStringLiteral("Overview Per QuickKey"), "actionOverviewPerKey"),
        &QAction::triggered, this, &MainWindow::open_quick_key_groups);
    connect(add_action(quick_keys, QStringLiteral("System Quickkey Status"), "actionQuickKeyStatus"),
        &QAction::triggered, this, &MainWindow::open_quick_key_status);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    connect(add_action(help, QStringLiteral("Open Software Manual"), "actionManual"), &QAction::triggered,
        this, &MainWindow::open_manual);
    connect(add_action(help, QStringLiteral("&About"), "actionAbout"), &QAction::triggered, this,
        &MainWindow::show_about);
}

void MainWindow::build_tree_menu()
{
    // The tree's pop-up menu; it is not on the menu bar.
    m_tree_menu = new QMenu(QStringLiteral("Tree"), this);
    m_tree_menu->setObjectName(QStringLiteral("treeMenu"));
    // Enabled or disabled by open_tree_menu each time the menu pops up.
    m_rename_group = add_action(m_tree_menu, QStringLiteral("Rename Group"), "actionRenameGroup");
    connect(m_rename_group, &QAction::triggered, this, &MainWindow::rename_group);
    connect(add_action(m_tree_menu, QStringLiteral("Edit Groups"), "actionEditGroups"), &QAction::triggered,
        this, [this] { m_system_editor->open_group_setup(); });
    connect(add_action(m_tree_menu, QStringLiteral("Add Group"), "actionAddGroup"), &QAction::triggered, this,
        &MainWindow::add_group);
    m_delete_group = add_action(m_tree_menu, QStringLiteral("Delete Group"), "actionDeleteGroup");
    connect(m_delete_group, &QAction::triggered, this, &MainWindow::delete_group);
    m_copy_group = add_action(m_tree_menu, QStringLiteral("Copy Group"), "actionCopyGroup");
    connect(m_copy_group, &QAction::triggered, this, [this] { m_tree_ops->copy_group(); });
    // Off until open_tree_menu sees a copied group in the workspace.
    m_paste_group = add_action(m_tree_menu, QStringLiteral("Paste group"), "actionPasteGroup", false);
    connect(m_paste_group, &QAction::triggered, this, &MainWindow::paste_group);
    // "Add/New System" has no action of its own.
    add_action(m_tree_menu, QStringLiteral("Add/New System"), "actionAddNewSystem", false);
    m_delete_system = add_action(m_tree_menu, QStringLiteral("Delete System"), "actionDeleteSystem");
    // Deleting a system from the tree runs the same close as File > Close System.
    connect(m_delete_system, &QAction::triggered, this, &MainWindow::close_system);
    connect(add_action(m_tree_menu, QStringLiteral("Copy System"), "actionCopySystem"), &QAction::triggered,
        this, [this] { m_tree_ops->copy_system(); });
    m_paste_system = add_action(m_tree_menu, QStringLiteral("Paste System"), "actionPasteSystem", false);
    connect(m_paste_system, &QAction::triggered, this, &MainWindow::paste_system);
    m_tree_menu->addSeparator();
    connect(add_action(m_tree_menu, QStringLiteral("Sort Systems By Name"), "actionSortByName"),
        &QAction::triggered, this, [this] {
            // sort_tree takes a function telling whether a sort took place; the sort by name
            // always reports true, while the quick-key sorts pass on their own result.
            sort_tree([this] {
                m_tree_ops->sort_by_name();
                return true;
            });
        });
    QMenu* sort_by = m_tree_menu->addMenu(QStringLiteral("Sort Systems By"));
    connect(add_action(sort_by, QStringLiteral("QuickKey"), "actionSortByQuickKey"), &QAction::triggered,
        this,
        [this] { sort_tree([this] { return m_tree_ops->sort_by_quick_key(QuickKeyOrder::Ascending); }); });
    connect(add_action(sort_by, QStringLiteral("QuickKey (Uniden)"), "actionSortByQuickKeyUniden"),
        &QAction::triggered, this,
        [this] { sort_tree([this] { return m_tree_ops->sort_by_quick_key(QuickKeyOrder::Keypad); }); });
    m_sort_car = m_tree_menu->addMenu(QStringLiteral("Sort Car by"));
    m_sort_car->setObjectName(QStringLiteral("sortCarMenu"));
    connect(add_action(m_sort_car, QStringLiteral("Driver"), "actionSortCarDriver"), &QAction::triggered,
        this, [this] { sort_cars(CarSort::Driver); });
    connect(add_action(m_sort_car, QStringLiteral("Number"), "actionSortCarNumber"), &QAction::triggered,
        this, [this] { sort_cars(CarSort::Number); });
    // Enabled by open_tree_menu only when the current system is a race system.
    m_sort_car->setEnabled(false);
    m_autosort = add_action(m_tree_menu, QStringLiteral("AutoSort By Name"), "actionAutoSort");
    m_autosort->setCheckable(true);
    // Checked by default; start() replaces this with the stored setting and exit_settings saves
    // the state.
    m_autosort->setChecked(true);
    connect(add_action(m_tree_menu, QStringLiteral("Copy Qkey in SystemName"), "actionCopyQkeyInName"),
        &QAction::triggered, this, &MainWindow::copy_quick_keys_into_names);
    m_tree_menu->addSeparator();
    connect(add_action(m_tree_menu, QStringLiteral("Collapse All"), "actionCollapseAll"), &QAction::triggered,
        this, [this] { set_all_expanded(false); });
    connect(add_action(m_tree_menu, QStringLiteral("Expand All"), "actionExpandAll"), &QAction::triggered,
        this, [this] { set_all_expanded(true); });
}

// Resets m_opened to 0 so a command that opens nothing selects nothing, runs the command with a
// wait cursor that ends before the redraw, then redraws the tree and selects the opened system.
// Example: open_system returns 3, m_opened becomes 3, the node system_key(3) is selected, and as
// the current category is then a system its settings page comes to the front.
void MainWindow::run_file_command(const std::function<void()>& command)
{
    m_opened = 0;
    {
        WaitCursor wait;
        command();
    }
    // Opening and importing add nodes and make another system current.
    show_tree();
    if (m_opened > 0)
        m_tree->select_key(QString::fromStdString(system_key(m_opened)));
    // A system made current by opening or importing shows its settings.
    if (m_workspace->category() == NodeCategory::System)
        show_work_page(WorkPage::SettingsEditor);
}

// --- start ----------------------------------------------------------------------------

void MainWindow::start(const StartOptions& options)
{
    // Only a stored value whose leading number is 1 adds the configuration node to the start tree;
    // a missing setting counts as "0".
    const bool config_node = leading_int(read_setting(m_settings, "browser_showset", "0")) == 1;
    if (options.splash) {
        m_splash = std::make_unique<SplashWindow>();
        m_splash->show_centred();
        // Lets the splash paint before the slower steps below block the event loop.
        QApplication::processEvents();
    }
    // Labels are on at every start, before the stored settings are read.
    set_quick_key_labels(true);
    setWindowTitle(QString::fromStdString(edition::main_title()));
    // A manual folder given in the options replaces the whole search list.
    m_manual_folders
        = options.manual_folder.isEmpty() ? manual_folders() : QStringList { options.manual_folder };

    // The folders must exist before claim_session puts its lock file in the data folder.
    m_folders.create();
    // Whether a recovery copy can be offered is decided before the stale work files are deleted.
    const bool restorable = claim_session();
    m_folders.delete_stale_work_files();

    const Twips twips = Twips::of(this);
    ScreenTwips screen;
    // Without a primary screen the screen size keeps the defaults of ScreenTwips.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        screen.width = twips.from_pixels(s->geometry().width());
        screen.height = twips.from_pixels(s->geometry().height());
    }
    m_start = read_start_settings(m_settings, m_folders.uasd.string(), screen);
    m_options = SoftwareOptions(m_start.soft_options);
    m_autosort->setChecked(m_start.autosort);
    // Trimmed so a value of blanks counts as empty, which turns the status page off.
    m_status_host = trimmed(read_setting(m_settings, "statushost", ""));

    m_pane_twips = m_start.pane_width;
    // A pane is never narrower than its content needs (the splitter would squeeze the tree's
    // buttons and the editor's boxes over one another), which grows with the page shown: a
    // fixed minimum is set only where the content needs less.
    for (QWidget* pane : { m_left_pane, static_cast<QWidget*>(m_work_area) })
        if (pane->minimumSizeHint().width() < twips.to_pixels(kMinPaneTwips))
            pane->setMinimumWidth(twips.to_pixels(kMinPaneTwips));
    m_group_button->setMinimumWidth(twips.to_pixels(kGroupButtonTwips));
    // The pane gets its stored width and the work area the stored window width, both converted to
    // pixels.
    m_splitter->setSizes({ twips.to_pixels(m_pane_twips), twips.to_pixels(m_start.win_width) });
    // Also puts the main window's own menus in the bar.
    show_work_page(WorkPage::Start);

    // The splash's time is measured from here.
    m_serial = scanner::read_serial_settings(m_folders.serial_ini());
    QElapsedTimer since_serial;
    since_serial.start();

    m_workspace->build_start_tree(config_node);
    m_system_editor->load_files();
    // System 1's settings are filled, and note_unchanged(1) then writes its defaults so they do
    // not count as an unsaved change.
    m_settings_editor->fill_settings(1);
    note_unchanged(1);
    relabel();
    show_tree();

    // The splash stays a second past the serial settings and is gone before the main
    // window shows, so it never covers it.
    if (m_splash) {
        // Example: if the tree and editors took 400 ms, left is 600 and a local event loop waits
        // 600 ms while the splash keeps painting; after 1200 ms left is negative and no wait
        // happens.
        const qint64 left = kSplashAfterSerialMs - since_serial.elapsed();
        if (left > 0) {
            QEventLoop wait;
            QTimer::singleShot(static_cast<int>(left), &wait, &QEventLoop::quit);
            wait.exec();
        }
        // Destroyed before restore_geometry shows the main window.
        m_splash.reset();
    }
    restore_geometry();
    // A recovery copy takes the place of reopening the last profile; the profile path "0" means
    // none was stored.
    if (restorable)
        offer_restore();
    else if (m_start.load_last && m_start.last_profile != "0") {
        set_profile(m_start.last_profile);
        open_profile_file(m_start.last_profile, true);
    }
    activateWindow();

    // The timers start only now, so none of them runs against a half-built tree.
    m_refresh_timer.start();
    m_backup_timer.start();
    m_blink_timer.start();
    m_watch_timer.start();
    if (!m_status_host.empty())
        m_status_timer.start();
    m_workspace->schedule_refresh();
}

// Converts the stored twips to pixels and checks them against the screen under the window's
// centre, or the primary screen. A missing "winwidth" marks the first start: the window takes 4/5
// of the available area, centred, so 1920×1040 gives 1536×832. Otherwise the stored size is cut to
// the screen and the corner pulled in: with room 0..1919 and width 1000, a left of 1500 becomes
// clamp(1500, 0, 920) = 920. With no screen at all the stored rectangle is used as it is.
void MainWindow::restore_geometry()
{
    const Twips twips = Twips::of(this);
    QRect wanted(twips.to_pixels(m_start.win_left), twips.to_pixels(m_start.win_top),
        twips.to_pixels(m_start.win_width), twips.to_pixels(m_start.win_height));
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableGeometry();
        if (read_setting(m_settings, "winwidth", "").empty()) {
            // The first start: the normal size is most of the screen, whatever it is.
            wanted.setSize(room.size() * 4 / 5);
            wanted.moveCenter(room.center());
        } else {
            // A stored place from another screen layout is kept on a screen present.
            wanted.setSize(wanted.size().boundedTo(room.size()));
            // The size was bounded first, so the low end of each clamp never exceeds its high end,
            // which std::clamp requires.
            wanted.moveLeft(std::clamp(wanted.left(), room.left(), room.right() - wanted.width() + 1));
            wanted.moveTop(std::clamp(wanted.top(), room.top(), room.bottom() - wanted.height() + 1));
        }
    }
    setGeometry(wanted);
    // 2 is the state exit_settings stores for a maximized window; any other value shows a normal
    // one.
    if (m_start.win_state == 2)
        showMaximized();
    else
        showNormal();
}

// --- tree -----------------------------------------------------------------------------

void MainWindow::show_tree()
{
    // The unsaved flags are set on the register's nodes before the tree draws them.
    mark_unsaved(m_workspace->systems_with_unsaved_changes());
    m_tree->show_register(m_workspace->tree());
}

// Sets each system node's unsaved flag by whether its index is in the list, and keeps the list in
// m_marked for watch_changes to compare against. The title is redrawn only when the list goes from
// empty to non-empty or back: [] to [2] changes it, [2] to [2, 5] does not. The list is taken by
// value so it can be moved into m_marked.
void MainWindow::mark_unsaved(std::vector<int> unsaved)
{
    for (auto& node : m_workspace->tree().systems())
        node.unsaved = std::find(unsaved.begin(), unsaved.end(), node.index) != unsaved.end();
    const bool title_changes = unsaved.empty() != m_marked.empty();
    m_marked = std::move(unsaved);
    if (title_changes)
        show_profile_title();
}

void MainWindow::watch_changes()
{
    // Nothing is redrawn or written while a name is being edited in place or a profile is in
    // progress.
    if (m_tree->editing_in_place() || m_profile_progress)
        return;
    std::vector<int> unsaved = m_workspace->systems_with_unsaved_changes();
    if (unsaved != m_marked) {
        mark_unsaved(unsaved);
        // The tree is redrawn only when the set of unsaved systems changed, not every second.
        m_tree->show_register(m_workspace->tree());
    }
    // No recovery object exists when another instance holds the session lock.
    if (!m_recovery)
        return;
    // The recovery copy is brought up to date on every tick, with the current list of unsaved
    // systems.
    const WriteResult written = m_recovery->update(*m_workspace, unsaved);
    if (written) {
        // A later failure is reported again once a write has succeeded.
        m_recovery_warned = false;
    } else if (!m_recovery_warned) {
        // Said once until a write succeeds again; the work itself is still open.
        m_recovery_warned = true;
        set_status_message(QStringLiteral("The crash-recovery copy in %1 could not be written: %2")
                               .arg(to_qstring(m_recovery->folder().string()), to_qstring(written.message)));
    }
}

bool MainWindow::claim_session()
{
    // A second KYN230E on the same data folder keeps no recovery copy: it would overwrite
    // the first one's.
    m_session_lock = std::make_unique<QLockFile>(to_qstring((m_folders.data / "session.lock").string()));
    m_session_lock->setStaleLockTime(0); // only a lock whose process is gone is stale
    // A timeout of 0 tries once and returns at once rather than waiting for the other instance.
    if (!m_session_lock->tryLock(0)) {
        // Without the lock m_recovery stays null, so watch_changes, offer_restore's caller and
        // query_exit leave recovery alone.
        m_session_lock.reset();
        return false;
    }
    m_recovery = std::make_unique<CrashRecovery>(CrashRecovery::folder_under(m_folders.data));
    // True only when this instance holds the lock and a copy from an earlier run is there.
    return m_recovery->has_snapshot();
}

void MainWindow::offer_restore()
{
    if (m_prompter.question(std::string(kRestoreQuestion), edition::main_title(), Prompter::Icon::Question, false)
        != Prompter::Answer::Yes) {
        // Declining throws the copy away, so it is not offered again at the next start.
        m_recovery->clear();
        return;
    }
    const CrashRecovery::Restored restored = m_recovery->restore(*m_workspace, *m_files);
    m_system_editor->system_loaded();
    show_current_system();
    relabel();
    show_tree();
    // Example: "Restored 3 of 4 systems" when four were listed in the copy and three came back.
    set_status_message(QStringLiteral("Restored %1 of %2 systems").arg(restored.systems).arg(restored.listed));
}

// Gives the label code the tree's width, the margins in pixels, and a text-width function. The
// metrics are captured by value, so the function stays usable after this call returns.
LabelMetrics MainWindow::label_metrics() const
{
    const Twips twips = Twips::of(this);
    const QFontMetrics metrics(m_tree->font());
    // A system node keeps room for the "*" of unsaved changes in front of its label.
    return LabelMetrics { m_tree->width(),
        twips.to_pixels(kSystemLabelMarginTwips) + metrics.horizontalAdvance(QLatin1Char('*')),
        twips.to_pixels(kGroupLabelMarginTwips),
        [metrics](std::string_view text) { return metrics.horizontalAdvance(to_qstring(text)); } };
}

void MainWindow::relabel()
{
    // With labels off they were already removed by set_quick_key_labels, so there is nothing to
    // do.
    if (m_labels_on)
        show_quick_key_labels(m_workspace->tree(), m_workspace->tables(), label_metrics());
}

void MainWindow::set_quick_key_labels(bool on)
{
    m_labels_on = on;
    m_labels_button->setText(on ? QStringLiteral("Hide") : QStringLiteral("Show"));
    if (on)
        relabel();
    else
        hide_quick_key_labels(m_workspace->tree(), m_workspace->tables());
    // The tree is redrawn in both cases so the change shows at once.
    show_tree();
}

void MainWindow::deferred_refresh()
{
    // Runs every second but does nothing unless something scheduled a refresh, and waits while a
    // name is edited in place.
    if (!m_workspace->refresh_pending() || m_tree->editing_in_place())
        return;
    // Saves set file name entries and schedule this refresh.
    m_settings_editor->refresh_file_fields();
    // The system editor is refreshed only while it is in front.
    if (work_page() == WorkPage::SystemEditor)
        m_system_editor->refresh();
    if (m_labels_on) {
        relabel();
        show_tree();
        m_workspace->clear_refresh();
    }
}

void MainWindow::node_clicked(const QString& key)
{
    ClickResult result;
    {
        WaitCursor wait;
        // The column widths are stored before the click can switch the editor to another system or
        // group.
        if (work_page() == WorkPage::SystemEditor)
            m_system_editor->store_column_widths();
        result = m_workspace->click(from_qstring(key));
    }
    // A work file that could not be written stops the switch; the reselection below puts the tree
    // back on the node left, and the failure is then reported.
    if (result.failed_write) {
        // Nothing switched: the node the user left is selected again.
        if (result.category == NodeCategory::Group)
            m_tree->select_key(QString::fromStdString(group_key(result.system, result.group)));
        else if (result.category == NodeCategory::System)
            m_tree->select_key(QString::fromStdString(system_key(result.system)));
        else if (result.category == NodeCategory::Settings)
            m_tree->select_key(
                QString::fromUtf8(kConfigKey.data(), static_cast<qsizetype>(kConfigKey.size())));
        report_work_file_failure(m_prompter, *result.failed_write);
        return;
    }
    if (result.category == NodeCategory::None)
        return;
    if (result.category == NodeCategory::Group) {
        // switched tells the editor whether the click moved to another system, not only to another
        // group.
        m_system_editor->show_group(result.group, result.switched);
        show_work_page(WorkPage::SystemEditor);
        return;
    }
    // A system shows its settings; any other category, the configuration node among them, shows
    // the start page.
    show_work_page(result.category == NodeCategory::System ? WorkPage::SettingsEditor : WorkPage::Start);
}

void MainWindow::new_system(SystemKind kind)
{
    int n = 0;
    std::optional<WorkFileWrite> failed;
    {
        WaitCursor wait;
        n = m_workspace->new_system(kind, &failed);
    }
    // A failed work file is reported even when a system was still made; n of 0 means none was.
    if (failed)
        report_work_file_failure(m_prompter, *failed);
    if (n == 0)
        return;
    note_unchanged(n);
    show_tree();
    m_tree->select_key(QString::fromStdString(system_key(n)));
    show_work_page(WorkPage::SettingsEditor);
}

void MainWindow::note_unchanged(int n)
{
    // The settings editor writes its defaults ("0" for an empty field, the location) the
    // first time it commits: a new system is taken as it will be saved.
    if (n == m_workspace->loaded())
        m_workspace->hooks().commit_settings(n);
    // Marked after the commit, so the defaults written by it count as saved.
    m_workspace->mark_unchanged(n);
}

void MainWindow::open_tree_menu(const QPoint& pos)
{
    QTreeWidgetItem* item = m_tree->itemAt(pos);
    // The key of the node under the mouse, kept for rename_group and the other commands of the
    // menu.
    m_popup_key = SystemTreeWidget::key_of(item);
    if (item) {
        // The node under the mouse is clicked, so that the commands act on the system and
        // group the user pointed at, not on the one shown before.
        m_tree->select_key(m_popup_key);
        node_clicked(m_popup_key);
        // Read back from the current item, since a click whose write failed selects the node left
        // instead.
        m_popup_key = SystemTreeWidget::key_of(m_tree->currentItem());
    }
    const NodeRef ref = parse_key(m_popup_key.toStdString());
    const bool group = ref.category == NodeCategory::Group && SystemTables::valid_index(ref.system);
    // A race system's groups cannot be renamed; the other group commands only need a group with a
    // valid system.
    m_rename_group->setEnabled(group && m_workspace->system(ref.system).kind() != SystemKind::Race);
    m_delete_group->setEnabled(group);
    m_copy_group->setEnabled(group);
    m_delete_system->setEnabled(ref.category == NodeCategory::System);
    m_paste_group->setEnabled(m_workspace->copied_group().has_value());
    m_paste_system->setEnabled(m_workspace->copied_system() > 0);
    const int current = m_workspace->current();
    // Car sorting needs a current system that is valid, still in the tree and a race system.
    m_sort_car->setEnabled(SystemTables::valid_index(current) && m_workspace->tree().contains(current)
        && m_workspace->system(current).kind() == SystemKind::Race);
    // pos is in the tree's viewport coordinates, hence the mapping to global.
    m_tree_menu->popup(m_tree->viewport()->mapToGlobal(pos));
}

void MainWindow::rename_group()
{
    const NodeRef ref = parse_key(m_popup_key.toStdString());
    // The same conditions that enabled the menu entry are checked again against the stored key.
    if (ref.category != NodeCategory::Group || !SystemTables::valid_index(ref.system)
        || m_workspace->system(ref.system).kind() == SystemKind::Race)
        return;
    QTreeWidgetItem* item = m_tree->item_for_key(m_popup_key);
    if (!item)
        return;
    // The editor starts from the stored group name, not from the padded label shown in the tree.
    item->setText(0, to_qstring(m_workspace->group_name(ref.system, ref.group)));
    m_tree->edit_in_place(item);
}

void MainWindow::rename_finished(const QString& key, const QString& text, bool accepted)
{
    const NodeRef ref = parse_key(key.toStdString());
    // On a cancel the refresh brings back the label that the name replaced.
    if (accepted && ref.category == NodeCategory::Group)
        m_workspace->rename_group(ref.system, ref.group, from_qstring(text));
    else
        m_workspace->schedule_refresh();
    show_tree();
}

void MainWindow::set_all_expanded(bool expanded)
{
    for (auto& node : m_workspace->tree().systems())
        node.expanded = expanded;
    show_tree();
}

// Brings the page to the front, leaves the configuration view when another page is shown, and puts
// the menus of the page in front into the one menu bar. Example: SystemEditor makes the bar hold
// the system editor's menus; Start or Blank brings back m_own_menus. The bar is cleared and
// refilled only when its actions differ.
void MainWindow::show_work_page(WorkPage page)
{
    switch (page) {
    case WorkPage::Start:
        m_work_area->setCurrentWidget(m_start_page);
        break;
    case WorkPage::SettingsEditor:
        m_work_area->setCurrentWidget(m_settings_page);
        break;
    case WorkPage::SystemEditor:
        m_work_area->setCurrentWidget(m_editor_page);
        break;
    case WorkPage::Blank:
        m_work_area->setCurrentWidget(m_blank_page);
        break;
    case WorkPage::ConfigurationEditor:
        m_work_area->setCurrentWidget(m_config_editor);
        break;
    }
    // Any other page brings the system editor's view back (a read shows what it read).
    if (page != WorkPage::ConfigurationEditor && m_view_configuration && m_view_configuration->isChecked()) {
        m_view_system_editor->setChecked(true);
        m_left_pane->show();
    }
    // The settings editor and the system editor carry their own menus, the main window's
    // commands among them: while one is in front its menus stand in the one menu bar, and
    // their shortcuts are live only then.
    QList<QAction*> menus = m_own_menus;
    if (page == WorkPage::SettingsEditor)
        menus = m_settings_editor->menu_bar()->actions();
    else if (page == WorkPage::SystemEditor)
        menus = m_system_editor->menu_bar()->actions();
    if (menuBar()->actions() != menus) {
        menuBar()->clear();
        menuBar()->addActions(menus);
    }
}

// The reverse of show_work_page; a widget not matched here, the start page among them, counts as
// Start.
MainWindow::WorkPage MainWindow::work_page() const
{
    const QWidget* shown = m_work_area->currentWidget();
    if (shown == m_settings_page)
        return WorkPage::SettingsEditor;
    if (shown == m_editor_page)
        return WorkPage::SystemEditor;
    if (shown == m_blank_page)
        return WorkPage::Blank;
    if (shown == m_config_editor)
        return WorkPage::ConfigurationEditor;
    return WorkPage::Start;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on either label is consumed here and opens the overview per quick key.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched->objectName() == QLatin1String("quickKeysLabel")
            || watched->objectName() == QLatin1String("addLabel"))) {
        open_quick_key_groups();
        return true;
    }
    // The labels are padded to the tree's width: a new width needs new labels.
    if (watched == m_tree && event->type() == QEvent::Resize)
        m_workspace->schedule_refresh();
    // Every other event goes on to QMainWindow, so the tree still sees its resize.
    return QMainWindow::eventFilter(watched, event);
}

// --- status line, timers, status page -------------------------------------------------

void MainWindow::set_status_message(const QString& text)
{
    m_status_text = text;
    m_status_label->setText(text);
    // An empty text hides the label, and the blink timer leaves it hidden.
    m_status_label->setVisible(!text.isEmpty());
}

void MainWindow::backup_tick()
{
    // m_ticker decides whether a backup is due and is told whether a scanner session is active.
    if (!m_ticker.tick(m_scanner_session))
        return;
    // The timed backup shows no message box; one that could not be written says where
    // and why in the status line.
    if (m_files->timed_backup(m_scanner_session) == BackupRun::Done
        && !m_files->last_backup().failure.empty())
        set_status_message(
            QStringLiteral("Timed backup not saved: ") + path_to_qstring(m_files->last_backup().failure));
}

void MainWindow::fetch_status_page()
{
    // One request at a time, and none without a host.
    if (m_status_host.empty() || m_reply)
        return;
    // Made on first use and parented to the window, which deletes it.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(QUrl(QString::fromStdString(status_page_url(m_status_host))));
    request.setTransferTimeout(kStatusFetchTimeoutMs);
    m_reply = m_network->get(request);
    // The body is kept only on success; query_exit passes it to exit_web_address. The reply
    // deletes itself later in both cases.
    connect(m_reply, &QNetworkReply::finished, this, [this, reply = m_reply.data()] {
        if (reply->error() == QNetworkReply::NoError)
            m_status_page = reply->readAll().toStdString();
        reply->deleteLater();
    });
}

// --- help -----------------------------------------------------------------------------

void MainWindow::open_manual()
{
    // The manual is Markdown: the desktop opens it in its text viewer.
    QStringList looked_in;
    // The first folder holding manual.md ends the search: if it cannot be opened a warning is
    // shown and later folders are not tried.
    for (const QString& folder : m_manual_folders) {
        const QString manual = QDir::cleanPath(QDir(folder).filePath(QStringLiteral("manual.md")));
        if (!QFileInfo(manual).isFile()) {
            looked_in << manual;
            continue;
        }
        if (m_opener.open_file(path_from_qstring(manual)))
            return;
        m_prompter.message("The software manual " + path_from_qstring(manual)
                + " could not be opened: no program to show it was found.",
            "Open Software Manual", Prompter::Icon::Warning);
        return;
    }
    // Lists every path tried, one per line.
    m_prompter.message(
        "The software manual was not found. Looked for:\n" + path_from_qstring(looked_in.join(u'\n')),
        "Open Software Manual", Prompter::Icon::Warning);
}

void MainWindow::open_software_options()
{
    SoftwareSetupDialog dialog(m_options, m_settings, *m_workspace, m_prompter, m_start.uasd_dir, this);
    // Modal; the file fields are refreshed afterwards whatever the dialog returned.
    dialog.exec();
    m_settings_editor->refresh_file_fields();
}

// --- the scanner windows --------------------------------------------------------------

ScannerEnvironment MainWindow::scanner_environment()
{
    // Gathers what each scanner window works on: the workspace, settings, prompter, ports, serial
    // settings and quick-key status.
    return { *m_workspace, m_settings, m_prompter, *m_scanner_ports, m_serial, m_quick_key_status };
}

// The window deletes itself when closed. The scanner session is marked active for as long as it is
// open, so the timed backup waits, and after runs once the session has been cleared. open() shows
// the window without blocking this call.
void MainWindow::open_scanner_window(QDialog* window, const std::function<void()>& after)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A backup never writes files in the middle of a transfer.
    set_scanner_session_active(true);
    connect(window, &QDialog::finished, this, [this, after] {
        set_scanner_session_active(false);
        if (after)
            after();
    });
    window->open();
}

void MainWindow::read_data()
{
    // A loaded system whose changes cannot be stored stops the read before any window opens.
    if (!store_loaded_or_report(*m_workspace, m_prompter))
        return;
    auto* window = new ScannerLinkWindow(ScannerLinkWindow::Purpose::Read, scanner_environment(), this);
    // A read that replaces the open systems asks exit's question when one of them has
    // changes not saved to its file: Yes quick-saves and a quick save that fails stops
    // the read, Cancel reads nothing.
    window->before_replacing = [this] {
        return confirm_replacing(*m_workspace, m_prompter, [this] { return m_files->quick_save(false).ok(); });
    };
    window->on_read_applied = [this](const scanner::ReadApplied& applied) {
        // Example: three systems applied with 250 records give one status line built from 3 and
        // 250.
        show_feedback(read_feedback(static_cast<long long>(applied.indexes.size()), applied.records));
        // The names read join the channel-name history of the editor's entry field.
        for (const std::string& name : applied.channel_names)
            m_system_editor->entry().history().add(name);
        // The first system read is current: its settings are shown.
        m_system_editor->system_loaded();
        relabel();
        show_tree();
        m_tree->select_key(QString::fromStdString(system_key(m_workspace->current())));
        show_work_page(WorkPage::SettingsEditor);
    };
    open_scanner_window(window);
}

void MainWindow::send_data()
{
    if (!store_loaded_or_report(*m_workspace, m_prompter))
        return;
    auto* window = new ScannerLinkWindow(ScannerLinkWindow::Purpose::Send, scanner_environment(), this);
    window->on_send_finished = [this](const scanner::SendResult& result) {
        // The line says how many systems were sent, how many records were not stored, whether the
        // session ended as Done, and the link's status text.
        show_feedback(send_feedback(static_cast<long long>(result.sent.size()), result.records_not_stored(),
            result.end == scanner::SessionEnd::Done, result.status_text()));
    };
    open_scanner_window(window);
}

void MainWindow::fill_recent_menu()
{
    // Rebuilt from the stored list each time the menu is about to show.
    m_recent_menu->clear();
    const std::vector<std::string> files = read_recent_files(m_settings);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString path = to_qstring(files[i]);
        // "&1" .. "&9", then "1&0": every entry has its access key.
        const QString key = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        // Ampersands in the path are doubled so they show as text instead of marking an access
        // key.
        QAction* entry = m_recent_menu->addAction(QStringLiteral("%1 %2").arg(key, QString(path).replace(u'&', QStringLiteral("&&"))));
        // The path is captured by value, so each entry keeps its own copy after the list goes.
        connect(entry, &QAction::triggered, this, [this, file = files[i]] { open_recent(file); });
    }
    if (files.empty())
        m_recent_menu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void MainWindow::open_recent(const std::string& path)
{
    // A .pfl file, in any letter case, opens as a profile; any other file is opened as a system.
    if (QFileInfo(to_qstring(path)).suffix().compare(QStringLiteral("pfl"), Qt::CaseInsensitive) == 0) {
        open_profile_file(path, false);
        return;
    }
    // path is captured by reference; the command runs before this function returns.
    run_file_command([this, &path] {
        if (const int n = m_files->open_system_file(path))
            m_opened = n;
    });
    // The file moves up the recent list only when a system was opened from it.
    if (m_opened > 0)
        note_recent_file(m_settings, path);
}

void MainWindow::note_recent(const std::string& path) { note_recent_file(m_settings, path); }

void MainWindow::show_feedback(const std::string& text)
{
    // A temporary message that covers the red status label for 15 s, after which the label shows
    // again.
    statusBar()->showMessage(to_qstring(text), kFeedbackMs);
}

void MainWindow::show_saved(const SaveOutcome& outcome)
{
    const int n = m_workspace->current();
    // Only a save that reported Saved, with a valid current system, gives feedback and notes the
    // file.
    if (outcome.status != SaveStatus::Saved || !SystemTables::valid_index(n))
        return;
    show_feedback(saved_feedback(m_workspace->system(n).name(), outcome.path));
    note_recent(outcome.path);
}

void MainWindow::open_serial_setup()
{
    auto* dialog = new SerialSetupDialog(m_serial, m_folders.serial_ini(), m_folders.data, m_prompter, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
        [this] { m_serial = scanner::read_serial_settings(m_folders.serial_ini()); });
    dialog->open();
}

void MainWindow::open_lockouts()
{
    open_scanner_window(new LockoutWindow(scanner_environment(), this));
}

// A positive system opens the overview for that system, and only an accepted close redraws the
// labels. Otherwise, when the overview closes by any means, system 1 becomes current if it is in
// the tree, else the first system in tree order, its settings come to the front, and the labels
// are turned on.
void MainWindow::open_quick_key_layout(int system)
{
    if (!store_loaded_or_report(*m_workspace, m_prompter))
        return;
    auto* window = new QuickKeyLayoutWindow(m_workspace->tables(), system, this);
    window->set_print_outlet({ &m_prompter, &m_opener, m_folders.user_data });
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::finished, this, [this, system](int result) {
        if (system > 0) {
            if (result == QDialog::Accepted) {
                relabel();
                show_tree();
                m_workspace->schedule_refresh();
            }
            return;
        }
        // After the overview the first system is current and the labels are shown.
        const std::vector<int> order = m_workspace->tree().systems_in_tree_order();
        if (!order.empty()) {
            const int n = m_workspace->tree().contains(1) ? 1 : order.front();
            m_workspace->make_current(n, AfterSwitch::RedrawGroup);
            m_system_editor->system_loaded();
            m_tree->select_key(QString::fromStdString(system_key(n)));
            show_work_page(WorkPage::SettingsEditor);
        }
        set_quick_key_labels(true);
    });
    window->open();
}

void MainWindow::open_quick_key_groups()
{
    if (!store_loaded_or_report(*m_workspace, m_prompter))
        return;
    auto* window = new QuickKeyGroupsWindow(m_workspace->tables(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Only an accepted close redraws; a cancelled one leaves labels and tree as they were.
    connect(window, &QDialog::accepted, this, [this] {
        relabel();
        show_tree();
        m_workspace->schedule_refresh();
    });
    window->open();
}

void MainWindow::open_quick_key_status()
{
    open_scanner_window(new QuickKeyStatusWindow(scanner_environment(), this));
}

void MainWindow::show_about()
{
    AboutBox box(this);
    box.exec();
}

// --- exit -----------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event)
{
    // m_exit_done lets the close that follows a finished query_exit through without asking again.
    if (m_exit_done || query_exit()) {
        event->accept();
        return;
    }
    event->ignore();
}

bool MainWindow::query_exit()
{
    // The backup and the status fetch stop first, so neither runs while the exit questions are
    // open.
    m_backup_timer.stop();
    m_status_timer.stop();
    if (m_reply)
        m_reply->abort();

    const QuickSaveCommand quick_save = [this] { return m_files->quick_save(false).ok(); };
    if (!confirm_exit(*m_workspace, m_prompter, quick_save)) {
        // Still running: the timed backup goes on.
        m_backup_timer.start();
        show_tree();
        return false;
    }
    m_system_editor->close_down();
    // The editor closes down before the settings are written at exit.
    finish_exit(*m_workspace, m_settings, exit_settings());
    // A clean end: nothing to restore at the next start.
    m_watch_timer.stop();
    if (m_recovery)
        m_recovery->clear();
    // Releasing the lock lets another instance keep a recovery copy.
    m_session_lock.reset();
    // Opened only when the fetched status page named an address.
    if (auto address = exit_web_address(m_status_page))
        m_opener.open_url(*address);
    m_refresh_timer.stop();
    m_blink_timer.stop();
    m_exit_done = true;
    return true;
}

// Collects what exit writes. A maximized or minimized window saves its normal geometry, so the
// next start restores that size; an invalid geometry falls back to the values read at start. Only
// a maximized window stores state 2; a minimized one stores 0. The entry settings go back as they
// were read.
ExitSettings MainWindow::exit_settings() const
{
    const Twips twips = Twips::of(this);
    ExitSettings v;
    v.soft_options = m_options.values();
    v.uasd_dir = m_start.uasd_dir;
    v.pane_width = m_pane_twips;
    QRect g = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    if (g.isValid()) {
        v.win_left = twips.from_pixels(g.x());
        v.win_top = twips.from_pixels(g.y());
        v.win_width = twips.from_pixels(g.width());
        v.win_height = twips.from_pixels(g.height());
    } else {
        v.win_left = m_start.win_left;
        v.win_top = m_start.win_top;
        v.win_width = m_start.win_width;
        v.win_height = m_start.win_height;
    }
    v.win_state = isMaximized() ? 2 : 0;
    v.enter_freq = m_start.enter_freq;
    v.enter_names = m_start.enter_names;
    v.autosort = m_autosort->isChecked();
    return v;
}

void MainWindow::set_profile(const std::string& path)
{
    // The profile path is set in the workspace first; profile_field_changed then reacts to the new
    // value.
    m_workspace->set_profile(path);
    profile_field_changed();
}

} // namespace kyn::ui
