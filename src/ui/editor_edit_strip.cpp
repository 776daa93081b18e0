/*
 * The strip under the table that edits the selected cell, with one page per kind of column held in
 * a stacked widget. The constructor builds every page once. `show_for` picks a page and fills it
 * from the cell's value. Enter in the frequency, text or tone field emits that field's text. A
 * pick in the step or alert-level combo, or a click on a choice button, emits `chosen`. Key
 * presses in the three line edits pass through `accept_key` for the current column and system
 * kind, and typing in the text field updates a character counter and a pop-up of matching names
 * from the history.
 */
#include "ui/editor_edit_strip.h"

#include "editor/channel_entry.h"
#include "editor/code_tables.h"

#include "ui/elided_label.h"
#include "ui/qt_text.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace kyn::ui {

namespace {

// Each byte becomes one character. The size is passed explicitly because a string_view need not
// end in a null.
QString latin(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Takes any container whose entries convert to string_view, such as the domain's code tables, and
// keeps their order.
template <typename List> QStringList items_of(const List& list)
{
    QStringList items;
    for (std::string_view entry : list)
        items << latin(entry);
    return items;
}

// A named, parented combo filled with `items` that shows 16 entries before it scrolls.
QComboBox* selector(const QStringList& items, const char* name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    combo->setMaxVisibleItems(16);
    return combo;
}

// The number of choice buttons built. In a list longer than this, the entries past the fifth get
// no button.
constexpr int kMaxChoices = 5;

} // namespace

// `m_history` is held by reference, so the name history must outlive the strip.
EditStrip::EditStrip(const NameHistory& history, QWidget* parent)
    : QWidget(parent)
    , m_history(history)
{
    setObjectName(QStringLiteral("editStrip"));
    m_pages = new QStackedWidget(this);

    m_frequency = new QLineEdit(this);
    m_frequency->setObjectName(QStringLiteral("stripFrequency"));
    m_frequency->setMaxLength(static_cast<int>(kFrequencyEditorLength));
    m_frequency->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.00000000")));
    m_frequency->installEventFilter(this);
    m_format_label = new QLabel(tr("Format:"), this);
    // A talk-group format hint is longer than a narrow window leaves: it is cut with "…".
    m_format = new ElidedLabel(Qt::ElideRight, this);
    m_format->setObjectName(QStringLiteral("stripFormat"));
    m_frequency_label = new QLabel(this);
    m_frequency_page = labelled(QString(), m_frequency, m_format_label, m_format);
    // `labelled` adds no label for an empty text, so the page's own label is put first instead;
    // its text changes with the system kind in `show_for`.
    static_cast<QHBoxLayout*>(m_frequency_page->layout())->insertWidget(0, m_frequency_label);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("stripText"));
    m_text->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMMMMMM")));
    m_text->setMaximumWidth(fontMetrics().averageCharWidth() * 40);
    m_text->installEventFilter(this);
    m_counter = new QLabel(QStringLiteral("0"), this);
    m_counter->setObjectName(QStringLiteral("stripCounter"));
    m_counter->setToolTip(tr("Number of Characters (Max. 16)"));
    m_counter->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")));
    m_counter->setFrameShape(QFrame::StyledPanel);
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_text_label = new QLabel(this);
    m_text_page = labelled(QString(), m_text, m_counter);
    static_cast<QHBoxLayout*>(m_text_page->layout())->insertWidget(0, m_text_label);
    // Made a tool-tip window so the list floats below the text field over other widgets. It never
    // takes focus or activates, so keys keep going to `m_text`.
    m_history_list = new QListWidget(this);
    m_history_list->setObjectName(QStringLiteral("stripHistory"));
    m_history_list->setFocusPolicy(Qt::NoFocus);
    m_history_list->setWindowFlags(Qt::ToolTip);
    m_history_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_history_list->hide();

    m_tone = selector(items_of(tone_selector_list), "stripTone", this);
    m_tone->setEditable(true);
    m_tone->setInsertPolicy(QComboBox::NoInsert);
    // Inline, case-insensitive completion finishes a tone code as it is typed. NoInsert keeps
    // typed text out of the list.
    auto* completer = new QCompleter(items_of(tone_selector_list), m_tone);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    m_tone->setCompleter(completer);
    // The filter goes on the combo's line edit because that is where key presses arrive;
    // `eventFilter` compares against the same object.
    m_tone->lineEdit()->installEventFilter(this);
    m_tone_page = labelled(tr("CTCSS/DCS:"), m_tone);

    m_step = selector(items_of(step_list), "stripStep", this);
    m_step_page = labelled(tr("Step:"), m_step);
    m_alert_level = selector(items_of(alert_level_list), "stripAlertLevel", this);
    m_alert_level_page = labelled(tr("Alert Level:"), m_alert_level);

