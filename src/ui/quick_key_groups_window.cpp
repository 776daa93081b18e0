/*
 * Builds a modal dialog around a GroupsPerSystemKey model. The combo box picks a system quick key,
 * the left list shows the systems on it, and the keypad panel shows their groups by group quick
 * key. Every change goes to the model first: a new selection, or a drop reported by the panel's
 * moved signal. After that, show_view redraws both lists from the model. Only Ok calls apply on
 * the model; Cancel rejects without it.
 */
#include "ui/quick_key_groups_window.h"

#include "ui/qt_text.h"
#include "ui/quick_key_lists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyn::ui {

QuickKeyGroupsWindow::QuickKeyGroupsWindow(SystemTables& tables, QWidget* parent)
    : QDialog(parent)
    , m_model(tables)
{
    setObjectName(QStringLiteral("quickKeyGroups"));
    setWindowTitle(QStringLiteral("Groups per SystemQuickKey:"));
    setModal(true);

    auto* select_caption = new QLabel(QStringLiteral("Select:"), this);
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("selector"));
    m_selector->setMinimumWidth(260);
    for (const std::string& entry : m_model.selector())
        m_selector->addItem(to_qstring(entry));
    // Set before the handler below is connected, so filling the combo and choosing the first entry
    // never calls select on the model.
    m_selector->setCurrentIndex(m_model.selected());
    connect(m_selector, &QComboBox::currentIndexChanged, this, [this](int entry) {
        // Qt reports -1 when the combo is emptied, and there is then no entry to select.
        if (entry < 0)
            return;
        m_model.select(entry); // moves not applied are dropped
        show_view();
    });

    auto* systems_caption = new QLabel(QStringLiteral("Systems using this System QuickKey:"), this);
    m_systems = new QListWidget(this);
    m_systems->setObjectName(QStringLiteral("systemsList"));
    m_systems->setFixedSize(220, 110);

    m_lists = new QuickKeyListsPanel(this);
    connect(m_lists, &QuickKeyListsPanel::moved, this, [this](int from, const QList<int>& rows, int to) {
        // The panel's rows become the model's vector; only the model changes here, and the lists
        // show the move once show_view redraws them.
        m_model.view().move(from, std::vector<int>(rows.begin(), rows.end()), to);
        show_view();
    });

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    // No button is auto-default, so none becomes the default button that Enter presses.
    for (QPushButton* b : { m_cancel, m_ok })
        b->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_model.apply();
        accept();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(select_caption);
    top->addWidget(m_selector);
    top->addStretch();
    auto* systems = new QVBoxLayout;
    systems->addWidget(systems_caption);
    systems->addWidget(m_systems);
    systems->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addLayout(systems);
    middle->addWidget(m_lists);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize keeps the dialog at its layout's size hint, so it cannot be resized and follows
    // the lists' content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(bottom);

    // The lists are filled once here; afterwards only the handlers above redraw them.
    show_view();
}

void QuickKeyGroupsWindow::show_view()
{
    // Cleared first so the systems list does not pile up entries across redraws.
    m_systems->clear();
    for (const std::string& name : m_model.systems())
        m_systems->addItem(to_qstring(name));
    // Group views place stored key 10 in the last keypad slot, as Order::GroupKeys lays out.
    m_lists->show_lists(m_model.view(), QuickKeyListsPanel::Order::GroupKeys);
}

} // namespace kyn::ui
