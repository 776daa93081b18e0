// The domain first: its names must be declared before Qt's.
#include "scanner/direct_connect.h"

#include "ui/named_button.h"
#include "ui/lockout_window.h"
#include "ui/qt_text.h"
#include "ui/scanner_task.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kyn::ui {
namespace {

using namespace scanner;

} // namespace

LockoutWindow::LockoutWindow(ScannerEnvironment env, QWidget* parent)
    : QDialog(parent)
    , m_env(env)
{
    setObjectName(QStringLiteral("lo_editor"));
    setWindowTitle(QStringLiteral("Global L/O Frequencies:"));
    setModal(true);
    // The task carries every scanner exchange, including the final disconnect, and its messages go
    // to the prompter.
    m_task = new ScannerTask(m_env.ports.factory(m_env.serial), m_env.timing(), this);
    m_task->set_message_handler([this](const std::string& text) { m_env.prompter.message(text); });

    auto* caption = new QLabel(QStringLiteral("Global L/O Frequencies:"), this);
    m_table = new QTreeWidget(this);
    m_table->setObjectName(QStringLiteral("lockoutList"));
    m_table->setHeaderLabels({ QStringLiteral("Delete:"), QStringLiteral("Frequency:") });
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setColumnWidth(0, 60);
    // Together with SetFixedSize below, the fixed table keeps the window from being resized.
    m_table->setFixedSize(220, 280);

    auto* add_caption = new QLabel(QStringLiteral("Add Frequency:"), this);
    m_add_field = new QLineEdit(this);
    m_add_field->setObjectName(QStringLiteral("addFrequency"));
    m_add_field->setMaxLength(12);
    // Digits, "-" and "." only; control keys pass as ever.
    m_add_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), m_add_field));
    m_add = named_button(QStringLiteral("Add"), "addButton", this);
    connect(m_add, &QPushButton::clicked, this, &LockoutWindow::add);
    // Enter in the field adds, the same as the Add button.
    connect(m_add_field, &QLineEdit::returnPressed, this, &LockoutWindow::add);

    m_read = named_button(QStringLiteral("Read From Scanner"), "readButton", this);
    m_send = named_button(QStringLiteral("Send To Scanner"), "sendButton", this);
    m_lock = named_button(QStringLiteral("Add To Scanners LockOut List"), "lockButton", this);
    m_select_all = named_button(QStringLiteral("Select All"), "selectAll", this);
    m_unselect_all = named_button(QStringLiteral("UnSelect All"), "unselectAll", this);
    connect(m_read, &QPushButton::clicked, this, [this] { run(Exchange::Read); });
    connect(m_send, &QPushButton::clicked, this, [this] { run(Exchange::Send); });
    connect(m_lock, &QPushButton::clicked, this, [this] { run(Exchange::Lock); });
    connect(m_select_all, &QPushButton::clicked, this, [this] {
        // Ticks every row for removal and redraws the table from the list.
        m_list.set_remove_all(true);
        show_list();
    });
    connect(m_unselect_all, &QPushButton::clicked, this, [this] {
        sync_ticks();
        m_list.set_remove_all(false);
        show_list();
    });

    auto* add_row = new QHBoxLayout;
    add_row->addWidget(m_add_field);
    add_row->addWidget(m_add);
    auto* right = new QVBoxLayout;
    right->addWidget(add_caption);
    right->addLayout(add_row);
    right->addSpacing(12);
    for (QPushButton* b : { m_read, m_send, m_lock, m_select_all, m_unselect_all })
        right->addWidget(b);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(caption);
    left->addWidget(m_table);
    auto* layout = new QHBoxLayout(this);
    // The window takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(left);
    layout->addLayout(right);
}

LockoutWindow::~LockoutWindow()
{
    // The task ends its session while the window is still whole: what the session
    // reports until then has a receiver.
    delete m_task;
}

bool LockoutWindow::busy() const
{
    return m_task->running();
}

void LockoutWindow::add()
{
    // The ticks are copied into the list first, because show_list rebuilds the table from m_list
    // and would lose ticks made only in the table.
    sync_ticks();
    // The table is redrawn only when the list takes the entry, but the field is cleared either
    // way.
    if (m_list.add(from_qstring(m_add_field->text())))
        show_list();
    m_add_field->clear();
    m_add_field->setFocus();
}

