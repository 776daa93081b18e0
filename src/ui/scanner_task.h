#pragma once
// Runs scanner sessions on a worker thread for one window. The window stays responsive:
// progress, the status line and log lines arrive as queued signals, messages and the
// session's result are handed to the window thread in the order they were made, and the
// result is applied there. Cancel is an atomic flag that the session checks before every
// command and the port checks while it waits: a cancelled session ends within a wait
// slice, then the task leaves program mode ("EPG") and closes the port. A session that
// throws ends Stopped: its result says so (never a default that reads as done) and the
// error's text is shown and logged. Callbacks whose receiver is gone are dropped.
//
// The task owns the port: it is made on the worker thread by the factory at the first
// session and stays open from one session to the next (a connect opens it, the read or
// send that follows uses it), until the task ends.
#include "core/interfaces.h"
#include "scanner/connect_session.h"
#include "scanner/link.h"
#include "ui/scanner_ports.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kyn::ui {

class ScannerTask : public QObject {
    Q_OBJECT
public:
    /// Shows a session's message (on the window thread).
    using MessageHandler = std::function<void(const std::string&)>;

    ScannerTask(PortFactory factory, scanner::LinkTiming timing, QObject* parent = nullptr);
    /// Cancels a running session and waits for the worker thread to end.
    ~ScannerTask() override;
    ScannerTask(const ScannerTask&) = delete;
    ScannerTask& operator=(const ScannerTask&) = delete;

    /// Where the sessions' messages go; they are shown one at a time, in order, and
    /// dropped once the session is cancelled.
    void set_message_handler(MessageHandler handler) { m_on_message = std::move(handler); }

    /// Runs `session` on the worker thread with a fresh link over the task's port, then
    /// `apply` with its result and the session's log on the window thread, unless
    /// `receiver` is gone by then. When the session throws, `apply` gets a result marked
    /// stopped (`mark_stopped`). One session at a time: a second while one runs is refused
    /// (false).
    template <typename Result>
    bool run(QObject* receiver, std::function<Result(scanner::Port&, scanner::Link&)> session,
        std::function<void(Result&, const std::vector<std::string>& log)> apply)
    {
        auto result = std::make_shared<Result>();
        return start(
            receiver,
            [session = std::move(session), result](
                scanner::Port& port, scanner::Link& link) { *result = session(port, link); },
            [apply = std::move(apply), result](const std::vector<std::string>& log, bool failed) {
                if (failed)
                    mark_stopped(*result);
                apply(*result, log);
            });
    }

    /// What a result says when its session threw: a session end of Stopped, a connect
    /// whose list stopped; a result without either is left as it is.
    template <typename Result> static void mark_stopped(Result& result)
    {
        if constexpr (requires { result.end = scanner::SessionEnd::Stopped; })
            result.end = scanner::SessionEnd::Stopped;
        if constexpr (requires { result.outcome = scanner::ConnectOutcome::ListStopped; })
            result.outcome = scanner::ConnectOutcome::ListStopped;
    }

    bool running() const { return m_running; }
    /// Asks the running session to stop before its next command.
    void cancel()
    {
        m_cancel = true;
        m_wake = true;
    }
    bool cancelling() const { return m_cancel; }

    /// The log line that records a status-line change ("LBL_10: " and the text).
    static std::string status_log_line(const std::string& status);

Q_SIGNALS:
    void progress(int done, int total, const QString& text);
    /// The red status line.
    void status(const QString& text);
    /// A line of the session's log: a command as written, a reply (indented) or a note.
    void logLine(const QByteArray& line);
    void runningChanged(bool running);

private:
    using Work = std::function<void(scanner::Port&, scanner::Link&)>;
    /// Called with the session's log, and whether it ended by an exception.
    using Finish = std::function<void(const std::vector<std::string>&, bool)>;
    class Forwarder;

    bool start(QObject* receiver, Work work, Finish finish);
    /// Runs on the worker thread.
    void execute(const Work& work, const Finish& finish);
    /// Hands `fn` to the window thread, after everything handed before it.
    void post(std::function<void()> fn);
    void pump();

    PortFactory m_factory;
    scanner::LinkTiming m_timing;
    QThread m_thread;
    QObject* m_context = nullptr; ///< lives on the worker thread
    std::unique_ptr<scanner::Port> m_port; ///< used on the worker thread only
    /// The last session's link ended out of step: a late reply may still come on the port.
    bool m_port_out_of_step = false; ///< used on the worker thread only
    std::atomic<bool> m_cancel { false };
    /// Ends the port's waits; set with the cancel flag, and cleared again for the "EPG"
    /// that follows a cancel, whose wait must block rather than return at once.
    std::atomic<bool> m_wake { false };
    bool m_running = false;
    MessageHandler m_on_message;
    std::deque<std::function<void()>> m_pending;
    bool m_pumping = false;
};

} // namespace kyn::ui
