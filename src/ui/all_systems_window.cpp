/*
 * Builds the "Change System Settings:" dialog: four rows, each a "set" check box beside a value
 * control, then a red warning and Apply, Ok and Cancel. apply() reads every control into an
 * AllSystemsChoice and passes it, with the shared tables, to set_all_systems, then runs the
 * applied callback. Ok applies and then closes. Cancel closes without applying, but anything an
 * earlier Apply wrote to the tables stays.
 */
#include "settings_editor/all_systems.h"

#include "ui/all_systems_window.h"
#include "ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace kyn::ui {

AllSystemsWindow::AllSystemsWindow(SystemTables& tables, std::function<void()> applied, QWidget* parent)
    : QDialog(parent)
    , m_tables(tables)
    , m_applied(std::move(applied))
{
    setObjectName(QStringLiteral("allSystemsWindow"));
    setWindowTitle(QStringLiteral("Change System Settings:"));
    setModal(true);
    auto* frame = new QGroupBox(QStringLiteral("Set Parameters for All Systems:"), this);
    auto* grid = new QGridLayout(frame);
    // One validator, owned by the dialog, serves both number fields; it admits 0 to 3 digits, so a
    // field may be empty, and no range is checked here (the tool tips give the ranges).
    const auto* digits
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    // Makes a check box named "set_" plus the name and a field starting at "2", puts them in
    // columns 0 and 1 of the row, and returns both so std::tie can store them.
    auto number = [&](const char* caption, const char* tip, const char* name, int row) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), frame);
        box->setObjectName(QStringLiteral("set_") + QString::fromLatin1(name));
        auto* edit = new QLineEdit(QStringLiteral("2"), frame);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(QString::fromLatin1(tip));
        edit->setValidator(digits);
        grid->addWidget(box, row, 0);
        grid->addWidget(edit, row, 1);
        return std::pair { box, edit };
    };
    // The list holds "Off" at position 0 and "On" at position 1; apply() reads position 1 as true.
    auto on_off = [&](const char* caption, const char* name, int row) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), frame);
        box->setObjectName(QStringLiteral("set_") + QString::fromLatin1(name));
        auto* list = new QComboBox(frame);
        list->setObjectName(QString::fromLatin1(name));
        list->addItems({ QStringLiteral("Off"), QStringLiteral("On") });
        grid->addWidget(box, row, 0);
        grid->addWidget(list, row, 1);
        return std::pair { box, list };
    };
    std::tie(m_set_delay, m_delay) = number("Set Channel Delay Time:", "0-5 Seconds", "delay", 0);
    std::tie(m_set_hold, m_hold) = number("Set System Hold Time:", "0-255 Seconds", "holdTime", 1);
    std::tie(m_set_data_skip, m_data_skip) = on_off("Set Dataskip:", "dataSkip", 2);
    std::tie(m_set_lockout, m_lockout) = on_off("Set Lockout:", "lockout", 3);

    auto* warning = new QLabel(to_qstring(kAllSystemsWarning), this);
    warning->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    auto* apply_button = new QPushButton(QStringLiteral("Apply"), this);
    apply_button->setObjectName(QStringLiteral("applyButton"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(apply_button, &QPushButton::clicked, this, &AllSystemsWindow::apply);
    // apply() runs before accept(), so the tables and the callback are updated before the dialog
    // closes.
    connect(ok, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_button);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(warning);
    layout->addLayout(buttons);
}

void AllSystemsWindow::apply()
{
    AllSystemsChoice choice;
    choice.set_delay = m_set_delay->isChecked();
    // The text goes over as typed, possibly empty.
    choice.delay = from_qstring(m_delay->text());
    choice.set_hold = m_set_hold->isChecked();
    choice.hold = from_qstring(m_hold->text());
    choice.set_data_skip = m_set_data_skip->isChecked();
    choice.data_skip = m_data_skip->currentIndex() == 1;
    choice.set_lockout = m_set_lockout->isChecked();
    choice.lockout = m_lockout->currentIndex() == 1;
    // Every value is passed, set or not; the set_ flags carry which ones the user ticked.
    set_all_systems(m_tables, choice);
    // The callback may be an empty std::function, so it is tested before the call.
    if (m_applied)
        m_applied();
}

} // namespace kyn::ui
