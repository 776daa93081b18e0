/*
 * Collects a system name, a type and the list indices for groups, channels and systems, starting
 * from the choice `remembered_creator_choice` reads from the settings store. `choice()` gathers
 * the widgets into a `CreatorChoice`. `show_total` passes it to `creator_total` after each change
 * and shows the channel count in green, or in red when it carries a warning. Create hands the
 * choice to `create_systems` and closes the dialog only when at least one system was made;
 * `created()` keeps that count.
 */
#include "browser/system_creator.h"

#include "ui/qt_text.h"
#include "ui/system_creator_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyn::ui {

SystemCreatorWindow::SystemCreatorWindow(
    Workspace& ws, Prompter& prompter, SettingsStore& store, QuickSaveCommand quick_save, QWidget* parent)
    : QDialog(parent)
    , m_ws(ws)
    , m_prompter(prompter)
    , m_store(store)
    , m_quick_save(std::move(quick_save))
{
    setObjectName(QStringLiteral("systemCreator"));
    setWindowTitle(QStringLiteral("System Creator"));
    setModal(true);
    // The remembered indices are applied only after every list is filled and before any signal is
    // connected. So these settings do not call `show_total`, which runs once at the end of the
    // constructor.
    const CreatorChoice start = remembered_creator_choice(store);

    // The generic lambda returns the same pointer type it receives, so a typed widget can be named
    // and stored in one expression.
    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    m_name = named(new QLineEdit(to_qstring(start.name), this), "systemName");
    m_name->setMaxLength(16);
    m_type = named(new QComboBox(this), "systemType");
    for (std::string_view type : creator_type_list)
        m_type->addItem(to_qstring(type));
    m_groups = named(new QComboBox(this), "groupCount");
    // The list holds 1 to `kCreatorGroupCounts`, so index 0 stands for one group. `choice()`
    // stores indices, not the shown numbers.
    for (int g = 1; g <= kCreatorGroupCounts; ++g)
        m_groups->addItem(QString::number(g));
    m_channels = named(new QComboBox(this), "channelCount");
    for (int c : creator_channel_counts)
        m_channels->addItem(QString::number(c));
    m_systems = named(new QComboBox(this), "systemCount");
    for (int s : creator_system_counts)
        m_systems->addItem(QString::number(s));
    m_type->setCurrentIndex(start.type);
    m_groups->setCurrentIndex(start.groups);
    m_channels->setCurrentIndex(start.channels);
    m_systems->setCurrentIndex(start.systems);
    m_total = named(new QLabel(this), "totalChannels");
    m_channels_caption = new QLabel(QStringLiteral("Channels/Group:"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("System Name:"), m_name);
    form->addRow(QStringLiteral("System Type:"), m_type);
    form->addRow(QStringLiteral("Number of Groups:"), m_groups);
    form->addRow(m_channels_caption, m_channels);
    form->addRow(QStringLiteral("Number of Systems:"), m_systems);
    form->addRow(QStringLiteral("Total number of channels:"), m_total);
    auto* note = new QLabel(to_qstring(kCreatorNote), this);
    note->setWordWrap(true);

    m_create = named(new QPushButton(QStringLiteral("Create"), this), "createButton");
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_create);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttons);

    // A new type changes the caption of the channels row, through `channels_caption`, as well as
    // the total.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int type) {
        m_channels_caption->setText(to_qstring(channels_caption(type)));
        show_total();
    });
    connect(m_groups, &QComboBox::currentIndexChanged, this, &SystemCreatorWindow::show_total);
    connect(m_channels, &QComboBox::currentIndexChanged, this, &SystemCreatorWindow::show_total);
    connect(m_create, &QPushButton::clicked, this, &SystemCreatorWindow::create);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    show_total();
}

CreatorChoice SystemCreatorWindow::choice() const
{
    // Every field except the name is a list index. For example, a groups list showing "3" gives
    // `groups == 2`.
    CreatorChoice c;
    c.name = from_qstring(m_name->text());
    c.type = m_type->currentIndex();
    c.groups = m_groups->currentIndex();
    c.channels = m_channels->currentIndex();
    c.systems = m_systems->currentIndex();
    return c;
}

void SystemCreatorWindow::show_total()
{
    const CreatorTotal total = creator_total(choice());
    m_total->setText(QString::number(total.channels));
    m_total->setStyleSheet(total.warning ? QStringLiteral("QLabel { color: red; font-weight: bold; }")
                                         : QStringLiteral("QLabel { color: green; font-weight: bold; }"));
}

void SystemCreatorWindow::create()
{
    // When `create_systems` returns 0, the dialog stays open with the user's choices intact.
    m_created = create_systems(m_ws, m_prompter, m_store, choice(), m_quick_save);
    if (m_created > 0)
        accept();
}

} // namespace kyn::ui
