// The domain first: its names must be declared before Qt's keyword macros exist.
#include "import_export/trunk_catcher.h"

#include "ui/csv_grid_view.h"
#include "ui/named_button.h"
#include "ui/qt_text.h"
#include "ui/trunk_catcher_window.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kyn::ui {

namespace {

// Extra space added to a widened column, in twips, turned into pixels for this window's screen.
constexpr int kColumnMarginTwips = 500;

QLabel* caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

} // namespace

QVariant CatcherTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal header labels become the 0-based column number; every other header request goes
    // to the mapper's model.
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
        return section;
    return CsvTableModel::headerData(section, orientation, role);
}

// Builds the buttons, tabs and grid, then calls after_rebuild last, because it needs the view, the
// column lists and the status panels to exist. m_catcher is declared before m_model, so its table
// exists when the model is given it.
TrunkCatcherWindow::TrunkCatcherWindow(Prompter& prompter, std::string folder, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_prompter(prompter)
    , m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("trunkCatcherWindow"));
    setWindowTitle(QStringLiteral("TrunkCatcher "));

    auto* central = new QWidget(this);
    m_import = button(
        QStringLiteral("&Import From Clipboard"), "importButton", &TrunkCatcherWindow::import_clipboard);
    m_undo = button(QStringLiteral("Undo"), "undoButton", &TrunkCatcherWindow::undo);
    m_split = new QComboBox(central);
    m_split->setObjectName(QStringLiteral("splitColumns"));
    // Each entry stores its number as item data, which split_changed reads back.
    for (int n = TrunkCatcher::kMinSplit; n <= TrunkCatcher::kMaxSplit; ++n)
        m_split->addItem(QString::number(n), n);
    // The starting index is the default's offset from the minimum, because entries start at
    // kMinSplit.
    m_split->setCurrentIndex(TrunkCatcher::kDefaultSplit - TrunkCatcher::kMinSplit);
    m_cell_length = new QLabel(QStringLiteral("0"), central);
    m_cell_length->setObjectName(QStringLiteral("cellLength"));
    m_cell_length->setToolTip(QStringLiteral("number of characters of selected cell"));
    m_cell_length->setFrameShape(QFrame::StyledPanel);
    // Wide enough for five digits, so the label does not resize as the count changes.
    m_cell_length->setMinimumWidth(m_cell_length->fontMetrics().horizontalAdvance(QStringLiteral("00000")));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_import);
    buttons->addWidget(m_undo);
    buttons->addWidget(button(QStringLiteral("Clear"), "clearButton", &TrunkCatcherWindow::clear));
    buttons->addWidget(caption(QStringLiteral("Split in Columns:"), central));
    buttons->addWidget(m_split);
    buttons->addWidget(button(QStringLiteral("Copy Selection to Clipboard"), "copySelectionButton",
        &TrunkCatcherWindow::copy_selection));
    buttons->addStretch();
    buttons->addWidget(m_cell_length);

    auto* tabs = new QTabWidget(central);
    tabs->setObjectName(QStringLiteral("catcherTabs"));
    tabs->addTab(build_filter_tab(), QStringLiteral("Filters"));
    tabs->addTab(build_column_tab(), QStringLiteral("Edit Columns"));

    m_model = new CatcherTableModel(m_catcher.table(), this);
    m_view = new CsvGridView(m_model, central);
    m_view->setObjectName(QStringLiteral("catcherGrid"));

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(buttons);
    layout->addWidget(tabs);
    // Stretch factor 1 gives the grid all the spare height.
    layout->addWidget(m_view, 1);
    setCentralWidget(central);

    build_menus();
    // Panel 0 shows the saved file's path; the panels after it show the grid's status texts.
    m_panels = CsvGridView::add_status_panels(statusBar(), QStringLiteral("catcherStatus"));

    connect(m_view, &CsvGridView::sorted, this, &TrunkCatcherWindow::update_status);
    connect(m_view, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_grid_menu->popup(m_view->viewport()->mapToGlobal(at)); });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TrunkCatcherWindow::update_status);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TrunkCatcherWindow::update_status);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TrunkCatcherWindow::update_status);
    // activated fires only when the user picks an entry, so the setCurrentIndex call above does
    // not rebuild the grid.
    connect(m_split, &QComboBox::activated, this, &TrunkCatcherWindow::split_changed);

    // The window opens at least 760 by 560 pixels, or larger if its layout asks for more.
    resize(sizeHint().expandedTo(QSize(760, 560)));
    after_rebuild();
}

