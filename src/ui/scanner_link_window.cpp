// The domain first: its names must be declared before Qt's.
#include "core/edition.h"
#include "core/file_io.h"
#include "core/profile_file.h"
#include "core/text.h"
#include "scanner/port_help.h"
#include "scanner/scanner_backup.h"
#include "scanner/scanner_files.h"

#include "ui/named_button.h"
#include "ui/qt_text.h"
#include "ui/scanner_gauges.h"
#include "ui/scanner_link_window.h"
#include "ui/scanner_task.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace kyn::ui {
namespace {

using namespace scanner;
namespace fs = std::filesystem;

// The delay after the first show before the automatic connect.
constexpr int kAutoConnectMs = 500;
constexpr int kListWidth = 380;
constexpr int kListHeight = 170;
// These are the item data roles: a scanner row keeps the system's position, and an upload row
// keeps its index in the upload model.
constexpr int kPositionRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

// The read and send logs go to the data folder; the group and overwrite logs go to the work area.
const char* const kReadLog = "readdata.txt";
const char* const kSendLog = "senddata.txt";
const char* const kGroupLog = "groupdata.txt";
const char* const kOverwriteLog = "overwrite.log";

// Makes a named label whose text is red through its palette; the status and command lines use it.
QLabel* red_label(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    return label;
}

// Each column's width is a percentage of kListWidth; for example, 40 gives 380 * 40 / 100 = 152
// pixels. Headers start unclickable, and the upload list turns clicking back on so it can sort.
QTreeWidget* checked_list(
    const QStringList& headers, const std::vector<int>& percents, const char* name, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFixedSize(kListWidth, kListHeight);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsClickable(false);
    for (std::size_t i = 0; i < percents.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), kListWidth * percents[i] / 100);
    return list;
}

QTreeWidgetItem* checked_row(QTreeWidget* list, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(list, texts);
    // The tick, not the selection, marks a system for an action, so every row starts unticked.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

/// The log lines of a session without the status-line records.
std::vector<std::string> without_status(const std::vector<std::string>& log)
{
    std::vector<std::string> out;
    // The status record with empty text is the prefix every status record starts with, so any line
    // beginning with it is dropped.
    const std::string mark = ScannerTask::status_log_line("");
    for (const auto& line : log)
        if (line.rfind(mark, 0) != 0)
            out.push_back(line);
    return out;
}

/// Every raw group reply of a read.
std::vector<std::string> group_replies(const std::vector<std::string>& log)
{
    std::vector<std::string> out;
    for (const auto& line : log) {
        // A reply line starts with two spaces; of those, only the ones whose trimmed text begins
        // with "GIN," are kept, stored trimmed.
        const std::string text = trimmed(line);
        if (line.rfind("  ", 0) == 0 && text.rfind("GIN,", 0) == 0)
            out.push_back(text);
    }
    return out;
}

} // namespace

ScannerLinkWindow::ScannerLinkWindow(Purpose purpose, ScannerEnvironment env, QWidget* parent)
    : QDialog(parent)
    , m_purpose(purpose)
    , m_env(env)
{
    // The task is a child of the window, made from the port source for the serial settings and
    // from the link timing. Its messages go to the prompter as plain messages.
    m_task = new ScannerTask(m_env.ports.factory(m_env.serial), m_env.timing(), this);
    m_task->set_message_handler([this](const std::string& text) { m_env.prompter.message(text); });
    build();

    connect(m_task, &ScannerTask::status, this, &ScannerLinkWindow::set_status);
    // While connecting, progress goes to the connect bar; otherwise it goes to the status-bar one.
    // A total of 0 becomes 1 so the range is never empty, and done is clamped, so 7 of 5 shows a
    // full bar.
    connect(m_task, &ScannerTask::progress, this, [this](int done, int total, const QString&) {
        QProgressBar* bar = m_state == State::Connecting ? m_connect_progress : m_progress;
        bar->setRange(0, std::max(total, 1));
        bar->setValue(std::clamp(done, 0, std::max(total, 1)));
    });
    connect(m_task, &ScannerTask::logLine, this, [this](const QByteArray& line) {
        // Any line that does not start with a space is a command: it ticks the lights, and during
        // a send it is also shown on the command line.
        if (line.startsWith(' '))
            return; // a reply
        m_lights->tick();
        if (m_sending)
            m_command->setText(to_qstring(line.toStdString()));
    });

    // Only a send window has an upload model. Send, restore, sorting and tick syncing all return
    // early while m_upload is empty.
    if (m_purpose == Purpose::Send) {
        m_upload.emplace(m_env.ws);
        show_upload_list();
    }
    // Starting in NotConnected leaves only the connect button and the lists enabled until a
    // connect succeeds.
    set_state(State::NotConnected);
}

