// The domain first: its names must be declared before Qt's keyword macros exist.
#include "core/edition.h"
#include "core/text.h"
#include "settings_editor/settings_editor.h"

#include "ui/all_systems_window.h"
#include "ui/elided_label.h"
#include "ui/qt_text.h"
#include "ui/settings_editor_window.h"
#include "ui/trunk_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kyn::ui {

namespace {

// Delays for the single-shot refresh of quick-key texts and tiles after a show or fill, and for
// filling the EasyPick list after a tile is pressed or entered. The warning timer repeats at its
// interval.
constexpr int kQuickKeyRefreshMs = 100;
constexpr int kEasyPickFillMs = 500;
constexpr int kWarningMs = 1000;

// kMirrorProperty holds the objectName of a main-window action, which mirror_actions looks up.
// kKeyProperty holds an EasyPick tile's key number; eventFilter recognises a tile by this
// property.
constexpr const char* kMirrorProperty = "mirrors";
constexpr const char* kKeyProperty = "easyPickKey";

// Formats a 0xRRGGBB value as a zero-padded six-digit hex colour. Example: 0xFF gives "#0000ff".
QString colour_name(unsigned rgb)
{
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

template <std::size_t N> void add_items(QComboBox* box, const std::array<std::string_view, N>& items)
{
    for (std::string_view item : items)
        box->addItem(to_qstring(item));
}

// A list position shown when it names an entry; "no selection" otherwise.
void show_position(QComboBox* box, int position)
{
    // Signals are blocked so that showing a stored value does not run the box's handlers, which
    // would write it back into the page. Example: delay 5 in a four-entry box gives index -1, so
    // no entry shows.
    const QSignalBlocker block(box);
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

// The text is set only when it differs, so the cursor of a box the user is typing in is not reset.
// The blocker stops textChanged, whose handler for the hold-time box would write back into the
// page.
void show_text(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text) {
        const QSignalBlocker block(edit);
        edit->setText(text);
    }
}

void show_tick(QCheckBox* box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

} // namespace

// m_editor works on the same workspace. The pages are built before the menus because build_menus
// reads the frequency page's edit actions. The event filters go on after every widget exists,
// because findChildren finds only existing children.
SettingsEditorWindow::SettingsEditorWindow(
    Workspace& ws, Prompter& prompter, DesktopOpener& opener, QWidget* parent)
    : QWidget(parent)
    , m_ws(ws)
    , m_prompter(prompter)
    , m_opener(opener)
    , m_editor(ws)
{
    setObjectName(QStringLiteral("form_general"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bar only holds the page's menus: the main window shows them in its own menu
    // bar while this page is in front.
    m_menu_bar = new QMenuBar(this);
    m_menu_bar->setObjectName(QStringLiteral("settingsMenuBar"));
    m_menu_bar->setNativeMenuBar(false);
    m_menu_bar->hide();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("settingsTabs"));
    // The page scrolls rather than hold the main window at its size.
    auto* general = new QScrollArea(m_tabs);
    general->setFrameShape(QFrame::NoFrame);
    general->setWidgetResizable(true);
    general->setWidget(build_general_page());
    general->viewport()->setAutoFillBackground(false);
    // m_general was set by build_general_page on the line above. Neither it nor the viewport fills
    // its background.
    m_general->setAutoFillBackground(false);
    m_tabs->addTab(general, QStringLiteral("General"));
    m_tabs->addTab(build_trunk_parameters_page(), QStringLiteral("Trunk System Parameters"));
    m_tabs->addTab(build_trunk_frequencies_page(), QStringLiteral("Trunk Frequencies"));
    layout->addWidget(m_tabs);

    build_menus();
    // The Edit menu holds the frequency grid's actions, so it is enabled only while that tab is
    // current.
    connect(m_tabs, &QTabWidget::currentChanged, this,
        [this](int index) { m_edit_menu->setEnabled(index == TrunkFrequenciesTab); });

    // Both timers are single-shot, so each start() restarts the delay. Example: pointing at three
    // tiles within 500 ms fills the list once, for the last tile.
    m_quick_key_timer.setSingleShot(true);
    m_quick_key_timer.setInterval(kQuickKeyRefreshMs);
    connect(&m_quick_key_timer, &QTimer::timeout, this, &SettingsEditorWindow::refresh_quick_keys);
    m_easy_pick_timer.setSingleShot(true);
    m_easy_pick_timer.setInterval(kEasyPickFillMs);
    connect(&m_easy_pick_timer, &QTimer::timeout, this, &SettingsEditorWindow::fill_easy_pick_list);
    m_warning_timer.setInterval(kWarningMs);
    connect(&m_warning_timer, &QTimer::timeout, this, &SettingsEditorWindow::refresh_group_key_warnings);
    // The warning refresh runs once a second from construction on, whether or not the page is
    // visible.
    m_warning_timer.start();

    // Every widget reports to the window: the key rules of the boxes, the captions'
    // double click and the pointer moves that show and hide the EasyPick panel.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The first show of the editor's page; this also starts the quick-key and warning displays.
    show_page();
}

// --- building -----------------------------------------------------------------------------

QWidget* SettingsEditorWindow::build_general_page()
{
    // Builds the General page as a grid: captions in column 0 and each row's widgets spanning
    // columns 1..3. The EasyPick panel floats above the page rather than sitting in the grid.
    m_general = new QWidget(this);
    m_general->setObjectName(QStringLiteral("generalPage"));

    m_heading = new QLabel(m_general);
    m_heading->setObjectName(QStringLiteral("systemHeading"));
    QFont heading_font = m_heading->font();
    // The heading shows the system name at 1.6 times the normal point size, in bold.
    heading_font.setPointSizeF(heading_font.pointSizeF() * 1.6);
    heading_font.setBold(true);
    m_heading->setFont(heading_font);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // add_caption puts its label in column 0 of the current row and records it in m_captions,
    // which eventFilter checks on double click. The row number advances only through the row++ of
    // the row's addLayout.
    int row = 0;
    auto add_caption = [&](const QString& text) {
        QLabel* label = caption(text, m_general);
        m_captions << label;
        grid->addWidget(label, row, 0);
        return label;
    };

    add_caption(QStringLiteral("System Name:"));
    m_name = new QLineEdit(m_general);
    m_name->setObjectName(QStringLiteral("systemName"));
    m_name->setMaxLength(kSystemNameMax);
    // The minimum width fits 12 wide letters; the maximum fits kSystemNameMax of them plus 12
    // pixels.
    m_name->setMinimumWidth(m_name->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 12);
    // The boxes grow with the window only as far as their text may need: a name of 16 wide
    // letters, an address or a path of about 70 characters.
    m_name->setMaximumWidth(m_name->fontMetrics().horizontalAdvance(QLatin1Char('W')) * kSystemNameMax + 12);
    // Room for about 70 average characters, the cap for the web-site, file-name and folder boxes.
    const int path_room = m_general->fontMetrics().averageCharWidth() * 70;
    m_name_count = new QLabel(m_general);
    m_name_count->setObjectName(QStringLiteral("nameCount"));
    m_name_count->setMinimumWidth(m_name_count->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    auto* justify = new QPushButton(QStringLiteral("Justify"), m_general);
    justify->setObjectName(QStringLiteral("justify"));
    justify->setToolTip(QString::fromLatin1(kJustifyTip));
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(m_name);
    name_row->addWidget(m_name_count);
    name_row->addWidget(justify);
    name_row->addStretch();
    grid->addLayout(name_row, row++, 1, 1, 3);

    add_caption(QStringLiteral("System Type:"));
    m_type = new QComboBox(m_general);
    m_type->setObjectName(QStringLiteral("systemType"));
    m_type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* type_row = new QHBoxLayout;
    type_row->addWidget(m_type);
    type_row->addStretch();
    grid->addLayout(type_row, row++, 1, 1, 3);

    // The caption is kept so show_page can hide the whole quick-key row with it.
    m_quick_key_caption = add_caption(QStringLiteral("Quick Key:"));
    m_quick_key = new QComboBox(m_general);
    m_quick_key->setObjectName(QStringLiteral("quickKey"));
    // Item 0 is "None", followed by one item per EasyPick key 0..kEasyPickKeys-1.
    // refresh_quick_keys later replaces the texts of the first kQuickKeyEntries items.
    m_quick_key->addItem(QStringLiteral("None"));
    for (int k = 0; k < kEasyPickKeys; ++k)
        m_quick_key->addItem(QString::number(k));
    m_quick_key->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_easy_pick_caption = new QLabel(QStringLiteral("EasyPick QuickKey"), m_general);
    m_easy_pick_caption->setObjectName(QStringLiteral("easyPickCaption"));
    m_easy_pick_caption->setCursor(Qt::PointingHandCursor);
    m_easy_pick_arrow = new QToolButton(m_general);
    m_easy_pick_arrow->setObjectName(QStringLiteral("easyPickArrow"));
    m_easy_pick_arrow->setArrowType(Qt::DownArrow);
    m_easy_pick_arrow->setAutoRaise(true);
    auto* key_row = new QHBoxLayout;
    key_row->addWidget(m_quick_key);
    key_row->addSpacing(12);
    key_row->addWidget(m_easy_pick_caption);
    key_row->addWidget(m_easy_pick_arrow);
    key_row->addStretch();
    grid->addLayout(key_row, row++, 1, 1, 3);

    add_caption(QStringLiteral("System Website:"));
    m_website = new QLineEdit(m_general);
    m_website->setObjectName(QStringLiteral("systemWebsite"));
    auto* open_site = new QPushButton(QStringLiteral("Open WebSite"), m_general);
    open_site->setObjectName(QStringLiteral("openWebsite"));
    m_website->setMaximumWidth(path_room);
    auto* site_row = new QHBoxLayout;
    site_row->addWidget(m_website, 1);
    site_row->addWidget(open_site);
    site_row->addStretch();
    grid->addLayout(site_row, row++, 1, 1, 3);

    add_caption(QStringLiteral("Path + Filename:"));
    m_file_name = new QLineEdit(m_general);
    m_file_name->setObjectName(QStringLiteral("pathFilename"));
    m_file_name->setReadOnly(true);
    QPalette grey = m_file_name->palette();
    // The read-only box takes the window colour as its base, so it looks unlike the editable
    // boxes.
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    m_file_name->setPalette(grey);
    m_file_name->setMaximumWidth(path_room);
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(m_file_name, 1);
    file_row->addStretch();
    grid->addLayout(file_row, row++, 1, 1, 3);

    add_caption(QStringLiteral("Default path for files:"));
    // A long path is cut in its middle, so both the top folder and the last one show.
    m_default_folder = new ElidedLabel(Qt::ElideMiddle, m_general);
    m_default_folder->setObjectName(QStringLiteral("defaultPath"));
    m_default_folder->setFrameShape(QFrame::StyledPanel);
    m_default_folder->setFrameShadow(QFrame::Sunken);
    auto* folder_button = new QPushButton(QStringLiteral("..."), m_general);
    folder_button->setObjectName(QStringLiteral("defaultPathButton"));
    folder_button->setMaximumWidth(
        folder_button->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 3);
    m_default_folder->setMaximumWidth(path_room);
    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(m_default_folder, 1);
    folder_row->addWidget(folder_button);
    folder_row->addStretch();
    grid->addLayout(folder_row, row++, 1, 1, 3);

    auto* line = new QFrame(m_general);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, row++, 0, 1, 4);

    add_caption(QStringLiteral("System Hold Time:"));
    m_hold_time = new QLineEdit(m_general);
    m_hold_time->setObjectName(QStringLiteral("holdTime"));
    m_hold_time->setMaxLength(kHoldTimeBoxMax);
    m_hold_time->setToolTip(QString::fromLatin1(kHoldTimeTip));
    m_hold_time->setFixedWidth(m_hold_time->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    m_hold_scroll = new QScrollBar(Qt::Horizontal, m_general);
    m_hold_scroll->setObjectName(QStringLiteral("holdTimeScroll"));
    // The scroll bar and the box drive each other. A scroll move sets the box text, which fires
    // textChanged; that handler stores the text and calls show_hold_time_state. That call sets the
    // scroll bar with its signals blocked, which stops the loop.
    m_hold_scroll->setRange(0, kHoldTimeMax);
    m_hold_scroll->setPageStep(10);
    m_hold_scroll->setMinimumWidth(160);
    auto* hold_row = new QHBoxLayout;
    hold_row->addWidget(m_hold_time);
    hold_row->addWidget(m_hold_scroll, 1);
    hold_row->addStretch(1);
    grid->addLayout(hold_row, row++, 1, 1, 3);

    add_caption(QStringLiteral("Channel Delay Time:"));
    m_delay = new QComboBox(m_general);
    m_delay->setObjectName(QStringLiteral("channelDelay"));
    // Position 0 of the delay list is the one shown without a unit (see the handler below).
    add_items(m_delay, delay_list);
    m_delay_unit = new QLabel(m_general);
    m_delay_unit->setObjectName(QStringLiteral("delayUnit"));
    auto* delay_row = new QHBoxLayout;
    delay_row->addWidget(m_delay);
    delay_row->addWidget(m_delay_unit);
    delay_row->addStretch();
    grid->addLayout(delay_row, row++, 1, 1, 3);

    m_lockout = new QCheckBox(QStringLiteral("Lockout System"), m_general);
    m_lockout->setObjectName(QStringLiteral("lockoutSystem"));
    m_data_skip = new QCheckBox(QStringLiteral("Data Skip"), m_general);
    m_data_skip->setObjectName(QStringLiteral("dataSkip"));
    m_alert = new QCheckBox(QStringLiteral("Alert"), m_general);
    m_alert->setObjectName(QStringLiteral("alert"));
    auto* boxes_row = new QHBoxLayout;
    boxes_row->addWidget(m_lockout);
    boxes_row->addSpacing(16);
    boxes_row->addWidget(m_data_skip);
    boxes_row->addSpacing(16);
    boxes_row->addWidget(m_alert);
    boxes_row->addStretch();
    grid->addLayout(boxes_row, row++, 1, 1, 3);
    // Column 2 takes the spare width of the grid.
    grid->setColumnStretch(2, 1);

    auto* keys_frame = new QGroupBox(QStringLiteral("Group QKey's that are enabled:"), m_general);
    keys_frame->setObjectName(QStringLiteral("groupKeysFrame"));
    auto* keys_layout = new QVBoxLayout(keys_frame);
    auto* keys_row = new QHBoxLayout;
    keys_layout->addLayout(keys_row);
    for (int k = 0; k < kGroupQuickKeys; ++k) {
        // The boxes are labelled 1..9, then 0. Example: k = 9 gives (9 + 1) % 10 = 0, so the tenth
        // box is "0" and is named groupKey0.
        const QString digit = QString::number((k + 1) % 10);
        auto* box = new QCheckBox(digit, keys_frame);
        box->setObjectName(QStringLiteral("groupKey") + digit);
        // Background fill is on so that the Window colour set by refresh_group_key_warnings is
        // painted.
        box->setAutoFillBackground(true);
        m_group_keys[static_cast<std::size_t>(k)] = box;
        keys_row->addWidget(box);
        // A toggle writes the page and refreshes the warnings at once instead of waiting for the
        // timer. show_tick blocks this signal, so showing a page does not come back here.
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) {
            m_editor.page().group_keys[static_cast<std::size_t>(k)] = on;
            refresh_group_key_warnings();
        });
    }
    keys_row->addStretch();
    auto* all_on = new QPushButton(QStringLiteral("All On"), keys_frame);
    all_on->setObjectName(QStringLiteral("allOn"));
    auto* all_off = new QPushButton(QStringLiteral("All Off"), keys_frame);
    all_off->setObjectName(QStringLiteral("allOff"));
    auto* all_row = new QHBoxLayout;
    all_row->addWidget(all_on);
    all_row->addWidget(all_off);
    all_row->addStretch();
    keys_layout->addLayout(all_row);

    // Both buttons run the main window's quick-key windows (see mirror_actions).
    auto* overview = new QPushButton(QStringLiteral("QKey OverView"), m_general);
    overview->setObjectName(QStringLiteral("qkeyOverview"));
    // Both buttons stay disabled until mirror_actions ties them to the main window's actions.
    overview->setEnabled(false);
    auto* status = new QPushButton(QStringLiteral("Status"), m_general);
    status->setObjectName(QStringLiteral("qkeyStatus"));
    status->setEnabled(false);
    // "Apply" is never shown: Enter in the name and web-site boxes presses it.
    m_apply = new QPushButton(QStringLiteral("Apply"), m_general);
    m_apply->setObjectName(QStringLiteral("apply"));
    m_apply->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(overview);
    buttons->addWidget(status);
    buttons->addStretch();

    auto* page_layout = new QVBoxLayout(m_general);
    page_layout->setContentsMargins(16, 12, 16, 12);
    page_layout->addWidget(m_heading);
    page_layout->addSpacing(6);
    page_layout->addLayout(grid);
    page_layout->addSpacing(8);
    page_layout->addWidget(keys_frame);
    page_layout->addLayout(buttons);
    page_layout->addStretch();

    // The panel is a child of the page but is in no layout, so it floats over the page.
    // set_easy_pick_shown places it.
    m_easy_pick_panel = build_easy_pick_panel(m_general);

    // textEdited fires only on user edits, not on setText. The editor may change what was typed,
    // so show_name writes its version back.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.edit_name(from_qstring(text));
        show_name();
        Q_EMIT treeChanged();
    });
    connect(justify, &QPushButton::clicked, this, [this] {
        m_editor.justify();
        show_name();
        Q_EMIT treeChanged();
    });
    // activated fires only when the user picks an entry. The editor's type change can alter the
    // whole page, so show_page redraws it all.
    connect(m_type, &QComboBox::activated, this, [this](int entry) {
        m_editor.choose_short_type(entry);
        show_page();
        Q_EMIT treeChanged();
    });
    connect(m_quick_key, &QComboBox::activated, this, &SettingsEditorWindow::quick_key_chosen);
    connect(m_easy_pick_arrow, &QToolButton::clicked, this,
        [this] { set_easy_pick_shown(!m_easy_pick_panel->isVisible()); });
    connect(m_website, &QLineEdit::textEdited, this,
        [this](const QString& text) { m_editor.page().website = from_qstring(text); });
    connect(open_site, &QPushButton::clicked, this, &SettingsEditorWindow::open_website);
    connect(folder_button, &QPushButton::clicked, this, &SettingsEditorWindow::choose_default_folder);
    // textChanged, unlike textEdited, also fires when the scroll bar sets the text, so a scroll
    // move reaches the page too. show_text blocks it when a page is shown.
    connect(m_hold_time, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_editor.page().hold_time = from_qstring(text);
        show_hold_time_state();
    });
    connect(m_hold_scroll, &QScrollBar::valueChanged, this,
        [this](int value) { m_hold_time->setText(QString::number(value)); });
    // The delay's unit label is hidden for position 0 and shows delay_unit's text for every other
    // position.
    connect(m_delay, &QComboBox::currentIndexChanged, this, [this](int position) {
        m_editor.page().delay = position;
        m_delay_unit->setText(to_qstring(delay_unit(position)));
        m_delay_unit->setVisible(position != 0);
    });
    connect(m_lockout, &QCheckBox::toggled, this, [this](bool on) { m_editor.page().lockout = on; });
    connect(m_data_skip, &QCheckBox::toggled, this, [this](bool on) { m_editor.page().data_skip = on; });
    connect(m_alert, &QCheckBox::toggled, this, [this](bool on) { m_editor.page().alert = on; });
    // The editor sets every group key, then show_page shows the ticks with signals blocked, so the
    // per-box handlers do not run ten times.
    connect(all_on, &QPushButton::clicked, this, [this] {
        m_editor.set_all_group_keys(true);
        show_page();
    });
    connect(all_off, &QPushButton::clicked, this, [this] {
        m_editor.set_all_group_keys(false);
        show_page();
    });
    connect(m_apply, &QPushButton::clicked, this, &SettingsEditorWindow::apply);
    return m_general;
}