TrunkCatcherWindow::~TrunkCatcherWindow()
{
    // The grid's view and model go while the catcher whose table they show is still
    // there: a cell being edited is written back as its view goes.
    delete m_view;
    // The model is deleted after its view, so the view never refers to a freed model.
    delete m_model;
}

// Looks only among the parent's direct children; with no parent a new window is always made. An
// existing window is reused with the prompter and folder it was made with, and the arguments are
// ignored. WA_DeleteOnClose destroys the window on close, so the next call makes a fresh one.
TrunkCatcherWindow* TrunkCatcherWindow::open_for(
    QWidget* parent, Prompter& prompter, const std::string& folder)
{
    auto* window
        = parent ? parent->findChild<TrunkCatcherWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) {
        window = new TrunkCatcherWindow(prompter, folder, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QTableView* TrunkCatcherWindow::view() const
{
    return m_view;
}

QPushButton* TrunkCatcherWindow::button(
    const QString& text, const char* name, void (TrunkCatcherWindow::*slot)())
{
    QPushButton* b = named_button(text, name, this);
    // The clicked signal's checked flag is dropped, because the slot takes no arguments.
    connect(b, &QPushButton::clicked, this, slot);
    return b;
}

void TrunkCatcherWindow::build_menus()
{
    // An empty key sequence means no shortcut. WindowShortcut makes a shortcut work anywhere in
    // this window but not in other windows.
    auto add = [this](QMenu* menu, const QString& text, const char* name, const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    connect(add(file, QStringLiteral("Save &As CSV"), "catcherSaveAs"), &QAction::triggered, this,
        &TrunkCatcherWindow::save_as);
    file->addSeparator();
    connect(add(file, QStringLiteral("Exit"), "catcherExit"), &QAction::triggered, this, &QWidget::close);

    // The Edit entries are the grid's own, as in the CSV mapper.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    QAction* cut = add(edit, QStringLiteral("Cut"), "catcherCut", QKeySequence::Cut);
    QAction* copy = add(edit, QStringLiteral("Copy"), "catcherCopy", QKeySequence::Copy);
    QAction* paste = add(edit, QStringLiteral("Paste"), "catcherPaste", QKeySequence::Paste);
    QAction* select_all
        = add(edit, QStringLiteral("Select All"), "catcherSelectAll", QKeySequence::SelectAll);
    QAction* del = add(edit, QStringLiteral("Delete"), "catcherDelete", QKeySequence::Delete);
    QAction* fill
        = add(edit, QStringLiteral("Fill Down"), "catcherFillDown", QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(cut, &QAction::triggered, m_view, &CsvGridView::cut);
    connect(copy, &QAction::triggered, m_view, &CsvGridView::copy);
    connect(paste, &QAction::triggered, this, [this] {
        m_view->paste();
        // Pasted text may be wider than its columns, so widths are checked again.
        widen_columns();
    });
    connect(select_all, &QAction::triggered, m_view, &CsvGridView::select_all);
    connect(del, &QAction::triggered, m_view, &CsvGridView::delete_cells);
    connect(fill, &QAction::triggered, m_view, &CsvGridView::fill_down);

    m_grid_menu = new QMenu(this);
    m_grid_menu->setObjectName(QStringLiteral("catcherGridMenu"));
    // The pop-up menu reuses the Edit menu's actions, so both run the same connections. Select All
    // is not in the pop-up.
    m_grid_menu->addActions({ cut, copy, paste, del, fill });
}

QWidget* TrunkCatcherWindow::build_filter_tab()
{
    auto* tab = new QWidget(this);
    auto* grid = new QGridLayout(tab);
    auto box = [tab](const QString& text, const char* name) {
        auto* b = new QCheckBox(text, tab);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto line = [tab](const char* name) {
        auto* l = new QLineEdit(tab);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    FilterBoxes& f = m_filters;
    f.remove_containing = box(QStringLiteral("Remove lines containing this string:"), "removeContaining");
    f.containing = line("containingText");
    f.need_number = box(QStringLiteral("Line must contain a number"), "needNumber");
    f.remove_string = box(QStringLiteral("Remove string:"), "removeString");
    f.removed = line("removedText");
    f.replace_string = box(QStringLiteral("Replace string:"), "replaceString");
    f.replaced = line("replacedText");
    f.replacement = line("replacementText");
    f.remove_not_containing
        = box(QStringLiteral("Remove lines NOT containing this string:"), "removeNotContaining");
    f.not_containing = line("notContainingText");
    f.need_digits = box(QStringLiteral("Line must contain number of at least "), "needDigits");
    f.digits = new QComboBox(tab);
    f.digits->setObjectName(QStringLiteral("digitCount"));
    // Each entry stores its digit count as item data, which apply_filters reads back.
    for (int n = 2; n <= 5; ++n)
        f.digits->addItem(QString::number(n), n);
    f.divisible_by_16 = box(QStringLiteral("Number must be dividable by 16"), "divisibleBy16");
    f.upper_case = box(QStringLiteral("Convert Text To Upper Case"), "upperCase");
    f.lower_case = box(QStringLiteral("Convert Text To Lower Case"), "lowerCase");

    grid->addWidget(f.remove_containing, 0, 0);
    // The text fields span grid columns 1 to 3. Only row 3 splits them, into the text to find,
    // "by:", and its replacement.
    grid->addWidget(f.containing, 0, 1, 1, 3);
    grid->addWidget(f.need_number, 1, 0);
    grid->addWidget(f.remove_string, 2, 0);
    grid->addWidget(f.removed, 2, 1, 1, 3);
    grid->addWidget(f.replace_string, 3, 0);
    grid->addWidget(f.replaced, 3, 1);
    grid->addWidget(caption(QStringLiteral("by:"), tab), 3, 2);
    grid->addWidget(f.replacement, 3, 3);
    grid->addWidget(f.remove_not_containing, 4, 0);
    grid->addWidget(f.not_containing, 4, 1, 1, 3);
    auto* digits = new QHBoxLayout;
    digits->addWidget(f.need_digits);
    digits->addWidget(f.digits);
    digits->addWidget(caption(QStringLiteral("digits AND"), tab));
    digits->addWidget(f.divisible_by_16);
    digits->addStretch();
    grid->addLayout(digits, 5, 0, 1, 4);
    grid->addWidget(f.upper_case, 6, 0);
    grid->addWidget(f.lower_case, 6, 1);
    grid->addWidget(
        button(QStringLiteral("Apply"), "applyFiltersButton", &TrunkCatcherWindow::apply_filters), 6, 3);
    // Only the two text columns take spare width, so the check boxes and captions keep their
    // natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return tab;
}

QWidget* TrunkCatcherWindow::build_column_tab()
{
    auto* tab = new QWidget(this);
    auto list = [tab](const char* name) {
        auto* c = new QComboBox(tab);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    // The four lists stay empty until after_rebuild fills them with the grid's columns.
    m_combine_a = list("combineA");
    m_combine_b = list("combineB");
    m_combine_c = list("combineC");
    m_clear = list("clearColumn");
    auto* grid = new QGridLayout(tab);
    grid->addWidget(caption(QStringLiteral("Combine 2 columns:"), tab), 0, 0);
    grid->addWidget(m_combine_a, 0, 1);
    grid->addWidget(caption(QStringLiteral("+"), tab), 0, 2);
    grid->addWidget(m_combine_b, 0, 3);
    grid->addWidget(caption(QStringLiteral("="), tab), 0, 4);
    grid->addWidget(m_combine_c, 0, 5);
    grid->addWidget(
        button(QStringLiteral("Apply"), "combineButton", &TrunkCatcherWindow::combine_columns), 0, 6);
    grid->addWidget(caption(QStringLiteral("Clear Column:"), tab), 1, 0);
    grid->addWidget(m_clear, 1, 1);
    grid->addWidget(
        button(QStringLiteral("Apply"), "clearColumnButton", &TrunkCatcherWindow::clear_column), 1, 6);
    auto* warning = caption(QStringLiteral("Apply Filters before Editting Columns!"), tab);
    warning->setObjectName(QStringLiteral("columnWarning"));
    QPalette red = warning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    warning->setPalette(red);
    grid->addWidget(warning, 2, 0, 1, 7);
    // An empty stretching column and row push the controls to the top-left corner of the tab.
    grid->setColumnStretch(7, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

// --- the grid follows the catcher -------------------------------------------------------

void TrunkCatcherWindow::rebuild(const std::function<void(TrunkCatcher&)>& command)
{
    // The command ignores the table argument and changes m_catcher, which owns the table the model
    // shows. The model's reset wraps the change, and after_rebuild then updates the rest of the
    // window to the new grid.
    m_model->reset([&](CsvTable&) { command(m_catcher); });
    after_rebuild();
}

void TrunkCatcherWindow::after_rebuild()
{
    // The column lists offer every column of the new grid.
    for (QComboBox* list : column_lists()) {
        // Each list tries to keep its position. For example, with index 5 kept and three new
        // columns, the index is clamped to 2.
        const int kept = list->currentIndex();
        list->clear();
        // Each entry stores its column number as item data, so combine_columns and clear_column
        // read the number, not the position.
        for (int c : m_catcher.column_choices())
            list->addItem(QString::number(c), c);
        list->setCurrentIndex(std::clamp(kept, 0, list->count() - 1));
    }
    widen_columns();
    update_buttons();
    update_status();
}

void TrunkCatcherWindow::update_buttons()
{
    m_import->setEnabled(m_catcher.import_enabled());
    m_undo->setEnabled(m_catcher.undo_enabled());
}

void TrunkCatcherWindow::widen_columns()
{
    // A column is widened to its widest text plus a margin, never narrowed.
    const CsvTable& t = m_catcher.table();
    const QFontMetrics metrics = m_view->fontMetrics();
    const int margin = Twips::of(this).to_pixels(kColumnMarginTwips);
    // The new width is the widest text plus the margin. For example, a column 80 pixels wide with
    // text 100 pixels wide and a 33-pixel margin becomes 133 pixels. A later call with the same
    // text leaves it alone, because 100 is less than 133.
    for (int c = 0; c < t.columns(); ++c) {
        int widest = 0;
        // Row 0 of the table is left out when measuring the widest text.
        for (int r = 1; r < t.rows(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(to_qstring(t.cell(r, c))));
        if (widest > m_view->columnWidth(c))
            m_view->setColumnWidth(c, widest + margin);
    }
}

void TrunkCatcherWindow::import_clipboard()
{
    const std::string text = from_qstring(QApplication::clipboard()->text());
    rebuild([&](TrunkCatcher& tc) { tc.import_text(text); });
}

void TrunkCatcherWindow::undo()
{
    std::optional<std::string> text;
    // The lambda runs inside rebuild before it returns, so text is set by the time it is checked.
    // It is put back on the clipboard only when undo returns one.
    rebuild([&](TrunkCatcher& tc) { text = tc.undo(); });
    if (text)
        QApplication::clipboard()->setText(to_qstring(*text));
}

void TrunkCatcherWindow::clear()
{
    rebuild([](TrunkCatcher& tc) { tc.clear(); });
}

void TrunkCatcherWindow::split_changed()
{
    const int columns = m_split->currentData().toInt();
    rebuild([columns](TrunkCatcher& tc) { tc.set_split(columns); });
}

void TrunkCatcherWindow::copy_selection()
{
    const CsvBlock block = selected_block();
    // Nothing is copied when no block is selected.
    if (!CsvGridView::is_empty(block))
        QApplication::clipboard()->setText(to_qstring(m_catcher.copy_selection(block)));
    // The catcher's import and undo states are read again after the copy.
    update_buttons();
}

void TrunkCatcherWindow::apply_filters()
{
    const FilterBoxes& b = m_filters;
    CatcherFilters f;
    f.remove_containing = b.remove_containing->isChecked();
    f.containing = from_qstring(b.containing->text());
    f.need_number = b.need_number->isChecked();
    f.remove_string = b.remove_string->isChecked();
    f.removed = from_qstring(b.removed->text());
    f.replace_string = b.replace_string->isChecked();
    f.replaced = from_qstring(b.replaced->text());
    f.replacement = from_qstring(b.replacement->text());
    f.remove_not_containing = b.remove_not_containing->isChecked();
    f.not_containing = from_qstring(b.not_containing->text());
    f.need_digits = b.need_digits->isChecked();
    // The digit count comes from the selected entry's stored number.
    f.digits = b.digits->currentData().toInt();
    f.divisible_by_16 = b.divisible_by_16->isChecked();
    f.upper_case = b.upper_case->isChecked();
    f.lower_case = b.lower_case->isChecked();
    // rebuild runs the lambda before returning, so capturing the local filters by reference is
    // enough.
    rebuild([&f](TrunkCatcher& tc) { tc.apply(f); });
    // Every check box is unticked after each Apply, while the text fields keep their text. The
    // next Apply then runs only the filters ticked again.
    for (QCheckBox* tick : { b.remove_containing, b.need_number, b.remove_string, b.replace_string,
             b.remove_not_containing, b.need_digits, b.divisible_by_16, b.upper_case, b.lower_case })
        tick->setChecked(false);
}

void TrunkCatcherWindow::combine_columns()
{
    const int a = m_combine_a->currentData().toInt();
    const int b = m_combine_b->currentData().toInt();
    const int c = m_combine_c->currentData().toInt();
    // change is used here instead of reset. The returned block names the cells reported as
    // changed: every row from 1 down and every column.
    m_model->change([&](CsvTable& t) {
        m_catcher.combine(a, b, c);
        return CsvBlock { 1, t.rows() - 1, 0, t.columns() - 1 };
    });
    // Combined text can be longer than either source column, so widths are checked again.
    widen_columns();
}

void TrunkCatcherWindow::clear_column()
{
    const int column = m_clear->currentData().toInt();
    m_model->change([&](CsvTable& t) {
        m_catcher.clear_column(column);
        // Only the cleared column, from row 1 down, is reported as changed. Widths are not
        // rechecked because columns are never narrowed.
        return CsvBlock { 1, t.rows() - 1, column, column };
    });
}

void TrunkCatcherWindow::save_as()
{
    // The path is shown only when save_as returns one; otherwise the panel keeps its text.
    if (const auto saved = m_catcher.saver().save_as(m_prompter, m_folder))
        m_panels[0]->setText(path_to_qstring(saved->string()));
}

CsvBlock TrunkCatcherWindow::selected_block() const
{
    return m_view->selected_block();
}

void TrunkCatcherWindow::select_block(CsvBlock block)
{
    m_view->select_block(block);
}

void TrunkCatcherWindow::update_status()
{
    const QStringList texts = m_view->status_texts();
    for (int i = 0; i < texts.size(); ++i)
        m_panels.at(static_cast<std::size_t>(i) + 1)->setText(texts[i]);
    const QModelIndex current = m_view->currentIndex();
    // grid_row maps the view's row to the table row before the cell is read. The count is the
    // stored string's size(), or 0 when there is no current cell.
    const std::size_t length = current.isValid()
        ? m_catcher.table().cell(CsvTableModel::grid_row(current), current.column()).size()
        : 0;
    m_cell_length->setText(QString::number(length));
}

} // namespace kyn::ui
