#pragma once
// "Export To Csv:": writes the active group, or every group in use, of the system shown in
// the system editor to a CSV file. "Ok" asks for the file; the window closes once the file
// is written or the dialog is cancelled, and stays open after a write that failed.
#include "core/group_grid.h"
#include "core/interfaces.h"

#include <QDialog>

class QRadioButton;

namespace kyn::ui {

class CsvExportWindow : public QDialog {
    Q_OBJECT
public:
    /// `active_group` is the group the system editor shows; `folder` is where the save
    /// dialog starts.
    CsvExportWindow(const EditorGrids& grids, int active_group, Prompter& prompter, std::string folder,
        QWidget* parent = nullptr);

    QRadioButton* active_group_option() const { return m_active; }
    QRadioButton* all_groups_option() const { return m_all; }

private:
    void ok();

    const EditorGrids& m_grids;
    int m_active_group;
    Prompter& m_prompter;
    std::string m_folder;
    QRadioButton* m_active = nullptr;
    QRadioButton* m_all = nullptr;
};

} // namespace kyn::ui