// Builds the floating EasyPick panel: one tile per key, a colour legend and the list of what the
// hovered or pressed key holds.
QFrame* SettingsEditorWindow::build_easy_pick_panel(QWidget* page)
{
    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("easyPickPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(3);
    for (int k = 0; k < kEasyPickKeys; ++k) {
        auto* tile = new QLabel(QString::number(k), panel);
        tile->setObjectName(QStringLiteral("easyPickTile%1").arg(k));
        // eventFilter recognises a tile by this property, not by its object name.
        tile->setProperty(kKeyProperty, k);
        tile->setAlignment(Qt::AlignCenter);
        tile->setFixedSize(30, 30);
        tile->setToolTip(QString::fromLatin1(kEasyPickTileTip));
        tile->setCursor(Qt::PointingHandCursor);
        m_tiles[static_cast<std::size_t>(k)] = tile;
        tiles->addWidget(tile);
    }
    tiles->addStretch();

    auto* legend = new QVBoxLayout;
    legend->setSpacing(2);
    // The legend's order must match kTileLegend, which is indexed by the same i.
    const std::array<TileColour, 3> colours { TileColour::Free, TileColour::Single, TileColour::Multiple };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto* swatch = new QLabel(panel);
        swatch->setFixedSize(12, 12);
        swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;")
                                  .arg(colour_name(tile_rgb(colours[i]))));
        auto* row = new QHBoxLayout;
        row->addWidget(swatch);
        row->addWidget(new QLabel(QString::fromLatin1(kTileLegend[i]), panel));
        row->addStretch();
        legend->addLayout(row);
    }

    m_easy_pick_list = new QListWidget(panel);
    m_easy_pick_list->setObjectName(QStringLiteral("easyPickList"));
    m_easy_pick_list->setToolTip(QString::fromLatin1(kEasyPickListTip));
    // The list sorts its entries, so the editor's order is not kept.
    m_easy_pick_list->setSortingEnabled(true);
    m_easy_pick_list->setFixedHeight(110);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(tiles);
    layout->addLayout(legend);
    layout->addWidget(m_easy_pick_list);
    // The panel is sized to its contents now, so set_easy_pick_shown can place it using its width
    // before it is first shown.
    panel->adjustSize();
    panel->hide();
    return panel;
}

