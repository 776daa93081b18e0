// The domain first: its names must be declared before Qt's keyword macros exist.
#include "core/edition.h"
#include "core/text.h"
#include "core/tree_register.h"
#include "editor/code_tables.h"
#include "editor/column_layout.h"
#include "editor/group_header.h"

#include "ui/csv_export_window.h"
#include "ui/editor_cell_delegate.h"
#include "ui/editor_commands.h"
#include "ui/editor_edit_strip.h"
#include "ui/editor_icons.h"
#include "ui/editor_tab_strip.h"
#include "ui/editor_table_view.h"
#include "ui/elided_label.h"
#include "ui/group_table_model.h"
#include "ui/qt_text.h"
#include "ui/system_editor_window.h"
#include "ui/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace kyn::ui {

namespace {

// Every 250 ms the header timer stores the group header if an edit has marked it changed, so
// typing reaches the system without needing Return.
constexpr int kHeaderStoreMs = 250;
// Every second `content_tick` refreshes the tree's empty marks and the trunked ID count.
constexpr int kContentMs = 1000;
// Every two seconds `tab_sync_tick` follows a current group that changed outside this page.
constexpr int kTabSyncMs = 2000;
// This is the dynamic property on a mirrored menu entry that names the main window's action;
// `mirror_actions` reads it to link the two.
constexpr const char* kMirrorProperty = "mirrors";

QString latin(std::string_view text)
{
    // The length is passed explicitly because a `string_view` need not be null-terminated.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The items follow `quick_key_list`, so a combo index equals a position in that list, which is how
// the quick key is read and written in the headers.
QStringList quick_key_items()
{
    QStringList items;
    for (std::string_view key : quick_key_list)
        items << latin(key);
    return items;
}

/// A floating list or panel that never takes the focus from the table or an editor.
void make_floating(QWidget* popup)
{
    // The tool-tip flag makes the popup a frameless top-level window that is placed in global
    // coordinates. Showing without activation and refusing focus keep the keys going to the table
    // or the open cell editor while the list or panel is visible.
    popup->setWindowFlags(Qt::ToolTip);
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
    popup->setFocusPolicy(Qt::NoFocus);
    popup->hide();
}

} // namespace

// Construction order matters. The model, view and delegate come first. The menus come before the
// toolbars, which look up their entries by name. The group header comes before the car header,
// which joins its layout. The status bar comes before the layout, which finds it by name. Then
// come the popups, the signal connections and the timers, and `EditorCommands` comes last.
SystemEditorWindow::SystemEditorWindow(Workspace& ws, SettingsStore& settings, const SoftwareOptions& options,
    Prompter& prompter, QWidget* parent)
    : QWidget(parent)
    , m_ws(ws)
    , m_settings(settings)
    , m_options(options)
    , m_prompter(prompter)
    , m_entry(ws.grids(), m_marks, options)
{
    setObjectName(QStringLiteral("systemEditorPage"));

    m_model = new GroupTableModel(m_entry, m_marks, this);
    m_view = new EditorTableView(this);
    m_view->setModel(m_model);
    m_delegate = new EditorCellDelegate(*m_model, options, this);
    m_view->setItemDelegate(m_delegate);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row height is the font height plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // The line-number column is as wide as `kLineNumberTwips` converted to pixels, or four digits
    // wide if that is wider.
    m_view->verticalHeader()->setFixedWidth(std::max(Twips::of(this).to_pixels(kLineNumberTwips),
        m_view->fontMetrics().horizontalAdvance(QStringLiteral("0000"))));
    QPalette white = m_view->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_view->setPalette(white);

    m_strip = new EditStrip(m_entry.history(), this);
    m_tabs = new EditorTabStrip(this);

    build_menus();
    // This must follow `build_menus`, because each toolbar button looks up its menu entry by
    // object name in `m_menu_bar`.
    build_toolbars();
    build_group_header();
    // This must follow `build_group_header`: the car page is added to the vertical layout of
    // `m_header` that the group header created.
    build_car_header();
    build_status_bar();

    m_name_list = new QListWidget(this);
    m_name_list->setObjectName(QStringLiteral("nameSuggestions"));
    make_floating(m_name_list);
    m_tone_panel = new QFrame(this);
    m_tone_panel->setObjectName(QStringLiteral("toneSuggestions"));
    m_tone_panel->setFrameShape(QFrame::Box);
    m_tone_panel->setAutoFillBackground(true);
    auto* tone_row = new QHBoxLayout(m_tone_panel);
    tone_row->setContentsMargins(4, 2, 4, 2);
    // Each tone label is watched by `eventFilter`, so a press on it chooses its text. Label 1
    // carries the suggested-subtone tip, and a vertical line is inserted before label 5 to divide
    // labels 0–4 from those after.
    for (std::size_t i = 0; i < m_tone_labels.size(); ++i) {
        auto* label = new QLabel(m_tone_panel);
        label->setObjectName(QStringLiteral("toneSuggestion%1").arg(i));
        label->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.0")) + 6);
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        if (i == 1)
            label->setToolTip(tr("Suggested CTCSS subtone"));
        if (i == 5) {
            auto* line = new QFrame(m_tone_panel);
            line->setFrameShape(QFrame::VLine);
            tone_row->addWidget(line);
        }
        tone_row->addWidget(label);
        m_tone_labels[i] = label;
    }
    make_floating(m_tone_panel);

    // Layout: menus, toolbars, header and edit strip, tabs, table, status bar.
    auto* top = new QWidget(this);
    auto* top_row = new QHBoxLayout(top);
    top_row->setContentsMargins(6, 4, 6, 2);
    auto* header_box = new QGroupBox(tr("Group"), this);
    header_box->setObjectName(QStringLiteral("headerBox"));
    auto* header_layout = new QVBoxLayout(header_box);
    header_layout->setContentsMargins(8, 6, 8, 6);
    header_layout->addWidget(m_header);
    auto* strip_box = new QGroupBox(tr("Channel"), this);
    strip_box->setObjectName(QStringLiteral("stripBox"));
    auto* strip_layout = new QVBoxLayout(strip_box);
    strip_layout->setContentsMargins(8, 6, 8, 6);
    strip_layout->addWidget(m_strip);
    // The header box may not grow past its size hint, and the strip box has stretch 1, so any
    // extra width goes to the strip.
    header_box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Both boxes ask for the room their widest page needs, so the smallest window shows
    // them whole; the strip's longest text (a talk-group format hint) is cut with "…".
    top_row->addWidget(header_box, 0);
    top_row->addWidget(strip_box, 1);

    auto* tabs_row = new QWidget(this);
    auto* tabs_layout = new QHBoxLayout(tabs_row);
    tabs_layout->setContentsMargins(4, 4, 4, 0);
    tabs_layout->addWidget(m_tabs);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools1);
    layout->addWidget(m_tools2);
    layout->addWidget(top);
    layout->addWidget(tabs_row);
    layout->addWidget(m_view, 1);
    // `build_status_bar` keeps no pointer to the bar, so it is found here by its object name.
    layout->addWidget(findChild<QStatusBar*>(QStringLiteral("editorStatusBar")));

