#pragma once
// "Software Bandplan:": ten rules that give Mode (and Step) to a frequency range, with
// the scanner's own band plan beside them. "Apply" and "Ok" hand the rows to the domain
// and write "bplan.dat".
#include "core/interfaces.h"
#include "editor/band_plan.h"

#include <QDialog>

#include <array>
#include <filesystem>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kyn::ui {

class BandPlanWindow : public QDialog {
    Q_OBJECT
public:
    BandPlanWindow(
        const BandPlan& plan, std::filesystem::path file, Prompter& prompter, QWidget* parent = nullptr);

    /// The rules as the last "Apply" left them.
    const BandPlan& plan() const { return m_plan; }
    /// True once "Apply" or "Ok" ran.
    bool applied() const { return m_applied; }
    /// "Apply": false when the file could not be written (the user was told).
    bool apply();

private:
    void show_rows();

    BandPlan m_plan;
    BandPlanRows m_rows;
    std::filesystem::path m_file;
    Prompter& m_prompter;
    bool m_applied = false;
    std::array<QCheckBox*, kBandPlanRules> m_checks {};
    std::array<QLineEdit*, kBandPlanRules> m_from {};
    std::array<QLineEdit*, kBandPlanRules> m_to {};
    std::array<QComboBox*, kBandPlanRules> m_modes {};
    std::array<QComboBox*, kBandPlanRules> m_steps {};
};

} // namespace kyn::ui