QWidget* SettingsEditorWindow::build_trunk_parameters_page()
{
    // The attenuator box sits on the trunk page but stores into the General page's attenuator
    // field.
    m_trunk_parameters = new TrunkParametersPage(m_editor.trunk(), this);
    connect(m_trunk_parameters->attenuator(), &QCheckBox::toggled, this,
        [this](bool on) { m_editor.page().attenuator = on; });
    return m_trunk_parameters;
}

QWidget* SettingsEditorWindow::build_trunk_frequencies_page()
{
    m_trunk_frequencies = new TrunkFrequenciesPage(m_editor.trunk(), m_prompter, this);
    return m_trunk_frequencies;
}

void SettingsEditorWindow::build_menus()
{
    // Each mirrored action starts disabled and records the main-window action it stands for. It
    // stays disabled until mirror_actions finds that action.
    auto mirror = [](QMenu* menu, const QString& text, const char* main_action) {
        QAction* action = menu->addAction(text);
        action->setProperty(kMirrorProperty, QString::fromLatin1(main_action));
        action->setEnabled(false);
        return action;
    };

    QMenu* file = m_menu_bar->addMenu(QStringLiteral("&File"));
    QMenu* add_new = file->addMenu(QStringLiteral("&New"));
    mirror(add_new, QStringLiteral("Conv. System"), "actionNewConvSystem");
    mirror(add_new, QStringLiteral("Race System"), "actionNewRaceSystem");
    mirror(add_new, QStringLiteral("Group"), "actionNewGroup");
    file->addSeparator();
    mirror(file, QStringLiteral("&Quick Save All Systems"), "actionQuickSave");
    file->addSeparator();
    mirror(file, QStringLiteral("&Open System"), "actionOpenSystem");
    // This menu bar stands in for the main window's while the window is in front, so its
    // shortcuts never meet the main window's.
    mirror(file, QStringLiteral("&Save System"), "actionSaveSystem")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mirror(file, QStringLiteral("Save System &As"), "actionSaveSystemAs");
    mirror(file, QStringLiteral("&Close System"), "actionCloseSystem");
    file->addSeparator();
    mirror(file, QStringLiteral("Open &Profile"), "actionOpenProfile");
    mirror(file, QStringLiteral("Save Profile"), "actionSaveProfile");
    mirror(file, QStringLiteral("Save Profile As"), "actionSaveProfileAs");
    mirror(file, QStringLiteral("Close Profile"), "actionCloseProfile");
    file->addSeparator();
    mirror(file, QStringLiteral("Close All Systems"), "actionCloseAllSystems");
    mirror(file, QStringLiteral("Profile Creator"), "actionProfileCreator");
    file->addSeparator();
    // An action of this page, run by the settings editor itself and not mirrored.
    QAction* clear = file->addAction(QStringLiteral("Clear Filenames of All Systems"));
    clear->setObjectName(QStringLiteral("actionClearFilenames"));
    connect(clear, &QAction::triggered, this, &SettingsEditorWindow::clear_file_names);
    file->addSeparator();
    mirror(file, QStringLiteral("E&xit"), "actionExit");

    // The trunk frequency grid's editing commands, while that page is in front.
    m_edit_menu = m_menu_bar->addMenu(QStringLiteral("&Edit"));
    m_edit_menu->setObjectName(QStringLiteral("settingsEditMenu"));
    // A null entry in the list becomes a separator.
    for (QAction* action : m_trunk_frequencies->edit_actions()) {
        if (action)
            m_edit_menu->addAction(action);
        else
            m_edit_menu->addSeparator();
    }
    m_edit_menu->setEnabled(false);

    QMenu* view = m_menu_bar->addMenu(QStringLiteral("&View"));
    // Both View entries are checkable. Until mirror_actions copies the main window's states,
    // "System Editor" shows as checked.
    QAction* system_editor = mirror(view, QStringLiteral("System Editor"), "actionViewSystemEditor");
    system_editor->setCheckable(true);
    system_editor->setChecked(true);
    mirror(view, QStringLiteral("Configuration Editor"), "actionViewConfiguration")->setCheckable(true);

    // The scanner menu is titled with the edition's model name.
    QMenu* scanner = m_menu_bar->addMenu(QString::fromLatin1(edition::model_name));
    mirror(scanner, QStringLiteral("Read Data"), "actionReadData")->setShortcut(Qt::Key_F5);
    mirror(scanner, QStringLiteral("Send Data"), "actionSendData")->setShortcut(Qt::Key_F6);
    mirror(scanner, QStringLiteral("RS232 Communication Setup"), "actionCommSetup");

    QMenu* setup = m_menu_bar->addMenu(QStringLiteral("&Setup"));
    // Both Setup actions that follow are handled here rather than mirrored.
    QAction* all_keys = setup->addAction(QStringLiteral("Enable Group Qkeys for all Systems"));
    all_keys->setObjectName(QStringLiteral("actionEnableGroupKeysAll"));
    connect(all_keys, &QAction::triggered, this, &SettingsEditorWindow::enable_group_keys_for_all_systems);
    QAction* all_systems = setup->addAction(QStringLiteral("Set Parameters for All Systems"));
    all_systems->setObjectName(QStringLiteral("actionSetAllSystems"));
    connect(all_systems, &QAction::triggered, this, &SettingsEditorWindow::set_parameters_for_all_systems);
    setup->addSeparator();
    mirror(setup, QStringLiteral("Search L/O Frequencies"), "actionLockouts");
    mirror(setup, QStringLiteral("Software Options"), "actionSoftwareOptions");
    QMenu* quick_keys = setup->addMenu(QStringLiteral("QuickKeys"));
    mirror(quick_keys, QStringLiteral("Overview per System"), "actionOverviewPerSystem");
    mirror(quick_keys, QStringLiteral("Overview per QuickKey"), "actionOverviewPerKey");
    mirror(quick_keys, QStringLiteral("System Quickkey Status"), "actionQuickKeyStatus");

    QMenu* help = m_menu_bar->addMenu(QStringLiteral("&Help"));
    mirror(help, QStringLiteral("Read Software Manual"), "actionManual");
    mirror(help, QStringLiteral("&About"), "actionAbout");
}

