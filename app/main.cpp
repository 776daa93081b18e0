// The desktop application: the platform adapters, the main window and its start-up.
#include "core/edition.h"
#include "core/folders.h"
#include "ui/main_window.h"
#include "ui/qt_desktop_opener.h"
#include "ui/qt_prompter.h"
#include "ui/qt_settings_store.h"
#include "ui/qt_text.h"
#include "ui/quit_after_start.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // A test hook: scripts/start-loop starts and quits the application this way.
    const kyn::ui::QuitAfterStartOption quit_option = kyn::ui::take_quit_after_start(argc, argv);
    if (!quit_option.valid) {
        std::fputs("kyn230e: --quit-after-start=MS takes a number of milliseconds\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(kyn::edition::maker));
    QCoreApplication::setApplicationName(QString::fromLatin1(kyn::edition::registry_key));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kyn::edition::version));
    // No application display name: the platform would append it to every window's title.

    // The documents folder may not exist yet on a fresh account.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    const kyn::Folders folders
        = kyn::Folders::under(kyn::xdg_data_home(), kyn::ui::path_from_qstring(documents));

    kyn::ui::QtSettingsStore settings;
    kyn::ui::QtPrompter prompter;
    kyn::ui::QtDesktopOpener opener;
    std::unique_ptr<kyn::ui::QuitAfterStart> quit_after_start;
    if (quit_option.given)
        quit_after_start = std::make_unique<kyn::ui::QuitAfterStart>(quit_option.delay_ms);
    kyn::ui::MainWindow window(folders, settings, prompter, opener);
    prompter.set_parent(&window);
    window.start();
    // Files given on the command line (a double click on a system file, profile or
    // settings file) open once the window is there.
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, files] { window.open_given_files(files); });
    if (quit_after_start)
        quit_after_start->arm(window);
    return QApplication::exec();
}
