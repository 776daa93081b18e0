/*
 * Provides the in-cell editors of the group table and the way its cells are painted. createEditor
 * builds a QLineEdit or an editable QComboBox according to the column, tags it with its cell's
 * persistent index, remembers it as the open editor and filters the keys of its line edit.
 * setEditorData fills it once with the cell's text (or a one-shot initial text) and setModelData
 * writes the line edit's text back as EditRole. In the filter, Enter and Escape close the editor
 * and signal the window, and other printable keys are checked by refuse_key against accept_key.
 * paint draws plain one-line text from cached QStaticText layouts and leaves focused or too-wide
 * cells to the style.
 */
#include "ui/editor_cell_delegate.h"

#include "editor/code_tables.h"

#include "ui/group_table_model.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace kyn::ui {

namespace {

// Property under which each editor carries the QPersistentModelIndex of its cell; refuse_key and
// the Enter handling read it back from the editor.
constexpr const char* kIndexProperty = "kynEditorIndex";

// Converts each entry of tone_selector_list to a QString as Latin-1, keeping its order; both the
// combo's items and the completer use this list.
QStringList tone_items()
{
    QStringList items;
    for (std::string_view tone : tone_selector_list)
        items << QString::fromLatin1(tone.data(), static_cast<qsizetype>(tone.size()));
    return items;
}

// The text box of an editor: the line edit itself, the combo box's line edit (null if the combo is
// not editable), or null for any other widget.
QLineEdit* line_edit_of(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

EditorCellDelegate::EditorCellDelegate(
    const GroupTableModel& model, const SoftwareOptions& options, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_options(options)
{
}

void EditorCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The focused cell is drawn entirely by the style, focus frame included.
    if (option.state & QStyle::State_HasFocus) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style's text margin in an item view.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // Text area inside the cell; for example a margin of 2 on a 100 px wide cell leaves 96 px for
    // the text.
    const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText* laid_out = nullptr;
    if (!text.isEmpty()) {
        // The texts of a table repeat ("Off", "Auto") and come back with every paint.
        if (option.font != m_texts_font || m_texts.size() > 20000) {
            m_texts.clear();
            m_texts_font = option.font;
        }
        auto found = m_texts.find(text);
        if (found == m_texts.end()) {
            QStaticText fresh(text);
            fresh.setTextFormat(Qt::PlainText);
            fresh.prepare(QTransform(), option.font);
            // laid_out points into the hash; nothing is inserted after this within the call, so
            // the pointer stays valid until paint returns.
            found = m_texts.insert(text, fresh);
        }
        laid_out = &found.value();
        if (laid_out->size().width() > area.width()) {
            QStyledItemDelegate::paint(painter, option, index); // cut with "…" by the style
            return;
        }
    }
    // Disabled takes precedence; an enabled cell of a window that is not active uses the Inactive
    // colours.
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
        : option.state & QStyle::State_Active                                  ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    } else if (const QVariant background = index.data(Qt::BackgroundRole); background.canConvert<QBrush>()) {
        painter->fillRect(option.rect, qvariant_cast<QBrush>(background));
    }
    // An empty text leaves only the background.
    if (!laid_out)
        return;
    // The painter's pen and font are restored afterwards so the next cell painted starts from the
    // same state.
    const QPen pen = painter->pen();
    const QFont font = painter->font();
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    const int height = qRound(laid_out->size().height());
    // Centred vertically: an area 20 px high with text 14 px high draws at the area's top plus 3.
    painter->drawStaticText(area.left(), area.top() + (area.height() - height) / 2, *laid_out);
    painter->setFont(font);
    painter->setPen(pen);
}

void EditorCellDelegate::set_initial_text(const QModelIndex& index, const QString& text)
{
    // Held until setEditorData runs for this same index, then cleared there, so it is used at most
    // once.
    m_initial_index = index;
    m_initial_text = text;
}

CellEditor EditorCellDelegate::editor_for(const QModelIndex& index) const
{
    // Frequency columns open the frequency box, Name and Comments the text box, Tone the combo
    // box; any other column opens no editor.
    switch (m_model.column_kind(index.column())) {
    case ColumnKind::Frequency:
        return CellEditor::Frequency;
    case ColumnKind::Name:
    case ColumnKind::Comments:
        return CellEditor::Text;
    case ColumnKind::Tone:
        return CellEditor::Tone;
    default:
        return CellEditor::None;
    }
}

QWidget* EditorCellDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    QWidget* editor = nullptr;
    QLineEdit* line = nullptr;
    switch (editor_for(index)) {
    case CellEditor::Frequency:
        line = new QLineEdit(parent);
        line->setMaxLength(static_cast<int>(kFrequencyEditorLength));
        line->setObjectName(QStringLiteral("frequencyEditor"));
        editor = line;
        break;
    case CellEditor::Text:
        line = new QLineEdit(parent);
        // Name and Comments share one editor kind but have different length limits.
        line->setMaxLength(
            static_cast<int>(m_model.column_kind(index.column()) == ColumnKind::Name ? kNameEditorLength
                                                                                     : kCommentEditorLength));
        line->setObjectName(QStringLiteral("textEditor"));
        editor = line;
        break;
    case CellEditor::Tone: {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("toneEditor"));
        combo->setEditable(true);
        // Typed text is never added to the list; the value stored is the line edit's text, read in
        // setModelData.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(tone_items());
        combo->setMaxVisibleItems(16);
        // The option is read each time an editor is created, so a change applies from the next
        // editor on.
        if (m_options[SoftOption::ToneAutoComplete]) {
            auto* completer = new QCompleter(tone_items(), combo);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::InlineCompletion);
            combo->setCompleter(completer);
        } else {
            // Without completion the combo's own completer is removed as well, so no completion
            // takes place.
            combo->setCompleter(nullptr);
        }
        line = combo->lineEdit();
        editor = combo;
        break;
    }
    case CellEditor::None:
        return nullptr;
    }
    editor->setProperty(kIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    // createEditor is const, so the mutable m_open and a cast self are used to record the editor,
    // install the filter and receive the signal.
    m_open = editor;
    auto* self = const_cast<EditorCellDelegate*>(this);
    // The filter sits on the line edit, including the combo box's; eventFilter maps a combo's line
    // edit back to the combo.
    line->installEventFilter(self);
    // textEdited fires only for user edits, not for setText in setEditorData, so editorTextEdited
    // reports typing only.
    connect(line, &QLineEdit::textEdited, self,
        [self, index = QPersistentModelIndex(index)](
            const QString& text) { Q_EMIT self->editorTextEdited(index, text); });
    return editor;
}