    // The table and its editors.
    m_view->key_handler = [this](QKeyEvent* event) { return table_key(event); };
    m_view->double_click_handler = [this](const QModelIndex& index) { table_double_click(index); };
    // Whenever the current cell moves, `forget_saved` is called before the popups close and the
    // strip and status bar follow the new cell.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        m_entry.forget_saved();
        hide_popups();
        update_strip();
        update_status();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        update_strip();
        update_status();
    });
    // The position arrives in viewport coordinates and is mapped to global ones for `popup`.
    connect(m_view, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_grid_menu->popup(m_view->viewport()->mapToGlobal(pos)); });
    // When the delegate's editor is closed with Enter, `navigate` returns the next cell.
    // `after_edit` refreshes the model and panels before the cursor moves there.
    connect(m_delegate, &EditorCellDelegate::enterCommitted, this, [this](const QModelIndex& index) {
        hide_popups();
        const EnterResult moved = m_entry.navigate(current_group(), GroupTableModel::cell_of(index));
        after_edit();
        move_to(moved.next);
    });
    connect(m_delegate, &EditorCellDelegate::escapePressed, this, &SystemEditorWindow::escape);
    // Name suggestions follow the editor's text only in the Name column; edits in other columns do
    // not show them.
    connect(m_delegate, &EditorCellDelegate::editorTextEdited, this,
        [this](const QModelIndex& index, const QString& text) {
            if (m_model->column_kind(index.column()) == ColumnKind::Name)
                show_name_suggestions(text);
        });
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, [this] {
        m_name_list->hide();
        update_strip();
    });
    connect(m_name_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // With a line editor open, the chosen name replaces its text and is committed through the
        // delegate. Otherwise `choose` writes the name into the cursor cell with an empty
        // selection.
        if (auto* line = qobject_cast<QLineEdit*>(m_delegate->open_editor())) {
            line->setText(item->text());
            m_delegate->commit_and_close();
        } else {
            m_entry.choose(current_group(), {}, cursor(), from_qstring(item->text()));
        }
        m_name_list->hide();
        after_edit();
        m_view->setFocus();
    });

    // The edit strip writes into the selection.
    connect(m_strip, &EditStrip::frequencyEntered, this, [this](const QString& text) {
        // All four strip signals pass the shown group, the selected cells, the cursor and the text
        // to `m_entry`, then refresh through `after_edit`.
        m_entry.strip_frequency(current_group(), selection(), cursor(), from_qstring(text));
        after_edit();
    });
    connect(m_strip, &EditStrip::textEntered, this, [this](const QString& text) {
        m_entry.strip_text(current_group(), selection(), cursor(), from_qstring(text));
        after_edit();
    });
    connect(m_strip, &EditStrip::toneEntered, this, [this](const QString& text) {
        m_entry.strip_tone(current_group(), selection(), cursor(), from_qstring(text));
        after_edit();
    });
    connect(m_strip, &EditStrip::chosen, this, [this](const QString& text) {
        m_entry.choose(current_group(), selection(), cursor(), from_qstring(text));
        after_edit();
    });

    connect(m_tabs, &EditorTabStrip::groupClicked, this, &SystemEditorWindow::change_group);
    // Race systems get no tab menu. The clicked group is kept in `m_tab_menu_group`, so "Delete
    // Group" acts on that tab even when another group is shown.
    connect(m_tabs, &EditorTabStrip::groupMenuRequested, this, [this](int g, const QPoint& global) {
        if (m_kind == SystemKind::Race)
            return;
        m_tab_menu_group = g;
        m_tab_menu->popup(global);
    });

    m_header_timer.setInterval(kHeaderStoreMs);
    // The timer only polls the flag; `store_group_header` checks and clears it again.
    connect(&m_header_timer, &QTimer::timeout, this, [this] {
        if (m_group_header_changed)
            store_group_header();
    });
    m_content_timer.setInterval(kContentMs);
    connect(&m_content_timer, &QTimer::timeout, this, &SystemEditorWindow::content_tick);
    m_tab_timer.setInterval(kTabSyncMs);
    connect(&m_tab_timer, &QTimer::timeout, this, &SystemEditorWindow::tab_sync_tick);
    m_header_timer.start();
    m_content_timer.start();
    m_tab_timer.start();

    // Last: the commands take over the menu entries, the table's menu and the toolbars.
    m_commands = new EditorCommands(*this, m_ws, m_settings, m_prompter);
}

SystemEditorWindow::~SystemEditorWindow() = default;

// --- building -------------------------------------------------------------------------------

namespace {

// This helper creates the entry, gives it an object name for later lookups, and sets its enabled
// state. Many callers pass false so the entry starts greyed out.
QAction* add(QMenu* menu, const QString& text, const char* name, bool enabled = true)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

/// An entry that runs the main window's command of that name.
QAction* mirror(QMenu* menu, const QString& text, const char* name, const char* main_action)
{
    // A mirrored entry starts disabled and stays so until `mirror_actions` finds the main window's
    // action named in the property and copies its state.
    QAction* action = add(menu, text, name, false);
    action->setProperty(kMirrorProperty, QString::fromLatin1(main_action));
    return action;
}

} // namespace

