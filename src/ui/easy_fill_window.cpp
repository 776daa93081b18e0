// The domain first: its names must be declared before Qt's keyword macros exist.
#include "core/edition.h"
#include "editor/code_tables.h"

#include "ui/easy_fill_window.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyn::ui {

namespace {

// Turns a sequence of string views, read as Latin-1, into combo entries in the same order.
template <typename List> QStringList items_of(const List& list)
{
    QStringList items;
    for (std::string_view item : list)
        items << QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size()));
    return items;
}

// The form takes the chosen entry's text, not its index. With no entry chosen, this is an empty
// string.
std::string text_of(const QComboBox* combo)
{
    return from_qstring(combo->currentText());
}

} // namespace

// Each field widget is built through line, choices or box, and each of these connects the widget's
// change signal to changed. So any edit made after construction turns Apply back on.
EasyFillWindow::EasyFillWindow(LineSpan preset, QWidget* parent)
    : QDialog(parent)
    , m_preset(preset)
{
    setObjectName(QStringLiteral("easyFillWindow"));
    setWindowTitle(QStringLiteral("Easy Fill ")
        + QString::fromLatin1(
            edition::model_name.data(), static_cast<qsizetype>(edition::model_name.size())));

    // The preset range fills the channel boxes now, and again each time Default is pressed.
    m_from = line("fillFrom", QString::number(preset.from));
    m_to = line("fillTo", QString::number(preset.to));
    auto* defaults = new QPushButton(tr("Default"), this);
    defaults->setObjectName(QStringLiteral("fillDefault"));

    const QStringList off_on { QStringLiteral("Off"), QStringLiteral("On") };
    m_use_frequency = box("useFrequency", tr("Start:"));
    m_start = line("fillStart", QStringLiteral("0400.0000"));
    m_step = choices("fillStep", items_of(easy_fill_steps), QStringLiteral("10.0"));
    m_use_stop = box("useStop", tr("Stop at:"));
    m_stop = line("fillStop", QString());
    m_use_tag = box("useTag", tr("Tag:"));
    // The line edit caps the tag text at 17 characters.
    m_tag = line("fillTag", QString(), 17);
    m_series = box("fillSeries", tr("Fill Series"));
    m_use_lockout = box("useLockout", tr("Lockout:"));
    m_lockout = choices("fillLockout", off_on, QStringLiteral("Off"));
    m_use_tone_lockout = box("useToneLockout", tr("T.Lockout:"));
    m_tone_lockout = choices("fillToneLockout", off_on, QStringLiteral("Off"));
    m_use_att = box("useAtt", tr("Att:"));
    m_att = choices("fillAtt", off_on, QStringLiteral("Off"));
    m_use_tone = box("useTone", tr("PL/DPL:"));
    // Skips the first entry of tone_selector_list, so the list starts at its second entry.
    m_tone
        = choices("fillTone", items_of(std::span(tone_selector_list).subspan(1)), QStringLiteral("Search"));
    m_increase = box("fillIncrease", tr("Auto-Increase"));
    m_use_mode = box("useMode", tr("Mode:"));
    m_mode = choices("fillMode", items_of(easy_fill_modes), QStringLiteral("Auto"));

    auto* grid = new QGridLayout;
    // row advances after the last widget of each form line, so each row++ ends one line of the
    // grid.
    int row = 0;
    grid->addWidget(new QLabel(tr("From channel:"), this), row, 0);
    grid->addWidget(m_from, row, 1);
    grid->addWidget(new QLabel(tr("To channel:"), this), row, 2);
    grid->addWidget(m_to, row, 3);
    grid->addWidget(defaults, row++, 4);
    grid->addWidget(m_use_frequency, row, 0);
    grid->addWidget(m_start, row, 1);
    grid->addWidget(new QLabel(tr("Step:"), this), row, 2);
    grid->addWidget(m_step, row++, 3);
    grid->addWidget(m_use_stop, row, 0);
    grid->addWidget(m_stop, row++, 1);
    grid->addWidget(m_use_tag, row, 0);
    grid->addWidget(m_tag, row, 1);
    // Fill Series spans columns 2 and 3 of the tag line.
    grid->addWidget(m_series, row++, 2, 1, 2);
    grid->addWidget(m_use_lockout, row, 0);
    grid->addWidget(m_lockout, row, 1);
    grid->addWidget(m_use_tone_lockout, row, 2);
    grid->addWidget(m_tone_lockout, row++, 3);
    grid->addWidget(m_use_att, row, 0);
    grid->addWidget(m_att, row++, 1);
    grid->addWidget(m_use_tone, row, 0);
    grid->addWidget(m_tone, row, 1);
    grid->addWidget(m_increase, row++, 2, 1, 2);
    grid->addWidget(m_use_mode, row, 0);
    grid->addWidget(m_mode, row++, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(tr("Apply"), QDialogButtonBox::ApplyRole);
    m_apply->setObjectName(QStringLiteral("fillApply"));
    QPushButton* ok = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("fillOk"));
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("fillCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(m_apply, &QPushButton::clicked, this, &EasyFillWindow::apply);
    // Ok applies only when Apply is enabled, meaning something changed since the last apply, and
    // then closes. Apply on its own leaves the window open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_apply->isEnabled())
            apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Default restores only the channel range; the other fields keep their values. Through
    // textChanged, it also turns Apply back on.
    connect(defaults, &QPushButton::clicked, this, [this] {
        m_from->setText(QString::number(m_preset.from));
        m_to->setText(QString::number(m_preset.to));
    });
}

// A max_length of 0 or less keeps the edit's own length limit.
QLineEdit* EasyFillWindow::line(const char* name, const QString& text, int max_length)
{
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(name));
    if (max_length > 0)
        edit->setMaxLength(max_length);
    connect(edit, &QLineEdit::textChanged, this, &EasyFillWindow::changed);
    return edit;
}

