// The domain first: its names must be declared before Qt's.
#include "core/file_io.h"
#include "core/text.h"

#include "ui/qt_text.h"
#include "ui/scanner_ports.h"
#include "ui/scanner_task.h"
#include "ui/serial_port.h"
#include "ui/serial_setup_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kyn::ui {
namespace {

using namespace scanner;

/// The rates the list offers; 115200 is not among them in this edition.
constexpr std::array<int, 4> kListedRates { 9600, 19200, 38400, 57600 };
// The rate select_baud falls back to when a stored rate is not in the list. It must be one of
// kListedRates, because select_baud takes the front of what this search finds.
constexpr int kFallbackBaud = 57600;
// Button ids for the choices that are not numbered ports. They lie above every listed port id
// (1..kListedPorts), so chosen() can tell a com number from these by the id alone.
constexpr int kOtherId = 100;
constexpr int kDeviceId = 101;
constexpr int kSimulatedId = 102;

// The steps shown under the window only after an auto-detect finds no scanner (see detected). The
// label reads the text as Latin-1.
const char* const kHelp = "How to Check Scanner Communication Settings:\n"
                          "- Switch On Scanner\n"
                          "- Press MENU\n"
                          "- Scroll to SETTINGS\n"
                          "- Press E\n"
                          "- Scroll to PC CONTROL\n"
                          "- Press E\n"
                          "- Select 57600 bps or 115200 bps\n"
                          "- Press E\n"
                          "- Press MENU triwe to leave menu\n"
                          "- Press software AUTODETECT button";

// The device list leaves out every path under /dev/ttyS. Any other path the system lists, such as
// /dev/ttyUSB0, is offered under "device:".
bool is_numbered_port(const QString& device)
{
    return device.startsWith(QStringLiteral("/dev/ttyS"));
}

} // namespace

