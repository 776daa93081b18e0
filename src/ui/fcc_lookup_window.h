#pragma once
// "FCC lookup": a state and a frequency, and "Go", which opens the FCC's licence search
// for them in the desktop's web browser. F3 in the system editor and the settings editor
// opens it with the frequency the editor holds and runs "Go" at once.
#include "core/interfaces.h"
#include "core/settings.h"
#include "import_export/fcc_lookup.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kyn::ui {

class FccLookupWindow : public QDialog {
    Q_OBJECT
public:
    /// The state chosen last time is chosen again.
    FccLookupWindow(
        SettingsStore& settings, DesktopOpener& opener, Prompter& prompter, QWidget* parent = nullptr);

    /// Puts `frequency` into "Frequency:", shows the window and runs "Go".
    void look_up(const QString& frequency);
    /// "Go": nothing for an empty frequency.
    LookupResult go();

    QComboBox* state_list() const { return m_state; }
    QLineEdit* frequency_box() const { return m_frequency; }
    QPushButton* go_button() const { return m_go; }

    /// Closing keeps the chosen state for the next time.
    void done(int result) override;

private:
    SettingsStore& m_settings;
    DesktopOpener& m_opener;
    Prompter& m_prompter;
    QComboBox* m_state = nullptr;
    QLineEdit* m_frequency = nullptr;
    QPushButton* m_go = nullptr;
};

/// F3 anywhere in `editor` opens the editor's lookup window (one per editor, made at the
/// first F3) with the text `frequency` gives; nothing happens while `active` says false.
void install_fcc_lookup(QWidget* editor, SettingsStore& settings, DesktopOpener& opener, Prompter& prompter,
    std::function<QString()> frequency, std::function<bool()> active = {});

/// The lookup window F3 opened in `editor`; nullptr before the first.
FccLookupWindow* fcc_lookup_of(QWidget* editor);

/// The text of the cell in `column` of the row last selected in that column of `table`
/// (the current row's cell until one was), for the settings editor's trunk frequencies.
std::function<QString()> last_selected_cell(QTableWidget* table, int column);

} // namespace kyn::ui
