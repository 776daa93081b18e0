// The desktop application: the platform adapters, the main window and its start-up.
#include "core/edition.h"
#include "core/folders.h"
#include "ui/main_window.h"
#include "ui/qt_desktop_opener.h"
#include "ui/qt_prompter.h"
#include "ui/qt_settings_store.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

int main(int argc, char** argv)
{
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
    kyn::ui::MainWindow window(folders, settings, prompter, opener);
    prompter.set_parent(&window);
    window.start();
    // Files given on the command line (a double click on a system file, profile or
    // settings file) open once the window is there.
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, files] { window.open_given_files(files); });
    return QApplication::exec();
}
