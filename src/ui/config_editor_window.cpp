// The domain first: its names must be declared before Qt's.
#include "core/settings.h"
#include "scanner/scanner_config.h"

#include "ui/config_editor_window.h"
#include "ui/named_button.h"
#include "ui/qt_text.h"
#include "ui/scanner_task.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kyn::ui {
namespace {

using namespace scanner;

// One item per caption in list order, so currentIndex() is the position in the list, and -1 when
// the list is empty.
QComboBox* choice_box(const ChoiceList& list, const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (std::string_view caption : list.captions)
        box->addItem(to_qstring(caption));
    return box;
}

// A check box with the given caption and object name.
QCheckBox* tick_box(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

/// A field that takes only the characters `allowed` matches (control keys pass as ever).
QLineEdit* filtered_field(const char* allowed, int max_length, const QString& name, QWidget* parent)
{
    // setMaxLength limits the length, and the validator, owned by the field, must match the whole
    // text, so each pattern below ends in "*" to allow any count, empty included.
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(max_length);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(allowed)), field));
    return field;
}

// Frequencies: digits, "-" and "."; texts: anything but "," and the double quote.
constexpr const char* kFreqChars = "[0-9.\\-]*";
constexpr const char* kTextChars = "[^,\"]*";
// Digits only; the caller's max_length limits how many.
constexpr const char* kDigits = "[0-9]*";

// A negative or too-large position selects entry 0: for example, 5 in a three-item list shows the
// first caption, and config() then reads back 0.
void show_position(QComboBox* box, int position)
{
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : 0);
}

// For example, ("rangeStart", 3) gives "rangeStart3".
QString row_name(const char* what, int row)
{
    return QStringLiteral("%1%2").arg(QString::fromLatin1(what)).arg(row);
}

} // namespace

// The environment source is called each time it is needed (folders, prompter, ports, settings), so
// every action uses the current environment, not a copy taken here.
ConfigEditorWindow::ConfigEditorWindow(EnvironmentSource environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("form_closecall246"));
    setWindowTitle(QStringLiteral("Close Call Settings:"));

    auto* heading = new QLabel(QStringLiteral("Close Call Settings:"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("configTabs"));
    m_tabs->addTab(build_close_call_tab(), QStringLiteral("Close Call"));
    m_tabs->addTab(build_search_ranges_tab(), QStringLiteral("Custom Search"));
    m_tabs->addTab(build_scanner_tab(), QStringLiteral("Scanner"));
    m_tabs->addTab(build_search_tab(), QStringLiteral("Search"));

    m_read = named_button(QStringLiteral("Read From Scanner"), "readFromScanner", this);
    m_send = named_button(QStringLiteral("Send To Scanner"), "sendToScanner", this);
    m_open = named_button(QStringLiteral("Open"), "openSettings", this);
    m_save = named_button(QStringLiteral("Save"), "saveSettings", this);
    m_cancel = named_button(QStringLiteral("Cancel"), "cancelExchange", this);
    // Cancel shows only while an exchange runs; set_busy toggles it.
    m_cancel->hide();
    connect(m_read, &QPushButton::clicked, this, &ConfigEditorWindow::read_from_scanner);
    connect(m_send, &QPushButton::clicked, this, &ConfigEditorWindow::send_to_scanner);
    connect(m_open, &QPushButton::clicked, this, &ConfigEditorWindow::open_settings_file);
    connect(m_save, &QPushButton::clicked, this, &ConfigEditorWindow::save_settings_file);
    connect(m_cancel, &QPushButton::clicked, this, &ConfigEditorWindow::cancel);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("configProgress"));
    // 0..100 until the first progress signal sets the real maximum.
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("configResult"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { m_read, m_send, m_open, m_save })
        buttons->addWidget(b);
    buttons->addStretch();
    auto* status = new QHBoxLayout;
    status->addWidget(m_progress, 1);
    status->addWidget(m_cancel);
    status->addWidget(m_result, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    layout->addLayout(status);
    layout->addStretch();

    // Must come after every tab is built, because show_config touches every control; it shows the
    // default-constructed m_config.
    show_config(m_config);
}

