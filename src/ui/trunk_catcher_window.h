#pragma once
// "TrunkCatcher ": text copied from a web page (a talk-group table) split into a grid of
// words. Filters work on the lines and rebuild the grid; the column tab combines and
// clears columns of the grid; "Copy Selection to Clipboard" hands a block to the system
// editor's Paste and "Save &As CSV" writes the grid as the CSV mapper does. The grid's Edit
// menu, pop-up menu, double-click sort and status bar are the CSV mapper's. What the
// buttons do is the domain's TrunkCatcher.
#include "core/interfaces.h"
#include "import_export/trunk_catcher.h"
#include "ui/csv_table_model.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace kyn::ui {

class CsvGridView;

/// The grid as the mapper's model shows it, but its top row numbers the columns.
class CatcherTableModel : public CsvTableModel {
    Q_OBJECT
public:
    using CsvTableModel::CsvTableModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

class TrunkCatcherWindow : public QMainWindow {
    Q_OBJECT
public:
    /// `folder` is where the save dialog starts.
    TrunkCatcherWindow(Prompter& prompter, std::string folder, QWidget* parent = nullptr);
    ~TrunkCatcherWindow() override;

    /// The parent's TrunkCatcher, made the first time, shown in front.
    static TrunkCatcherWindow* open_for(QWidget* parent, Prompter& prompter, const std::string& folder);

    const TrunkCatcher& catcher() const { return m_catcher; }
    /// The selected block of grid cells; an empty block (bottom < top) when none.
    CsvBlock selected_block() const;
    void select_block(CsvBlock block);

    QTableView* view() const;
    CatcherTableModel* model() const { return m_model; }
    QMenu* grid_menu() const { return m_grid_menu; }
    QLabel* status_panel(int i) const { return m_panels.at(static_cast<std::size_t>(i - 1)); }
    QLabel* cell_length() const { return m_cell_length; }
    QComboBox* split_list() const { return m_split; }

    /// The filter tab's boxes, by the filter they tick.
    struct FilterBoxes {
        QCheckBox* remove_containing = nullptr;
        QLineEdit* containing = nullptr;
        QCheckBox* need_number = nullptr;
        QCheckBox* remove_string = nullptr;
        QLineEdit* removed = nullptr;
        QCheckBox* replace_string = nullptr;
        QLineEdit* replaced = nullptr;
        QLineEdit* replacement = nullptr;
        QCheckBox* remove_not_containing = nullptr;
        QLineEdit* not_containing = nullptr;
        QCheckBox* need_digits = nullptr;
        QComboBox* digits = nullptr;
        QCheckBox* divisible_by_16 = nullptr;
        QCheckBox* upper_case = nullptr;
        QCheckBox* lower_case = nullptr;
    };
    const FilterBoxes& filter_boxes() const { return m_filters; }
    /// The column tab's lists: combine a, b into c; the column to clear.
    std::array<QComboBox*, 4> column_lists() const
    {
        return { m_combine_a, m_combine_b, m_combine_c, m_clear };
    }

private:
    QPushButton* button(const QString& text, const char* name, void (TrunkCatcherWindow::*slot)());
    void build_menus();
    QWidget* build_filter_tab();
    QWidget* build_column_tab();

    /// Runs a command that rebuilds the grid, then follows the new grid.
    void rebuild(const std::function<void(TrunkCatcher&)>& command);
    void after_rebuild();
    void update_buttons();
    void widen_columns();

    void import_clipboard();
    void undo();
    void clear();
    void split_changed();
    void copy_selection();
    void apply_filters();
    void combine_columns();
    void clear_column();
    void save_as();
    void update_status();

    Prompter& m_prompter;
    std::string m_folder;
    TrunkCatcher m_catcher;
    CatcherTableModel* m_model = nullptr;
    CsvGridView* m_view = nullptr;
    QMenu* m_grid_menu = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_undo = nullptr;
    QComboBox* m_split = nullptr;
    QLabel* m_cell_length = nullptr;
    FilterBoxes m_filters;
    QComboBox* m_combine_a = nullptr;
    QComboBox* m_combine_b = nullptr;
    QComboBox* m_combine_c = nullptr;
    QComboBox* m_clear = nullptr;
    std::array<QLabel*, 6> m_panels {};
};

} // namespace kyn::ui
