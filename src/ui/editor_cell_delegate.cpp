#include "ui/editor_cell_delegate.h"

#include "editor/code_tables.h"

#include "ui/group_table_model.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace kyn::ui {

namespace {

constexpr const char* kIndexProperty = "kynEditorIndex";

QStringList tone_items()
{
    QStringList items;
    for (std::string_view tone : tone_selector_list)
        items << QString::fromLatin1(tone.data(), static_cast<qsizetype>(tone.size()));
    return items;
}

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

void EditorCellDelegate::set_initial_text(const QModelIndex& index, const QString& text)
{
    m_initial_index = index;
    m_initial_text = text;
}

CellEditor EditorCellDelegate::editor_for(const QModelIndex& index) const
{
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
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(tone_items());
        combo->setMaxVisibleItems(16);
        if (m_options[SoftOption::ToneAutoComplete]) {
            auto* completer = new QCompleter(tone_items(), combo);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::InlineCompletion);
            combo->setCompleter(completer);
        } else {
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
    m_open = editor;
    auto* self = const_cast<EditorCellDelegate*>(this);
    line->installEventFilter(self);
    connect(line, &QLineEdit::textEdited, self,
        [self, index = QPersistentModelIndex(index)](
            const QString& text) { Q_EMIT self->editorTextEdited(index, text); });
    return editor;
}

void EditorCellDelegate::commit_and_close()
{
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
    if (m_initial_index.isValid() && m_initial_index == index) {
        text = m_initial_text;
        auto* self = const_cast<EditorCellDelegate*>(this);
        self->m_initial_index = QPersistentModelIndex();
        self->m_initial_text.clear();
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int at = combo->findText(text, Qt::MatchExactly);
        if (at >= 0)
            combo->setCurrentIndex(at);
        combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
    if (QLineEdit* line = line_edit_of(editor)) {
        line->deselect();
        line->setCursorPosition(static_cast<int>(line->text().size()));
    }
}

void EditorCellDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (const QLineEdit* line = line_edit_of(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void EditorCellDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool EditorCellDelegate::refuse_key(QWidget* editor, const QString& typed) const
{
    const QModelIndex index = editor->property(kIndexProperty).value<QPersistentModelIndex>();
    const std::string bytes = from_qstring(typed);
    if (bytes.size() != 1 || typed.at(0).unicode() < 32)
        return false;
    const ColumnKind column = m_model.column_kind(index.column());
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
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(editor ? editor : object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QModelIndex index = editor->property(kIndexProperty).value<QPersistentModelIndex>();
        m_open = nullptr;
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        Q_EMIT enterCommitted(index);
        return true;
    }
    case Qt::Key_Escape:
        m_open = nullptr;
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        Q_EMIT escapePressed();
        return true;
    default:
        break;
    }
    if (!key->text().isEmpty() && refuse_key(editor, key->text()))
        return true;
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace kyn::ui
