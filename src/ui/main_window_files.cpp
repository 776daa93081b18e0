// Files given on the command line (a double click in the file manager): a system file
// opens as Open System would open it, a profile as Open Profile, a scanner settings file
// in the configuration editor.
#include "core/text.h"
#include "scanner/scanner_config.h"

#include "ui/config_editor_window.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

#include <QFileInfo>
#include <QTimer>

namespace kyn::ui {

namespace {

constexpr int kProfileWaitMs = 200;

} // namespace

void MainWindow::open_given_files(const QStringList& paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // A profile being read (the last one, at start) goes first: what is given comes
        // after it, never into the middle of it.
        if (m_profile_loading) {
            const QStringList rest = paths.mid(i);
            QTimer::singleShot(kProfileWaitMs, this, [this, rest] { open_given_files(rest); });
            return;
        }
        const std::string path = path_from_qstring(QFileInfo(paths[i]).absoluteFilePath());
        const QString suffix = QFileInfo(paths[i]).suffix().toLower();
        if (suffix == QLatin1String("mem")) {
            run_file_command([this, &path] {
                if (!store_loaded_or_report(*m_workspace, m_prompter))
                    return;
                const int n = m_workspace->next_free_index();
                if (n > 0 && m_files->open_listed(path, n)) {
                    m_workspace->make_current(n, AfterSwitch::RebuildNodes);
                    m_opened = n;
                }
                m_workspace->schedule_refresh();
            });
        } else if (suffix == QLatin1String("pfl")) {
            open_profile_file(path, false);
        } else if (suffix == QLatin1String("cg2")) {
            const scanner::SettingsFileRead read = scanner::read_settings_file(path);
            if (read.config) {
                show_config_editor();
                m_config_editor->show_config(*read.config);
            }
            if (!read.message.empty())
                m_prompter.message(
                    read.message, {}, read.config ? Prompter::Icon::Warning : Prompter::Icon::Error);
        } else {
            m_prompter.message(
                path + "\nis no system file (.mem), profile (.pfl) or scanner settings file (.cg2).", {},
                Prompter::Icon::Error);
        }
    }
}

} // namespace kyn::ui
