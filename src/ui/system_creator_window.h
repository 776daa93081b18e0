#pragma once
// "System Creator": the lists of a new set of empty systems and "Create", which the
// domain's create_systems carries out.
#include "browser/system_creator.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kyn::ui {

class SystemCreatorWindow : public QDialog {
    Q_OBJECT
public:
    SystemCreatorWindow(Workspace& ws, Prompter& prompter, SettingsStore& store, QuickSaveCommand quick_save,
        QWidget* parent = nullptr);

    /// The systems the last "Create" made; 0 before.
    int created() const { return m_created; }
    QPushButton* create_button() const { return m_create; }

private:
    CreatorChoice choice() const;
    void show_total();
    void create();

    Workspace& m_ws;
    Prompter& m_prompter;
    SettingsStore& m_store;
    QuickSaveCommand m_quick_save;
    int m_created = 0;

    QLineEdit* m_name = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_groups = nullptr;
    QLabel* m_channels_caption = nullptr;
    QComboBox* m_channels = nullptr;
    QComboBox* m_systems = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_create = nullptr;
};

} // namespace kyn::ui