void SystemEditorWindow::build_menus()
{
    // The bar only holds the page's menus: the main window shows them in its own menu
    // bar while this page is in front.
    m_menu_bar = new QMenuBar(this);
    // With the native menu bar turned off, the bar stays an ordinary child widget and is not moved
    // into a platform-wide menu bar.
    m_menu_bar->setObjectName(QStringLiteral("editorMenuBar"));
    m_menu_bar->setNativeMenuBar(false);
    m_menu_bar->hide();

    QMenu* file = m_menu_bar->addMenu(tr("&File"));
    QMenu* add_new = file->addMenu(tr("New"));
    mirror(add_new, tr("Conv. System"), "editorNewConvSystem", "actionNewConvSystem");
    mirror(add_new, tr("Race System"), "editorNewRaceSystem", "actionNewRaceSystem");
    mirror(add_new, tr("Group"), "editorNewGroup", "actionNewGroup");
    mirror(file, tr("Quick Save All Open Systems"), "editorQuickSave", "actionQuickSave");
    file->addSeparator();
    mirror(file, tr("&Open System"), "editorOpenSystem", "actionOpenSystem");
    mirror(file, tr("&Save System"), "editorSaveSystem", "actionSaveSystem")
        ->setShortcut(QKeySequence(tr("Ctrl+S")));
    mirror(file, tr("Save System &As"), "editorSaveSystemAs", "actionSaveSystemAs");
    mirror(file, tr("Close System"), "editorCloseSystem", "actionCloseSystem");
    mirror(file, tr("Close All Systems"), "editorCloseAllSystems", "actionCloseAllSystems");
    file->addSeparator();
    mirror(file, tr("Open Profile"), "editorOpenProfile", "actionOpenProfile");
    mirror(file, tr("Save Profile"), "editorSaveProfile", "actionSaveProfile");
    mirror(file, tr("Save Profile As"), "editorSaveProfileAs", "actionSaveProfileAs");
    mirror(file, tr("Close Profile"), "editorCloseProfile", "actionCloseProfile");
    mirror(file, tr("Profile Creator"), "editorProfileCreator", "actionProfileCreator");
    file->addSeparator();
    QMenu* import = file->addMenu(tr("Import"));
    mirror(import, tr("CSV File"), "editorImportCsv", "actionImportCsv");
    mirror(import, tr("MEM batch import"), "editorMemBatchImport", "actionMemBatchImport");
    connect(add(import, tr("Radio Programmer CSV..."), "editorImportRadioCsv"), &QAction::triggered, this,
        &SystemEditorWindow::import_radio_programmer_csv);
    // Export runs only when the workspace's loaded system is the one this page shows and a group
    // is shown.
    connect(add(file, tr("&Export CSV Data"), "editorExportCsv"), &QAction::triggered, this, [this] {
        if (!SystemTables::valid_index(m_ws.loaded()) || m_ws.loaded() != m_system || current_group() < 1)
            return;
        // What is being typed belongs in the file, checked as a switch of group would check it.
        check_shown_group();
        CsvExportWindow window(m_ws.grids(), current_group(), m_prompter, m_ws.folders().user_data.string(), this);
        window.exec();
    });
    QMenu* export_to = file->addMenu(tr("Export"));
    connect(add(export_to, tr("Radio Programmer CSV..."), "editorExportRadioCsv"), &QAction::triggered, this,
        &SystemEditorWindow::export_radio_programmer_csv);
    QMenu* print = file->addMenu(tr("Print"));
    print->setObjectName(QStringLiteral("editorPrintMenu"));
    connect(add(print, tr("Current Group"), "editorPrintGroup"), &QAction::triggered, this,
        [this] { print_groups(false); });
    connect(add(print, tr("All Groups"), "editorPrintAll"), &QAction::triggered, this,
        [this] { print_groups(true); });
    connect(add(file, tr("DivAvezire"), "editorDivAvezire"), &QAction::triggered, this,
        &SystemEditorWindow::open_catcher);
    file->addSeparator();
    mirror(file, tr("E&xit"), "editorExit", "actionExit");

    QMenu* edit = m_menu_bar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("editorEditMenu"));
    m_edit_menu = edit;
    // The editing commands come with their own operations; until then they are shown
    // and greyed out.
    add(edit, tr("Cu&t"), "editorCut", false)->setShortcut(QKeySequence(tr("Ctrl+X")));
    add(edit, tr("&Copy"), "editorCopy", false)->setShortcut(QKeySequence(tr("Ctrl+C")));
    add(edit, tr("&Paste"), "editorPaste", false)->setShortcut(QKeySequence(tr("Ctrl+V")));
    add(edit, tr("Paste &Frequencies"), "editorPasteFrequencies", false)
        ->setShortcut(QKeySequence(Qt::Key_F7));
    add(edit, tr("&Delete"), "editorDelete", false);
    edit->addSeparator();
    add(edit, tr("Cut Line(s)"), "editorCutLines", false);
    add(edit, tr("Copy Line(s)"), "editorCopyLines", false);
    add(edit, tr("Paste Line(s)"), "editorPasteLines", false);
    edit->addSeparator();
    add(edit, tr("Copy/Move/Swap Memory &Channels"), "editorMoveChannels", false);
    add(edit, tr("Copy/Move/Swap Groups"), "editorMoveGroups", false);
    edit->addSeparator();
    add(edit, tr("Shift Channel Up"), "editorShiftUp", false);
    add(edit, tr("Shift Channel Down"), "editorShiftDown", false);
    add(edit, tr("Select &All"), "editorSelectAll", false)->setShortcut(QKeySequence(tr("Ctrl+A")));
    edit->addSeparator();
    add(edit, tr("&Find..."), "editorFind", false)->setShortcut(QKeySequence(tr("Ctrl+F")));
    add(edit, tr("Replace"), "editorReplace", false)->setShortcut(QKeySequence(tr("Ctrl+R")));
    edit->addSeparator();
    add(edit, tr("C&lear Current Group"), "editorClearGroup", false);

    QMenu* view = m_menu_bar->addMenu(tr("&View"));
    // The entry is checkable and starts checked; each toggle is forwarded as
    // `systemBrowserToggled`.
    m_browser_action = add(view, tr("System Browser"), "editorSystemBrowser");
    m_browser_action->setCheckable(true);
    m_browser_action->setChecked(true);
    connect(m_browser_action, &QAction::toggled, this, &SystemEditorWindow::systemBrowserToggled);
    mirror(view, tr("Configuration Editor"), "editorConfigurationEditor", "actionViewConfiguration");
    connect(add(view, tr("Reset Table Width"), "editorResetWidths"), &QAction::triggered, this,
        &SystemEditorWindow::reset_widths);

    QMenu* options = m_menu_bar->addMenu(tr("&Options"));
    add(options, tr("&Clear Selected Lines"), "editorClearLines", false);
    add(options, tr("&Insert Empty Line"), "editorInsertLine", false);
    QMenu* remove_empty = options->addMenu(tr("Remove All Empty Lines"));
    add(remove_empty, tr("Current Group"), "editorRemoveEmptyGroup", false);
    add(remove_empty, tr("All Groups"), "editorRemoveEmptyAll", false);
    add(options, tr("&Remove Selected Lines"), "editorRemoveLines", false);
    add(options, tr("CleanUp Grid's"), "editorCleanUp", false);
    options->addSeparator();
    add(options, tr("Clear All &Lockout Channels"), "editorClearLockouts", false);
    add(options, tr("&Fill Down"), "editorFillDown", false)->setShortcut(QKeySequence(tr("Ctrl+D")));
    add(options, tr("Fill Series"), "editorFillSeries", false)->setShortcut(QKeySequence(tr("Ctrl+T")));
    options->addSeparator();
    QMenu* find_dupes = options->addMenu(tr("Find Duplicate Channels"));
    add(find_dupes, tr("in Current Group"), "editorFindDupGroup", false);
    add(find_dupes, tr("in All Groups"), "editorFindDupAll", false);
    QMenu* remove_dupes = options->addMenu(tr("Remove Duplicate Channels"));
    add(remove_dupes, tr("in Current Group"), "editorRemoveDupGroup", false);
    add(remove_dupes, tr("in All Groups"), "editorRemoveDupAll", false);
    QMenu* sort = options->addMenu(tr("Sort"));
    // The first letter of `by` picks the object names, so "Frequency" gives `editorSortFreqAsc`
    // and `editorSortFreqDesc`.
    for (const char* by : { "Frequency", "Name" }) {
        QMenu* sub = sort->addMenu(tr(by));
        add(sub, tr("Ascending"), by[0] == 'F' ? "editorSortFreqAsc" : "editorSortNameAsc", false);
        add(sub, tr("Descending"), by[0] == 'F' ? "editorSortFreqDesc" : "editorSortNameDesc", false);
    }
    add(options, tr("&Easy Fill"), "editorEasyFill", false);
    options->addSeparator();
    connect(add(options, tr("Check &Data In Table"), "editorCheckData"), &QAction::triggered, this,
        &SystemEditorWindow::check_data);
    QMenu* bandplan = options->addMenu(tr("Check Table using Bandplan"));
    connect(add(bandplan, tr("Current Group"), "editorBandplanGroup"), &QAction::triggered, this,
        [this] { check_table_bandplan(false); });
    connect(add(bandplan, tr("All Groups"), "editorBandplanAll"), &QAction::triggered, this,
        [this] { check_table_bandplan(true); });
    QMenu* justify = options->addMenu(tr("Justify Name Tags"));
    add(justify, tr("Center"), "editorJustifyCenter", false);
    add(justify, tr("Left"), "editorJustifyLeft", false);

    // The menu's title is the edition's model name.
    QMenu* scanner = m_menu_bar->addMenu(latin(edition::model_name));
    mirror(scanner, tr("&Read Data"), "editorReadData", "actionReadData")
        ->setShortcut(QKeySequence(Qt::Key_F5));
    mirror(scanner, tr("&Send Data"), "editorSendData", "actionSendData")
        ->setShortcut(QKeySequence(Qt::Key_F6));
    mirror(scanner, tr("RS232 &Communication Setup"), "editorCommSetup", "actionCommSetup");

    QMenu* setup = m_menu_bar->addMenu(tr("&Setup"));
    connect(add(setup, tr("BandPlan"), "editorBandPlan"), &QAction::triggered, this,
        &SystemEditorWindow::open_band_plan);
    connect(add(setup, tr("Setup &Default Data"), "editorDefaultData"), &QAction::triggered, this,
        &SystemEditorWindow::open_default_data);
    setup->addSeparator();
    add(setup, tr("Default Path for Files"), "editorDefaultPath", false);
    mirror(setup, tr("&Software Options"), "editorSoftwareOptions", "actionSoftwareOptions");
    setup->addSeparator();
    connect(add(setup, tr("&Groups"), "editorGroups"), &QAction::triggered, this,
        &SystemEditorWindow::open_group_setup);
    add(setup, tr("Increase Channels"), "editorIncreaseChannels", false);
    add(setup, tr("Decrease Channels"), "editorDecreaseChannels", false);
    mirror(setup, tr("Search L/O Frequencies"), "editorLockouts", "actionLockouts");
    QMenu* quick_keys = setup->addMenu(tr("QuickKeys"));
    mirror(quick_keys, tr("Overview"), "editorQuickKeyOverview", "actionOverviewPerSystem");
    mirror(quick_keys, tr("Overview per QuickKey"), "editorQuickKeyPerKey", "actionOverviewPerKey");
    mirror(quick_keys, tr("System Quickkey Status"), "editorQuickKeyStatus", "actionQuickKeyStatus");

    QMenu* help = m_menu_bar->addMenu(tr("&Help"));
    mirror(help, tr("Read User Manual"), "editorManual", "actionManual");
    connect(add(help, tr("&Keyboard Shortcuts"), "editorKeyboardShortcuts"), &QAction::triggered, this,
        &SystemEditorWindow::keyboard_shortcuts);
    mirror(help, tr("&About"), "editorAbout", "actionAbout");

    // The table's own menu: the editing commands of the same names.
    m_grid_menu = new QMenu(this);
    m_grid_menu->setObjectName(QStringLiteral("gridMenu"));
    // Separators do not count, so the names number only real entries: "Cut " is `gridMenu0` and
    // "Cut Line" is `gridMenu5`. Every entry is created disabled, with nothing connected here.
    int n = 0;
    for (const char* text : { "Cut ", "Copy", "Paste", "Paste Frequencies", "Delete", "-", "Cut Line",
             "Copy Line", "Paste Line", "-", "Clear Selected Lines", "Insert Line", "Remove Selected Lines",
             "-", "Shift Channel Up", "Shift Channel Down", "-", "Easy Fill", "Fill Down" }) {
        if (text[0] == '-') {
            m_grid_menu->addSeparator();
            continue;
        }
        add(m_grid_menu, QString::fromLatin1(text), "", false)
            ->setObjectName(QStringLiteral("gridMenu%1").arg(n++));
    }

    m_tab_menu = new QMenu(this);
    m_tab_menu->setObjectName(QStringLiteral("tabMenu"));
    // "Add group" runs the main window's action through its mirror. The other two entries act
    // here: delete the group remembered from the tab click, or sort by column 1.
    mirror(m_tab_menu, tr("Add group"), "tabAddGroup", "actionAddGroup");
    connect(add(m_tab_menu, tr("Delete Group"), "tabDeleteGroup"), &QAction::triggered, this,
        [this] { delete_group(m_tab_menu_group); });
    connect(add(m_tab_menu, tr("Sort Groups"), "tabSortGroups"), &QAction::triggered, this,
        [this] { sort_groups(1); });
}

