#pragma once
// "DivAvezire": frequencies picked out of text copied from a web page. "Import From
// ClipBoard" fills "Frequency data found:", the user moves the wanted ones to "Data
// selected:" (the arrow buttons or a double click) and "Export To Table" writes them into
// the Frequency column of the system editor's shown group, from "Starting at channel:"
// down, as one undoable step. What the buttons do is the domain's DivAvezire.
#include "import_export/div_avezire.h"

#include "core/interfaces.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kyn::ui {

class DivAvezireWindow : public QDialog {
    Q_OBJECT
public:
    /// `channels`: the shown group's channel count as the window opens.
    DivAvezireWindow(int channels, Prompter& prompter, QWidget* parent = nullptr);

    /// "Export To Table" with something to write: the lists and the starting channel's
    /// text. The window closes afterwards.
    std::function<void(const DivAvezire&, const std::string&)> on_export;

    const DivAvezire& lists() const { return m_lists; }
    QListWidget* found_list() const { return m_found; }
    QListWidget* selected_list() const { return m_selected; }
    QLabel* found_count() const { return m_found_count; }
    QLabel* selected_count() const { return m_selected_count; }
    QLineEdit* start_box() const { return m_start; }

private:
    QPushButton* button(const QString& text, const char* name, void (DivAvezireWindow::*slot)());
    void show_lists();
    void import_clipboard();
    void select_all();
    void deselect_all();
    void select_current();
    void deselect_current();
    void clear_found();
    void clear_selected();
    void start_left();
    void export_to_table();

    Prompter& m_prompter;
    DivAvezire m_lists;
    QListWidget* m_found = nullptr;
    QListWidget* m_selected = nullptr;
    QLabel* m_found_count = nullptr;
    QLabel* m_selected_count = nullptr;
    QLineEdit* m_start = nullptr;
};

} // namespace kyn::ui