    m_choice_page = new QWidget(this);
    auto* choices = new QHBoxLayout(m_choice_page);
    choices->setContentsMargins(0, 0, 0, 0);
    m_choice_label = new QLabel(m_choice_page);
    choices->addWidget(m_choice_label);
    m_choices = new QButtonGroup(this);
    m_choices->setExclusive(true);
    for (int i = 0; i < kMaxChoices; ++i) {
        auto* button = new QPushButton(m_choice_page);
        button->setObjectName(QStringLiteral("stripChoice%1").arg(i));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Auto")) + 24);
        // A button's id is its index in `m_buttons`, which the `idClicked` handler uses to find it
        // again.
        m_choices->addButton(button, i);
        choices->addWidget(button);
        m_buttons << button;
    }
    choices->addStretch();

    m_none_page = new QWidget(this);
    // The none page is shown whenever no editor applies to the selection.
    for (QWidget* page : { m_none_page, m_frequency_page, m_text_page, m_tone_page, m_step_page,
             m_alert_level_page, m_choice_page })
        m_pages->addWidget(page);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    connect(m_text, &QLineEdit::textEdited, this, &EditStrip::update_text_box);
    // The handler updates the counter itself because `setText` does not emit `textEdited`. It then
    // hides the list and gives focus back so typing can go on.
    connect(m_history_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_text->setText(item->text());
        m_counter->setText(QString::number(m_text->text().size()));
        m_history_list->hide();
        m_text->setFocus();
    });
    // `activated` fires only on a user pick, not on the `setCurrentIndex` calls in `show_for`, so
    // filling a page emits nothing.
    for (QComboBox* combo : { m_step, m_alert_level })
        connect(
            combo, &QComboBox::activated, this, [this, combo](int i) { Q_EMIT chosen(combo->itemText(i)); });
    connect(m_tone, &QComboBox::activated, this, [this](int i) { Q_EMIT chosen(m_tone->itemText(i)); });
    // Emits the text stored in the button's "choice" property by `show_for`.
    connect(m_choices, &QButtonGroup::idClicked, this,
        [this](int id) { Q_EMIT chosen(m_buttons.at(id)->property("choice").toString()); });
}

// Reparents the field and any extras into a new page. Null extras are skipped, and the trailing
// stretch keeps the widgets packed to the left.
QWidget* EditStrip::labelled(const QString& label, QWidget* field, QWidget* extra, QWidget* extra2)
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!label.isEmpty())
        layout->addWidget(new QLabel(label, page));
    field->setParent(page);
    layout->addWidget(field);
    for (QWidget* w : { extra, extra2 })
        if (w) {
            w->setParent(page);
            layout->addWidget(w);
        }
    layout->addStretch();
    return page;
}

// Stores the column and kind that `eventFilter` passes to `accept_key`. A selection spanning
// several columns shows the none page.
void EditStrip::show_for(
    ColumnKind column, SystemKind kind, const QString& value, const QString& hint, bool single_column)
{
    m_column = column;
    m_kind = kind;
    m_history_list->hide();
    if (!single_column) {
        m_pages->setCurrentWidget(m_none_page);
        return;
    }
    switch (column) {
    case ColumnKind::Frequency:
        m_frequency_label->setText(kind == SystemKind::Trunked ? tr("Trunk ID:") : tr("Frequency:"));
        m_frequency->setText(value);
        m_format->set_full_text(hint);
        // The format hint and its label appear only for a trunked system with a non-empty hint.
        m_format_label->setVisible(kind == SystemKind::Trunked && !hint.isEmpty());
        m_format->setVisible(kind == SystemKind::Trunked && !hint.isEmpty());
        m_pages->setCurrentWidget(m_frequency_page);
        break;
    case ColumnKind::Name:
    case ColumnKind::Comments:
        m_text_label->setText(column == ColumnKind::Name ? tr("Name:") : tr("Comments:"));
        // The field's length limit follows the column, and the counter starts at the value's
        // length.
        m_text->setMaxLength(
            static_cast<int>(column == ColumnKind::Name ? kNameEditorLength : kCommentEditorLength));
        m_text->setText(value);
        m_counter->setText(QString::number(value.size()));
        m_pages->setCurrentWidget(m_text_page);
        break;
    case ColumnKind::Tone:
        if (kind == SystemKind::Trunked) {
            m_pages->setCurrentWidget(m_none_page);
            break;
        }
        // `findText` gives -1 for an unknown value, so the index falls back to the first entry.
        // `setEditText` then still shows the value itself.
        m_tone->setCurrentIndex(std::max(0, m_tone->findText(value, Qt::MatchExactly)));
        m_tone->setEditText(value);
        m_pages->setCurrentWidget(m_tone_page);
        break;
    case ColumnKind::Step:
        // A value missing from the list gives index -1, which leaves the combo with no current
        // item.
        m_step->setCurrentIndex(m_step->findText(value, Qt::MatchExactly));
        m_pages->setCurrentWidget(m_step_page);
        break;
    case ColumnKind::AlertLevel:
        m_alert_level->setCurrentIndex(m_alert_level->findText(value, Qt::MatchExactly));
        m_pages->setCurrentWidget(m_alert_level_page);
        break;
    case ColumnKind::LockOut:
    case ColumnKind::ToneLockOut:
    case ColumnKind::Attenuator:
    case ColumnKind::Alert:
    case ColumnKind::Mode: {
        // Mode takes the kind's mode list, and the other columns share `on_off_list`.
        const auto list
            = column == ColumnKind::Mode ? mode_list(kind) : std::span<const std::string_view>(on_off_list);
        // The label is the column's header from the layout. `column_of` counts from 1, hence the
        // -1.
        m_choice_label->setText(
            latin(column_layout(kind)[static_cast<std::size_t>(column_of(kind, column) - 1)].header)
            + QLatin1Char(':'));
        for (int i = 0; i < kMaxChoices; ++i) {
            QPushButton* button = m_buttons.at(i);
            const bool used = i < static_cast<int>(list.size());
            button->setVisible(used);
            if (!used)
                continue;
            const QString choice = latin(list[static_cast<std::size_t>(i)]);
            button->setText(choice);
            button->setProperty("choice", choice);
        }
        // An exclusive group will not uncheck its checked button. Exclusivity is therefore lifted
        // while the checks are set, so that a value matching no button leaves all of them
        // unchecked.
        m_choices->setExclusive(false);
        for (QPushButton* button : m_buttons)
            button->setChecked(button->isVisible() && button->property("choice").toString() == value);
        m_choices->setExclusive(true);
        m_pages->setCurrentWidget(m_choice_page);
        break;
    }
    case ColumnKind::Priority:
        m_pages->setCurrentWidget(m_none_page);
        break;
    }
}