void SystemEditorWindow::build_toolbars()
{
    auto bar = [this](const char* name) {
        auto* tools = new QToolBar(this);
        tools->setObjectName(QString::fromLatin1(name));
        tools->setIconSize(QSize(20, 20));
        tools->setMovable(false);
        tools->setFloatable(false);
        tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return tools;
    };
    // The toolbar rows are described by a table of these entries, and `fill` turns each one into a
    // button or a separator.
    struct Button {
        const char* tip; ///< its name; "|" is a separator
        EditorIcon icon;
        const char* runs; ///< the menu entry it starts
    };
    auto fill = [this](QToolBar* tools, std::initializer_list<Button> buttons) {
        for (const Button& b : buttons) {
            if (b.tip[0] == '|') {
                tools->addSeparator();
                continue;
            }
            // The target is searched for among all descendants of the menu bar, submenus included.
            // A name with no entry gives a disabled button with no connections.
            QAction* target = m_menu_bar->findChild<QAction*>(QString::fromLatin1(b.runs));
            auto* action = tools->addAction(editor_icon(b.icon), tr(b.tip));
            action->setObjectName(QStringLiteral("tool") + QString::fromLatin1(b.runs));
            action->setToolTip(tr(b.tip));
            if (!target) {
                action->setEnabled(false);
                continue;
            }
            // The button follows its menu entry: the same command, the same state.
            action->setEnabled(target->isEnabled());
            // The connection has the tool action as its context, so it ends when the button's
            // action is destroyed.
            connect(target, &QAction::changed, action,
                [action, target] { action->setEnabled(target->isEnabled()); });
            // A click triggers the menu entry itself, so the button runs whatever is connected to
            // that entry, including the link to the main window made by `mirror_actions`.
            connect(action, &QAction::triggered, target, &QAction::trigger);
        }
    };
    // Only the leading "|" of the tip matters here; `fill` reads neither the icon nor the `runs`
    // name of a separator.
    const Button separator { "|", EditorIcon::Help, "" };
    m_tools1 = bar("editorToolsRow1");
    fill(m_tools1,
        { { "Open System", EditorIcon::OpenSystem, "editorOpenSystem" },
            { "Save", EditorIcon::Save, "editorSaveSystem" }, separator,
            { "Cut", EditorIcon::Cut, "editorCut" }, { "Copy", EditorIcon::Copy, "editorCopy" },
            { "Paste", EditorIcon::Paste, "editorPaste" }, separator,
            { "Clear Selected Lines", EditorIcon::ClearLines, "editorClearLines" },
            { "Insert Empty Line", EditorIcon::InsertLine, "editorInsertLine" }, separator,
            { "Remove Empty Lines", EditorIcon::RemoveEmptyLines, "editorRemoveEmptyGroup" },
            { "Remove Selected Lines", EditorIcon::RemoveSelectedLines, "editorRemoveLines" }, separator,
            { "Fill Down", EditorIcon::FillDown, "editorFillDown" },
            { "Fill Series", EditorIcon::FillSeries, "editorFillSeries" },
            { "Check Data", EditorIcon::CheckData, "editorCheckData" }, separator,
            { "Read data from scanner", EditorIcon::ReadScanner, "editorReadData" },
            { "Send data to scanner", EditorIcon::SendScanner, "editorSendData" }, separator,
            { "Get Help", EditorIcon::Help, "editorManual" } });
    m_tools2 = bar("editorToolsRow2");
    fill(m_tools2,
        { { "Print", EditorIcon::Print, "editorPrintGroup" },
            { "SystemBrowser On/Off", EditorIcon::SystemBrowser, "editorSystemBrowser" },
            { "Setup QuickKeys", EditorIcon::QuickKeys, "editorQuickKeyOverview" }, separator,
            { "Cut Line", EditorIcon::CutLine, "editorCutLines" },
            { "Copy Line", EditorIcon::CopyLine, "editorCopyLines" },
            { "Paste Lines", EditorIcon::PasteLines, "editorPasteLines" }, separator,
            { "Decrease number of channels", EditorIcon::DecreaseChannels, "editorDecreaseChannels" },
            { "Increase number of channels", EditorIcon::IncreaseChannels, "editorIncreaseChannels" },
            separator, { "Move Channel Down", EditorIcon::MoveDown, "editorShiftDown" },
            { "Move Channel Up", EditorIcon::MoveUp, "editorShiftUp" }, separator,
            { "Delete", EditorIcon::Delete, "editorDelete" }, separator,
            { "Center", EditorIcon::Center, "editorJustifyCenter" },
            { "Sort ascending", EditorIcon::SortAscending, "editorSortFreqAsc" },
            { "Sort descending", EditorIcon::SortDescending, "editorSortFreqDesc" },
            { "Find Duplicate", EditorIcon::FindDuplicates, "editorFindDupAll" },
            { "Remove Duplicates", EditorIcon::RemoveDuplicates, "editorRemoveDupAll" } });
}

void SystemEditorWindow::build_group_header()
{
    // One header at a time; the hidden one does not widen the box.
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("editorHeader"));
    auto* pages = new QVBoxLayout(m_header);
    pages->setContentsMargins(0, 0, 0, 0);
    m_group_page = new QWidget(m_header);
    m_group_page->setObjectName(QStringLiteral("groupHeader"));
    auto* grid = new QGridLayout(m_group_page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);

    m_group_name = new QLineEdit(m_group_page);
    m_group_name->setObjectName(QStringLiteral("groupName"));
    // The box is just wide enough for the 16-character sample plus 16 pixels, matching the
    // 16-character limit the counter's tip names.
    m_group_name->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("Fire Dispatch No")) + 16);
    // The filter rejects characters `accepts_name_char` refuses, and it disables the Edit menu
    // while the box has focus.
    m_group_name->installEventFilter(this);
    m_group_counter = new QLabel(QStringLiteral("0"), m_group_page);
    m_group_counter->setObjectName(QStringLiteral("groupNameCounter"));
    m_group_counter->setFrameShape(QFrame::StyledPanel);
    m_group_counter->setAlignment(Qt::AlignCenter);
    m_group_counter->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")));
    m_group_counter->setToolTip(tr("Number of Characters (Max. 16)"));
    m_group_counter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_group_key = new QComboBox(m_group_page);
    m_group_key->setObjectName(QStringLiteral("groupQuickKey"));
    m_group_key->addItems(quick_key_items());
    m_group_lockout = new QCheckBox(tr("LockOut Group"), m_group_page);
    m_group_lockout->setObjectName(QStringLiteral("groupLockout"));
    m_add_group = new QToolButton(m_group_page);
    m_add_group->setObjectName(QStringLiteral("addGroupButton"));
    m_add_group->setText(tr("Add Group"));
    m_add_group->setToolTip(tr("Add Group"));
    // The main window's "Add Group", as the tab menu's entry runs it.
    connect(m_add_group, &QToolButton::clicked, this, [this] {
        if (QAction* add = m_tab_menu->findChild<QAction*>(QStringLiteral("tabAddGroup")))
            add->trigger();
    });

    grid->addWidget(new QLabel(tr("GroupName:"), m_group_page), 0, 0);
    grid->addWidget(m_group_name, 0, 1);
    grid->addWidget(m_group_counter, 0, 2);
    grid->addWidget(new QLabel(tr("Qkey:"), m_group_page), 0, 3);
    grid->addWidget(m_group_key, 0, 4);
    grid->addWidget(m_group_lockout, 1, 1);
    grid->addWidget(m_add_group, 1, 3, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(5, 1);
    pages->addWidget(m_group_page);

    // `textEdited` fires only on user input, not on `setText`. So `show_header` fills the box
    // without marking it changed, and it updates the counter itself.
    connect(m_group_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_group_counter->setText(QString::number(text.size()));
        m_group_header_changed = true;
    });
    // Return stores the header at once instead of waiting for the next timer tick.
    connect(m_group_name, &QLineEdit::returnPressed, this, [this] {
        m_group_header_changed = true;
        store_group_header();
    });
    // `activated` and `clicked` fire only on user action, so setting these widgets in
    // `show_header` does not mark the header changed.
    connect(m_group_key, &QComboBox::activated, this, [this] { m_group_header_changed = true; });
    connect(m_group_lockout, &QCheckBox::clicked, this, [this] { m_group_header_changed = true; });
}