// Ties each mirrored action to the main-window action whose objectName it recorded; one that finds
// no match stays disabled. follow copies enabled state, and checked state for checkable actions,
// now and on every changed signal. Triggering a copy triggers the original only while that
// original is enabled.
void SettingsEditorWindow::mirror_actions(QWidget* main_window)
{
    for (QAction* mine : m_menu_bar->findChildren<QAction*>()) {
        const QString name = mine->property(kMirrorProperty).toString();
        if (name.isEmpty())
            continue;
        QAction* theirs = main_window->findChild<QAction*>(name);
        if (!theirs)
            continue;
        auto follow = [mine, theirs] {
            mine->setEnabled(theirs->isEnabled());
            if (theirs->isCheckable())
                mine->setChecked(theirs->isChecked());
        };
        follow();
        // Both connections use the copy or the original as their context, so they end when either
        // object is destroyed.
        connect(theirs, &QAction::changed, mine, follow);
        connect(mine, &QAction::triggered, theirs, [theirs] {
            if (theirs->isEnabled())
                theirs->trigger();
        });
    }
    // The page's two quick-key buttons are tied the same way to the main-window actions for the
    // per-system overview and the status.
    const std::pair<const char*, const char*> buttons[] = { { "qkeyOverview", "actionOverviewPerSystem" },
        { "qkeyStatus", "actionQuickKeyStatus" } };
    for (const auto& [button_name, action_name] : buttons) {
        auto* button = m_general->findChild<QPushButton*>(QLatin1String(button_name));
        QAction* theirs = main_window->findChild<QAction*>(QLatin1String(action_name));
        if (!button || !theirs)
            continue;
        button->setEnabled(theirs->isEnabled());
        connect(theirs, &QAction::changed, button, [button, theirs] { button->setEnabled(theirs->isEnabled()); });
        connect(button, &QPushButton::clicked, theirs, [theirs] {
            if (theirs->isEnabled())
                theirs->trigger();
        });
    }
}

