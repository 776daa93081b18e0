#pragma once
// "Easy Fill": the fields of a fill of a range of lines, each with a box that decides
// whether it is applied. "Apply" hands the form to the editor, which fills the group as
// one undoable step; "Apply" then waits for a field to change.
#include "editor/easy_fill.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kyn::ui {

class EasyFillWindow : public QDialog {
    Q_OBJECT
public:
    EasyFillWindow(LineSpan preset, QWidget* parent = nullptr);

    /// Runs on "Apply" (and on "Ok" when there is something not yet applied).
    std::function<void(const EasyFillForm&)> on_apply;

    /// The form as the fields hold it.
    EasyFillForm form() const;

    QPushButton* apply_button() const { return m_apply; }

private:
    void apply();
    void changed();
    QLineEdit* line(const char* name, const QString& text, int max_length = 0);
    QComboBox* choices(const char* name, const QStringList& items, const QString& current);
    QCheckBox* box(const char* name, const QString& text);

    LineSpan m_preset;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QCheckBox* m_use_frequency = nullptr;
    QLineEdit* m_start = nullptr;
    QComboBox* m_step = nullptr;
    QCheckBox* m_use_stop = nullptr;
    QLineEdit* m_stop = nullptr;
    QCheckBox* m_use_tag = nullptr;
    QLineEdit* m_tag = nullptr;
    QCheckBox* m_series = nullptr;
    QCheckBox* m_use_lockout = nullptr;
    QComboBox* m_lockout = nullptr;
    QCheckBox* m_use_tone_lockout = nullptr;
    QComboBox* m_tone_lockout = nullptr;
    QCheckBox* m_use_att = nullptr;
    QComboBox* m_att = nullptr;
    QCheckBox* m_use_tone = nullptr;
    QComboBox* m_tone = nullptr;
    QCheckBox* m_increase = nullptr;
    QCheckBox* m_use_mode = nullptr;
    QComboBox* m_mode = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace kyn::ui