void SystemEditorWindow::build_car_header()
{
    m_car_page = new QWidget(m_header);
    m_car_page->setObjectName(QStringLiteral("carHeader"));
    auto* grid = new QGridLayout(m_car_page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);

    m_car_number = new QLineEdit(m_car_page);
    m_car_number->setObjectName(QStringLiteral("carNumber"));
    m_car_number->setMaxLength(static_cast<int>(kCarNumberLength));
    m_car_number->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 10);
    m_car_number->installEventFilter(this);
    m_driver = new QLineEdit(m_car_page);
    m_driver->setObjectName(QStringLiteral("carDriver"));
    m_driver->setMaxLength(static_cast<int>(kDriverLength));
    m_driver->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMM")));
    m_driver->installEventFilter(this);
    m_car_text = new QLineEdit(m_car_page);
    m_car_text->setObjectName(QStringLiteral("carText"));
    m_car_text->setReadOnly(true);
    m_car_text->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMM")));
    m_car_lockout = new QCheckBox(tr("LockOut:"), m_car_page);
    m_car_lockout->setObjectName(QStringLiteral("carLockout"));
    // Right-to-left places the tick box after its "LockOut:" text.
    m_car_lockout->setLayoutDirection(Qt::RightToLeft);
    m_car_key = new QComboBox(m_car_page);
    m_car_key->setObjectName(QStringLiteral("carQuickKey"));
    m_car_key->addItems(quick_key_items());

    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, m_car_page);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* add_car = button(tr("Add Car"), "addCarButton");
    QPushButton* delete_car = button(tr("Delete Car"), "deleteCarButton");
    QPushButton* sort_car = button(tr("Sort Car#"), "sortCarButton");
    auto* previous = new QToolButton(m_car_page);
    previous->setObjectName(QStringLiteral("previousCarButton"));
    previous->setIcon(editor_icon(EditorIcon::PreviousCar));
    previous->setToolTip(tr("Goto Previous Car"));
    auto* next = new QToolButton(m_car_page);
    next->setObjectName(QStringLiteral("nextCarButton"));
    next->setIcon(editor_icon(EditorIcon::NextCar));
    next->setToolTip(tr("Goto Next Car"));

    // Three rows, so the header is no wider than a group's and a small window shows it whole.
    grid->addWidget(new QLabel(tr("Car #:"), m_car_page), 0, 0);
    grid->addWidget(m_car_number, 0, 1);
    grid->addWidget(new QLabel(tr("Driver:"), m_car_page), 0, 2);
    grid->addWidget(m_driver, 0, 3);
    grid->addWidget(new QLabel(tr("Text:"), m_car_page), 1, 0);
    auto* text_row = new QHBoxLayout;
    text_row->addWidget(m_car_text, 1);
    text_row->addSpacing(8);
    text_row->addWidget(m_car_lockout);
    text_row->addSpacing(8);
    text_row->addWidget(new QLabel(tr("QuickKey:"), m_car_page));
    text_row->addWidget(m_car_key);
    grid->addLayout(text_row, 1, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous);
    buttons->addWidget(next);
    buttons->addSpacing(8);
    buttons->addWidget(add_car);
    buttons->addWidget(delete_car);
    buttons->addWidget(sort_car);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 4);
    grid->setColumnStretch(4, 1);
    // The car page shares the vertical layout with the group page and stays hidden until
    // `system_loaded` shows it for a race system.
    qobject_cast<QVBoxLayout*>(m_header->layout())->addWidget(m_car_page);
    m_car_page->hide();

    // No timer polls this flag. Car edits are stored on Return, or when `store_car_header` is
    // called before adding, stepping, sorting, changing group or checking data.
    auto changed = [this] { m_car_header_changed = true; };
    connect(m_car_number, &QLineEdit::textEdited, this, changed);
    connect(m_driver, &QLineEdit::textEdited, this, changed);
    connect(m_car_lockout, &QCheckBox::clicked, this, changed);
    connect(m_car_key, &QComboBox::activated, this, changed);
    for (QLineEdit* box : { m_car_number, m_driver })
        connect(box, &QLineEdit::returnPressed, this, [this] {
            m_car_header_changed = true;
            store_car_header();
        });
    connect(add_car, &QPushButton::clicked, this, &SystemEditorWindow::add_car);
    connect(delete_car, &QPushButton::clicked, this, &SystemEditorWindow::delete_car);
    // "Sort Car#" sorts with column 4, where the tab menu sorts groups with column 1.
    connect(sort_car, &QPushButton::clicked, this, [this] { sort_groups(4); });
    connect(previous, &QToolButton::clicked, this, [this] { step_car(-1); });
    connect(next, &QToolButton::clicked, this, [this] { step_car(1); });
}

void SystemEditorWindow::build_status_bar()
{
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("editorStatusBar"));
    status->setSizeGripEnabled(false);
    // Most panels are at least as wide as "Line: 000" plus 12 pixels.
    const int narrow = fontMetrics().horizontalAdvance(QStringLiteral("Line: 000")) + 12;
    // Panel 0 stretches on the left; the rest are fixed sunken panels on the right. Panel 2 is
    // wider, because it holds the trunked text "Total ID's:000 / 200".
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        // The hint of the first panel is cut with "…" where the window is narrow.
        QLabel* panel = i == 0 ? new ElidedLabel(Qt::ElideRight, status) : new QLabel(status);
        panel->setObjectName(QStringLiteral("statusPanel%1").arg(i + 1));
        m_panels[i] = panel;
        if (i == 0) {
            status->addWidget(panel, 1);
            continue;
        }
        panel->setMinimumWidth(
            i == 2 ? fontMetrics().horizontalAdvance(QStringLiteral("Total ID's:000 / 200")) + 12 : narrow);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        status->addPermanentWidget(panel);
    }
    m_panels[1]->hide(); // panel 2 shows nothing in this edition
    m_panels[3]->setToolTip(tr("Channel slots of the group"));
    m_panels[4]->setToolTip(tr("Cursor line"));
    m_panels[5]->setToolTip(tr("Last selected line"));
}

void SystemEditorWindow::mirror_actions(QWidget* main_window)
{
    // Only entries that carry the mirror property are linked. An entry whose main-window action is
    // not found stays disabled.
    auto link = [main_window](QAction* mine) {
        const QString name = mine->property(kMirrorProperty).toString();
        if (name.isEmpty())
            return;
        QAction* theirs = main_window->findChild<QAction*>(name);
        if (!theirs)
            return;
        // The entry copies the main action's enabled state now, and again on every `changed`
        // signal from that action.
        auto follow = [mine, theirs] { mine->setEnabled(theirs->isEnabled()); };
        follow();
        connect(theirs, &QAction::changed, mine, follow);
        // The state is checked again at click time, so a click does not trigger a main action that
        // has just been disabled.
        connect(mine, &QAction::triggered, theirs, [theirs] {
            if (theirs->isEnabled())
                theirs->trigger();
        });
    };
    // `findChildren` searches recursively, so entries inside submenus are reached as well. The
    // toolbars and the grid menu are not children of the bar and are left out.
    for (QAction* mine : m_menu_bar->findChildren<QAction*>())
        link(mine);
    for (QAction* mine : m_tab_menu->findChildren<QAction*>())
        link(mine);
}

// --- files ------------------------------------------------------------------------------------

void SystemEditorWindow::load_files()
{
    // The history, default data and band plan are all read from the data folder.
    const auto& folder = m_ws.folders().data;
    m_entry.history().load(folder / std::string(kHistoryFile));
    m_entry.set_default_data(read_default_data(folder / std::string(kDefaultDataFile)));
    m_entry.set_band_plan(read_band_plan(folder / std::string(kBandPlanFile)));
}

// This stores the column widths in the settings, then writes the history and the default data back
// to the files `load_files` read them from.
void SystemEditorWindow::close_down()
{
    store_column_widths();
    m_entry.history().save(m_ws.folders().data / std::string(kHistoryFile));
    write_default_data(m_ws.folders().data / std::string(kDefaultDataFile), m_entry.default_data());
}

// --- showing ------------------------------------------------------------------------------------

int SystemEditorWindow::current_group() const
{
    // The shown group is whatever the model holds, which is 0 after `show_grid(nullptr, 0, …)`.
    return m_model->group();
}

void SystemEditorWindow::show_group(int g, bool reloaded)
{
    // `m_loading` makes `change_group` and `tab_sync_tick` ignore tab clicks and timer ticks while
    // the page is laid out.
    m_loading = true;
    // The whole system is laid out again when asked to, when the workspace has loaded another
    // system, or when its kind has changed. Otherwise only the tabs and the group are refreshed.
    if (reloaded || m_ws.loaded() != m_system || m_ws.grids().kind() != m_kind) {
        system_loaded();
        // Laying the system out showed its current group: most often the one asked for.
        if (g != current_group())
            display_group(g);
    } else {
        rebuild_tabs();
        display_group(g);
    }
    m_loading = false;
}

