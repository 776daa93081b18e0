// The main window's profile commands: Open Profile, Save Profile, Save Profile As, Close
// profile, the profile creator, and the title that follows the profile field.
//
// The domain first: its names must be declared before Qt's keyword macros exist.
#include "browser/profile_commands.h"
#include "core/edition.h"
#include "core/tree_register.h"
#include "core/workspace.h"

#include "ui/main_window.h"
#include "ui/profile_creator_window.h"
#include "ui/qt_text.h"
#include "ui/settings_editor_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QAction>
#include <QProgressDialog>
#include <QTimer>

namespace kyn::ui {

namespace {

QString progress_text(int done, int total)
{
    return QStringLiteral("Opening profile: system %1 of %2").arg(done).arg(total);
}

} // namespace

ProfileCommands& MainWindow::profile_commands()
{
    return *m_profiles;
}

void MainWindow::profile_field_changed()
{
    const std::string& field = m_workspace->profile();
    if (m_titled_profile.value_or(std::string()) == field)
        return;
    m_titled_profile = field;
    show_profile_title();
}

void MainWindow::show_profile_title()
{
    // A leading "*" while an open system holds changes not saved to its file.
    setWindowTitle(QString::fromStdString((m_marked.empty() ? "" : "*")
        + (m_titled_profile ? edition::profile_title(*m_titled_profile) : edition::main_title())));
}

void MainWindow::open_profile()
{
    if (m_profile_loading)
        return;
    if (m_profiles->open_profile()) {
        note_recent(m_workspace->profile());
        begin_profile_loading();
    }
    else
        show_tree();
}

void MainWindow::open_profile_file(const std::string& path, bool at_start)
{
    if (m_profile_loading)
        return;
    if (!m_profiles->begin_read(path, at_start ? ReadMode::AtStart : ReadMode::Interactive)) {
        if (at_start) {
            // The start tree stays; the field the start put in goes again.
            m_workspace->set_profile({});
            m_titled_profile.reset();
            show_profile_title();
            set_status_message(to_qstring(m_profiles->status()));
        }
        show_tree();
        return;
    }
    note_recent(path);
    begin_profile_loading();
}

void MainWindow::begin_profile_loading()
{
    profile_field_changed();
    set_status_message(to_qstring(m_profiles->status()));
    setWindowTitle(QString::fromLatin1(kLoadingProfileTitle.data(), kLoadingProfileTitle.size()));
    show_tree();
    show_work_page(WorkPage::Start);

    m_profile_loading = true;
    const int total = m_profiles->systems_listed();
    m_profile_progress = new QProgressDialog(progress_text(0, total), QString(), 0, total, this);
    m_profile_progress->setObjectName(QStringLiteral("profileProgress"));
    m_profile_progress->setWindowTitle(QStringLiteral("Open Profile"));
    m_profile_progress->setWindowModality(Qt::WindowModal);
    m_profile_progress->setAutoClose(false);
    m_profile_progress->setAutoReset(false);
    // Shown at once: while it is up the window takes no commands, so nothing can take an
    // index the profile's systems are going to.
    m_profile_progress->setMinimumDuration(0);
    m_profile_progress->show();
    // One system per turn of the event loop: the window repaints and the bar moves
    // between them.
    QTimer::singleShot(0, this, &MainWindow::load_next_profile_system);
}

void MainWindow::load_next_profile_system()
{
    if (!m_profiles->loading()) {
        finish_profile();
        return;
    }
    m_profiles->load_next();
    if (m_profile_progress) {
        m_profile_progress->setLabelText(
            progress_text(m_profiles->systems_done(), m_profiles->systems_listed()));
        m_profile_progress->setValue(m_profiles->systems_done());
    }
    QTimer::singleShot(0, this, &MainWindow::load_next_profile_system);
}

void MainWindow::finish_profile()
{
    m_profiles->finish_read(m_autosort->isChecked());
    delete m_profile_progress;
    m_profile_loading = false;
    m_system_editor->system_loaded();
    relabel();
    show_tree();
    if (m_workspace->tree().contains(m_workspace->current()))
        m_tree->select_key(QString::fromStdString(system_key(m_workspace->current())));
    m_settings_editor->refresh_file_fields();
    show_profile_title();
}

void MainWindow::save_profile(bool ask_name)
{
    if (m_profile_loading)
        return;
    run_file_command([this, ask_name] {
        const SaveOutcome outcome = m_profiles->save_profile(ask_name);
        if (outcome.status == SaveStatus::Saved) {
            show_feedback("Saved the profile to " + outcome.path);
            note_recent(outcome.path);
        }
    });
    profile_field_changed();
}

void MainWindow::close_profile()
{
    if (m_profile_loading || !m_profiles->close_profile()) {
        show_tree();
        return;
    }
    m_system_editor->system_loaded();
    show_tree();
    show_work_page(WorkPage::Blank);
    m_settings_editor->refresh_file_fields();
    profile_field_changed();
}

void MainWindow::open_profile_creator()
{
    ProfileCreatorWindow window(m_prompter, m_workspace->user_data_folder(), this);
    window.exec();
}

} // namespace kyn::ui
