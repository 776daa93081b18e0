#pragma once
// "CSV Mapper: Import And Modify CSV Files .102": any comma-separated file loaded into a
// free-form grid whose recognised columns are labelled, cleaned with the Edit menu and the
// filter, and saved as CSV or copied block by block to the clipboard, from where the
// system editor's Paste takes it into a group. It writes nothing into systems itself.
#include "core/interfaces.h"
#include "core/settings.h"
#include "import_export/csv_mapper.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

namespace kyn::ui {

class CsvGridView;
class CsvTableModel;

class CsvMapperWindow : public QMainWindow {
    Q_OBJECT
public:
    /// `folder` is where the file dialogs start.
    CsvMapperWindow(
        SettingsStore& settings, Prompter& prompter, std::string folder, QWidget* parent = nullptr);
    ~CsvMapperWindow() override;

    /// "Import" > "CSV Files": shows the parent's mapper window, made the first time.
    static CsvMapperWindow* open_for(
        QWidget* parent, SettingsStore& settings, Prompter& prompter, const std::string& folder);

    /// Loads a file as "Open" would after its dialog.
    bool load(const std::string& path);

    /// The selected block of grid cells (rows from 1, columns from 0); an empty block
    /// (bottom < top) when nothing is selected.
    CsvBlock selected_block() const;
    /// Selects a block of grid cells and makes its first cell the current one.
    void select_block(CsvBlock block);

    const CsvTable& table() const { return m_mapper.table(); }
    QTableView* view() const;
    CsvTableModel* model() const { return m_model; }
    QMenu* grid_menu() const { return m_grid_menu; }
    QLabel* status_panel(int i) const { return m_panels.at(static_cast<std::size_t>(i - 1)); }
    QLineEdit* search_text() const { return m_search; }
    QLineEdit* replacement_text() const { return m_replacement; }
    QRadioButton* replace_option() const { return m_replace_option; }
    QRadioButton* lower_option() const { return m_lower_option; }
    QRadioButton* upper_option() const { return m_upper_option; }
    QPushButton* apply_button() const { return m_apply; }
    QPushButton* add_column_button() const { return m_add_column; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menus();
    void build_filter(QWidget* parent, QLayout* layout);
    void build_status_bar();
    void place_window();
    void store_place();

    void open();
    void save_as();
    void remove_lines();
    void add_column();
    void apply_filter();
    void update_status();

    SettingsStore& m_settings;
    Prompter& m_prompter;
    std::string m_folder;
    CsvMapper m_mapper;
    CsvTableModel* m_model = nullptr;
    CsvGridView* m_view = nullptr;
    QMenu* m_grid_menu = nullptr;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_replacement = nullptr;
    QRadioButton* m_replace_option = nullptr;
    QRadioButton* m_lower_option = nullptr;
    QRadioButton* m_upper_option = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_add_column = nullptr;
    std::array<QLabel*, 6> m_panels {};
};

} // namespace kyn::ui