void SystemEditorWindow::system_loaded()
{
    m_system = m_ws.loaded();
    m_kind = m_ws.grids().kind();
    // The system type is 0 when no valid system is loaded.
    const int type = SystemTables::valid_index(m_system) ? m_ws.type_number(m_system) : 0;
    m_entry.set_system(m_kind, type);
    m_marks.clear();
    m_group_header_changed = m_car_header_changed = false;
    m_group_page->setVisible(m_kind != SystemKind::Race);
    m_car_page->setVisible(m_kind == SystemKind::Race);
    // Adding `m_header` to the "Group" box's layout made that box its parent, so the box's title
    // can follow the system kind.
    qobject_cast<QGroupBox*>(m_header->parentWidget())
        ->setTitle(m_kind == SystemKind::Race ? tr("Car") : tr("Group"));
    rebuild_tabs();
    // The model never shows a grid of the system that was there before.
    display_group(m_ws.grids().current_group());
}

void SystemEditorWindow::rebuild_tabs()
{
    std::vector<EditorTabStrip::Tab> tabs;
    const auto& grids = m_ws.grids();
    // Only the visible tabs are listed. The number per row comes from `tabs_per_row`, given the
    // auto option and the count of visible tabs.
    for (int g = 1; g <= group_count(m_kind); ++g)
        if (grids.tab_visible(g))
            tabs.push_back({ g, to_qstring(grids.tab_caption(g)) });
    const int count = static_cast<int>(tabs.size());
    m_tabs->set_tabs(std::move(tabs), tabs_per_row(m_options[SoftOption::AutoTabsPerRow], count));
    m_tabs->setVisible(m_kind != SystemKind::Race);
    // This uses the model's group, which is still the previous one until `display_group` runs.
    m_tabs->set_current_group(current_group());
}

void SystemEditorWindow::display_group(int g)
{
    auto& grids = m_ws.grids();
    hide_popups();
    // A group number out of range empties the table and leaves the grids' current group as it was.
    if (g < 1 || g > group_count(m_kind)) {
        m_model->show_grid(nullptr, 0, m_kind);
    } else {
        grids.set_current_group(g);
        m_model->show_grid(&grids.group(g), g, m_kind);
    }
    // The widths are read again from the settings for this kind on every group switch.
    apply_column_widths(read_column_widths(m_settings, m_kind));
    m_tabs->set_current_group(g);
    show_header();
    // The cursor starts on the first cell of a non-empty grid.
    if (m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    update_strip();
    update_status();
}

void SystemEditorWindow::show_header()
{
    const int g = current_group();
    // Without a valid system or group, the header shows the empty defaults of `CarHeader` or
    // `GroupHeader`.
    const bool valid = SystemTables::valid_index(m_system) && g >= 1;
    if (m_kind == SystemKind::Race) {
        const CarHeader car = valid ? show_car(m_ws.system(m_system), g) : CarHeader {};
        m_car_number->setText(to_qstring(car.number));
        m_driver->setText(to_qstring(car.driver));
        m_car_text->setText(valid ? to_qstring(m_ws.group_name(m_system, g)) : QString());
        m_car_lockout->setChecked(car.lockout);
        m_car_key->setCurrentIndex(car.quick_key);
        // The widgets now match what is stored, so the pending-change flag is cleared.
        m_car_header_changed = false;
    } else {
        const GroupHeader header = valid ? kyn::show_group(m_ws.system(m_system), g) : GroupHeader {};
        m_group_name->setText(to_qstring(header.name));
        m_group_counter->setText(QString::number(m_group_name->text().size()));
        m_group_key->setCurrentIndex(header.quick_key);
        m_group_lockout->setChecked(header.lockout);
        m_group_header_changed = false;
    }
}

void SystemEditorWindow::release_grid()
{
    // The open editor is discarded, not committed, because its grid is about to leave the model.
    m_delegate->discard();
    m_model->show_grid(nullptr, 0, m_kind);
    m_system = 0;
}

void SystemEditorWindow::refresh()
{
    if (!SystemTables::valid_index(m_system))
        return;
    // If another system or kind is now loaded, the page is shown afresh from the grids' current
    // group.
    if (m_ws.loaded() != m_system || m_ws.grids().kind() != m_kind) {
        show_group(m_ws.grids().current_group());
        return;
    }
    rebuild_tabs();
    // A group renamed in the tree shows its new name, unless the header is being edited.
    if (!m_group_header_changed && !m_car_header_changed && !m_group_name->hasFocus())
        show_header();
    // `cells_changed` lets the model redraw cells the tree or other windows may have written.
    m_model->cells_changed();
    update_status();
}

void SystemEditorWindow::apply_column_widths(const std::vector<int>& widths)
{
    const Twips twips = Twips::of(this);
    const auto layout = column_layout(m_kind);
    const QFontMetrics metrics(m_view->horizontalHeader()->font());
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const auto& column = layout[static_cast<std::size_t>(i)];
        // Columns the layout marks `always_zero` are hidden and never sized; a column with no
        // stored width keeps its current width.
        m_view->setColumnHidden(i, column.always_zero);
        if (column.always_zero || static_cast<std::size_t>(i) >= widths.size())
            continue;
        // A header is never cut: the screen's font may be wider than the one the twips were
        // chosen for.
        const int header = metrics.horizontalAdvance(latin(column.header)) + 12;
        // The header's width wins over a narrow stored width. For example, a stored width of 40
        // pixels under a header needing 55 gives 55.
        m_view->setColumnWidth(i, std::max(twips.to_pixels(widths[static_cast<std::size_t>(i)]), header));
    }
}

void SystemEditorWindow::store_column_widths()
{
    if (!SystemTables::valid_index(m_system) || m_model->columnCount() == 0)
        return;
    const Twips twips = Twips::of(this);
    std::vector<int> widths;
    for (int i = 0; i < m_model->columnCount(); ++i)
        widths.push_back(m_view->isColumnHidden(i) ? 0 : twips.from_pixels(m_view->columnWidth(i)));
    write_column_widths(m_settings, m_kind, widths);
}

void SystemEditorWindow::reset_widths()
{
    // The defaults are stored right away, so they also hold after a restart.
    apply_column_widths(default_column_widths(m_kind));
    store_column_widths();
}

void SystemEditorWindow::update_strip()
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid()) {
        // With no current cell, the strip is shown for the Priority kind with empty texts.
        m_strip->show_for(ColumnKind::Priority, m_kind, QString(), QString(), false);
        return;
    }
    // The current column is always in the set. The last argument of `show_for` is true only when
    // every selected cell shares that one column.
    std::set<int> columns { current.column() };
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes())
        columns.insert(index.column());
    const SystemType* type = find_system_type(m_entry.system_type());
    // An unknown system type gives an empty entry hint.
    const QString hint = type ? latin(type->entry_hint) : QString();
    m_strip->show_for(
        m_model->column_kind(current.column()), m_kind, current.data().toString(), hint, columns.size() == 1);
}

void SystemEditorWindow::update_status()
{
    const QModelIndex current = m_view->currentIndex();
    m_panels[0]->setText(
        current.isValid() ? to_qstring(column_hint(m_model->column_kind(current.column()))) : QString());
    // `content_tick` runs here so the ID count follows an edit at once, not a second later.
    content_tick();
    m_panels[3]->setText(m_model->grid() ? QString::number(m_model->grid()->slots()) : QString());
    m_panels[4]->setText(current.isValid() ? QString::number(current.row() + 1) : QString());
    int last = 0;
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes())
        last = std::max(last, index.row() + 1);
    // Panel 5 shows the highest 1-based row in the selection, so rows 3 to 7 show 7. With nothing
    // selected it repeats the cursor line.
    m_panels[5]->setText(last > 0 ? QString::number(last) : m_panels[4]->text());
}

void SystemEditorWindow::content_tick()
{
    // The check stops when no valid system is shown or the workspace has loaded another one.
    if (!SystemTables::valid_index(m_system) || m_ws.loaded() != m_system)
        return;
    // A group that gained or lost its channels changes its empty mark in the tree.
    if (m_ws.update_content_flags())
        m_ws.schedule_refresh();
    const auto& system = m_ws.system(m_system);
    const auto& grids = m_ws.grids();
    int ids = 0;
    for (int g = 1; g <= group_count(m_kind); ++g) {
        if (!system.group_in_use(g))
            continue;
        // IDs are counted only in trunked systems, over groups that are in use and have a visible
        // tab, as non-empty cells in column 1 of rows 1 to `slots`. Two groups holding 3 and 5
        // such cells show "Total ID's:8 / 200".
        if (m_kind == SystemKind::Trunked && grids.tab_visible(g))
            for (int r = 1; r <= grids.group(g).slots(); ++r)
                ids += grids.group(g).cell(r, 1).empty() ? 0 : 1;
    }
    m_panels[2]->setText(
        m_kind == SystemKind::Trunked ? QStringLiteral("Total ID's:%1 / 200").arg(ids) : QString());
    // The panel is hidden for any other kind of system.
    m_panels[2]->setVisible(m_kind == SystemKind::Trunked);
}