ScannerLinkWindow::~ScannerLinkWindow()
{
    // The task ends its session while the window is still whole: what the session
    // reports until then has a receiver.
    delete m_task;
}

// --- layout ---------------------------------------------------------------------------------

void ScannerLinkWindow::build()
{
    setObjectName(QStringLiteral("com396"));
    setWindowTitle(m_purpose == Purpose::Read ? QStringLiteral("Read Data") : QStringLiteral("Send Data"));
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    // The window's size follows its contents, so hiding one half in build() shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(build_upper());
    m_lower = build_lower();
    layout->addWidget(m_lower);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("linkStatusBar"));
    bar->setSizeGripEnabled(false);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(14);
    m_progress->setValue(0);
    bar->addWidget(m_progress, 1);
    m_lights = new ActivityLights(bar);
    bar->addPermanentWidget(m_lights);
    m_gauge = new MemoryGauge(bar);
    m_gauge->setMaximumHeight(14);
    bar->addPermanentWidget(m_gauge);
    layout->addWidget(bar);

    // Reading shows the upper half, sending the whole window without the read frame.
    if (m_purpose == Purpose::Read)
        m_lower->hide();
    else
        m_read_frame->hide();
}

QWidget* ScannerLinkWindow::build_upper()
{
    auto* upper = new QWidget(this);
    auto* grid = new QGridLayout(upper);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* caption = new QLabel(QStringLiteral("Systems Stored In Scanner:"), upper);
    m_scanner_list = checked_list({ QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Type") },
        { 15, 40, 35 }, "scannerList", upper);
    // A double click unticks every scanner row.
    connect(
        m_scanner_list, &QTreeWidget::itemDoubleClicked, this, [this] { tick_all(m_scanner_list, false); });

    m_select_all = named_button(QStringLiteral("Select All"), "scannerSelectAll", upper);
    m_unselect_all = named_button(QStringLiteral("Unselect All"), "scannerUnselectAll", upper);
    m_delete_all = named_button(QStringLiteral("Delete All"), "deleteAll", upper);
    m_delete = named_button(QStringLiteral("Delete System(s)"), "deleteSystems", upper);
    connect(m_select_all, &QPushButton::clicked, this, [this] { tick_all(m_scanner_list, true); });
    connect(m_unselect_all, &QPushButton::clicked, this, [this] { tick_all(m_scanner_list, false); });
    connect(m_delete_all, &QPushButton::clicked, this, [this] { delete_systems(true); });
    connect(m_delete, &QPushButton::clicked, this, [this] { delete_systems(false); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { m_select_all, m_unselect_all, m_delete_all, m_delete })
        buttons->addWidget(b);
    buttons->addStretch();
    // The status line shows the task's status reports as well as the help and backup texts set
    // below.
    m_status = red_label(QString(), "statusLine", upper);

    // For a scanner just cleared by hand there is nothing to keep.
    m_no_backup = new QCheckBox(QStringLiteral("No backup"), upper);
    m_no_backup->setObjectName(QStringLiteral("noBackup"));
    m_no_backup->setToolTip(QStringLiteral("Erase without first saving the systems to be erased in a backup "
                                           "folder under scanner-backups"));

    auto* status_row = new QHBoxLayout;
    status_row->addWidget(new QLabel(QStringLiteral("Status:"), upper));
    status_row->addWidget(m_status, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(caption);
    left->addWidget(m_scanner_list);
    left->addLayout(buttons);
    left->addWidget(m_no_backup);
    left->addLayout(status_row);

    auto* connect_frame = new QGroupBox(upper);
    connect_frame->setObjectName(QStringLiteral("connectFrame"));
    // Its text changes from here on: connect_scanner names the model, a success says "Connected",
    // and a failure restores this text.
    m_connect = named_button(QStringLiteral("Connect To Scanner"), "connectButton", connect_frame);
    connect(m_connect, &QPushButton::clicked, this, &ScannerLinkWindow::connect_scanner);
    m_connect_progress = new QProgressBar(connect_frame);
    m_connect_progress->setObjectName(QStringLiteral("connectProgress"));
    m_connect_progress->setTextVisible(false);
    m_connect_progress->setMaximumHeight(10);
    m_connect_progress->setValue(0);
    auto* connect_layout = new QVBoxLayout(connect_frame);
    connect_layout->addWidget(m_connect);
    connect_layout->addWidget(m_connect_progress);

    m_read_frame = new QGroupBox(QStringLiteral("Read Data:"), upper);
    m_read_frame->setObjectName(QStringLiteral("readFrame"));
    m_read_all = new QRadioButton(QStringLiteral("Read All Systems"), m_read_frame);
    m_read_all->setObjectName(QStringLiteral("readAll"));
    m_read_selected = new QRadioButton(QStringLiteral("Read Selected System"), m_read_frame);
    m_read_selected->setObjectName(QStringLiteral("readSelected"));
    m_add_to_browser = new QCheckBox(QStringLiteral("Add System(s) to Browser"), m_read_frame);
    m_add_to_browser->setObjectName(QStringLiteral("addToBrowser"));
    m_read = named_button(QStringLiteral("Read from Scanner"), "readButton", m_read_frame);
    // Read All ticks every scanner row. Both choices enable the read button only while connected,
    // since set_state enables it only once a choice exists.
    connect(m_read_all, &QRadioButton::clicked, this, [this] {
        tick_all(m_scanner_list, true);
        m_read->setEnabled(m_state == State::Connected);
    });
    connect(m_read_selected, &QRadioButton::clicked, this,
        [this] { m_read->setEnabled(m_state == State::Connected); });
    connect(m_read, &QPushButton::clicked, this, &ScannerLinkWindow::read_from_scanner);
    auto* read_layout = new QVBoxLayout(m_read_frame);
    read_layout->addWidget(m_read_all);
    read_layout->addWidget(m_read_selected);
    read_layout->addWidget(m_add_to_browser);
    read_layout->addWidget(m_read);

    auto* right = new QVBoxLayout;
    right->addWidget(connect_frame);
    right->addWidget(m_read_frame);
    // The one switch-off box is placed in the upper half for a read; build_lower places it for a
    // send.
    m_switch_off = new QCheckBox(QStringLiteral("Switch Scanner Off"), this);
    m_switch_off->setObjectName(QStringLiteral("switchOff"));
    if (m_purpose == Purpose::Read)
        right->addWidget(m_switch_off);
    right->addStretch();

    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnMinimumWidth(1, 210);
    return upper;
}

QWidget* ScannerLinkWindow::build_lower()
{
    auto* lower = new QWidget(this);
    auto* outer = new QVBoxLayout(lower);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* divider = new QFrame(lower);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    outer->addWidget(divider);

    auto* caption = new QLabel(QStringLiteral("Systems Available For Upload:"), lower);
    m_upload_list = checked_list({ QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Type"),
                                     QStringLiteral("Qkey"), QStringLiteral("Qkey2") },
        { 12, 35, 30, 15, 0 }, "uploadList", lower);
    // Qkey2 has a 0% width and stays hidden, but each row still carries its text.
    m_upload_list->setColumnHidden(4, true);
    m_upload_list->header()->setSectionsClickable(true);
    // Header clicks sort the upload list; sort_upload decides which columns are sortable.
    connect(m_upload_list->header(), &QHeaderView::sectionClicked, this, &ScannerLinkWindow::sort_upload);
    m_upload_select_all = named_button(QStringLiteral("Select All"), "uploadSelectAll", lower);
    m_upload_unselect_all = named_button(QStringLiteral("Unselect All"), "uploadUnselectAll", lower);
    connect(m_upload_select_all, &QPushButton::clicked, this, [this] { tick_all(m_upload_list, true); });
    connect(m_upload_unselect_all, &QPushButton::clicked, this, [this] { tick_all(m_upload_list, false); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_upload_select_all);
    buttons->addWidget(m_upload_unselect_all);
    buttons->addStretch();
    m_command = red_label(QString(), "commandLine", lower);

    auto* left = new QVBoxLayout;
    left->addWidget(caption);
    left->addWidget(m_upload_list);
    left->addLayout(buttons);
    left->addWidget(m_command);

    m_send_frame = new QGroupBox(QStringLiteral("Send Data:"), lower);
    m_send_frame->setObjectName(QStringLiteral("sendFrame"));
    m_send_all = new QRadioButton(QStringLiteral("Send All Systems"), m_send_frame);
    m_send_all->setObjectName(QStringLiteral("sendAll"));
    m_send_selected = new QRadioButton(QStringLiteral("Send Selected Systems"), m_send_frame);
    m_send_selected->setObjectName(QStringLiteral("sendSelected"));
    m_clear_first = new QCheckBox(QStringLiteral("Clear All Systems First"), m_send_frame);
    m_clear_first->setObjectName(QStringLiteral("clearFirst"));
    m_overwrite = new QCheckBox(QStringLiteral("Overwrite Systems with same name"), m_send_frame);
    m_overwrite->setObjectName(QStringLiteral("overwrite"));
    m_send_status = new QCheckBox(QStringLiteral("Send System Quickkey Status"), m_send_frame);
    m_send_status->setObjectName(QStringLiteral("sendStatus"));
    // The box starts from com_updqkeys, defaulting to 1, and finish writes its state back.
    m_send_status->setChecked(leading_int(read_setting(m_env.settings, "com_updqkeys", "1")) != 0);
    m_verify = new QCheckBox(QStringLiteral("Verify after sending"), m_send_frame);
    m_verify->setObjectName(QStringLiteral("verifyAfterSending"));
    m_send = named_button(QStringLiteral("Send to Scanner"), "sendButton", m_send_frame);
    m_restore = named_button(QStringLiteral("Restore Backup..."), "restoreBackup", m_send_frame);
    connect(m_restore, &QPushButton::clicked, this, &ScannerLinkWindow::restore_backup);
    connect(m_send_all, &QRadioButton::clicked, this, [this] { tick_all(m_upload_list, true); });
    // Clearing everything and overwriting by name exclude each other.
    connect(m_clear_first, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_overwrite->setChecked(false);
    });
    // Ticking overwrite unticks clear-first, the mirror of the handler above.
    connect(m_overwrite, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_clear_first->setChecked(false);
    });
    connect(m_send, &QPushButton::clicked, this, &ScannerLinkWindow::send_to_scanner);
    auto* send_layout = new QVBoxLayout(m_send_frame);
    for (QWidget* w : std::initializer_list<QWidget*> { m_send_all, m_send_selected, m_clear_first,
             m_overwrite, m_send_status, m_verify, m_send, m_restore })
        send_layout->addWidget(w);

    auto* right = new QVBoxLayout;
    right->addWidget(m_send_frame);
    if (m_purpose == Purpose::Send)
        right->addWidget(m_switch_off);
    right->addStretch();

    auto* grid = new QGridLayout;
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnMinimumWidth(1, 210);
    outer->addLayout(grid);
    return lower;
}

// The connect button works in NotConnected and Connected. The list buttons and both frames work
// only in Connected. The scanner list is off while connecting or closing, and the upload list only
// while closing.
void ScannerLinkWindow::set_state(State state)
{
    m_state = state;
    const bool connected = state == State::Connected;
    const bool idle = state == State::NotConnected || connected;
    m_connect->setEnabled(idle);
    for (QPushButton* b :
        { m_select_all, m_unselect_all, m_delete_all, m_delete, m_upload_select_all, m_upload_unselect_all })
        b->setEnabled(connected);
    m_read_frame->setEnabled(connected);
    m_send_frame->setEnabled(connected);
    // "Read from Scanner" waits for a read choice.
    m_read->setEnabled(connected && (m_read_all->isChecked() || m_read_selected->isChecked()));
    m_scanner_list->setEnabled(state != State::Connecting && state != State::Closing);
    m_upload_list->setEnabled(state != State::Closing);
}

void ScannerLinkWindow::set_status(const QString& text)
{
    m_status->setText(text);
}

// --- lists ----------------------------------------------------------------------------------

void ScannerLinkWindow::show_scanner_list()
{
    // The list is rebuilt from m_systems, so every rebuild drops the ticks. Each row keeps the
    // system's position for ticked_positions and start_send.
    m_scanner_list->clear();
    for (const ScannerSystem& s : m_systems) {
        QTreeWidgetItem* item = checked_row(
            m_scanner_list, { QString::number(s.position), to_qstring(s.name), to_qstring(s.type_text) });
        item->setData(0, kPositionRole, s.position);
    }
}

void ScannerLinkWindow::show_upload_list()
{
    m_upload_list->clear();
    if (!m_upload)
        return;
    // Upload rows take their tick from the model, so a rebuild after sorting keeps what
    // sync_upload_ticks stored.
    for (const UploadRow& row : m_upload->rows()) {
        QTreeWidgetItem* item = checked_row(m_upload_list,
            { QString::number(row.place), to_qstring(row.name), to_qstring(row.type), to_qstring(row.qkey),
                to_qstring(row.qkey2) });
        item->setData(0, kIndexRole, row.index);
        item->setCheckState(0, row.ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void ScannerLinkWindow::tick_all(QTreeWidget* list, bool on)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Positions come back in list order, which is the order of m_systems.
std::vector<int> ScannerLinkWindow::ticked_positions() const
{
    std::vector<int> out;
    for (int i = 0; i < m_scanner_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_scanner_list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            out.push_back(item->data(0, kPositionRole).toInt());
    }
    return out;
}

// The ticks are copied into the model by row number, which matches the model's order because
// show_upload_list builds the rows from rows() in turn.
void ScannerLinkWindow::sync_upload_ticks()
{
    if (!m_upload)
        return;
    for (int i = 0; i < m_upload_list->topLevelItemCount(); ++i)
        m_upload->tick(
            static_cast<std::size_t>(i), m_upload_list->topLevelItem(i)->checkState(0) == Qt::Checked);
}

void ScannerLinkWindow::sort_upload(int column)
{
    // Sorting is offered while a send can be started.
    if (!m_upload || !m_send->isEnabled() || !m_send_frame->isEnabled())
        return;
    // Column 0 (#) has no sort, and the hidden Qkey2 column (4) lies outside the table, so clicks
    // on either do nothing.
    static constexpr std::array<std::optional<UploadColumn>, 4> kColumns { std::nullopt, UploadColumn::Name,
        UploadColumn::Type, UploadColumn::Qkey };
    if (column < 0 || column >= static_cast<int>(kColumns.size())
        || !kColumns.at(static_cast<std::size_t>(column)))
        return;
    // The ticks are saved before the model reorders, otherwise the rebuilt list would lose changes
    // made since the last rebuild.
    sync_upload_ticks();
    m_upload->sort_by(*kColumns.at(static_cast<std::size_t>(column)));
    show_upload_list();
}

// --- connect --------------------------------------------------------------------------------

void ScannerLinkWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show schedules the automatic connect. A timer with the window as its context
    // does not fire once the window is destroyed.
    if (m_auto_connect_done)
        return;
    m_auto_connect_done = true;
    QTimer::singleShot(kAutoConnectMs, this, [this] {
        // If the user has already connected or closed meanwhile, the automatic connect does
        // nothing.
        if (m_state == State::NotConnected)
            connect_scanner();
    });
}

void ScannerLinkWindow::connect_scanner()
{
    // A reconnect from Connected is allowed; it empties the list first.
    if (m_state != State::NotConnected && m_state != State::Connected)
        return;
    m_connect->setText(QStringLiteral("Connect To ") + QString::fromLatin1(edition::model_name));
    m_systems.clear();
    show_scanner_list();
    // An auto-exclusive radio button cannot be unchecked while it is checked. Exclusivity is
    // lifted for the uncheck so a new read choice is needed after connecting.
    m_read_all->setAutoExclusive(false);
    m_read_all->setChecked(false);
    m_read_all->setAutoExclusive(true);
    m_connect_progress->setValue(0);
    set_state(State::Connecting);
    // The session gets its own copy of the serial settings through the capture.
    const SerialSettings serial = m_env.serial;
    m_task->run<ConnectResult>(
        this, [serial](Port& port, Link& link) { return scanner::connect_scanner(port, serial, link); },
        [this](ConnectResult& result, const std::vector<std::string>&) { connected(result); });
}

void ScannerLinkWindow::connected(ConnectResult& result)
{
    // Once any connect gets past opening the port, this stays true; finish talks to the scanner
    // only when it is set.
    m_port_opened = m_port_opened || result.outcome != ConnectOutcome::PortFailed;
    store_connect_result(m_env.settings, result);
    // A close asked for during the connect ends here, after the connect result has been stored in
    // the settings.
    if (m_state == State::Closing) {
        finish(false);
        return;
    }
    m_gauge->set_percent(result.memory_percent);
    m_connect_progress->setValue(0);
    switch (result.outcome) {
    case ConnectOutcome::Connected:
        m_systems = std::move(result.systems);
        show_scanner_list();
        m_connect->setText(QStringLiteral("Connected"));
        // A green read button marks that a read can now start.
        m_read->setStyleSheet(QStringLiteral("QPushButton:enabled { background: rgb(0, 192, 0); }"));
        set_state(State::Connected);
        break;
    case ConnectOutcome::WrongModel:
        // Not this scanner: the window goes a second later.
        finish(true);
        break;
    case ConnectOutcome::PortFailed:
    case ConnectOutcome::NoCommunication:
    case ConnectOutcome::ListStopped:
    case ConnectOutcome::Cancelled:
        m_connect->setText(QStringLiteral("Connect To Scanner"));
        set_state(State::NotConnected);
        // What to do about it, on the status line under the message.
        if (result.outcome == ConnectOutcome::PortFailed)
            set_status(to_qstring(port_failure_help(device_of(m_env.serial), result.open)));
        else if (result.outcome == ConnectOutcome::NoCommunication)
            set_status(to_qstring(no_answer_help(device_of(m_env.serial), m_env.serial.baud)));
        break;
    }
}

// --- read -----------------------------------------------------------------------------------

void ScannerLinkWindow::read_from_scanner()
{
    if (m_state != State::Connected || !(m_read_all->isChecked() || m_read_selected->isChecked()))
        return;
    const bool all = m_read_all->isChecked();
    if (all)
        tick_all(m_scanner_list, true);
    const ReadMode mode = read_mode(all, m_add_to_browser->isChecked());
    // The request is built from the ticked positions, after Read All has ticked every row.
    ReadRequest request = make_read_request(m_env.ws, mode, m_systems, ticked_positions());
    if (request.positions.empty()) {
        // Nothing ticked: the window closes without reading.
        finish(true);
        return;
    }
    // The open systems go with this read: their owner may keep them first, or stop it.
    const bool replaces = mode == ReadMode::ReplaceAll || mode == ReadMode::ReplaceSelected;
    // The hook is optional. If it is set and returns false, no read starts and the state stays
    // Connected.
    if (replaces && before_replacing && !before_replacing())
        return;
    set_state(State::Busy);
    m_progress->setValue(0);
    m_task->run<ReadResult>(
        this, [request = std::move(request)](Port&, Link& link) { return read_systems(link, request); },
        [this, mode](
            ReadResult& result, const std::vector<std::string>& log) { read_finished(result, mode, log); });
}

void ScannerLinkWindow::read_finished(ReadResult& result, ReadMode mode, const std::vector<std::string>& log)
{
    // Both logs are written before anything else, so they exist even if applying the result
    // reports problems.
    write_log(m_env.ws.folders().data / kReadLog, log);
    write_log(m_env.ws.folders().work_area / kGroupLog, group_replies(log));
    // What was read whole becomes open systems, even when the read was cut short.
    const ReadApplied applied = apply_read_result(m_env.ws, result, mode);
    // The owner is told only when at least one system became open.
    if (on_read_applied && !applied.indexes.empty())
        on_read_applied(applied);
    // Each problem becomes its own error message box.
    for (const std::string& problem : applied.problems)
        m_env.prompter.message(problem, {}, Prompter::Icon::Error);
    // A close asked for during the read ends here, after the read has been applied.
    if (m_state == State::Closing) {
        finish(false);
        return;
    }
    if (result.end == SessionEnd::Done) {
        finish(true);
        return;
    }
    // The read broke off: what is left is closing the window.
    set_state(State::Stopped);
}

// --- send -----------------------------------------------------------------------------------

void ScannerLinkWindow::send_to_scanner()
{
    if (m_state != State::Connected || !m_upload
        || !(m_send_all->isChecked() || m_send_selected->isChecked()))
        return;
    if (m_send_all->isChecked())
        tick_all(m_upload_list, true);
    // With Send Selected, the model takes the ticks as the user left them.
    sync_upload_ticks();
    const std::vector<int> indexes = m_upload->ticked_indexes();
    if (indexes.empty()) {
        m_env.prompter.message(std::string(kNoSystemsSelected));
        return;
    }
    start_send(make_send_snapshot(m_env.ws, indexes), m_env.quick_key_status.text());
}

void ScannerLinkWindow::restore_backup()
{
    if (m_state != State::Connected || !m_upload)
        return;
    // The backup picker opens in the data folder's backups folder.
    const fs::path root = m_env.ws.folders().data / std::string(kBackupsFolder);
    const auto chosen
        = m_env.prompter.open_file("Restore Backup", root.string(), std::string(kProfileFilter));
    if (!chosen)
        return;
    // A file that cannot be read shows its error; a readable file without systems shows the
    // no-systems message.
    FileSnapshot files = snapshot_of_files({ *chosen });
    if (!files) {
        m_env.prompter.message(files.error, {}, Prompter::Icon::Error);
        return;
    }
    if (files.snapshot.systems.empty()) {
        m_env.prompter.message(std::string(kNoSystemsSelected));
        return;
    }
    // A backup's own quick keys win; without them, the application's current status is sent.
    start_send(std::move(files.snapshot), files.quick_keys.value_or(m_env.quick_key_status.text()));
}

fs::path ScannerLinkWindow::backup_folder() const
{
    // An empty path means no backup. It is read when the send or deletion is set up, not when the
    // checkbox changes.
    if (m_no_backup->isChecked())
        return {};
    return backup_folder_for(m_env.ws.folders().data, std::chrono::system_clock::now());
}

void ScannerLinkWindow::start_send(SendSnapshot snapshot, const std::string& quick_keys)
{
    // Clear-first takes precedence over overwrite, though the handlers in build_lower keep the two
    // from being ticked together.
    const ReplaceChoice choice = m_clear_first->isChecked() ? ReplaceChoice::ClearAll
        : m_overwrite->isChecked()                          ? ReplaceChoice::OverwriteSameName
                                                            : ReplaceChoice::Keep;
    Deletions deletions = deletions_before_send(choice, m_systems, snapshot);
    // A trunked system erased to make room would come back without its trunk frequencies.
    confirm_trunked_erase(deletions, snapshot, [this](const ScannerSystem& s) {
        return m_env.prompter.question_each(
            trunked_erase_question(trimmed(s.name)), std::string(kEraseTitle), Prompter::Icon::Warning);
    });
    // The overwrite log is written before any question, so it exists even when the user then
    // declines.
    if (choice == ReplaceChoice::OverwriteSameName)
        write_log(m_env.ws.folders().work_area / kOverwriteLog, deletions.overwrite_log);
    // This check comes after the trunked-system questions, which are given the snapshot.
    if (snapshot.systems.empty()) {
        m_env.prompter.message(std::string(kNoSystemsSelected));
        return;
    }
    if (!deletions.systems.empty()) {
        // The scanner rows about to go are ticked while the question is asked.
        tick_all(m_scanner_list, false);
        for (int i = 0; i < m_scanner_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_scanner_list->topLevelItem(i);
            const int position = item->data(0, kPositionRole).toInt();
            const bool goes = std::any_of(deletions.systems.begin(), deletions.systems.end(),
                [position](const ScannerSystem& s) { return s.position == position; });
            item->setCheckState(0, goes ? Qt::Checked : Qt::Unchecked);
        }
        // Declining here leaves only the changed ticks on the scanner list.
        if (m_env.prompter.question(
                std::string(kEraseQuestion), std::string(kEraseTitle), Prompter::Icon::Warning, false)
            != Prompter::Answer::Yes)
            return; // nothing is deleted and nothing sent
    }
    SendOptions options;
    options.delete_first = std::move(deletions.systems);
    options.send_status = m_send_status->isChecked();
    options.status = quick_keys;
    // A backup folder is asked for only when systems will be erased, so a plain send makes none.
    if (!options.delete_first.empty())
        options.backup_folder = backup_folder();
    const bool verify = m_verify->isChecked();

    set_state(State::Busy);
    // While m_sending is set, the command handler shows each command sent.
    m_sending = true;
    m_progress->setValue(0);
    // The snapshot and options move into the session; the window keeps neither.
    m_task->run<CheckedSend>(
        this,
        [snapshot = std::move(snapshot), options = std::move(options), verify](
            Port&, Link& link) { return send_checked(link, snapshot, options, verify); },
        [this](CheckedSend& result, const std::vector<std::string>& log) { send_finished(result, log); });
}

void ScannerLinkWindow::send_finished(CheckedSend& checked, const std::vector<std::string>& log)
{
    const SendResult& result = checked.send;
    m_sending = false;
    write_log(m_env.ws.folders().data / kSendLog, without_status(log));
    // A negative percent leaves the gauge as it was.
    if (result.memory_percent >= 0)
        m_gauge->set_percent(result.memory_percent);
    // "Done" only when the scanner stored everything; else how many records it did not
    // (the send's end message has named them). The check and the backup follow.
    if (m_state != State::Closing) {
        std::string status = result.status_text();
        // The status then ends in ", checked" or, for example, ", 3 differences".
        if (checked.verify.checked)
            status += checked.verify.differences.empty()
                ? std::string(", checked")
                : ", " + num(static_cast<long long>(checked.verify.differences.size())) + " differences";
        set_status(to_qstring(status));
    }
    if (result.backup.done)
        m_env.prompter.message(result.backup.text());
    if (on_send_finished)
        on_send_finished(result);
    // A send ends in the window closing, after an error too.
    finish(m_state != State::Closing);
}

// --- delete ---------------------------------------------------------------------------------

void ScannerLinkWindow::delete_systems(bool all)
{
    if (m_state != State::Connected)
        return;
    // Delete All ticks every row before the question, and the ticks stay if the answer is No.
    if (all)
        tick_all(m_scanner_list, true);
    if (m_env.prompter.question(
            std::string(kEraseQuestion), std::string(kEraseTitle), Prompter::Icon::Warning, false)
        != Prompter::Answer::Yes)
        return;
    // Systems are gathered in ticked order; a ticked position missing from m_systems adds nothing.
    std::vector<ScannerSystem> systems;
    for (int position : ticked_positions())
        for (const ScannerSystem& s : m_systems)
            if (s.position == position)
                systems.push_back(s);
    set_state(State::Busy);
    set_status(to_qstring(kErasingSystems));
    m_task->run<DeleteResult>(
        this,
        [systems = std::move(systems), backup = backup_folder()](
            Port&, Link& link) { return scanner::delete_systems(link, systems, backup); },
        [this](DeleteResult& result, const std::vector<std::string>&) { deleted(result); });
}

void ScannerLinkWindow::deleted(DeleteResult& result)
{
    if (m_state == State::Closing) {
        finish(false);
        return;
    }
    if (result.memory_percent >= 0)
        m_gauge->set_percent(result.memory_percent);
    // The list as the scanner holds it now; a list that could not be read is empty. A
    // deletion that stopped before erasing anything (its backup failed) leaves it as it was.
    if (result.list_outcome == ConnectOutcome::Connected)
        m_systems = std::move(result.systems);
    else if (!result.deleted.empty() || result.end == SessionEnd::Done)
        m_systems.clear();
    // The list is shown again whichever branch ran, which clears every tick.
    show_scanner_list();
    m_progress->setValue(0);
    set_state(State::Connected);
    // A backup's text replaces the erasing status.
    if (result.backup.done)
        set_status(to_qstring(result.backup.text()));
}

// --- closing --------------------------------------------------------------------------------

void ScannerLinkWindow::closeEvent(QCloseEvent* event)
{
    // Until finish's session has ended, a close becomes request_close, so the port is dealt with
    // before the window goes.
    if (m_may_close) {
        event->accept();
        return;
    }
    event->ignore();
    request_close();
}

// Escape and other rejects follow the same rule as closeEvent.
void ScannerLinkWindow::reject()
{
    if (m_may_close) {
        QDialog::reject();
        return;
    }
    request_close();
}

void ScannerLinkWindow::request_close()
{
    // Repeated close requests after the first are ignored.
    if (m_state == State::Closing)
        return;
    // Whether the task is running is read before the state changes to Closing.
    const bool running = m_task->running();
    set_state(State::Closing);
    set_status(QStringLiteral("Closing"));
    if (running) {
        // The session ends before its next command; its result then finishes the close.
        m_task->cancel();
        return;
    }
    finish(false);
}

void ScannerLinkWindow::finish(bool after_transfer)
{
    // Only the first call runs; the paths that reach finish from a result or from request_close
    // cannot start a second closing session.
    if (m_finishing)
        return;
    m_finishing = true;
    set_state(State::Closing);
    // The quick-key checkbox is stored here, so it survives both a transfer and a cancelled close.
    write_setting(m_env.settings, "com_updqkeys", m_send_status->isChecked() ? "1" : "0");
    const bool switch_off = m_switch_off->isChecked();
    const bool opened = m_port_opened;
    m_task->run<int>(
        this,
        [after_transfer, switch_off, opened](Port& port, Link& link) {
            // The session talks to the scanner only if a connect ever opened the port and it is
            // still open. After a transfer, the link is closed with the switch-off choice;
            // otherwise the session only leaves program mode. The port is closed in every case.
            if (opened && port.is_open()) {
                if (after_transfer)
                    close_link(link, switch_off);
                else
                    run_session(link, [&] { link.leave_program_mode(); });
            }
            port.close();
            return 0;
        },
        [this](int&, const std::vector<std::string>&) {
            // This flag is set before done(), so any later close or reject goes straight through
            // instead of starting another finish.
            m_may_close = true;
            QDialog::done(QDialog::Accepted);
        });
}

void ScannerLinkWindow::write_log(
    const std::filesystem::path& file, const std::vector<std::string>& lines) const
{
    // The logs are for diagnosis only: a log that cannot be written is no error.
    write_file_atomic(file, join_crlf(lines));
}

} // namespace kyn::ui
