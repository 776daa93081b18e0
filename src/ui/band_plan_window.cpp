/*
 * Builds the "Software Bandplan:" dialog: one row per rule (check box, From and To fields, Mode
 * list) beside a read-only table of the scanner's own band plan. The rows start as
 * band_plan_rows(plan). show_rows copies them into the controls, and apply() reads them back,
 * builds a new plan with apply_band_plan_rows and redraws the controls. It then writes the plan to
 * the file. A failed write is reported through the prompter, and the plan stays applied in memory.
 */
#include "core/edition.h"
#include "editor/band_plan.h"

#include "ui/band_plan_window.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kyn::ui {

// m_rows is built from the plan parameter, so it does not depend on the order in which the members
// are set.
BandPlanWindow::BandPlanWindow(
    const BandPlan& plan, std::filesystem::path file, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_plan(plan)
    , m_rows(band_plan_rows(plan))
    , m_file(std::move(file))
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("bandPlanWindow"));
    setWindowTitle(QStringLiteral("Software Bandplan:"));
    setModal(true);

    auto* rules
        = new QGroupBox(QStringLiteral("Modify Software BandPlan Rules (Conventional Systems Only):"), this);
    auto* grid = new QGridLayout(rules);
    // One validator serves every From and To field: up to 12 characters from digits, "." and "-",
    // empty included; whether the text is a valid number is not checked here.
    const auto* validator
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.-]{0,12}")), this);
    // i counts rows from 0 for the grid, r indexes the arrays, and object names run rule1, from1
    // and so on from 1.
    for (int i = 0; i < kBandPlanRules; ++i) {
        const auto r = static_cast<std::size_t>(i);
        m_checks[r] = new QCheckBox(QStringLiteral("Rule %1").arg(i + 1), rules);
        m_checks[r]->setObjectName(QStringLiteral("rule%1").arg(i + 1));
        m_from[r] = new QLineEdit(rules);
        m_from[r]->setObjectName(QStringLiteral("from%1").arg(i + 1));
        m_to[r] = new QLineEdit(rules);
        m_to[r]->setObjectName(QStringLiteral("to%1").arg(i + 1));
        for (QLineEdit* edit : { m_from[r], m_to[r] })
            edit->setValidator(validator);
        m_modes[r] = new QComboBox(rules);
        m_modes[r]->setObjectName(QStringLiteral("mode%1").arg(i + 1));
        for (std::string_view mode : band_plan_mode_list)
            m_modes[r]->addItem(to_qstring(mode));
        // The step lists are not offered in this edition: a rule keeps the step it has.
        m_steps[r] = new QComboBox(rules);
        for (std::string_view step : band_plan_steps)
            m_steps[r]->addItem(to_qstring(step));
        // The hidden step list is never added to the layout, but show_rows sets it and apply()
        // reads it, so a rule's step travels through unchanged.
        m_steps[r]->hide();
        grid->addWidget(m_checks[r], i, 0);
        grid->addWidget(new QLabel(QStringLiteral("From:"), rules), i, 1);
        grid->addWidget(m_from[r], i, 2);
        grid->addWidget(new QLabel(QStringLiteral("To:"), rules), i, 3);
        grid->addWidget(m_to[r], i, 4);
        grid->addWidget(new QLabel(QStringLiteral("Mode:"), rules), i, 5);
        grid->addWidget(m_modes[r], i, 6);
    }

    auto* scanner
        = new QGroupBox(QString::fromLatin1(edition::model_name) + QStringLiteral(" Bandplan:"), this);
    // One table row per entry of scanner_band_plan, with columns for range, mode and step.
    auto* table = new QTableWidget(static_cast<int>(scanner_band_plan.size()), 3, scanner);
    table->setObjectName(QStringLiteral("scannerBandPlan"));
    table->setHorizontalHeaderLabels(
        { QStringLiteral("Freq.Range:"), QStringLiteral("Mode:"), QStringLiteral("Step:") });
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < table->rowCount(); ++r) {
        const ScannerBand& band = scanner_band_plan[static_cast<std::size_t>(r)];
        table->setItem(r, 0, new QTableWidgetItem(to_qstring(band.range)));
        table->setItem(r, 1, new QTableWidgetItem(to_qstring(band.mode)));
        table->setItem(r, 2, new QTableWidgetItem(to_qstring(band.step)));
    }
    table->resizeColumnsToContents();
    (new QVBoxLayout(scanner))->addWidget(table);

    auto* apply_button = new QPushButton(QStringLiteral("Apply"), this);
    apply_button->setObjectName(QStringLiteral("applyButton"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // The result is dropped here because apply() has already told the user about a failed write.
    connect(apply_button, &QPushButton::clicked, this, [this] { apply(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // Ok closes only when the file was written; after a failed write the dialog stays open.
        if (apply())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* panes = new QHBoxLayout;
    panes->addWidget(rules, 1);
    panes->addWidget(scanner);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_button);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addLayout(buttons);
    // Called last, once every row's controls exist.
    show_rows();
}

void BandPlanWindow::show_rows()
{
    // Indexes the kBandPlanRules-sized control arrays by row, so m_rows must hold no more rows
    // than that.
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const BandPlanRow& row = m_rows[r];
        m_checks[r]->setChecked(row.checked);
        m_from[r]->setText(to_qstring(row.from));
        m_to[r]->setText(to_qstring(row.to));
        // A position outside the list shows as the first entry: for example, mode 7 in a list of 5
        // shows position 0, and a later apply() reads back 0.
        m_modes[r]->setCurrentIndex(row.mode >= 0 && row.mode < m_modes[r]->count() ? row.mode : 0);
        m_steps[r]->setCurrentIndex(row.step >= 0 && row.step < m_steps[r]->count() ? row.step : 0);
    }
}

bool BandPlanWindow::apply()
{
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        BandPlanRow& row = m_rows[r];
        row.checked = m_checks[r]->isChecked();
        row.from = from_qstring(m_from[r]->text());
        row.to = from_qstring(m_to[r]->text());
        row.mode = m_modes[r]->currentIndex();
        row.step = m_steps[r]->currentIndex();
    }
    // The plan is replaced before the write, so plan() returns the new rules even when writing
    // fails.
    m_plan = apply_band_plan_rows(m_rows);
    // Set before the write, so applied() is true even after a failed write.
    m_applied = true;
    show_rows();
    // On failure the user is told that the rules hold only until the program closes.
    if (!write_band_plan(m_file, m_plan)) {
        m_prompter.message("The band plan could not be written to " + m_file.string()
                + ". The rules apply until the program closes.",
            "Software Bandplan:", Prompter::Icon::Error);
        return false;
    }
    return true;
}

} // namespace kyn::ui