// Builds every widget first, then shows `settings` and probes the ports. The probe runs last
// because it colours port buttons that must already exist.
SerialSetupDialog::SerialSetupDialog(const SerialSettings& settings, std::filesystem::path ini,
    std::filesystem::path data_folder, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_ini(std::move(ini))
    , m_data_folder(std::move(data_folder))
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("comsetup"));
    setWindowTitle(QStringLiteral("RS232C setup:"));
    setModal(true);
    // The task runs auto-detect over ports from ScannerPorts::serial_factory with default link
    // timing. Messages that the session reports are passed to the prompter.
    m_task = new ScannerTask(ScannerPorts::serial_factory(), LinkTiming {}, this);
    m_task->set_message_handler([this](const std::string& text) { m_prompter.message(text); });

    m_choices = new QButtonGroup(this);
    auto* ports = new QGroupBox(QStringLiteral("Port:"), this);
    auto* port_grid = new QGridLayout(ports);
    // The com buttons are laid out by column, four to a column: row i % 4, column i / 4, so
    // com1..com4 fill column 0 and com5..com8 fill column 1. Each button's group id is its port
    // number, which chosen() reads back.
    for (int i = 0; i < kListedPorts; ++i) {
        auto* choice = new QRadioButton(QStringLiteral("com%1").arg(i + 1), ports);
        choice->setObjectName(QStringLiteral("com%1").arg(i + 1));
        // The tool tip shows the device path that port_device gives for this number.
        choice->setToolTip(to_qstring(port_device(i + 1)));
        m_ports.at(static_cast<std::size_t>(i)) = choice;
        m_choices->addButton(choice, i + 1);
        port_grid->addWidget(choice, i % 4, i / 4);
    }
    m_other = new QRadioButton(QStringLiteral("other:"), ports);
    m_other->setObjectName(QStringLiteral("otherPort"));
    m_choices->addButton(m_other, kOtherId);
    m_other_field = new QLineEdit(ports);
    m_other_field->setObjectName(QStringLiteral("otherField"));
    // The field takes up to three characters. chosen() passes its text through clamp_port, so a
    // typed number out of range is brought into range there, not here.
    m_other_field->setMaxLength(3);
    m_other_field->setFixedWidth(40);
    m_other_field->setToolTip(QStringLiteral("enter comport number 9 - 19"));
    // eventFilter swallows Enter in this field, so the key does not reach the dialog's default
    // button.
    m_other_field->installEventFilter(this);
    auto* other_row = new QHBoxLayout;
    other_row->addWidget(m_other);
    other_row->addWidget(m_other_field);
    other_row->addStretch();
    port_grid->addLayout(other_row, 4, 0, 1, 2);

    m_device = new QRadioButton(QStringLiteral("device:"), ports);
    m_device->setObjectName(QStringLiteral("devicePort"));
    m_choices->addButton(m_device, kDeviceId);
    m_device_field = new QComboBox(ports);
    m_device_field->setObjectName(QStringLiteral("deviceField"));
    m_device_field->setEditable(true);
    m_device_field->setMinimumWidth(170);
    m_device_field->setToolTip(
        QStringLiteral("a serial device such as /dev/ttyUSB0, or the path of a pseudo-terminal"));
    // A USB adapter is told by what the system reports of it, shown beside its path.
    auto* device_info = new QLabel(ports);
    device_info->setObjectName(QStringLiteral("deviceInfo"));
    // Each listed device carries the system's description as its item tool tip. The label beside
    // the box shows the same description for whatever text is current.
    for (const QString& device : serial_devices())
        if (!is_numbered_port(device)) {
            m_device_field->addItem(device);
            m_device_field->setItemData(
                m_device_field->count() - 1, serial_device_description(device), Qt::ToolTipRole);
        }
    // The lambda looks the path up in the system's port list on every change, whether typed or
    // picked. A path the system does not list empties the label.
    connect(m_device_field, &QComboBox::currentTextChanged, device_info,
        [device_info](const QString& path) { device_info->setText(serial_device_description(path)); });
    // The box starts with empty text. show_settings then puts a device path in it only when the
    // settings name one.
    m_device_field->setCurrentText(QString());
    // Typing a path chooses it.
    connect(m_device_field, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Only non-empty text selects "device:". click() is used rather than setChecked so that
        // the group's idClicked fires too, which enables "Ok".
        if (!text.isEmpty() && !m_device->isChecked())
            m_device->click();
    });
    auto* device_row = new QHBoxLayout;
    device_row->addWidget(m_device);
    device_row->addWidget(m_device_field, 1);
    device_row->addWidget(device_info);
    port_grid->addLayout(device_row, 5, 0, 1, 2);

    m_simulated = new QRadioButton(to_qstring(kSimulatedChoice), ports);
    m_simulated->setObjectName(QStringLiteral("simulatedPort"));
    m_simulated->setToolTip(
        QStringLiteral("A scanner simulated inside this program, to try every scanner function"));
    m_choices->addButton(m_simulated, kSimulatedId);
    port_grid->addWidget(m_simulated, 6, 0, 1, 2);

    auto* rates = new QGroupBox(QStringLiteral("Baudrate:"), this);
    m_baud = new QListWidget(rates);
    m_baud->setObjectName(QStringLiteral("baudList"));
    // One list entry per listed rate. detected() may add one more for a found rate the list lacks.
    for (int baud : kListedRates)
        m_baud->addItem(QString::number(baud));
    m_baud->setFixedSize(90, 90);
    auto* rate_layout = new QVBoxLayout(rates);
    rate_layout->addWidget(m_baud);
    rate_layout->addStretch();

    m_cautious = new QCheckBox(QStringLiteral("cautious timing"), this);
    m_cautious->setObjectName(QStringLiteral("cautiousTiming"));
    m_cautious->setToolTip(QStringLiteral("Full pauses between commands, for a scanner that needs its time"));

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    // "Ok" stays disabled until a port choice is clicked or an auto-detect finishes.
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    m_detect = new QPushButton(QStringLiteral("AutoDetect Scanner"), this);
    m_detect->setObjectName(QStringLiteral("autoDetect"));
    m_detect->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &SerialSetupDialog::ok);
    connect(m_cancel, &QPushButton::clicked, this, &SerialSetupDialog::reject);
    connect(m_detect, &QPushButton::clicked, this, &SerialSetupDialog::auto_detect);
    // Any click on a port choice enables "Ok", except while a detect runs. In that case detected()
    // sets "Ok" when the run ends.
    connect(m_choices, &QButtonGroup::idClicked, this, [this] { m_ok->setEnabled(!detecting()); });

    m_help = new QLabel(QString::fromLatin1(kHelp), this);
    m_help->setObjectName(QStringLiteral("helpText"));
    m_help->hide();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addSpacing(12);
    buttons->addWidget(m_detect);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(ports);
    top->addWidget(rates);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // The window keeps the layout's size, so showing the help label after a failed detect makes
    // the window grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(m_cautious);
    layout->addWidget(m_help);

    // Settings are shown before the probe so the stored choice is checked before the port buttons
    // are coloured.
    show_settings(m_settings);
    probe();
}

