// The domain first: its names must be declared before Qt's keyword macros exist.
#include "import_export/div_avezire.h"

#include "ui/div_avezire_window.h"
#include "ui/named_button.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QValidator>
#include <QVBoxLayout>

namespace kyn::ui {

namespace {

/// "Starting at channel:" takes only the characters the domain accepts.
class StartValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rejects the whole text as soon as one character is outside 7-bit ASCII or is refused by
    // DivAvezire::start_key_accepted. The range check comes before the cast to char, so no wider
    // character is narrowed. There is no Intermediate state, so a refused keystroke never enters
    // the box.
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input)
            if (c.unicode() > 127 || !DivAvezire::start_key_accepted(static_cast<char>(c.unicode())))
                return Invalid;
        return Acceptable;
    }
};

// Rebuilds a list widget from the domain's items and writes their count into the label. The
// current row is saved before clear and then put back, pulled to the last row if the list got
// shorter. NoUpdate moves the current item without selecting it. Example: current row 5, list
// shrinks to 3 items, row 2 becomes current.
void show_items(QListWidget* list, QLabel* count, const std::vector<std::string>& items)
{
    const int current = list->currentRow();
    list->clear();
    for (const std::string& item : items)
        list->addItem(to_qstring(item));
    if (list->count() > 0 && current >= 0)
        list->setCurrentRow(std::min(current, list->count() - 1), QItemSelectionModel::NoUpdate);
    count->setText(QString::number(list->count()));
}

} // namespace