// Uses `isHidden`, so the result depends only on the `setVisible` calls in `show_for`, not on
// whether the strip itself is on screen.
QList<QPushButton*> EditStrip::choice_buttons() const
{
    QList<QPushButton*> shown;
    for (QPushButton* button : m_buttons)
        if (!button->isHidden())
            shown << button;
    return shown;
}

// Names the current page as a string; any other page reads as "none".
QString EditStrip::page() const
{
    const QWidget* page = m_pages->currentWidget();
    if (page == m_frequency_page)
        return QStringLiteral("frequency");
    if (page == m_text_page)
        return QStringLiteral("text");
    if (page == m_tone_page)
        return QStringLiteral("tone");
    if (page == m_step_page)
        return QStringLiteral("step");
    if (page == m_alert_level_page)
        return QStringLiteral("alertLevel");
    if (page == m_choice_page)
        return QStringLiteral("choices");
    return QStringLiteral("none");
}

// The counter counts characters. For example, typing "AB" with history names "ABC" and "ABLE"
// shows both in a two-row pop-up.
void EditStrip::update_text_box(const QString& text)
{
    m_counter->setText(QString::number(text.size()));
    const auto names = m_history.starting_with(from_qstring(text));
    if (names.empty()) {
        m_history_list->hide();
        return;
    }
    m_history_list->clear();
    for (const auto& name : names)
        m_history_list->addItem(to_qstring(name));
    // The pop-up is at most 8 rows tall and as wide as the field. The 4 pixels leave room for its
    // frame.
    const int rows = std::min(static_cast<int>(names.size()), 8);
    m_history_list->resize(m_text->width(), rows * m_history_list->sizeHintForRow(0) + 4);
    // The list is a top-level window, so it is placed in global coordinates just under the text
    // field.
    m_history_list->move(m_text->mapToGlobal(QPoint(0, m_text->height())));
    m_history_list->show();
}

// Handles key presses only. Enter emits the field's signal and is consumed.
bool EditStrip::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const std::string typed = from_qstring(key->text());
    // Printable means a key giving a single byte from 32 to 126.
    const bool printable = typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= 32 && typed[0] != 127;
    // A key whose first character is above 126 is passed to `accept_key` as the single byte 0x80,
    // so a multi-byte character is still checked.
    const bool high = !key->text().isEmpty() && key->text().at(0).unicode() > 126;
    if (object == m_frequency) {
        if (enter) {
            Q_EMIT frequencyEntered(m_frequency->text());
            return true;
        }
        // A key that `accept_key` refuses returns true, so it is swallowed and never typed. Keys
        // such as arrows or Backspace give no printable text and pass through.
        if ((printable || high)
            && !accept_key(ColumnKind::Frequency, m_kind, EntryPath::Strip, high ? '\x80' : typed[0]))
            return true;
    } else if (object == m_text) {
        if (enter) {
            m_history_list->hide();
            Q_EMIT textEntered(m_text->text());
            return true;
        }
        if ((printable || high)
            && !accept_key(ColumnKind::Name, m_kind, EntryPath::Strip, high ? '\x80' : typed[0]))
            return true;
    } else if (object == m_tone->lineEdit()) {
        if (enter) {
            Q_EMIT toneEntered(m_tone->currentText());
            return true;
        }
        if ((printable || high)
            && !accept_key(ColumnKind::Tone, m_kind, EntryPath::Strip, high ? '\x80' : typed[0]))
            return true;
    }
    // Other objects and unhandled keys go to the base filter.
    return QWidget::eventFilter(object, event);
}

} // namespace kyn::ui
