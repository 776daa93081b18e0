/*
 * A non-modal window that hands a search text, and optionally a replacement, to EditorCommands for
 * one column and either the shown group or all groups. The constructor builds the widgets and
 * wires the three buttons to find, clear_marks and replace. open_for shows the window: it sets the
 * first column's label and shows or hides the replace row. groups() and column() read the radio
 * buttons at each click, so a changed option applies to the next press without stored state. Only
 * find reports back to the user, through the Prompter, and only when its call returns zero.
 */
#include "ui/find_replace_window.h"

#include "ui/editor_commands.h"
#include "ui/qt_text.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kyn::ui {

FindReplaceWindow::FindReplaceWindow(EditorCommands& commands, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_commands(commands)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("findReplaceWindow"));
    setWindowTitle(tr("Find Data In Groups:"));
    setModal(false);

    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findText"));
    auto* find_button = new QPushButton(tr("Find"), this);
    find_button->setObjectName(QStringLiteral("findButton"));
    // As the default button, Find is pressed when Enter is hit in the find field.
    find_button->setDefault(true);
    auto* clear_button = new QPushButton(tr("CLR"), this);
    clear_button->setObjectName(QStringLiteral("clearButton"));

    // The replace label, field and button share one container widget, so open_for can hide or show
    // the whole row with one setVisible call.
    m_replace_part = new QWidget(this);
    auto* replace_row = new QHBoxLayout(m_replace_part);
    replace_row->setContentsMargins(0, 0, 0, 0);
    m_replace = new QLineEdit(m_replace_part);
    m_replace->setObjectName(QStringLiteral("replaceText"));
    auto* replace_button = new QPushButton(tr("Replace"), m_replace_part);
    replace_button->setObjectName(QStringLiteral("replaceButton"));
    replace_row->addWidget(new QLabel(tr("Replace with:"), m_replace_part));
    replace_row->addWidget(m_replace, 1);
    replace_row->addWidget(replace_button);

    auto* column_box = new QGroupBox(tr("Search in"), this);
    auto* column_row = new QHBoxLayout(column_box);
    m_frequency = new QRadioButton(tr("Frequency/ID"), column_box);
    m_frequency->setObjectName(QStringLiteral("searchFrequency"));
    m_name = new QRadioButton(tr("Name"), column_box);
    m_name->setObjectName(QStringLiteral("searchName"));
    // Radio buttons that share a parent box are mutually exclusive, so each box holds one choice;
    // Name and All Groups are the starting ones.
    m_name->setChecked(true);
    column_row->addWidget(m_frequency);
    column_row->addWidget(m_name);
    auto* groups_box = new QGroupBox(tr("Groups"), this);
    auto* groups_row = new QHBoxLayout(groups_box);
    m_current = new QRadioButton(tr("Current Group"), groups_box);
    m_current->setObjectName(QStringLiteral("searchCurrentGroup"));
    m_all = new QRadioButton(tr("All Groups"), groups_box);
    m_all->setObjectName(QStringLiteral("searchAllGroups"));
    m_all->setChecked(true);
    groups_row->addWidget(m_current);
    groups_row->addWidget(m_all);

    auto* find_row = new QHBoxLayout;
    find_row->addWidget(new QLabel(tr("Find:"), this));
    find_row->addWidget(m_find, 1);
    find_row->addWidget(find_button);
    find_row->addWidget(clear_button);
    auto* options = new QHBoxLayout;
    options->addWidget(column_box);
    options->addWidget(groups_box);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(find_row);
    layout->addWidget(m_replace_part);
    layout->addLayout(options);

    connect(find_button, &QPushButton::clicked, this, &FindReplaceWindow::find);
    connect(clear_button, &QPushButton::clicked, this, &FindReplaceWindow::clear_marks);
    connect(replace_button, &QPushButton::clicked, this, &FindReplaceWindow::replace);
}

void FindReplaceWindow::open_for(bool replace, bool trunked)
{
    // Only the label changes for a trunked system; column() still returns 1 for this button.
    m_frequency->setText(trunked ? tr("Trunk Id") : tr("Frequency/ID"));
    m_replace_part->setVisible(replace);
    // The window's size follows the replace row being shown or hidden.
    adjustSize();
    show();
    // raise and activateWindow bring an already open window forward, and focus goes to the find
    // field so typing starts there.
    raise();
    activateWindow();
    m_find->setFocus();
}

std::vector<int> FindReplaceWindow::groups() const
{
    // The choice decides for both buttons: "Current Group" searches and replaces in the
    // shown group only, "All Groups" in every group in use.
    return m_all->isChecked() ? m_commands.all_groups() : std::vector<int> { m_commands.group() };
}

int FindReplaceWindow::column() const
{
    // Name maps to 2 and the other button to 1; these are the column numbers handed to
    // EditorCommands' find and replace.
    return m_name->isChecked() ? 2 : 1;
}

void FindReplaceWindow::find()
{
    // Only a zero result shows "Nothing Found"; any other result shows nothing here.
    if (m_commands.find(groups(), column(), from_qstring(m_find->text())) == 0)
        m_prompter.message("Nothing Found", "", Prompter::Icon::Information);
}

void FindReplaceWindow::replace()
{
    // Replace gives no feedback, whatever the outcome.
    m_commands.replace(groups(), column(), from_qstring(m_find->text()), from_qstring(m_replace->text()));
}

void FindReplaceWindow::clear_marks()
{
    // Calls find with an empty text over every group, whatever the Current/All choice; the column
    // choice still applies.
    m_commands.find(m_commands.all_groups(), column(), {});
}

} // namespace kyn::ui
