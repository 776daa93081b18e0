#pragma once
// The Software Setup window: how the system editor's grids react to keys and clicks,
// whether the last profile opens at start, and the default folder for files. Modal; "Ok"
// commits, "Cancel" leaves everything as it was. Also the small "Select Default Path For
// Scanner Files:" window.
#include "core/interfaces.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "options/software_options.h"
#include "options/software_setup.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QLabel;
class QTabWidget;

namespace kyn::ui {

class SoftwareSetupDialog : public QDialog {
    Q_OBJECT
public:
    /// Opens on the options, "loadlast", the user data folder and the UASD folder; "Ok"
    /// writes into `options`, `store` and `ws`.
    SoftwareSetupDialog(SoftwareOptions& options, SettingsStore& store, Workspace& ws, Prompter& prompter,
        const std::string& uasd_folder, QWidget* parent = nullptr);

    QCheckBox* option_box(SoftOption option) const;
    QCheckBox* load_last_box() const { return m_load_last; }
    QLabel* folder_label() const { return m_folder; }
    QTabWidget* tabs() const { return m_tabs; }

private:
    QWidget* build_editor_tab();
    QWidget* build_general_tab();
    QWidget* build_folders_tab();
    QCheckBox* add_option_box(const OptionRow& row, QWidget* parent);
    void show_ticks();
    void ok();

    SoftwareOptions& m_options;
    SettingsStore& m_store;
    Workspace& m_ws;
    Prompter& m_prompter;
    SoftwareSetup m_setup;
    std::map<SoftOption, QCheckBox*> m_boxes;
    QCheckBox* m_load_last = nullptr;
    QLabel* m_folder = nullptr;
    QTabWidget* m_tabs = nullptr;
};

/// "Select Default Path For Scanner Files:": the user data folder, "..." to choose
/// another (taken at once) and "Ok" to close.
class DefaultPathDialog : public QDialog {
    Q_OBJECT
public:
    DefaultPathDialog(Workspace& ws, SettingsStore& store, Prompter& prompter, QWidget* parent = nullptr);
    QLabel* folder_label() const { return m_folder; }

private:
    DefaultFolderChoice m_choice;
    Prompter& m_prompter;
    QLabel* m_folder = nullptr;
};

} // namespace kyn::ui