SerialSetupDialog::~SerialSetupDialog()
{
    // The task ends its session while the window is still whole: what the session
    // reports until then has a receiver.
    delete m_task;
}

bool SerialSetupDialog::detecting() const
{
    return m_task->running();
}

bool SerialSetupDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the "other:" field is swallowed: it neither presses "Ok" nor beeps.
    if (watched == m_other_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SerialSetupDialog::reject()
{
    // A running auto-detect ends before its next command; the task waits for it.
    m_task->cancel();
    QDialog::reject();
}

// Cases are checked in this order: the simulated device name, then any other non-empty device
// path, then a port 1..kListedPorts, and otherwise "other:" with the number. Example: port 12 with
// no device checks "other:" and writes "12". setChecked does not emit idClicked, so this leaves
// "Ok" as it was.
void SerialSetupDialog::show_settings(const SerialSettings& settings)
{
    if (settings.device == kSimulatedDevice) {
        m_simulated->setChecked(true);
    } else if (!settings.device.empty()) {
        m_device->setChecked(true);
        m_device_field->setCurrentText(path_to_qstring(settings.device));
    } else if (settings.port >= 1 && settings.port <= kListedPorts) {
        port_choice(settings.port)->setChecked(true);
    } else {
        m_other->setChecked(true);
        m_other_field->setText(QString::number(settings.port));
    }
    select_baud(settings.baud);
    m_cautious->setChecked(settings.cautious);
}

// Example: 115200 is not listed, so 57600 is selected. Once detected() has added a found rate to
// the list, that rate is found here directly.
void SerialSetupDialog::select_baud(int baud)
{
    auto items = m_baud->findItems(QString::number(baud), Qt::MatchExactly);
    if (items.isEmpty())
        items = m_baud->findItems(QString::number(kFallbackBaud), Qt::MatchExactly);
    m_baud->setCurrentItem(items.front());
}

// Opens each port 1..kMaxPort at 9600 through serial_device_opens, on the calling thread while the
// window is built. Only ports 1..kListedPorts have a button to colour.
void SerialSetupDialog::probe()
{
    // Each port is opened and closed: blue when it opened, red when it did not.
    for (int port = 1; port <= kMaxPort; ++port) {
        const bool opens = serial_device_opens(port_device(port));
        if (port <= kListedPorts) {
            QRadioButton* choice = port_choice(port);
            QPalette palette = choice->palette();
            palette.setColor(QPalette::WindowText, opens ? Qt::blue : Qt::red);
            choice->setPalette(palette);
        }
    }
}

// Starts from the settings the window opened on, so any field this window does not edit keeps its
// value. If no button is checked, port and device stay as they were. The "device:" case keeps the
// old port number.
SerialSettings SerialSetupDialog::chosen() const
{
    SerialSettings s = m_settings;
    const int id = m_choices->checkedId();
    if (id >= 1 && id <= kListedPorts) {
        s.port = id;
        s.device.clear();
    } else if (id == kOtherId) {
        // Whatever was typed in the field passes through clamp_port; an empty field is converted
        // the same way.
        s.port = clamp_port(from_qstring(m_other_field->text()));
        s.device.clear();
    } else if (id == kDeviceId) {
        s.device = path_from_qstring(m_device_field->currentText().trimmed());
    } else if (id == kSimulatedId) {
        s.device = std::string(kSimulatedDevice);
    }
    // If no rate is selected, the stored baud is kept.
    if (const QListWidgetItem* item = m_baud->currentItem())
        s.baud = item->text().toInt();
    s.cautious = m_cautious->isChecked();
    return s;
}

// A failed write is only reported. The window still closes with accept, so the caller sees it as
// accepted.
void SerialSetupDialog::ok()
{
    const SerialSettings s = chosen();
    if (!write_serial_settings(m_ini, s))
        m_prompter.message(
            "The serial settings could not be written to " + m_ini.string(), {}, Prompter::Icon::Warning);
    accept();
}

// A list given through set_detect_ports replaces everything below. Otherwise the order is:
// numbered ports 1..kMaxPort, each as its number with no path; then every listed device; then a
// typed path not already among them. Each path goes in as port 0, which detected() reads as "by
// path".
std::vector<DetectPort> SerialSetupDialog::detect_ports() const
{
    if (!m_detect_ports.empty())
        return m_detect_ports;
    std::vector<DetectPort> ports;
    for (int port = 1; port <= kMaxPort; ++port)
        ports.push_back({ port, {} });
    // Then the machine's other serial devices (USB cables) and a typed path.
    std::vector<std::string> devices;
    for (int i = 0; i < m_device_field->count(); ++i)
        devices.push_back(path_from_qstring(m_device_field->itemText(i)));
    const std::string typed = path_from_qstring(m_device_field->currentText().trimmed());
    if (!typed.empty() && std::find(devices.begin(), devices.end(), typed) == devices.end())
        devices.push_back(typed);
    for (auto& device : devices)
        ports.push_back({ 0, device });
    return ports;
}

// The port list is built here on the calling thread and moved into the job, so the job reads no
// widget. Cancel stays enabled, which lets reject() stop the run.
void SerialSetupDialog::auto_detect()
{
    if (detecting())
        return;
    for (QWidget* w : std::initializer_list<QWidget*> { m_ok, m_detect })
        w->setEnabled(false);
    setCursor(Qt::WaitCursor);
    std::vector<DetectPort> ports = detect_ports();
    m_task->run<DetectResult>(
        this,
        [ports = std::move(ports)](
            Port& port, Link& link) { return scanner::auto_detect(port, link, ports); },
        [this](DetectResult& result, const std::vector<std::string>&) { detected(result); });
}

// The cursor and the detect button come back on every path out. A cancelled run writes no log and
// shows nothing. Both found and not-found runs write the log to comdetect.txt first.
void SerialSetupDialog::detected(DetectResult& result)
{
    unsetCursor();
    m_detect->setEnabled(true);
    if (result.cancelled)
        return;
    write_file_atomic(m_data_folder / "comdetect.txt", join_crlf(result.log));
    if (!result.found) {
        // "Ok" is enabled again only if some port choice is checked.
        m_ok->setEnabled(m_choices->checkedButton() != nullptr);
        m_prompter.message(detect_failure_message(result.last_reply));
        m_help->show();
        return;
    }
    // Found: shown in the window; only "Ok" stores it.
    SerialSettings found = chosen();
    found.baud = result.baud;
    if (result.where.port > 0) {
        found.port = result.where.port;
        found.device.clear();
    } else {
        found.device = result.where.device;
    }
    // A found rate the list lacks, e.g. 115200, is added so that select_baud shows it instead of
    // falling back.
    if (m_baud->findItems(QString::number(result.baud), Qt::MatchExactly).isEmpty())
        m_baud->addItem(QString::number(result.baud));
    show_settings(found);
    m_ok->setEnabled(true);
    m_prompter.message(detect_success_message());
}

} // namespace kyn::ui
