#include "ui/quit_after_start.h"

#include "ui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QWindow>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace kyn::ui {

namespace {

constexpr int kPollMs = 20;
/// How long the window may take to close once asked; past it the run is a failure.
constexpr qint64 kCloseLimitMs = 20000;
constexpr int kNotClosedStatus = 3;
constexpr std::string_view kOption = "--quit-after-start";

void report(const QString& text)
{
    std::fprintf(stderr, "kyn230e --quit-after-start: %s\n", text.toLocal8Bit().constData());
}

} // namespace

QuitAfterStartOption take_quit_after_start(int& argc, char** argv)
{
    QuitAfterStartOption option;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == kOption) {
            option.given = true;
            continue;
        }
        if (arg.starts_with(kOption) && arg[kOption.size()] == '=') {
            option.given = true;
            const std::string_view value = arg.substr(kOption.size() + 1);
            int ms = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
            option.valid
                = !value.empty() && error == std::errc() && end == value.data() + value.size() && ms >= 0;
            option.delay_ms = option.valid ? ms : 0;
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
    return option;
}

QuitAfterStart::QuitAfterStart(int delay_ms)
    : m_delay_ms(delay_ms)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &QuitAfterStart::tick);
    m_timer.start();
}

void QuitAfterStart::arm(MainWindow& window)
{
    m_window = &window;
}

// Each tick answers a box that is open; failing that, once armed, it closes a window that
// is up and idle. A timer does not fire again while its own slot runs, so whatever may open
// a box (the close, a button's click) is queued to run after the tick: a box opened inside
// the tick would wait for an answer that never comes.
void QuitAfterStart::tick()
{
    if (answer_modal())
        return;
    if (m_closing) {
        if (m_closing->elapsed() > kCloseLimitMs && m_window->isVisible()) {
            report(QStringLiteral("the window did not close"));
            m_timer.stop();
            QCoreApplication::exit(kNotClosedStatus);
        }
        return;
    }
    if (!m_window)
        return;
    const QWindow* handle = m_window->windowHandle();
    const bool idle = m_window->isVisible() && handle && handle->isExposed() && !m_window->profile_loading()
        && !QApplication::activePopupWidget();
    if (!idle) {
        m_ready.reset();
        return;
    }
    if (!m_ready) {
        m_ready.emplace();
        m_ready->start();
    }
    if (m_ready->elapsed() < m_delay_ms)
        return;
    m_closing.emplace();
    m_closing->start();
    QMetaObject::invokeMethod(m_window, &QWidget::close, Qt::QueuedConnection);
}

bool QuitAfterStart::answer_modal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // Answered already: the queued answer has not reached it yet.
    if (modal == m_answering)
        return true;
    m_answering = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QAbstractButton* button = box->button(QMessageBox::No);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (!button)
            button = box->escapeButton();
        m_answered << box->text();
        report(QStringLiteral("answered \"%1\" with %2")
                   .arg(box->text(),
                       button ? button->text().remove(QLatin1Char('&')) : QStringLiteral("close")));
        if (button)
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(box, &QWidget::close, Qt::QueuedConnection);
        return true;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        m_answered << dialog->windowTitle();
        report(QStringLiteral("cancelled the window \"%1\"").arg(dialog->windowTitle()));
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return true;
    }
    return false;
}

} // namespace kyn::ui