// Deleting a null pointer does nothing, so closing the window before any exchange is fine.
ConfigEditorWindow::~ConfigEditorWindow()
{
    // The task ends its session while the window is still whole.
    delete m_task;
}

QWidget* ConfigEditorWindow::build_close_call_tab()
{
    auto* page = new QWidget(this);
    m_cc_mode = choice_box(close_call_modes(), "closeCallMode", page);
    m_cc_override = tick_box(QStringLiteral("Close Call Override"), "closeCallOverride", page);
    m_cc_alert = choice_box(alert_modes(), "alertMode", page);
    auto* bands = new QGroupBox(QStringLiteral("Bands:"), page);
    auto* bands_layout = new QVBoxLayout(bands);
    // The two hidden bands stay in the settings, and in the file, without a control.
    for (std::size_t b = 0; b < m_bands.size(); ++b) {
        // Object names run band0, band1 and so on from 0, unlike the 1-based range and message
        // names.
        m_bands[b] = new QCheckBox(to_qstring(close_call_bands().captions[b]), bands);
        m_bands[b]->setObjectName(QStringLiteral("band%1").arg(b));
        bands_layout->addWidget(m_bands[b]);
    }
    m_all_on = named_button(QStringLiteral("All On"), "allBandsOn", bands);
    bands_layout->addWidget(m_all_on);
    // Works on config(), which holds what the controls show now, so unsaved edits on the other
    // tabs survive; show_config then stores and shows the result.
    connect(m_all_on, &QPushButton::clicked, this, [this] {
        scanner::ScannerConfig c = config();
        c.all_bands_on();
        show_config(c);
    });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Close Call:"), page), 0, 0);
    grid->addWidget(m_cc_mode, 0, 1);
    grid->addWidget(m_cc_override, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Alert Mode:"), page), 2, 0);
    grid->addWidget(m_cc_alert, 2, 1);
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(bands);
    layout->addStretch();
    return page;
}

// Row 0 holds the headings. Rows 1..kSearchRanges hold, by column: number, enable, Start, End,
// tag, Mode, Step, Att, Dskip, Delay.
QWidget* ConfigEditorWindow::build_search_ranges_tab()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    m_att_heading = new QLabel(QStringLiteral("Att"), page);
    m_att_heading->setObjectName(QStringLiteral("attHeading"));
    m_dskip_heading = new QLabel(QStringLiteral("Dskip"), page);
    m_dskip_heading->setObjectName(QStringLiteral("dskipHeading"));
    m_dskip_heading->setToolTip(QStringLiteral("Dataskip"));
    // A double click on either heading ticks its column in all ten rows.
    m_att_heading->installEventFilter(this);
    m_dskip_heading->installEventFilter(this);
    // The two empty labels head the number and enable columns.
    const QList<QWidget*> headings { new QLabel(page), new QLabel(page),
        new QLabel(QStringLiteral("Start:"), page), new QLabel(QStringLiteral("End:"), page),
        new QLabel(QStringLiteral("Alpha Tag (max. 16)"), page), new QLabel(QStringLiteral("Mode:"), page),
        new QLabel(QStringLiteral("Step:"), page), m_att_heading, m_dskip_heading,
        new QLabel(QStringLiteral("Delay"), page) };
    for (int col = 0; col < headings.size(); ++col)
        grid->addWidget(headings[col], 0, col);

    for (int row = 1; row <= kSearchRanges; ++row) {
        // Screen row n lives in m_rows[n - 1].
        RangeRow& r = m_rows[static_cast<std::size_t>(row - 1)];
        r.enabled = new QCheckBox(page);
        r.enabled->setObjectName(row_name("rangeEnabled", row));
        r.enabled->setToolTip(QStringLiteral("Enable search range"));
        r.start = filtered_field(
            kFreqChars, static_cast<int>(kRangeFreqLength), row_name("rangeStart", row), page);
        r.end
            = filtered_field(kFreqChars, static_cast<int>(kRangeFreqLength), row_name("rangeEnd", row), page);
        r.tag = filtered_field(kTextChars, static_cast<int>(kTagLength), row_name("rangeTag", row), page);
        // The three lists get the same object name in every row, unlike the fields, whose names
        // carry the row number.
        r.mode = choice_box(range_modes(), "rangeMode", page);
        r.step = choice_box(search_steps(), "rangeStep", page);
        r.att = new QCheckBox(page);
        r.data_skip = new QCheckBox(page);
        r.delay = choice_box(delays(), "rangeDelay", page);
        // Leaving "Start:" normalises what was typed.
        connect(r.start, &QLineEdit::editingFinished, this, [field = r.start] {
            // The lambda holds the field pointer; the field is a child of the page, so it lives as
            // long as the connection can fire.
            field->setText(to_qstring(normalised_range_freq(from_qstring(field->text()))));
        });
        const QList<QWidget*> cells { new QLabel(to_qstring(range_number(row)), page), r.enabled, r.start,
            r.end, r.tag, r.mode, r.step, r.att, r.data_skip, r.delay };
        for (int col = 0; col < cells.size(); ++col)
            grid->addWidget(cells[col], row, col);
    }
    // The stretch below the last row keeps the rows packed at the top.
    grid->setRowStretch(kSearchRanges + 1, 1);
    return page;
}