// --- showing ------------------------------------------------------------------------------

void SettingsEditorWindow::show_page()
{
    // Redraws the whole page from the editor. Every setter here either blocks signals or runs
    // through show_* helpers that do, so nothing is written back into the page.
    const GeneralPage& page = m_editor.page();
    {
        // The type entries are cleared and taken afresh from the editor, and its position is
        // shown, with signals blocked so activated is not fired.
        const QSignalBlocker block(m_type);
        m_type->clear();
        for (const std::string& entry : m_editor.short_type_entries())
            m_type->addItem(to_qstring(entry));
        m_type->setCurrentIndex(m_editor.short_type_position());
    }
    const bool keys = m_editor.quick_key_row_shown();
    m_quick_key_caption->setVisible(keys);
    m_quick_key->setVisible(keys);
    m_easy_pick_caption->setVisible(keys);
    m_easy_pick_arrow->setVisible(keys);
    // A hidden quick-key row also hides the EasyPick panel, since the panel belongs to that row.
    if (!keys)
        set_easy_pick_shown(false);

    show_name();
    show_text(m_website, to_qstring(page.website));
    refresh_file_fields();
    show_text(m_hold_time, to_qstring(page.hold_time));
    show_hold_time_state();
    show_position(m_delay, page.delay);
    m_delay_unit->setText(to_qstring(delay_unit(page.delay)));
    m_delay_unit->setVisible(page.delay != 0);
    show_tick(m_lockout, page.lockout);
    show_tick(m_data_skip, page.data_skip);
    show_tick(m_alert, page.alert);
    for (std::size_t k = 0; k < m_group_keys.size(); ++k)
        show_tick(m_group_keys[k], page.group_keys[k]);
    // The trunk pages come after the general fields. The quick-key and warning displays come last
    // so they reflect the page just shown.
    show_trunk_pages();
    refresh_quick_keys();
    refresh_group_key_warnings();
}