void SystemEditorWindow::tab_sync_tick()
{
    // The grids' current group moved without this window (a click elsewhere): follow it.
    if (m_loading || !isVisible() || !SystemTables::valid_index(m_system) || m_ws.loaded() != m_system
        || m_delegate->open_editor())
        return;
    const int g = m_ws.grids().current_group();
    // The page follows only to a group whose tab is visible.
    if (g != current_group() && m_ws.grids().tab_visible(g))
        display_group(g);
}

// --- the grid ------------------------------------------------------------------------------------

CellRef SystemEditorWindow::cursor() const
{
    const QModelIndex current = m_view->currentIndex();
    // An empty `CellRef` stands for "no cursor".
    return current.isValid() ? GroupTableModel::cell_of(current) : CellRef {};
}

CellList SystemEditorWindow::selection() const
{
    CellList cells;
    // Cells come in the order the selection model reports them; an empty selection gives an empty
    // list.
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes())
        cells.push_back(GroupTableModel::cell_of(index));
    return cells;
}

void SystemEditorWindow::after_edit()
{
    // Every edit path ends here: the model redraws, then the strip and status panels follow the
    // changed cells.
    m_model->cells_changed();
    update_strip();
    update_status();
}

void SystemEditorWindow::move_to(CellRef cell)
{
    // An invalid index leaves the cursor where it was, but the focus still returns to the table.
    const QModelIndex index = m_model->index_of(cell);
    if (index.isValid())
        m_view->setCurrentIndex(index);
    m_view->setFocus();
}

void SystemEditorWindow::open_editor(CellEditor editor, const QString& text)
{
    const QModelIndex index = m_view->currentIndex();
    if (!index.isValid() || editor == CellEditor::None)
        return;
    // The initial text is set before `edit`, so the editor opens holding it. `cursor_to_end` comes
    // after, once the editor exists.
    m_delegate->set_initial_text(index, text);
    m_view->scrollTo(index);
    m_view->edit(index);
    m_delegate->cursor_to_end();
}

void SystemEditorWindow::close_cell_editor()
{
    // Whatever is typed is committed before the popups close, so callers act on the stored cells.
    m_delegate->commit_and_close();
    hide_popups();
}

// A true result means the key is used up; false hands it back to the view's own handling.
bool SystemEditorWindow::table_key(QKeyEvent* event)
{
    const QModelIndex current = m_view->currentIndex();
    const int g = current_group();
    if (!current.isValid() || g < 1)
        return false;
    const CellRef cell = GroupTableModel::cell_of(current);
    const ColumnKind column = m_model->column_kind(current.column());
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        hide_popups();
        const EnterResult moved = m_entry.enter_in_table(g, cell);
        after_edit();
        move_to(moved.next);
        return true;
    }
    case Qt::Key_Escape:
        escape();
        return true;
    case Qt::Key_F2:
        // F2 opens an editor in the Frequency or Name column only when the matching option is on,
        // and in the Tone column always. It returns true either way, so the view's own F2 editing
        // never runs.
        if ((column == ColumnKind::Frequency && m_options[SoftOption::FreqF2Edit])
            || (column == ColumnKind::Name && m_options[SoftOption::NameF2Edit])
            || column == ColumnKind::Tone)
            open_editor(m_delegate->editor_for(current), current.data().toString());
        return true;
    case Qt::Key_F3:
        // F3 is the FCC lookup's shortcut, which the main window gives this page.
        return true;
    case Qt::Key_Delete:
        m_entry.special_key(g, selection(), cell, EditKey::Delete);
        after_edit();
        return true;
    case Qt::Key_Backspace: {
        const TypeResult r = m_entry.backspace(g, selection(), cell);
        if (r.accepted)
            after_edit();
        if (r.name_suggestions)
            show_name_suggestions(current.data().toString());
        if (r.tone_panel)
            show_tone_panel(current.data().toString());
        return true;
    }
    // Space is used up only when `special_key` accepts it; otherwise it falls through and is
    // handled as a typed character below.
    case Qt::Key_Space:
        if (m_entry.special_key(g, selection(), cell,
                event->modifiers().testFlag(Qt::ShiftModifier) ? EditKey::ShiftSpace : EditKey::Space)) {
            after_edit();
            return true;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // Plus and minus are special only on the keypad; the main keyboard's plus and minus go on
        // as typed characters.
        if (keypad
            && m_entry.special_key(g, selection(), cell,
                event->key() == Qt::Key_Plus ? EditKey::KeypadPlus : EditKey::KeypadMinus)) {
            after_edit();
            return true;
        }
        break;
    default:
        break;
    }
    // Keys with Ctrl, Alt or Meta go back to the view, so the menus' shortcuts still work.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // Only one printable character is taken: control codes below 32 and DEL (127) are handed back.
    if (text.size() != 1 || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return false;
    const std::string bytes = from_qstring(text);
    // The first byte of the converted text is used, and '?' if the conversion gives nothing.
    const TypeResult r = m_entry.type_char(g, selection(), cell, bytes.empty() ? '?' : bytes[0]);
    // When typing opens an editor, the suggestions come from the editor's starting text, not from
    // the cell's old contents.
    if (r.open_editor != CellEditor::None) {
        open_editor(r.open_editor, to_qstring(r.editor_text));
        if (r.name_suggestions)
            show_name_suggestions(to_qstring(r.editor_text));
        return true;
    }
    if (r.accepted)
        after_edit();
    if (r.name_suggestions)
        show_name_suggestions(current.data().toString());
    if (r.tone_panel)
        show_tone_panel(current.data().toString());
    // A refused key does nothing: the table's own search by typing would move the cursor.
    return true;
}

void SystemEditorWindow::table_double_click(const QModelIndex& index)
{
    const int g = current_group();
    if (g < 1)
        return;
    // A double click may land off the cursor, so that cell is made current first. `selection()`
    // and the strip then refer to it.
    if (m_view->currentIndex() != index)
        m_view->setCurrentIndex(index);
    const DoubleClickResult r = m_entry.double_click(g, selection(), GroupTableModel::cell_of(index));
    if (r.changed)
        after_edit();
    if (r.open_editor != CellEditor::None)
        open_editor(r.open_editor, index.data().toString());
}

void SystemEditorWindow::escape()
{
    m_delegate->discard();
    hide_popups();
    // `after_edit` runs only when `restore_saved` reports that it put text back.
    if (m_entry.restore_saved())
        after_edit();
    m_view->setFocus();
}

void SystemEditorWindow::hide_popups()
{
    m_name_list->hide();
    m_tone_panel->hide();
}

void SystemEditorWindow::place_under_cursor(QWidget* popup)
{
    // The popup's top-left corner goes 1 pixel below the current cell's bottom-left corner, in
    // global coordinates.
    const QRect cell = m_view->visualRect(m_view->currentIndex());
    popup->move(m_view->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1)));
}

void SystemEditorWindow::show_name_suggestions(const QString& text)
{
    const auto names = m_entry.name_suggestions(from_qstring(text));
    if (names.empty()) {
        m_name_list->hide();
        return;
    }
    m_name_list->clear();
    for (const auto& name : names)
        m_name_list->addItem(to_qstring(name));
    const QRect cell = m_view->visualRect(m_view->currentIndex());
    // The list shows at most 8 rows and is at least 160 pixels wide. With 12 names and 16-pixel
    // rows it is 8 × 16 + 6 = 134 pixels high.
    const int rows = std::min(static_cast<int>(names.size()), 8);
    m_name_list->resize(std::max(cell.width(), 160), rows * m_name_list->sizeHintForRow(0) + 6);
    place_under_cursor(m_name_list);
    m_name_list->show();
}

void SystemEditorWindow::show_tone_panel(const QString& text)
{
    // Suggestion i goes to label i. If every suggestion is empty, the panel is hidden instead of
    // shown.
    const auto labels = tone_suggestions(from_qstring(text));
    bool any = false;
    for (std::size_t i = 0; i < m_tone_labels.size(); ++i) {
        m_tone_labels[i]->setText(to_qstring(labels[i]));
        any = any || !labels[i].empty();
    }
    if (!any) {
        m_tone_panel->hide();
        return;
    }
    // The panel is sized to its new texts before it is placed.
    m_tone_panel->adjustSize();
    place_under_cursor(m_tone_panel);
    m_tone_panel->show();
}

void SystemEditorWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape from anywhere in the window: editors and lists close, the table's cell
    // gets back the text it had.
    if (event->key() == Qt::Key_Escape) {
        escape();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SystemEditorWindow::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press on a non-empty tone label writes that tone into the selection, and the event
        // stops there.
        for (QLabel* label : m_tone_labels)
            if (object == label && !label->text().isEmpty()) {
                m_entry.choose(current_group(), selection(), cursor(), from_qstring(label->text()));
                m_tone_panel->hide();
                after_edit();
                return true;
            }
    }
    // While the group name is typed, the Edit menu's shortcuts must act on the box, not
    // on the table.
    if (object == m_group_name && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_edit_menu->setEnabled(event->type() == QEvent::FocusOut);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127) {
            const std::string bytes = from_qstring(text);
            // Every character above 126 becomes '\x80', so the accept checks see one marker for
            // any non-ASCII character.
            const char c = text.at(0).unicode() > 126 ? '\x80' : bytes[0];
            // A refused character is swallowed; editing keys and control characters pass through
            // untouched.
            if ((object == m_group_name || object == m_driver) && !accepts_name_char(c))
                return true;
            if (object == m_car_number && !accepts_car_number_char(c))
                return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

// --- headers and commands ----------------------------------------------------------------------------

void SystemEditorWindow::store_group_header()
{
    // The flag is cleared before the checks, so a change that cannot be stored is dropped rather
    // than tried again on every tick.
    if (!m_group_header_changed)
        return;
    m_group_header_changed = false;
    const int g = current_group();
    if (m_kind == SystemKind::Race || !SystemTables::valid_index(m_system) || g < 1
        || m_ws.loaded() != m_system)
        return;
    GroupHeader header { from_qstring(m_group_name->text()), m_group_key->currentIndex(),
        m_group_lockout->isChecked() };
    kyn::store_group_header(m_ws, m_system, g, header);
    // The name is read back from the workspace, which may store it differently from what was
    // typed. The box and the tab caption show the stored form.
    const QString stored = to_qstring(m_ws.group_name(m_system, g));
    if (m_group_name->text() != stored)
        m_group_name->setText(stored);
    m_tabs->set_caption(g, stored);
    Q_EMIT treeChanged();
}

void SystemEditorWindow::store_car_header()
{
    if (!m_car_header_changed)
        return;
    m_car_header_changed = false;
    const int g = current_group();
    if (m_kind != SystemKind::Race || !SystemTables::valid_index(m_system) || g < 1
        || m_ws.loaded() != m_system)
        return;
    CarHeader header { from_qstring(m_car_number->text()), from_qstring(m_driver->text()),
        m_car_lockout->isChecked(), m_car_key->currentIndex() };
    kyn::store_car_header(m_ws, m_system, g, header);
    // The header is redrawn from what `store_car_header` stored.
    show_header();
    Q_EMIT treeChanged();
}

void SystemEditorWindow::check_shown_group()
{
    const int n = m_ws.loaded();
    if (!SystemTables::valid_index(n))
        return;
    // The open editor and both headers are stored first, so the check sees everything typed. Then
    // `m_entry` is brought in line with the workspace's kind and type if they differ.
    close_cell_editor();
    store_group_header();
    store_car_header();
    const int type = m_ws.type_number(n);
    if (m_entry.kind() != m_ws.grids().kind() || m_entry.system_type() != type)
        m_entry.set_system(m_ws.grids().kind(), type);
    // The checked group is the grids' current group, which may not be the one this page shows.
    // `after_edit` runs only when the model holds that very grid.
    const int g = m_ws.grids().current_group();
    m_commands->run_step("Check Data",
        [&] {
            m_entry.check_group(g);
            if (m_model->grid() == &m_ws.grids().group(g))
                after_edit();
        },
        { g });
}

void SystemEditorWindow::store_race_data()
{
    store_car_header();
}

void SystemEditorWindow::change_group(int g)
{
    // Clicks while loading, on the shown tab, or with no valid system are ignored.
    if (m_loading || g < 1 || g == current_group() || !SystemTables::valid_index(m_system))
        return;
    close_cell_editor();
    store_group_header();
    store_car_header();
    // The widths are stored before the switch, because `display_group` reads them back from the
    // settings.
    store_column_widths();
    // The workspace checks the group left through check_shown_group.
    if (m_ws.selected_group() == 0)
        check_shown_group();
    // `m_loading` is set around the workspace click and the redraw, so `tab_sync_tick` and the tab
    // strip's signal do not switch groups in the middle.
    m_loading = true;
    m_ws.click(group_key(m_system, g));
    display_group(g);
    m_loading = false;
    Q_EMIT groupSelected(m_system, g);
}

void SystemEditorWindow::check_data()
{
    close_cell_editor();
    const int g = current_group();
    if (g < 1)
        return;
    // The step runs without a list of groups, unlike `check_shown_group`.
    m_commands->run_step("Check Data", [&] {
        m_entry.check_group(g);
        after_edit();
    });
}

void SystemEditorWindow::add_car()
{
    store_car_header();
    // `add_car` returns 0 when no car was added, and then nothing else changes.
    const int g = kyn::add_car(m_ws);
    if (g == 0)
        return;
    Q_EMIT treeChanged();
    change_group(g);
}

void SystemEditorWindow::delete_car()
{
    const int g = current_group();
    if (g < 1)
        return;
    const auto answer = m_prompter.question(
        "This will delete the current car.\nAre you sure?", " ", Prompter::Icon::Question, false);
    if (answer != Prompter::Answer::Yes)
        return;
    close_cell_editor();
    // `delete_car` returns the group to show next. When it is 0, `display_group` empties the table
    // and no `groupSelected` signal is sent.
    const int first = kyn::delete_car(m_ws, g);
    Q_EMIT treeChanged();
    display_group(first);
    if (first > 0)
        Q_EMIT groupSelected(m_system, first);
}

void SystemEditorWindow::step_car(int step)
{
    store_car_header();
    // A result of 0 or less means there is no car in that direction.
    const int g = neighbour_group(m_ws, current_group(), step);
    if (g > 0)
        change_group(g);
}

void SystemEditorWindow::sort_groups(int column)
{
    if (!SystemTables::valid_index(m_system))
        return;
    close_cell_editor();
    if (m_kind == SystemKind::Race) {
        // A race system only stores its car header. Any other system first writes the editor to
        // its work file, and on failure the failure is reported and the sort is abandoned.
        store_car_header();
    } else if (const WorkFileWrite stored = m_ws.write_editor_to_work_file(m_system); !stored) {
        report_work_file_failure(m_prompter, stored);
        return;
    }
    store_column_widths();
    sorteercar(m_ws, column);
    // Sorting moves rows between groups, so all marks are cleared and group 1 is shown.
    m_marks.clear();
    rebuild_tabs();
    display_group(1);
    Q_EMIT treeChanged();
    Q_EMIT groupSelected(m_system, 1);
}

void SystemEditorWindow::delete_group(int g)
{
    if (g < 1 || !SystemTables::valid_index(m_system))
        return;
    const auto answer = m_prompter.question(
        "Data in group will be lost. Are you sure?", "Delete Group?", Prompter::Icon::Error, false);
    if (answer != Prompter::Answer::Yes)
        return;
    close_cell_editor();
    const int first = kyn::delete_group(m_ws, g);
    // Only the deleted group's marks are cleared. The shown group changes only when it was the
    // deleted one or no group is left.
    m_marks.clear_group(g);
    rebuild_tabs();
    Q_EMIT treeChanged();
    if (g == current_group() || first == 0) {
        display_group(first);
        if (first > 0)
            Q_EMIT groupSelected(m_system, first);
    }
}

void SystemEditorWindow::keyboard_shortcuts()
{
    m_prompter.message("You can use these keyboard shortcuts,\n"
                       "depending on which column is active:\n"
                       "A = AM \nF = FM \nM = FM \nU = Auto \nN = NFM \n\n"
                       "CTRL + D = shift channel down \nCTRL + U = shift channel up \n\n"
                       "0 = Off \nF = Off \n1 = On \nN = On \n\n"
                       "Space = toggle data\n\n"
                       "Space = scroll list up\nShift-Space = scroll list down\n\n \n"
                       "F2 = Edit mode (frequency/trunk id/tag/subtone)\n"
                       "F3 = FCC search",
        "Keyboard Shortcuts", Prompter::Icon::Information);
}

} // namespace kyn::ui