QWidget* ConfigEditorWindow::build_scanner_tab()
{
    auto* page = new QWidget(this);

    auto* scanner_frame = new QGroupBox(QStringLiteral("Scanner:"), page);
    m_model = new QLineEdit(scanner_frame);
    m_model->setObjectName(QStringLiteral("scannerModel"));
    // Model and firmware are read-only; only a completed read fills them.
    m_model->setReadOnly(true);
    m_firmware = new QLineEdit(scanner_frame);
    m_firmware->setObjectName(QStringLiteral("scannerFirmware"));
    m_firmware->setReadOnly(true);
    auto* scanner_grid = new QGridLayout(scanner_frame);
    scanner_grid->addWidget(new QLabel(QStringLiteral("Model:"), scanner_frame), 0, 0);
    scanner_grid->addWidget(m_model, 0, 1);
    scanner_grid->addWidget(new QLabel(QStringLiteral("Firmware:"), scanner_frame), 1, 0);
    scanner_grid->addWidget(m_firmware, 1, 1);

    auto* settings_frame = new QGroupBox(QStringLiteral("Settings:"), page);
    m_backlight = choice_box(backlights(), "backlight", settings_frame);
    m_contrast = choice_box(contrasts(), "contrast", settings_frame);
    m_priority = choice_box(priority_modes(), "priorityMode", settings_frame);
    m_battery = tick_box(QStringLiteral("Battery Saver On"), "batterySaver", settings_frame);
    m_key_beep = tick_box(QStringLiteral("Key Beep On"), "keyBeep", settings_frame);
    auto* settings_grid = new QGridLayout(settings_frame);
    settings_grid->addWidget(new QLabel(QStringLiteral("BackLight:"), settings_frame), 0, 0);
    settings_grid->addWidget(m_backlight, 0, 1);
    settings_grid->addWidget(new QLabel(QStringLiteral("Contrast:"), settings_frame), 1, 0);
    settings_grid->addWidget(m_contrast, 1, 1);
    settings_grid->addWidget(new QLabel(QStringLiteral("Priority Mode:"), settings_frame), 2, 0);
    settings_grid->addWidget(m_priority, 2, 1);
    settings_grid->addWidget(m_battery, 3, 1);
    settings_grid->addWidget(m_key_beep, 4, 1);

    auto* message_frame = new QGroupBox(QStringLiteral("Opening Message:"), page);
    auto* message_layout = new QVBoxLayout(message_frame);
    for (std::size_t i = 0; i < m_message.size(); ++i) {
        // Each line holds up to kTagLength characters without "," or the double quote; names run
        // openingMessage1, openingMessage2 and so on.
        m_message[i] = filtered_field(kTextChars, static_cast<int>(kTagLength),
            QStringLiteral("openingMessage%1").arg(i + 1), message_frame);
        message_layout->addWidget(m_message[i]);
    }

    auto* layout = new QGridLayout(page);
    layout->addWidget(scanner_frame, 0, 0);
    layout->addWidget(settings_frame, 1, 0);
    layout->addWidget(message_frame, 0, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(2, 1);
    return page;
}

QWidget* ConfigEditorWindow::build_search_tab()
{
    auto* page = new QWidget(this);
    m_search_step = choice_box(search_steps(), "searchStep", page);
    m_search_mode = choice_box(search_modes(), "searchMode", page);
    m_search_att = tick_box(QStringLiteral("ATT On"), "searchAtt", page);
    m_search_delay = choice_box(delays(), "searchDelay", page);
    m_search_data_skip = tick_box(QStringLiteral("Data Skip On"), "searchDataSkip", page);
    // "Pager Screen Mode" and "Repeater Find" have no control: they stay as read or opened.
    m_sub_tone = tick_box(QStringLiteral("Sub Tone Search On"), "subToneSearch", page);
    // Up to three digits; the tool tip gives 1-256, but the value is not range-checked here and
    // goes into the settings as typed.
    m_max_auto_store = filtered_field(kDigits, 3, QStringLiteral("maxAutoStore"), page);
    m_max_auto_store->setToolTip(QStringLiteral("1-256"));

    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Step:"), page), 0, 0);
    grid->addWidget(m_search_step, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Mode:"), page), 1, 0);
    grid->addWidget(m_search_mode, 1, 1);
    grid->addWidget(m_search_att, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Delay:"), page), 3, 0);
    grid->addWidget(m_search_delay, 3, 1);
    grid->addWidget(m_search_data_skip, 4, 1);
    grid->addWidget(m_sub_tone, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Max AS:"), page), 6, 0);
    grid->addWidget(m_max_auto_store, 6, 1);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

scanner::ScannerConfig ConfigEditorWindow::config() const
{
    // Starts from the last config shown, so fields without a control (the hidden bands, "Pager
    // Screen Mode", "Repeater Find") keep their read or opened values; every shown control then
    // overwrites its field.
    ScannerConfig c = m_config;
    c.close_call_mode = m_cc_mode->currentIndex();
    c.close_call_override = m_cc_override->isChecked();
    c.alert_mode = m_cc_alert->currentIndex();
    for (std::size_t b = 0; b < m_bands.size(); ++b)
        c.bands[b] = m_bands[b]->isChecked();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const RangeRow& row = m_rows[i];
        SearchRange& r = c.ranges[i];
        r.enabled = row.enabled->isChecked();
        r.start = from_qstring(row.start->text());
        r.end = from_qstring(row.end->text());
        r.tag = from_qstring(row.tag->text());
        // Lists are stored as positions in their caption lists.
        r.mode = row.mode->currentIndex();
        r.step = row.step->currentIndex();
        r.delay = row.delay->currentIndex();
        r.att = row.att->isChecked();
        r.data_skip = row.data_skip->isChecked();
    }
    for (std::size_t i = 0; i < m_message.size(); ++i)
        c.opening_message[i] = from_qstring(m_message[i]->text());
    c.backlight = m_backlight->currentIndex();
    c.contrast = m_contrast->currentIndex();
    c.priority = m_priority->currentIndex();
    c.battery_saver = m_battery->isChecked();
    c.key_beep = m_key_beep->isChecked();
    c.search_step = m_search_step->currentIndex();
    c.search_mode = m_search_mode->currentIndex();
    c.search_att = m_search_att->isChecked();
    c.search_delay = m_search_delay->currentIndex();
    c.search_data_skip = m_search_data_skip->isChecked();
    c.sub_tone_search = m_sub_tone->isChecked();
    // Taken as typed, possibly empty.
    c.max_auto_store = from_qstring(m_max_auto_store->text());
    return c;
}

void ConfigEditorWindow::show_config(const scanner::ScannerConfig& c)
{
    // Stored first, so a later config() copies the fields that have no control from this value.
    m_config = c;
    show_position(m_cc_mode, c.close_call_mode);
    m_cc_override->setChecked(c.close_call_override);
    show_position(m_cc_alert, c.alert_mode);
    for (std::size_t b = 0; b < m_bands.size(); ++b)
        m_bands[b]->setChecked(c.bands[b]);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const RangeRow& row = m_rows[i];
        const SearchRange& r = c.ranges[i];
        row.enabled->setChecked(r.enabled);
        row.start->setText(to_qstring(r.start));
        row.end->setText(to_qstring(r.end));
        row.tag->setText(to_qstring(r.tag));
        show_position(row.mode, r.mode);
        show_position(row.step, r.step);
        show_position(row.delay, r.delay);
        row.att->setChecked(r.att);
        row.data_skip->setChecked(r.data_skip);
    }
    for (std::size_t i = 0; i < m_message.size(); ++i)
        m_message[i]->setText(to_qstring(c.opening_message[i]));
    show_position(m_backlight, c.backlight);
    show_position(m_contrast, c.contrast);
    show_position(m_priority, c.priority);
    m_battery->setChecked(c.battery_saver);
    m_key_beep->setChecked(c.key_beep);
    show_position(m_search_step, c.search_step);
    show_position(m_search_mode, c.search_mode);
    m_search_att->setChecked(c.search_att);
    show_position(m_search_delay, c.search_delay);
    m_search_data_skip->setChecked(c.search_data_skip);
    m_sub_tone->setChecked(c.sub_tone_search);
    m_max_auto_store->setText(to_qstring(c.max_auto_store));
}

// A double click on the Att or Dskip heading ticks that column in every row. It only ever ticks,
// never clears, and returns true to consume the click; other events go on to QWidget.
bool ConfigEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == m_att_heading || watched == m_dskip_heading)) {
        for (const RangeRow& row : m_rows)
            (watched == m_att_heading ? row.att : row.data_skip)->setChecked(true);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- files --------------------------------------------------------------------------------

std::string ConfigEditorWindow::files_folder() const
{
    // Read from the environment on each call, so the dialogs open in the current user-data folder.
    return m_environment().ws.folders().user_data.string();
}

void ConfigEditorWindow::open_settings_file()
{
    ScannerEnvironment env = m_environment();
    // A cancelled dialog returns nothing and the method returns.
    const auto chosen = env.prompter.open_file("Open", files_folder(), std::string(kSettingsFileFilter));
    if (!chosen)
        return;
    const SettingsFileRead read = read_settings_file(*chosen);
    // When a config came back it is shown and becomes m_config; with no config, the window is
    // unchanged.
    if (read.config) {
        show_config(*read.config);
        m_result->setText(QStringLiteral("Opened %1").arg(path_to_qstring(*chosen)));
    }
    // A message that comes with a config is a warning (the file loaded with problems); without one
    // it is an error.
    if (!read.message.empty())
        env.prompter.message(read.message, {}, read.config ? Prompter::Icon::Warning : Prompter::Icon::Error);
}

void ConfigEditorWindow::save_settings_file()
{
    ScannerEnvironment env = m_environment();
    const auto chosen = env.prompter.save_file("Save", files_folder(), std::string(kSettingsFileFilter));
    if (!chosen)
        return;
    // The path written, and named in the messages, is the one settings_file_name derives from the
    // choice, which may differ from what was typed.
    const std::filesystem::path path = settings_file_name(*chosen);
    // config() saves the controls' values together with the fields that have no control.
    const WriteResult written = write_settings_file(path, config());
    if (!written) {
        env.prompter.message("The settings file " + path.string() + " was not saved: " + written.message, {},
            Prompter::Icon::Error);
        return;
    }
    m_result->setText(QStringLiteral("Saved %1").arg(path_to_qstring(path.string())));
}

// --- the scanner ------------------------------------------------------------------------------

bool ConfigEditorWindow::busy() const
{
    // False before the first exchange, when there is no task yet.
    return m_task && m_task->running();
}

void ConfigEditorWindow::cancel()
{
    if (busy())
        m_task->cancel();
}

void ConfigEditorWindow::read_from_scanner()
{
    run(false);
}

void ConfigEditorWindow::send_to_scanner()
{
    run(true);
}

void ConfigEditorWindow::run(bool sending)
{
    // Only one exchange at a time: Read or Send while busy does nothing.
    if (busy())
        return;
    ScannerEnvironment env = m_environment();
    // A task per exchange: the serial settings may have changed since the last one.
    delete m_task;
    // Port factory and timing come from the environment as it is now; the task is a child of the
    // window, and the destructor also deletes it.
    m_task = new ScannerTask(env.ports.factory(env.serial), env.timing(), this);
    // Each message fetches the prompter from the environment when it arrives.
    m_task->set_message_handler([this](const std::string& text) { m_environment().prompter.message(text); });
    connect(m_task, &ScannerTask::progress, m_progress, [this](int done, int total, const QString&) {
        // A total of 0 or less falls back to 100, since a 0..0 range turns a QProgressBar into a
        // busy indicator. For example, 3 of 12 shows a quarter.
        m_progress->setMaximum(total > 0 ? total : 100);
        m_progress->setValue(done);
    });
    // A send first replaces the controls with checked_for_send's values, so `current` below is the
    // checked config.
    if (sending) {
        // The entries are checked before anything is written, and shown as checked.
        show_config(checked_for_send(config()));
    }
    // Captured by value in the exchange lambda, so the exchange works on this fixed copy, not on
    // the controls.
    const ScannerConfig current = config();
    set_busy(true);
    m_result->clear();
    // Paired with sessionActive(false) in finished().
    Q_EMIT sessionActive(true);
    // The first lambda runs the exchange on the task's port and link; the second hands its result
    // to finished().
    m_task->run<ScannerSettingsResult>(
        this,
        [sending, serial = env.serial, current](Port& port, Link& link) {
            // A read also gets `current`: as finished() notes, what it cannot read keeps its
            // value.
            return sending ? send_scanner_settings(port, serial, link, current)
                           : read_scanner_settings(port, serial, link, current);
        },
        [this, sending](
            ScannerSettingsResult& result, const std::vector<std::string>&) { finished(result, sending); });
}

void ConfigEditorWindow::finished(scanner::ScannerSettingsResult& result, bool sending)
{
    // Re-enables the controls before any result is shown.
    set_busy(false);
    Q_EMIT sessionActive(false);
    // A read shows what it read once it ran to its end (what it could not read keeps its
    // value); a cancelled or stopped read changes nothing.
    if (!sending && result.connect == DirectConnect::Connected && result.end == SessionEnd::Done) {
        // Replaces the whole shown config with the read result; m_config follows through
        // show_config.
        show_config(result.config);
        m_model->setText(to_qstring(result.model));
        m_firmware->setText(to_qstring(result.firmware));
        // The firmware is stored only when it has at least 4 characters; a shorter text such as
        // "1.0" is shown but not saved.
        if (result.firmware.size() >= 4)
            write_setting(m_environment().settings, "firmwarescanner", result.firmware);
    }
    // Success and cancel set the label; any other ending leaves it empty, as run() cleared it.
    if (result.ok())
        m_result->setText(sending ? QStringLiteral("Settings sent to the scanner.")
                                  : QStringLiteral("Settings read from the scanner."));
    else if (result.end == SessionEnd::Cancelled)
        m_result->setText(QStringLiteral("Cancelled."));
}

void ConfigEditorWindow::set_busy(bool busy)
{
    // Disabling the tab widget disables every control on every tab.
    for (QWidget* w : std::initializer_list<QWidget*> { m_read, m_send, m_open, m_save, m_tabs })
        w->setEnabled(!busy);
    // The bar goes back to 0 both when an exchange starts and when it ends.
    m_progress->setValue(0);
    m_progress->setVisible(busy);
    m_cancel->setVisible(busy);
}

} // namespace kyn::ui
