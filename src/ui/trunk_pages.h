#pragma once
// The settings editor's two trunk pages: "Trunk System Parameters" and "Trunk
// Frequencies". They show the domain's TrunkSettings and forward every change to it;
// the fleet map, base configuration and grid rules live there.
#include "core/interfaces.h"
#include "settings_editor/trunk_settings.h"

#include <QStyledItemDelegate>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kyn::ui {

class TrunkParametersPage : public QWidget {
    Q_OBJECT
public:
    TrunkParametersPage(TrunkSettings& trunk, QWidget* parent = nullptr);

    /// Lays the page out for a system type and shows the domain's page.
    void show_page(int type);
    /// "Attenuator" is a system parameter of the General page's values; the settings
    /// editor window wires it.
    QCheckBox* attenuator() const { return m_attenuator; }

private:
    void show_values();
    void show_blocks();

    TrunkSettings& m_trunk;
    QCheckBox* m_attenuator = nullptr;
    QComboBox* m_id_search = nullptr;
    QComboBox* m_icall = nullptr;
    QLabel* m_icall_caption = nullptr;
    QComboBox* m_end_code = nullptr;
    QCheckBox* m_status_bit = nullptr;
    QCheckBox* m_control_only = nullptr;
    QComboBox* m_afs = nullptr;
    QComboBox* m_fleet_map = nullptr;
    QLabel* m_custom_caption = nullptr;
    QPushButton* m_clear_blocks = nullptr;
    std::array<QLineEdit*, kFleetBlocks> m_blocks {};
    std::array<std::array<QLineEdit*, 3>, kBaseConfigs> m_base {};
    QWidget* m_motorola_panel = nullptr;
    QWidget* m_afs_panel = nullptr;
    QWidget* m_fleet_panel = nullptr;
    QWidget* m_base_panel = nullptr;
};

/// The trunk grid's cell editor: a line box with the column's keys and length, whose
/// Enter stores through the page.
class TrunkCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Commit = std::function<void(int row, int column, const QString& text, bool enter)>;
    TrunkCellDelegate(Commit commit, QObject* parent = nullptr);

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    Commit m_commit;
    mutable bool m_enter = false;
};

class TrunkFrequenciesPage : public QWidget {
    Q_OBJECT
public:
    TrunkFrequenciesPage(TrunkSettings& trunk, Prompter& prompter, QWidget* parent = nullptr);

    /// Shows the domain's grid: its rows, and the LCN column when the type has one.
    void show_grid();
    QTableWidget* table() const { return m_table; }
    /// The Edit menu's entries, in menu order; nullptr marks a separator.
    const std::vector<QAction*>& edit_actions() const { return m_actions; }

    void cut(bool lines);
    void copy(bool lines);
    void paste(bool lines);
    void paste_frequencies();
    void fill_down();
    void clear_lines();
    void insert_line();
    void remove_lines();

private:
    void commit(int row, int column, const QString& text, bool enter);
    /// The selected block (1-based rows), whole rows when `lines`.
    TrunkBlock selection(bool lines) const;
    void select(const TrunkBlock& block);

    TrunkSettings& m_trunk;
    Prompter& m_prompter;
    QTableWidget* m_table = nullptr;
    std::vector<QAction*> m_actions;
};

} // namespace kyn::ui
