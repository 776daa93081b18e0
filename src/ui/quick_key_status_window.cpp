// The domain first: its names must be declared before Qt's.
#include "core/text.h"

#include "ui/named_button.h"
#include "ui/qt_text.h"
#include "ui/quick_key_status_window.h"
#include "ui/scanner_task.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyn::ui {
namespace {

using namespace scanner;

// The property in which each box carries its key; eventFilter reads it back to learn which key the
// pointer entered.
const char* const kKeyProperty = "quickKey";

} // namespace

QuickKeyStatusWindow::QuickKeyStatusWindow(ScannerEnvironment env, QWidget* parent)
    : QDialog(parent)
    , m_env(env)
    , m_boxes(m_env.ws.tables(), m_env.quick_key_status)
{
    setObjectName(QStringLiteral("systemQuickKeys"));
    setWindowTitle(QStringLiteral("System Quickkeys "));
    setModal(true);
    // The task is parented to the window but deleted in the destructor; what it reports goes to
    // the environment's prompter.
    m_task = new ScannerTask(m_env.ports.factory(m_env.serial), m_env.timing(), this);
    m_task->set_message_handler([this](const std::string& text) { m_env.prompter.message(text); });

    auto* frame = new QGroupBox(QStringLiteral("System Quickkeys Preset Status:"), this);
    auto* boxes = new QHBoxLayout(frame);
    // Keys in keypad order: 1..9, then 0.
    for (int place = 0; place < kKeypadKeys; ++place) {
        // Places 0..8 give keys 1..9 and place 9 gives key 0, e.g. (9 + 1) % 10 = 0.
        const int key = (place + 1) % kKeypadKeys;
        auto* box = new QCheckBox(QString::number(key), frame);
        box->setObjectName(QStringLiteral("qkeyBox%1").arg(key));
        box->setProperty(kKeyProperty, key);
        box->setAutoFillBackground(true);
        // Boxes the model calls not visible stay in the array, hidden, so every key still has a
        // box.
        box->setVisible(SystemQuickKeyBoxes::visible(key));
        // The window watches each box's events to see when the pointer enters it.
        box->installEventFilter(this);
        // A click changes the model at once; the box already shows its new tick, so nothing is
        // redrawn.
        connect(box, &QCheckBox::clicked, this, [this, key](bool on) { m_boxes.set_ticked(key, on); });
        // Boxes are stored by key, not by place, so box(key), show_boxes and read_boxes index them
        // by key.
        m_boxes_shown.at(static_cast<std::size_t>(key)) = box;
        boxes->addWidget(box);
    }
    auto* green_note = new QLabel(
        QStringLiteral("Green background: One or more systems are assigned to this QuickKey."), this);

    m_on = named_button(QStringLiteral("On"), "onButton", this);
    m_off = named_button(QStringLiteral("Off"), "offButton", this);
    m_auto = named_button(QStringLiteral("AutoEnable  Qkeys"), "autoEnableButton", this);
    connect(m_on, &QPushButton::clicked, this, [this] {
        // The model changes every key, then the boxes are redrawn from it.
        m_boxes.set_all(true);
        show_boxes();
    });
    connect(m_off, &QPushButton::clicked, this, [this] {
        m_boxes.set_all(false);
        show_boxes();
    });
    connect(m_auto, &QPushButton::clicked, this, [this] {
        m_boxes.auto_enable();
        show_boxes();
    });

    m_hover_caption = new QLabel(
        QStringLiteral("Move mouse over System QuickKey to see systems assigned to that quickkey."), this);
    m_hover_caption->setObjectName(QStringLiteral("hoverCaption"));
    m_systems = new QListWidget(this);
    m_systems->setObjectName(QStringLiteral("systemsList"));
    m_systems->setSortingEnabled(true);
    m_systems->setToolTip(QStringLiteral("Systemlist, click Qkeynumber to see list of systems"));
    m_systems->setFixedSize(220, 140);
    // The caption wraps at the list's width: the window is as wide as its content and
    // keeps its size when the caption changes under the pointer.
    m_hover_caption->setWordWrap(true);
    m_hover_caption->setFixedWidth(m_systems->width());
    m_hover_caption->setFixedHeight(m_hover_caption->heightForWidth(m_systems->width()));
    // Single shot and restarted on every hover, so the list is filled only once the pointer has
    // rested on a key for kListDelayMs (500 ms).
    m_list_timer.setSingleShot(true);
    m_list_timer.setInterval(kListDelayMs);
    connect(&m_list_timer, &QTimer::timeout, this, [this] {
        m_systems->clear();
        // Before any hover m_hovered is -1, and the list stays empty.
        if (m_hovered < 0)
            return;
        for (const std::string& entry : m_boxes.systems_on(m_hovered))
            m_systems->addItem(to_qstring(entry));
    });

    m_read = named_button(QStringLiteral("Read From Scanner"), "readButton", this);
    m_send = named_button(QStringLiteral("Send To Scanner"), "sendButton", this);
    connect(m_read, &QPushButton::clicked, this, &QuickKeyStatusWindow::read_from_scanner);
    connect(m_send, &QPushButton::clicked, this, &QuickKeyStatusWindow::send_to_scanner);
    // The read and send buttons show only when the qkeysrs setting reads as 0, which is also the
    // value used when it is unset.
    const bool exchanges = leading_int(read_setting(m_env.settings, "qkeysrs", "0")) == 0;
    m_read->setVisible(exchanges);
    m_send->setVisible(exchanges);

    m_ok = named_button(QStringLiteral("Ok"), "okButton", this);
    m_cancel = named_button(QStringLiteral("Cancel"), "cancelButton", this);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Ok stores the boxes as the environment's status; Cancel leaves the stored status as it
        // was, unless a read from the scanner already replaced it.
        m_env.quick_key_status = m_boxes.status();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QuickKeyStatusWindow::reject);

    auto* row = new QHBoxLayout;
    for (QPushButton* b : { m_on, m_off, m_auto })
        row->addWidget(b);
    row->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(frame);
    left->addWidget(green_note);
    left->addLayout(row);
    left->addStretch();
    auto* exchange = new QHBoxLayout;
    exchange->addWidget(m_read);
    exchange->addWidget(m_send);
    exchange->addStretch();
    exchange->addWidget(m_cancel);
    exchange->addWidget(m_ok);
    left->addLayout(exchange);
    auto* right = new QVBoxLayout;
    right->addWidget(m_hover_caption);
    right->addWidget(m_systems);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(left);
    layout->addLayout(right);

    show_boxes();
}

