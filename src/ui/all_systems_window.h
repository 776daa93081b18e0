#pragma once
// "Change System Settings:": channel delay, hold time, data skip and lockout written into
// every system at once. The settings editor shows the displayed system's new values.
#include "settings_editor/all_systems.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kyn::ui {

class AllSystemsWindow : public QDialog {
    Q_OBJECT
public:
    /// `applied` runs after every "Apply", to show the displayed system again.
    AllSystemsWindow(SystemTables& tables, std::function<void()> applied, QWidget* parent = nullptr);

    void apply();

private:
    SystemTables& m_tables;
    std::function<void()> m_applied;
    QCheckBox* m_set_delay = nullptr;
    QLineEdit* m_delay = nullptr;
    QCheckBox* m_set_hold = nullptr;
    QLineEdit* m_hold = nullptr;
    QCheckBox* m_set_data_skip = nullptr;
    QComboBox* m_data_skip = nullptr;
    QCheckBox* m_set_lockout = nullptr;
    QComboBox* m_lockout = nullptr;
};

} // namespace kyn::ui