void SettingsEditorWindow::show_name()
{
    const QString name = to_qstring(m_editor.page().name);
    show_text(m_name, name);
    // The count is the QString length in UTF-16 units.
    m_name_count->setText(QString::number(name.size()));
    m_heading->setText(name);
}

void SettingsEditorWindow::show_hold_time_state()
{
    const std::string text = m_editor.page().hold_time;
    // The box is coloured with the warning colour while hold_time_out_of_range holds, and has no
    // style otherwise.
    m_hold_time->setStyleSheet(hold_time_out_of_range(text)
            ? QStringLiteral("QLineEdit { background-color: %1; }").arg(colour_name(kWarningRgb))
            : QString());
    // The scroll bar moves only when the text gives a value. Its signals are blocked so setValue
    // does not set the text back while the user types.
    if (const auto value = hold_time_scroll_value(text)) {
        const QSignalBlocker block(m_hold_scroll);
        m_hold_scroll->setValue(*value);
    }
}

void SettingsEditorWindow::show_trunk_pages()
{
    // Both trunk tabs are shown or hidden together. The attenuator tick is updated even when they
    // are hidden.
    const bool shown = m_editor.trunk_pages_shown();
    m_tabs->setTabVisible(TrunkParametersTab, shown);
    m_tabs->setTabVisible(TrunkFrequenciesTab, shown);
    {
        const QSignalBlocker block(m_trunk_parameters->attenuator());
        m_trunk_parameters->attenuator()->setChecked(m_editor.page().attenuator);
    }
    if (!shown)
        return;
    m_trunk_parameters->show_page(m_editor.page().type);
    m_trunk_frequencies->show_grid();
}

