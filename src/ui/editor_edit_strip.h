#pragma once
// The edit strip above the system editor's table: the control that matches the column
// of the cursor, preset with the cell's value — a frequency/ID box (with the system
// type's "Format:" hint for talk groups), a text box with its counter and the names of
// the history that begin with it, the tone, step and alert level selectors, or a row of
// choice buttons.
#include "editor/column_layout.h"
#include "editor/name_history.h"
#include "ui/elided_label.h"

#include <QString>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace kyn::ui {

class EditStrip : public QWidget {
    Q_OBJECT
public:
    EditStrip(const NameHistory& history, QWidget* parent = nullptr);

    /// Shows the control for a column kind with the cell's value; `hint` is the entry
    /// hint of a trunked system's type ("" for none). Priority, and a selection over
    /// several columns (`single_column` false), show nothing.
    void show_for(
        ColumnKind column, SystemKind kind, const QString& value, const QString& hint, bool single_column);

    QLineEdit* frequency_box() const { return m_frequency; }
    QLineEdit* text_box() const { return m_text; }
    QLabel* counter() const { return m_counter; }
    QListWidget* history_list() const { return m_history_list; }
    QComboBox* tone_selector() const { return m_tone; }
    QComboBox* step_selector() const { return m_step; }
    QComboBox* alert_level_selector() const { return m_alert_level; }
    ElidedLabel* format_hint() const { return m_format; }
    /// The choice buttons shown, in order.
    QList<QPushButton*> choice_buttons() const;
    /// The page in front: "frequency", "text", "tone", "step", "alertLevel", "choices" or "none".
    QString page() const;

Q_SIGNALS:
    void frequencyEntered(const QString& text);
    void textEntered(const QString& text);
    void toneEntered(const QString& text);
    /// A choice button or a pick from a selector list.
    void chosen(const QString& text);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void update_text_box(const QString& text);
    QWidget* labelled(
        const QString& label, QWidget* field, QWidget* extra = nullptr, QWidget* extra2 = nullptr);

    const NameHistory& m_history;
    ColumnKind m_column = ColumnKind::Priority;
    SystemKind m_kind = SystemKind::Conventional;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_none_page = nullptr;
    QWidget* m_frequency_page = nullptr;
    QWidget* m_text_page = nullptr;
    QWidget* m_tone_page = nullptr;
    QWidget* m_step_page = nullptr;
    QWidget* m_alert_level_page = nullptr;
    QWidget* m_choice_page = nullptr;
    QLabel* m_frequency_label = nullptr;
    QLineEdit* m_frequency = nullptr;
    QLabel* m_format_label = nullptr;
    ElidedLabel* m_format = nullptr;
    QLabel* m_text_label = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_counter = nullptr;
    QListWidget* m_history_list = nullptr;
    QComboBox* m_tone = nullptr;
    QComboBox* m_step = nullptr;
    QComboBox* m_alert_level = nullptr;
    QLabel* m_choice_label = nullptr;
    QButtonGroup* m_choices = nullptr;
    QList<QPushButton*> m_buttons;
};

} // namespace kyn::ui
