#include "ui/scanner_task.h"

#include "ui/qt_text.h"

#include <exception>

namespace kyn::ui {

/// The link's reports on the worker thread, passed on to the window thread. It also
/// keeps the session's log for the log files.
class ScannerTask::Forwarder : public scanner::LinkObserver {
public:
    explicit Forwarder(ScannerTask& task)
        : m_task(task)
    {
    }

    void progress(int done, int total, const std::string& text) override
    {
        Q_EMIT m_task.progress(done, total, to_qstring(text));
    }
    void status(const std::string& text) override
    {
        m_log.push_back(status_log_line(text));
        Q_EMIT m_task.status(to_qstring(text));
    }
    void message(const std::string& text) override
    {
        ScannerTask* task = &m_task;
        task->post([task, text] {
            if (!task->m_cancel && task->m_on_message)
                task->m_on_message(text);
        });
    }
    void log(const std::string& line) override
    {
        m_log.push_back(line);
        Q_EMIT m_task.logLine(QByteArray::fromStdString(line));
    }

    std::vector<std::string> take_log() { return std::move(m_log); }

private:
    ScannerTask& m_task;
    std::vector<std::string> m_log;
};

ScannerTask::ScannerTask(PortFactory factory, scanner::LinkTiming timing, QObject* parent)
    : QObject(parent)
    , m_factory(std::move(factory))
    , m_timing(timing)
{
    m_thread.setObjectName(QStringLiteral("scanner session"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

ScannerTask::~ScannerTask()
{
    m_cancel = true;
    m_wake = true;
    // The port was made on the worker thread and is closed there.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_port.reset();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
    delete m_context;
}

std::string ScannerTask::status_log_line(const std::string& status)
{
    return "LBL_10: " + status;
}

bool ScannerTask::start(QObject* receiver, Work work, Finish finish)
{
    if (m_running)
        return false;
    m_running = true;
    m_cancel = false;
    m_wake = false;
    Q_EMIT runningChanged(true);
    Finish guarded = [receiver = QPointer<QObject>(receiver), finish = std::move(finish)](
                         const std::vector<std::string>& log, bool failed) {
        if (receiver)
            finish(log, failed);
    };
    QMetaObject::invokeMethod(
        m_context, [this, work = std::move(work), guarded = std::move(guarded)] { execute(work, guarded); },
        Qt::QueuedConnection);
    return true;
}

void ScannerTask::execute(const Work& work, const Finish& finish)
{
    if (!m_port)
        m_port = m_factory(&m_wake);
    Forwarder forwarder(*this);
    const SystemClock clock;
    scanner::Link link(*m_port, clock, m_timing, &m_cancel, &forwarder);
    if (m_port_out_of_step && m_port->is_open())
        link.assume_out_of_step();
    bool failed = false;
    try {
        work(*m_port, link);
    } catch (const scanner::SessionCancelled& e) {
        forwarder.log(std::string("session ended: ") + e.what());
    } catch (const std::exception& e) {
        // Never a default result that reads as done: the error is told and the result
        // marked stopped.
        failed = true;
        forwarder.message(std::string(scanner::kSessionError) + e.what());
        forwarder.log(std::string("session ended: ") + e.what());
    } catch (...) {
        failed = true;
        forwarder.message(std::string(scanner::kSessionError) + "unknown error");
        forwarder.log("session ended: unknown error");
    }
    if (m_cancel && m_port->is_open()) {
        // Cancelled: the scanner leaves program mode and the port is closed at once. The
        // port's waits block again for that; only a second cancel ends them.
        m_wake = false;
        scanner::Link closing(*m_port, clock, m_timing, &m_wake, &forwarder);
        scanner::run_session(closing, [&] { closing.leave_program_mode(); });
        m_port->close();
    }
    m_port_out_of_step = link.out_of_step();
    post([this, finish, failed, log = forwarder.take_log()] {
        m_running = false;
        Q_EMIT runningChanged(false);
        finish(log, failed);
    });
}

void ScannerTask::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(
        this,
        [this, fn = std::move(fn)] {
            m_pending.push_back(fn);
            pump();
        },
        Qt::QueuedConnection);
}

void ScannerTask::pump()
{
    // A message box runs an event loop of its own: what arrives meanwhile waits its turn,
    // so a result is never applied under a message of its own session.
    if (m_pumping)
        return;
    m_pumping = true;
    const QPointer<ScannerTask> self(this);
    while (!m_pending.empty()) {
        std::function<void()> fn = std::move(m_pending.front());
        m_pending.pop_front();
        fn();
        if (!self)
            return;
    }
    m_pumping = false;
}

} // namespace kyn::ui