QComboBox* EasyFillWindow::choices(const char* name, const QStringList& items, const QString& current)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    // The combo is filled while empty, so its first entry is current. If the given text matches no
    // entry, that first entry stays current.
    combo->setCurrentText(current);
    connect(combo, &QComboBox::currentIndexChanged, this, &EasyFillWindow::changed);
    return combo;
}

QCheckBox* EasyFillWindow::box(const char* name, const QString& text)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QString::fromLatin1(name));
    connect(check, &QCheckBox::toggled, this, &EasyFillWindow::changed);
    return check;
}

void EasyFillWindow::changed()
{
    // m_apply stays null until the button box is built after all the fields, so changed checks it
    // before use.
    if (m_apply)
        m_apply->setEnabled(true);
}

// Copies each field as raw text or check state. The window neither checks nor parses any of it.
EasyFillForm EasyFillWindow::form() const
{
    EasyFillForm f;
    f.from = from_qstring(m_from->text());
    f.to = from_qstring(m_to->text());
    f.use_frequency = m_use_frequency->isChecked();
    f.start = from_qstring(m_start->text());
    f.step = text_of(m_step);
    f.use_stop = m_use_stop->isChecked();
    f.stop = from_qstring(m_stop->text());
    f.use_tag = m_use_tag->isChecked();
    f.tag = from_qstring(m_tag->text());
    f.tag_series = m_series->isChecked();
    f.use_lockout = m_use_lockout->isChecked();
    f.lockout = text_of(m_lockout);
    f.use_tone_lockout = m_use_tone_lockout->isChecked();
    f.tone_lockout = text_of(m_tone_lockout);
    f.use_attenuator = m_use_att->isChecked();
    f.attenuator = text_of(m_att);
    f.use_tone = m_use_tone->isChecked();
    f.tone = text_of(m_tone);
    f.tone_increase = m_increase->isChecked();
    f.use_mode = m_use_mode->isChecked();
    f.mode = text_of(m_mode);
    return f;
}

// Sends the current form to on_apply when a callback is set. Apply is then disabled until the next
// edit, even when no callback was set.
void EasyFillWindow::apply()
{
    if (on_apply)
        on_apply(form());
    m_apply->setEnabled(false);
}

} // namespace kyn::ui