QuickKeyStatusWindow::~QuickKeyStatusWindow()
{
    // The task ends its session while the window is still whole: what the session
    // reports until then has a receiver.
    delete m_task;
}

bool QuickKeyStatusWindow::busy() const
{
    return m_task->running();
}

void QuickKeyStatusWindow::show_boxes()
{
    for (int key = 0; key < kKeypadKeys; ++key) {
        QCheckBox* box = m_boxes_shown.at(static_cast<std::size_t>(key));
        // The tick comes from the model, and the background is light green where the model marks
        // the key green, white otherwise.
        box->setChecked(m_boxes.ticked(key));
        // The Window colour fills the box only because setAutoFillBackground was set when the box
        // was made.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, m_boxes.green(key) ? QColor(0xC0, 0xFF, 0xC0) : QColor(Qt::white));
        box->setPalette(palette);
    }
}

void QuickKeyStatusWindow::read_boxes()
{
    // Copies every box's tick into the model, so the model matches what is shown before its status
    // is sent.
    for (int key = 0; key < kKeypadKeys; ++key)
        m_boxes.set_ticked(key, m_boxes_shown.at(static_cast<std::size_t>(key))->isChecked());
}

bool QuickKeyStatusWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        // Only the key boxes carry the property; for any other watched object nothing happens
        // here.
        const QVariant key = watched->property(kKeyProperty);
        if (key.isValid())
            hover(key.toInt());
    }
    // The event is never consumed here; the base class decides.
    return QDialog::eventFilter(watched, event);
}

void QuickKeyStatusWindow::hover(int key)
{
    m_hovered = key;
    // The caption changes at once; the list changes only when the timer fires.
    m_hover_caption->setText(QStringLiteral("Systems assigned to Qkey: %1").arg(key));
    m_list_timer.start();
}

void QuickKeyStatusWindow::set_busy(bool busy)
{
    // While an exchange runs, every button except Cancel and every box is disabled, so Cancel can
    // still end it.
    for (QPushButton* b : { m_on, m_off, m_auto, m_ok, m_read, m_send })
        b->setEnabled(!busy);
    for (QCheckBox* box : m_boxes_shown)
        box->setEnabled(!busy);
}

void QuickKeyStatusWindow::read_from_scanner()
{
    // A press while an exchange runs does nothing.
    if (busy())
        return;
    set_busy(true);
    // The serial settings are copied into the job, which then holds its own values rather than
    // reading the window's.
    const SerialSettings serial = m_env.serial;
    m_task->run<QuickKeyStatusResult>(
        this, [serial](Port& port, Link& link) { return read_quick_key_status(port, serial, link); },
        [this](QuickKeyStatusResult& result, const std::vector<std::string>&) { finished(result, true); });
}

void QuickKeyStatusWindow::send_to_scanner()
{
    if (busy())
        return;
    // The boxes are read into the model first, and the status to send is stored in the environment
    // before the exchange starts, whatever its outcome.
    read_boxes();
    const SystemQuickKeyStatus status = m_boxes.status();
    m_env.quick_key_status = status;
    set_busy(true);
    const SerialSettings serial = m_env.serial;
    m_task->run<QuickKeyStatusResult>(
        this,
        [serial, status](
            Port& port, Link& link) { return send_quick_key_status(port, serial, link, status); },
        [this](QuickKeyStatusResult& result, const std::vector<std::string>&) { finished(result, false); });
}

void QuickKeyStatusWindow::finished(QuickKeyStatusResult& result, bool read)
{
    set_busy(false);
    // A send, or a read that returned no status, only re-enables the window.
    if (!read || !result.status)
        return;
    // The scanner's status is stored at once: it stays even when the window is cancelled.
    m_env.quick_key_status = *result.status;
    // The model takes the scanner's status before the boxes are redrawn from it.
    m_boxes.show_scanner_status(*result.status);
    show_boxes();
}

void QuickKeyStatusWindow::reject()
{
    // A running exchange ends before its next command; the task waits for it.
    m_task->cancel();
    // The task has already been asked to stop, so the dialog closes without waiting on the
    // scanner.
    QDialog::reject();
}

} // namespace kyn::ui
