#pragma once
// "Find Data In Groups:": finds a text in the Frequency/ID or Name column and marks what it
// found light green, or replaces it. It stays on top of the other windows while the user
// goes on working in the table.
#include "core/interfaces.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kyn::ui {

class EditorCommands;

class FindReplaceWindow : public QDialog {
    Q_OBJECT
public:
    FindReplaceWindow(EditorCommands& commands, Prompter& prompter, QWidget* parent = nullptr);

    /// Shows the window: "&Find..." shows only the find part, "Replace" all of it. A
    /// trunked system's search column is "Trunk Id".
    void open_for(bool replace, bool trunked);

    QLineEdit* find_text() const { return m_find; }
    QLineEdit* replace_text() const { return m_replace; }
    QRadioButton* name_column() const { return m_name; }
    QRadioButton* all_groups() const { return m_all; }

private:
    void find();
    void replace();
    void clear_marks();
    std::vector<int> groups() const;
    int column() const;

    EditorCommands& m_commands;
    Prompter& m_prompter;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QWidget* m_replace_part = nullptr;
    QRadioButton* m_frequency = nullptr;
    QRadioButton* m_name = nullptr;
    QRadioButton* m_current = nullptr;
    QRadioButton* m_all = nullptr;
};

} // namespace kyn::ui