void EditorCellDelegate::commit_and_close()
{
    // m_open is cleared before the signals so that a call made again while the editor closes finds
    // nothing; commitData comes before closeEditor so the text is stored first.
    if (QWidget* editor = m_open) {
        m_open = nullptr;
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void EditorCellDelegate::discard()
{
    if (QWidget* editor = m_open) {
        m_open = nullptr;
        // Closing with RevertModelCache drops the editor's text without a commitData.
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

void EditorCellDelegate::cursor_to_end()
{
    if (QLineEdit* line = m_open ? line_edit_of(m_open) : nullptr) {
        line->deselect();
        line->setCursorPosition(static_cast<int>(line->text().size()));
    }
}

void EditorCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QString text = index.data(Qt::EditRole).toString();
    // The initial text replaces the cell's only for the index it was set for, and is cleared after
    // that first use.
    if (m_initial_index.isValid() && m_initial_index == index) {
        text = m_initial_text;
        auto* self = const_cast<EditorCellDelegate*>(this);
        self->m_initial_index = QPersistentModelIndex();
        self->m_initial_text.clear();
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The list item is selected only on an exact match, but the edit text is always set, so a
        // tone not in the list still shows.
        const int at = combo->findText(text, Qt::MatchExactly);
        if (at >= 0)
            combo->setCurrentIndex(at);
        combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
    // The cursor goes after the text with nothing selected, so typing appends rather than
    // replacing.
    if (QLineEdit* line = line_edit_of(editor)) {
        line->deselect();
        line->setCursorPosition(static_cast<int>(line->text().size()));
    }
}

void EditorCellDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Editors without a line edit store nothing.
    if (const QLineEdit* line = line_edit_of(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void EditorCellDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The editor covers the cell's rectangle exactly.
    editor->setGeometry(option.rect);
}

bool EditorCellDelegate::refuse_key(QWidget* editor, const QString& typed) const
{
    const QModelIndex index = editor->property(kIndexProperty).value<QPersistentModelIndex>();
    const std::string bytes = from_qstring(typed);
    // Only a single printable byte is checked; for example a control character or a key whose text
    // converts to more than one byte is let through unchanged.
    if (bytes.size() != 1 || typed.at(0).unicode() < 32)
        return false;
    const ColumnKind column = m_model.column_kind(index.column());
    // accept_key yields no value to refuse the key, another character to substitute it, or the
    // same character to accept it.
    const auto key = accept_key(column, m_model.kind(), EntryPath::CellEditor, bytes[0]);
    QLineEdit* line = line_edit_of(editor);
    if (!key)
        return true;
    if (*key != bytes[0]) {
        // "," typed where a frequency takes it as the decimal point.
        line->insert(QString(QLatin1Char(*key)));
        return true;
    }
    if (column == ColumnKind::Tone && m_options[SoftOption::ToneAutoComplete]) {
        // With completion, a key that no entry continues is refused.
        const QString prefix
            = line->text().left(line->hasSelectedText() ? line->selectionStart() : line->cursorPosition())
            + typed;
        for (std::string_view tone : tone_selector_list)
            if (QString::fromLatin1(tone.data(), static_cast<qsizetype>(tone.size()))
                    .startsWith(prefix, Qt::CaseInsensitive))
                return false;
        return true;
    }
    return false;
}

bool EditorCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    // A tone editor gets its keys at the combo box or at its line edit, depending on
    // where the focus is; both count as the editor.
    QWidget* editor = nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(object))
        editor = combo;
    else if (auto* line = qobject_cast<QLineEdit*>(object))
        editor = qobject_cast<QComboBox*>(line->parentWidget()) ? line->parentWidget() : line;
    // Events other than key presses, and objects that are neither kind of editor, go to the base
    // filter.
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(editor ? editor : object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The index is read before closeEditor, after which the editor may be gone; enterCommitted
        // lets the window move on once the text is stored.
        const QModelIndex index = editor->property(kIndexProperty).value<QPersistentModelIndex>();
        m_open = nullptr;
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        Q_EMIT enterCommitted(index);
        return true;
    }
    case Qt::Key_Escape:
        // Escape behaves as discard, then tells the window.
        m_open = nullptr;
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        Q_EMIT escapePressed();
        return true;
    default:
        break;
    }
    // Keys without text, such as arrows, are never checked.
    if (!key->text().isEmpty() && refuse_key(editor, key->text()))
        return true;
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace kyn::ui
