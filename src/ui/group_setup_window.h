#pragma once
// "Setup/Enable Groups:": the 20 groups of the shown conventional or trunked system, with
// the buttons that fill their names and keys. "Ok" hands the rows to the domain.
#include "browser/group_setup.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kyn::ui {

class GroupSetupWindow : public QDialog {
    Q_OBJECT
public:
    GroupSetupWindow(Workspace& ws, int system, Prompter& prompter, QWidget* parent = nullptr);

    /// "Ok": the rows are stored and the window closes.
    void ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void read_rows();
    void show_rows();
    /// A button's change of the rows: the rows are taken from the window, changed, shown.
    void change(const std::function<void(GroupSetupRows&)>& how);

    Workspace& m_ws;
    int m_system;
    Prompter& m_prompter;
    GroupSetupRows m_rows;
    std::array<QCheckBox*, kSetupGroups> m_in_use {};
    std::array<QLineEdit*, kSetupGroups> m_names {};
    std::array<QLabel*, kSetupGroups> m_counts {};
    std::array<QComboBox*, kSetupGroups> m_keys {};
    std::array<QCheckBox*, kSetupGroups> m_lockouts {};
    QLineEdit* m_fill_text = nullptr;
    QCheckBox* m_fill_series = nullptr;
};

} // namespace kyn::ui
