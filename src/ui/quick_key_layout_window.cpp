/*
 * Builds a modal dialog around a QuickKeyLayout that shows either every system by system quick key
 * (with a selector) or the groups of one system (without it). Drops from the keypad panel move
 * entries in the layout's current view, and the lists are then redrawn. Choosing another selector
 * entry calls select on the layout. Ok applies the view and accepts, and Print previews the view
 * exactly as shown.
 */
#include "ui/quick_key_layout_window.h"

#include "ui/qt_text.h"
#include "ui/quick_key_lists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyn::ui {

QuickKeyLayoutWindow::QuickKeyLayoutWindow(SystemTables& tables, int system, QWidget* parent)
    : QDialog(parent)
    , m_tables(tables)
    , m_layout(system > 0 ? QuickKeyLayout::for_system(tables, system) : QuickKeyLayout(tables))
{
    setObjectName(QStringLiteral("quickKeyLayout"));
    setWindowTitle(QStringLiteral("QuickKey Layout Viewer And Editor:"));
    setModal(true);

    auto* select_caption = new QLabel(QStringLiteral("Select:"), this);
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("selector"));
    m_selector->setMinimumWidth(300);
    for (const std::string& entry : m_layout.selector())
        m_selector->addItem(to_qstring(entry));
    m_selector->setCurrentIndex(m_layout.selected());
    // The caption and the combo are shown or hidden together, as the layout says.
    select_caption->setVisible(m_layout.selector_visible());
    m_selector->setVisible(m_layout.selector_visible());
    connect(m_selector, &QComboBox::currentIndexChanged, this, [this](int entry) {
        // Choosing the entry already shown is ignored, so select runs only on a real change; -1
        // comes from an emptied combo.
        if (entry < 0 || entry == m_layout.selected())
            return;
        m_layout.select(entry); // the view shown is applied first
        show_view();
    });

    m_lists = new QuickKeyListsPanel(this);
    connect(m_lists, &QuickKeyListsPanel::moved, this, [this](int from, const QList<int>& rows, int to) {
        // Only the view is changed here; nothing reaches the tables until select or Ok applies it.
        m_layout.view().move(from, std::vector<int>(rows.begin(), rows.end()), to);
        show_view();
    });

    auto* note = new QLabel(QStringLiteral("Use Mouse 'Drag and Drop' to reorganize your systems!"), this);
    m_print = new QPushButton(QStringLiteral("Print"), this);
    m_print->setObjectName(QStringLiteral("printButton"));
    connect(m_print, &QPushButton::clicked, this, &QuickKeyLayoutWindow::print);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    // No button is auto-default, so Enter does not press Print, Cancel or Ok.
    for (QPushButton* b : { m_print, m_cancel, m_ok })
        b->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // apply runs before accept, so the view is applied by the time the dialog reports
        // acceptance; Cancel rejects without this step.
        m_layout.apply();
        accept();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(select_caption);
    top->addWidget(m_selector);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note);
    bottom->addStretch();
    bottom->addWidget(m_print);
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    // The dialog keeps its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(m_lists);
    layout->addLayout(bottom);

    show_view();
}

void QuickKeyLayoutWindow::print()
{
    // The view as it is shown, moves not yet applied included.
    PrintPreviewWindow::show_preview(quick_key_document(m_layout, m_tables, print_date()), m_outlet, this);
}

void QuickKeyLayoutWindow::show_view()
{
    // Shown system 0 is the all-systems view, laid out by system keys where list k holds key k.
    // Any other system shows group keys, where list i holds stored key i + 1.
    m_lists->show_lists(m_layout.view(),
        m_layout.shown_system() == 0 ? QuickKeyListsPanel::Order::SystemKeys
                                     : QuickKeyListsPanel::Order::GroupKeys);
}

} // namespace kyn::ui
