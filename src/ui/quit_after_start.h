#pragma once
// `kyn230e --quit-after-start[=MS]`: the application starts as usual, and once its window
// has shown and the start work is done (MS milliseconds later, 0 when not given) it closes
// the window through the window's own exit. Message boxes are answered as they come: a
// question "No" (so the exit's "Quick Save System Files First?" saves nothing and the
// work files go), a message "OK"; each is written to the standard error. It is how
// scripts/start-loop starts and quits the application many times under the sanitizers.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace kyn::ui {

class MainWindow;

/// The option as given on the command line.
struct QuitAfterStartOption {
    bool given = false;
    int delay_ms = 0; ///< after the window shows and the start work is done
    bool valid = true; ///< false: the value after "=" is not a number of milliseconds
};

/// Finds "--quit-after-start" or "--quit-after-start=MS" among the arguments and takes it
/// out of them (argc and argv change), before the application sees the others.
QuitAfterStartOption take_quit_after_start(int& argc, char** argv);

class QuitAfterStart : public QObject {
    Q_OBJECT
public:
    /// Answers message boxes from now on; made before the main window, so a box shown while
    /// the window is made or started is answered too.
    explicit QuitAfterStart(int delay_ms);

    /// The window's start has returned: it is closed once it shows, nothing loads and the
    /// delay has passed.
    void arm(MainWindow& window);

    /// The texts of the boxes answered, in order.
    const QStringList& answered() const { return m_answered; }

private:
    void tick();
    bool answer_modal();

    MainWindow* m_window = nullptr;
    int m_delay_ms;
    QTimer m_timer;
    std::optional<QElapsedTimer> m_ready; ///< since the window was first found ready
    std::optional<QElapsedTimer> m_closing; ///< since close() was first called
    QStringList m_answered;
    QPointer<QWidget> m_answering; ///< the box whose answer is on its way
};

} // namespace kyn::ui
