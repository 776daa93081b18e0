/*
 * A dialog that lets the user export either the active group or all groups, then closes or stays
 * open depending on how the export went. Ok passes the grids, the active group, the state of the
 * "all groups" option and the start folder to run_csv_export, which uses the prompter to ask for
 * the file. The grids and the prompter are held by reference, so both must outlive the dialog.
 */
#include "ui/csv_export_window.h"

#include "import_export/csv_export.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kyn::ui {

CsvExportWindow::CsvExportWindow(
    const EditorGrids& grids, int active_group, Prompter& prompter, std::string folder, QWidget* parent)
    : QDialog(parent)
    , m_grids(grids)
    , m_active_group(active_group)
    , m_prompter(prompter)
    , m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("csvExportWindow"));
    setWindowTitle(QStringLiteral("Export To Csv:"));
    m_active = new QRadioButton(QStringLiteral("Export active group"), this);
    m_active->setObjectName(QStringLiteral("exportActiveGroup"));
    // The active group is preselected, so pressing Ok without choosing exports only the group
    // passed in as active_group.
    m_active->setChecked(true);
    m_all = new QRadioButton(QStringLiteral("Export All Groups"), this);
    m_all->setObjectName(QStringLiteral("exportAllGroups"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    // As the default button, Ok is what Enter presses.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_active);
    layout->addWidget(m_all);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CsvExportWindow::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CsvExportWindow::ok()
{
    // The two radio buttons share a parent, so Qt makes them exclusive; m_all being checked is the
    // whole choice between "active" and "all".
    switch (run_csv_export(m_prompter, m_grids, m_active_group, m_all->isChecked(), m_folder)) {
    case CsvExportOutcome::Written:
        accept();
        break;
    case CsvExportOutcome::Cancelled:
        reject();
        break;
    case CsvExportOutcome::Failed:
        // Neither accept nor reject is called, so the dialog stays open and the user can press Ok
        // again.
        break; // the message named the file; another name can be tried
    }
}

} // namespace kyn::ui
