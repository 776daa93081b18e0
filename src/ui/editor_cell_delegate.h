#pragma once
// The in-cell editors of the system editor's table: a frequency/ID box, a text box for
// Name and Comments, and a tone combo box with optional completion. They are laid over
// the cell, open with the cell's text (or the text typing began with) and store through
// the model; Enter also asks the window to move on.
#include "editor/channel_entry.h"
#include "options/software_options.h"

#include <QFont>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace kyn::ui {

class GroupTableModel;

class EditorCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    EditorCellDelegate(
        const GroupTableModel& model, const SoftwareOptions& options, QObject* parent = nullptr);

    /// The text the next editor opened at `index` starts with, instead of the cell's.
    void set_initial_text(const QModelIndex& index, const QString& text);

    /// Which editor a column opens.
    CellEditor editor_for(const QModelIndex& index) const;

    /// The editor open now, if any.
    QWidget* open_editor() const { return m_open; }
    /// Stores the open editor's text and closes it (leaving the cell).
    void commit_and_close();
    /// Closes the open editor without storing.
    void discard();
    /// Puts the open editor's cursor after its text (the view selects it all on opening).
    void cursor_to_end();

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// A cell is its background and one line of plain text, drawn with each text's layout
    /// kept; the cell with the focus and a text too wide for its cell are drawn by the style.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    /// Enter stored the editor's text at `index`.
    void enterCommitted(const QModelIndex& index);
    /// Escape closed an editor without storing.
    void escapePressed();
    /// The text of an open text or tone editor changed (for the suggestion lists).
    void editorTextEdited(const QModelIndex& index, const QString& text);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool refuse_key(QWidget* editor, const QString& typed) const;

    const GroupTableModel& m_model;
    const SoftwareOptions& m_options;
    mutable QPointer<QWidget> m_open;
    QPersistentModelIndex m_initial_index;
    QString m_initial_text;
    /// The laid-out texts of the cells painted, in the font they were laid out for.
    mutable QHash<QString, QStaticText> m_texts;
    mutable QFont m_texts_font;
};

} // namespace kyn::ui