void LockoutWindow::show_list()
{
    // The table is rebuilt in list order, so table row i is m_list.rows()[i]; sync_ticks relies on
    // this. Each row's key is kept in UserRole.
    m_table->clear();
    for (const LockoutRow& row : m_list.rows()) {
        auto* item = new QTreeWidgetItem(m_table, { QString(), to_qstring(row.frequency) });
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.remove ? Qt::Checked : Qt::Unchecked);
        item->setData(0, Qt::UserRole, to_qstring(row.key));
    }
}

void LockoutWindow::sync_ticks()
{
    // Stops at the shorter of the table and the list, so a mismatch cannot index past either.
    for (int i = 0; i < m_table->topLevelItemCount() && i < static_cast<int>(m_list.rows().size()); ++i)
        m_list.set_remove(
            static_cast<std::size_t>(i), m_table->topLevelItem(i)->checkState(0) == Qt::Checked);
}

void LockoutWindow::set_busy(bool busy)
{
    // While busy, every input is disabled; closing still works, through request_close.
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_add_field, m_add, m_read, m_send, m_lock, m_select_all, m_unselect_all, m_table })
        w->setEnabled(!busy);
}

void LockoutWindow::run(Exchange exchange)
{
    // One exchange at a time, and none once closing has begun.
    if (busy() || m_closing)
        return;
    // The lambda copies m_list, so the ticks must be in it before the copy is made.
    sync_ticks();
    if (exchange == Exchange::Read) {
        // A read clears the shown list first, so old rows do not stay on screen during the read.
        m_list.show_scanner_list({});
        show_list();
    }
    set_busy(true);
    const SerialSettings serial = m_env.serial;
    // The work gets copies of the exchange, the serial settings and the list, and does not read
    // the window's members.
    m_task->run<LockoutResult>(
        this,
        [exchange, serial, list = m_list](Port& port, Link& link) {
            switch (exchange) {
            case Exchange::Read:
                return read_lockouts(port, serial, link);
            case Exchange::Lock:
                return add_lockouts(port, serial, link, list);
            case Exchange::Send:
                // Send leaves the switch and falls through to send_lockouts, so every value
                // returns a result.
                break;
            }
            return send_lockouts(port, serial, link, list);
        },
        [this](LockoutResult& result, const std::vector<std::string>&) { finished(result); });
}

void LockoutWindow::finished(LockoutResult& result)
{
    // This is recorded before the close check, so a close that resumes here still knows to leave
    // program mode.
    if (result.connect == DirectConnect::Connected)
        m_connected = true;
    // A close asked for during the exchange is taken up again now that the task has stopped.
    if (m_closing) {
        request_close();
        return;
    }
    set_busy(false);
    // After a failed connect or a cancel, the list stays as it was; after a Read that means empty.
    if (result.connect != DirectConnect::Connected || result.end == SessionEnd::Cancelled)
        return;
    // The list as the scanner now holds it.
    m_list.show_scanner_list(result.codes);
    show_list();
    // Only a complete read is counted and beeps.
    if (result.complete) {
        ++m_complete_reads;
        QApplication::beep();
    }
}

void LockoutWindow::closeEvent(QCloseEvent* event)
{
    // m_may_close is set only when the closing run has finished, so until then every close attempt
    // starts or joins request_close.
    if (m_may_close) {
        event->accept();
        return;
    }
    event->ignore();
    request_close();
}

void LockoutWindow::reject()
{
    if (m_may_close) {
        QDialog::reject();
        return;
    }
    // Escape takes the same path as the close button.
    request_close();
}

void LockoutWindow::request_close()
{
    // Set only once the closing run has started, so a cancel-and-retry can still reach the run
    // below.
    if (m_close_started)
        return;
    m_closing = true;
    set_busy(true);
    // With an exchange running, it is only cancelled; finished sees m_closing and calls
    // request_close again.
    if (busy()) {
        m_task->cancel();
        return;
    }
    m_close_started = true;
    // The flag is taken and cleared, so program mode is left at most once.
    const bool connected = m_connected;
    m_connected = false;
    m_task->run<int>(
        this,
        [connected](Port& port, Link& link) {
            // The scanner is disconnected only if an exchange reached it; the port is closed in
            // every case.
            if (connected)
                disconnect_direct(port, link);
            port.close();
            return 0;
        },
        [this](int&, const std::vector<std::string>&) {
            // done() is called directly, because closeEvent and reject would start request_close
            // again; the result is Accepted even when the close came from Escape.
            m_may_close = true;
            QDialog::done(QDialog::Accepted);
        });
}

} // namespace kyn::ui