void SettingsEditorWindow::refresh_file_fields()
{
    // The editor recomputes the file name before it is read for the box.
    m_editor.refresh_file_name();
    show_text(m_file_name, to_qstring(m_editor.page().file_name));
    const QString folder = path_to_qstring(m_ws.user_data_folder().string());
    m_default_folder->set_full_text(folder);
}

void SettingsEditorWindow::refresh_quick_keys()
{
    const QuickKeyDisplay d = m_editor.quick_key_display();
    {
        const QSignalBlocker block(m_quick_key);
        // Only the texts of the first kQuickKeyEntries items are replaced; the number of items
        // stays as built.
        for (int i = 0; i < kQuickKeyEntries; ++i)
            m_quick_key->setItemText(i, to_qstring(d.entries[static_cast<std::size_t>(i)]));
    }
    show_position(m_quick_key, m_editor.page().quick_key);
    for (std::size_t k = 0; k < m_tiles.size(); ++k) {
        QLabel* tile = m_tiles[k];
        tile->setVisible(d.tile_shown[k]);
        // Only the tile whose index equals d.bordered gets the black border. Example: bordered 3
        // outlines tile 3; a value that is no tile index borders none.
        const bool bordered = d.bordered == static_cast<int>(k);
        tile->setStyleSheet(
            QStringLiteral("QLabel { background-color: %1; border: %2; font-weight: bold; }")
                .arg(colour_name(tile_rgb(d.tiles[k])),
                    bordered ? QStringLiteral("2px solid black") : QStringLiteral("1px solid #A0A0A0")));
    }
}

void SettingsEditorWindow::refresh_group_key_warnings()
{
    const auto warn = m_editor.group_key_warnings();
    for (std::size_t k = 0; k < m_group_keys.size(); ++k) {
        QCheckBox* box = m_group_keys[k];
        QPalette palette = box->palette();
        // A key with a warning gets the warning colour and a tool tip; every other key goes back
        // to white with no tool tip.
        palette.setColor(QPalette::Window, warn[k] ? QColor(QRgb(kWarningRgb)) : QColor(Qt::white));
        box->setPalette(palette);
        box->setToolTip(warn[k] ? QString::fromLatin1(kGroupKeyWarningTip) : QString());
    }
}

// --- EasyPick -----------------------------------------------------------------------------

void SettingsEditorWindow::set_easy_pick_shown(bool shown)
{
    // Hiding always works. Showing is refused while the quick-key row is hidden.
    if (!shown) {
        m_easy_pick_panel->hide();
        return;
    }
    if (!m_editor.quick_key_row_shown())
        return;
    // Below the caption, moved left as far as the page needs to show it whole.
    m_easy_pick_panel->adjustSize();
    QPoint below = m_easy_pick_caption->mapTo(m_general, QPoint(0, m_easy_pick_caption->height() + 2));
    // Example: caption at x 300 on a page 500 wide with a panel 250 wide gives min(300, 500 - 250
    // - 4 = 246) = 246. A page narrower than the panel clamps the position to 0.
    below.setX(std::max(0, std::min(below.x(), m_general->width() - m_easy_pick_panel->width() - 4)));
    m_easy_pick_panel->move(below);
    m_easy_pick_panel->raise();
    m_easy_pick_panel->show();
}

void SettingsEditorWindow::fill_easy_pick_list()
{
    m_easy_pick_list->clear();
    // A negative key leaves the list empty.
    if (m_easy_pick_key < 0)
        return;
    for (const std::string& entry : m_editor.easy_pick_list(m_easy_pick_key))
        m_easy_pick_list->addItem(to_qstring(entry));
}

// --- what the user does -------------------------------------------------------------------

void SettingsEditorWindow::apply()
{
    // The editor applies what the page holds; the window then redraws and tells the tree.
    m_editor.apply();
    show_page();
    Q_EMIT treeChanged();
}