DivAvezireWindow::DivAvezireWindow(int channels, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_lists(channels)
{
    setObjectName(QStringLiteral("divAvezireWindow"));
    setWindowTitle(QStringLiteral("DivAvezire"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    m_found = new QListWidget(this);
    m_found->setObjectName(QStringLiteral("foundList"));
    // Several found items can be highlighted, but the arrow buttons act only on the current row.
    m_found->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_selected = new QListWidget(this);
    m_selected->setObjectName(QStringLiteral("selectedList"));
    m_found_count = new QLabel(QStringLiteral("0"), this);
    m_found_count->setObjectName(QStringLiteral("foundCount"));
    m_selected_count = new QLabel(QStringLiteral("0"), this);
    m_selected_count->setObjectName(QStringLiteral("selectedCount"));

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Frequency data found:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Data selected:"), this), 0, 2);
    lists->addWidget(m_found, 1, 0);
    lists->addWidget(m_selected, 1, 2);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(button(QStringLiteral("All >>"), "selectAllButton", &DivAvezireWindow::select_all));
    arrows->addWidget(button(QStringLiteral("<< All"), "deselectAllButton", &DivAvezireWindow::deselect_all));
    arrows->addWidget(button(QStringLiteral(">>>"), "selectButton", &DivAvezireWindow::select_current));
    arrows->addWidget(button(QStringLiteral("<<<"), "deselectButton", &DivAvezireWindow::deselect_current));
    arrows->addStretch();
    lists->addLayout(arrows, 1, 1);
    auto* found_foot = new QHBoxLayout;
    found_foot->addWidget(m_found_count);
    found_foot->addStretch();
    found_foot->addWidget(
        button(QStringLiteral("Clear"), "clearFoundButton", &DivAvezireWindow::clear_found));
    lists->addLayout(found_foot, 2, 0);
    auto* selected_foot = new QHBoxLayout;
    selected_foot->addWidget(m_selected_count);
    selected_foot->addStretch();
    selected_foot->addWidget(
        button(QStringLiteral("Clear"), "clearSelectedButton", &DivAvezireWindow::clear_selected));
    lists->addLayout(selected_foot, 2, 2);

    m_start = new QLineEdit(QStringLiteral("1"), this);
    m_start->setObjectName(QStringLiteral("startChannel"));
    m_start->setValidator(new StartValidator(m_start));
    // Wide enough for six digits, plus 12 pixels of margin.
    m_start->setMaximumWidth(m_start->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    auto* foot = new QHBoxLayout;
    foot->addWidget(
        button(QStringLiteral("Import From ClipBoard"), "importButton", &DivAvezireWindow::import_clipboard));
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("Starting at channel:"), this));
    foot->addWidget(m_start);
    foot->addWidget(
        button(QStringLiteral("Export To Table"), "exportButton", &DivAvezireWindow::export_to_table));
    QPushButton* close_button = named_button(QStringLiteral("Close"), "closeButton", this);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    foot->addWidget(close_button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(new QLabel(QStringLiteral("Tip: use doubleclick to move items between lists."), this));
    layout->addLayout(foot);

    // A double click moves the clicked row, not the current one. Any problem text the domain
    // returns is dropped here, whereas the arrow buttons show it.
    connect(m_found, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        (void)m_lists.select(m_found->row(item));
        show_lists();
    });
    connect(m_selected, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        (void)m_lists.deselect(m_selected->row(item));
        show_lists();
    });
    // Leaving the box lets the domain rewrite the start text through start_left.
    connect(m_start, &QLineEdit::editingFinished, this, &DivAvezireWindow::start_left);

    // At least 560 by 420 pixels, then centred on the primary screen when there is one.
    resize(sizeHint().expandedTo(QSize(560, 420)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Makes a named push button whose click runs the given member slot on this window.
QPushButton* DivAvezireWindow::button(const QString& text, const char* name, void (DivAvezireWindow::*slot)())
{
    QPushButton* b = named_button(text, name, this);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
}

// Every action ends here. Both lists and both counts are rebuilt from the DivAvezire lists, so the
// widgets hold no list state of their own.
void DivAvezireWindow::show_lists()
{
    show_items(m_found, m_found_count, m_lists.found());
    show_items(m_selected, m_selected_count, m_lists.selected());
}

void DivAvezireWindow::import_clipboard()
{
    // With no current rows, show_items restores none after the import, because the imported lists
    // differ from the old ones.
    m_found->setCurrentRow(-1);
    m_selected->setCurrentRow(-1);
    m_lists.import_text(from_qstring(QApplication::clipboard()->text()));
    show_lists();
}

void DivAvezireWindow::select_all()
{
    m_lists.select_all();
    show_lists();
}

void DivAvezireWindow::deselect_all()
{
    m_lists.deselect_all();
    show_lists();
}

void DivAvezireWindow::select_current()
{
    // currentRow() is -1 when nothing is current. Any text the domain returns is shown as
    // information, and the lists are redrawn either way.
    const std::string problem = m_lists.select(m_found->currentRow());
    if (!problem.empty())
        m_prompter.message(problem, "", Prompter::Icon::Information);
    show_lists();
}

void DivAvezireWindow::deselect_current()
{
    const std::string problem = m_lists.deselect(m_selected->currentRow());
    if (!problem.empty())
        m_prompter.message(problem, "", Prompter::Icon::Information);
    show_lists();
}

void DivAvezireWindow::clear_found()
{
    m_lists.clear_found();
    show_lists();
}

void DivAvezireWindow::clear_selected()
{
    m_lists.clear_selected();
    show_lists();
}

void DivAvezireWindow::start_left()
{
    // The box then holds the text the domain returns for what was typed, which may differ from the
    // input.
    m_start->setText(to_qstring(m_lists.leave_start(from_qstring(m_start->text()))));
}

void DivAvezireWindow::export_to_table()
{
    // When the domain says it must ask, a Yes closes the window the way Close does, with no
    // export. Any other answer keeps the window open.
    if (m_lists.must_ask()) {
        if (m_prompter.question(DivAvezire::kNothingSelected, "?", Prompter::Icon::Question, false)
            == Prompter::Answer::Yes)
            reject();
        return;
    }
    // The start text is settled first, so on_export gets the same text the box shows.
    start_left();
    // Nothing is handed over when no callback is set or no item is selected, but the window still
    // closes through accept.
    if (on_export && !m_lists.selected().empty())
        on_export(m_lists, from_qstring(m_start->text()));
    accept();
}

} // namespace kyn::ui