// The position is the box index, where 0 is "None". Only the quick-key display is redrawn, not the
// whole page.
void SettingsEditorWindow::quick_key_chosen(int position)
{
    m_editor.choose_quick_key(position);
    refresh_quick_keys();
    Q_EMIT treeChanged();
}

void SettingsEditorWindow::open_website()
{
    // The editor gives no address when there is none to open; then nothing is opened.
    if (const auto address = m_editor.website_to_open())
        m_opener.open_url(*address);
}

void SettingsEditorWindow::clear_file_names()
{
    // The file fields are redrawn only when the editor reports that it cleared the names.
    if (m_editor.clear_file_names(m_prompter))
        refresh_file_fields();
}

void SettingsEditorWindow::enable_group_keys_for_all_systems()
{
    m_editor.enable_group_keys_for_all_systems();
    show_page();
}

void SettingsEditorWindow::choose_default_folder()
{
    if (m_editor.choose_default_folder(m_prompter))
        refresh_file_fields();
}

void SettingsEditorWindow::set_parameters_for_all_systems()
{
    // What the page holds is committed first, so the window's values are what it shows.
    const int n = m_editor.system();
    m_editor.bewaar_global(n);
    AllSystemsWindow window(
        m_ws.tables(),
        [this, n] {
            m_editor.fill(n);
            show_page();
        },
        this);
    window.exec();
    Q_EMIT treeChanged();
}

// Commits the page into system n, then redraws it and tells the tree.
void SettingsEditorWindow::commit_settings(int n)
{
    m_editor.bewaar_global(n);
    show_page();
    Q_EMIT treeChanged();
}

void SettingsEditorWindow::fill_settings(int n)
{
    // Loads system n into the page and closes the EasyPick panel. The timer then redraws the quick
    // keys after its delay, on top of the redraw done by show_page.
    m_editor.fill(n);
    set_easy_pick_shown(false);
    show_page();
    m_quick_key_timer.start();
}

void SettingsEditorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each show restarts the quick-key delay, so the tiles are redrawn shortly after the page
    // appears.
    m_quick_key_timer.start();
}

// --- events -------------------------------------------------------------------------------

bool SettingsEditorWindow::filter_key(QObject* watched, QEvent* event)
{
    // Called only for KeyPress events, so the cast holds.
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in the name or web-site box applies the page and is consumed. In any other box, Enter
    // goes on to the checks below.
    if (watched == m_name || watched == m_website) {
        if (enter) {
            apply();
            return true;
        }
    }
    // Shortcuts (select all, copy, paste, undo) are not typed characters.
    const QString text = key->text();
    // Keys with no text (arrows, function keys) and any key held with Ctrl, Alt or Meta pass
    // untouched.
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Only the first UTF-16 unit is checked. Returning true swallows the key, so a character the
    // rule refuses is never inserted.
    const unsigned code = text.at(0).unicode();
    if (watched == m_name)
        return !name_key_accepted(code);
    if (watched == m_website)
        return !website_key_accepted(code);
    if (watched == m_hold_time)
        return !hold_time_key_accepted(code);
    return false;
}

// Gets events from every child widget. It handles key rules, double clicks on captions and tiles,
// presses on tiles and on the EasyPick caption, and pointer entry that shows or hides the panel.
bool SettingsEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (filter_key(watched, event))
            return true;
        break;
    case QEvent::MouseButtonDblClick: {
        // A double click on any recorded caption, not only the quick-key one, prefixes the quick
        // key to the name.
        if (auto* label = qobject_cast<QLabel*>(watched); label && m_captions.contains(label)) {
            m_editor.prefix_quick_key();
            show_name();
            Q_EMIT treeChanged();
            return true;
        }
        // Tiles are found by the key property. A double click hands the key to the editor and
        // redraws only the quick keys.
        const QVariant key = watched->property(kKeyProperty);
        if (key.isValid()) {
            m_editor.easy_pick_double_click(key.toInt());
            refresh_quick_keys();
            Q_EMIT treeChanged();
            return true;
        }
        break;
    }
    // A press on a tile records its key and restarts the delay before the list fills. It is
    // consumed.
    case QEvent::MouseButtonPress: {
        const QVariant key = watched->property(kKeyProperty);
        if (key.isValid()) {
            m_easy_pick_key = key.toInt();
            m_easy_pick_timer.start();
            return true;
        }
        if (watched == m_easy_pick_caption) {
            set_easy_pick_shown(!m_easy_pick_panel->isVisible());
            return true;
        }
        break;
    }
    case QEvent::Enter: {
        const QVariant key = watched->property(kKeyProperty);
        // Entering a tile restarts the fill delay only when the key differs, so moving inside the
        // same tile does not push the fill back.
        if (key.isValid() && key.toInt() != m_easy_pick_key) {
            m_easy_pick_key = key.toInt();
            m_easy_pick_timer.start();
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        // Entering the caption or the arrow shows the panel. Entering any other filtered widget
        // outside the panel hides it. Widgets made after construction carry no filter and do
        // neither.
        if (widget == m_easy_pick_caption || widget == m_easy_pick_arrow)
            set_easy_pick_shown(true);
        else if (widget && m_easy_pick_panel->isVisible() && widget != m_easy_pick_panel
            && !m_easy_pick_panel->isAncestorOf(widget))
            set_easy_pick_shown(false);
        break;
    }
    default:
        break;
    }
    // Every event not consumed above goes on to QWidget's filter.
    return QWidget::eventFilter(watched, event);
}

} // namespace kyn::ui
