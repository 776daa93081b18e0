/*
 * A main window for loading a CSV file, editing its grid and saving it. It holds a CsvGridView
 * over a model of the mapper's table, an Add Column button, a Filter group, menus and a six-panel
 * status bar. Edits that rewrite cells go through the model's change(), with a lambda returning
 * the block it touched; loading, removing lines and sorting go through reset(). Panel 1 shows the
 * file path after a successful load or save, and panels 2..6 follow the view's selection and
 * current cell. The window's place and size are read from the settings in twips at construction
 * and written back on close.
 */
#include "ui/csv_mapper_window.h"

#include "ui/csv_grid_view.h"
#include "ui/csv_table_model.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kyn::ui {

CsvMapperWindow::CsvMapperWindow(
    SettingsStore& settings, Prompter& prompter, std::string folder, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("csvMapperWindow"));
    setWindowTitle(QStringLiteral("CSV Mapper: Import And Modify CSV Files .102"));

    // The model gets the window as its parent, but the destructor deletes it explicitly.
    m_model = new CsvTableModel(m_mapper.table(), this);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    m_add_column = new QPushButton(QStringLiteral("Add Column"), central);
    m_add_column->setObjectName(QStringLiteral("addColumnButton"));
    top->addWidget(m_add_column, 0, Qt::AlignTop);
    build_filter(central, top);
    layout->addLayout(top);
    m_view = new CsvGridView(m_model, central);
    m_view->setObjectName(QStringLiteral("csvGrid"));
    layout->addWidget(m_view, 1);
    setCentralWidget(central);

    build_menus();
    build_status_bar();

    connect(m_view, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_grid_menu->popup(m_view->viewport()->mapToGlobal(at)); });
    // RowSel and ColSel depend on both the selection and the current cell, so both signals refresh
    // the panels.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &CsvMapperWindow::update_status);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &CsvMapperWindow::update_status);
    connect(m_add_column, &QPushButton::clicked, this, &CsvMapperWindow::add_column);
    connect(m_apply, &QPushButton::clicked, this, &CsvMapperWindow::apply_filter);

    place_window();
    update_status();
}

CsvMapperWindow::~CsvMapperWindow()
{
    // The grid goes before the children are deleted: the view must not read it afterwards.
    m_view->setModel(nullptr);
    delete m_model;
}

CsvMapperWindow* CsvMapperWindow::open_for(
    QWidget* parent, SettingsStore& settings, Prompter& prompter, const std::string& folder)
{
    // Only direct children are searched. A mapper already open under this parent is shown and
    // raised, and the settings, prompter and folder passed in now are ignored. A null parent
    // always gets a new window.
    auto* window
        = parent ? parent->findChild<CsvMapperWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) {
        window = new CsvMapperWindow(settings, prompter, folder, parent);
        // Closing deletes the window, so the next open_for builds a fresh one.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QTableView* CsvMapperWindow::view() const
{
    return m_view;
}

void CsvMapperWindow::build_menus()
{
    auto add = [this](QMenu* menu, const QString& text, const char* name, const std::function<void()>& run,
                   const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // WindowShortcut lets the keys work anywhere in this window, not only in the grid.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    add(file, QStringLiteral("Open"), "csvOpen", [this] { open(); });
    add(file, QStringLiteral("Save &As CSV"), "csvSaveAs", [this] { save_as(); });
    file->addSeparator();
    add(file, QStringLiteral("Exit"), "csvExit", [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    QAction* cut = add(
        edit, QStringLiteral("Cut"), "csvCut", [this] { m_view->cut(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction* copy = add(
        edit, QStringLiteral("Copy"), "csvCopy", [this] { m_view->copy(); },
        QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste = add(
        edit, QStringLiteral("Paste"), "csvPaste", [this] { m_view->paste(); },
        QKeySequence(Qt::CTRL | Qt::Key_V));
    add(
        edit, QStringLiteral("Select All"), "csvSelectAll", [this] { m_view->select_all(); },
        QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* del = add(
        edit, QStringLiteral("Delete"), "csvDelete", [this] { m_view->delete_cells(); },
        QKeySequence(Qt::Key_Delete));
    add(edit, QStringLiteral("Remove Selected Line(s)"), "csvRemoveLines", [this] { remove_lines(); });
    QAction* fill = add(
        edit, QStringLiteral("Fill Down"), "csvFillDown", [this] { m_view->fill_down(); },
        QKeySequence(Qt::CTRL | Qt::Key_D));

    // The context menu reuses the Edit menu's action objects, so Select All and Remove Selected
    // Line(s) are found only in the menu bar.
    m_grid_menu = new QMenu(this);
    m_grid_menu->setObjectName(QStringLiteral("csvGridMenu"));
    m_grid_menu->addActions({ cut, copy, paste, del, fill });
}

void CsvMapperWindow::build_filter(QWidget* parent, QLayout* layout)
{
    auto* frame = new QGroupBox(QStringLiteral("Filter:"), parent);
    frame->setObjectName(QStringLiteral("filterFrame"));
    auto* grid = new QVBoxLayout(frame);
    auto* replace_row = new QHBoxLayout;
    m_replace_option = new QRadioButton(QStringLiteral("Replace String:"), frame);
    m_replace_option->setObjectName(QStringLiteral("replaceOption"));
    m_replace_option->setChecked(true);
    m_search = new QLineEdit(frame);
    m_search->setObjectName(QStringLiteral("searchText"));
    m_replacement = new QLineEdit(frame);
    m_replacement->setObjectName(QStringLiteral("replacementText"));
    replace_row->addWidget(m_replace_option);
    replace_row->addWidget(m_search, 1);
    replace_row->addWidget(new QLabel(QStringLiteral("by:"), frame));
    replace_row->addWidget(m_replacement, 1);
    grid->addLayout(replace_row);
    auto* case_row = new QHBoxLayout;
    m_lower_option = new QRadioButton(QStringLiteral("Convert Selection To Lower Case"), frame);
    m_lower_option->setObjectName(QStringLiteral("lowerOption"));
    m_upper_option = new QRadioButton(QStringLiteral("Convert Selection To Upper Case"), frame);
    m_upper_option->setObjectName(QStringLiteral("upperOption"));
    m_apply = new QPushButton(QStringLiteral("Apply"), frame);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    case_row->addWidget(m_lower_option);
    case_row->addWidget(m_upper_option);
    case_row->addStretch(1);
    case_row->addWidget(m_apply);
    grid->addLayout(case_row);
    layout->addWidget(frame);
}

void CsvMapperWindow::build_status_bar()
{
    m_panels = CsvGridView::add_status_panels(statusBar(), QStringLiteral("csvStatus"));
}

void CsvMapperWindow::place_window()
{
    const Twips twips = Twips::of(this);
    // Without a screen, the code falls back to the primary screen, and then to a 1024 by 768 area
    // at the origin.
    const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = shown_on ? shown_on->availableGeometry() : QRect(0, 0, 1024, 768);
    // The available size goes in as twips. The place that comes back is also in twips and is
    // turned into pixels measured from the available area's top left.
    const CsvMapperPlace place = read_csv_mapper_place(
        m_settings, { twips.from_pixels(area.width()), twips.from_pixels(area.height()) });
    resize(twips.to_pixels(place.width), twips.to_pixels(place.height));
    move(area.left() + twips.to_pixels(place.left), area.top() + twips.to_pixels(place.top));
}

void CsvMapperWindow::store_place()
{
    const Twips twips = Twips::of(this);
    const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
    const QPoint origin = shown_on ? shown_on->availableGeometry().topLeft() : QPoint();
    // The position is stored relative to the available area's origin, the same base place_window
    // adds back.
    write_csv_mapper_place(m_settings,
        { twips.from_pixels(x() - origin.x()), twips.from_pixels(y() - origin.y()),
            twips.from_pixels(width()), twips.from_pixels(height()) });
}

void CsvMapperWindow::closeEvent(QCloseEvent* event)
{
    // The place is stored before the base handler runs, because with WA_DeleteOnClose an accepted
    // close deletes the window.
    store_place();
    QMainWindow::closeEvent(event);
}

bool CsvMapperWindow::load(const std::string& path)
{
    bool loaded = false;
    // The lambda ignores the table it is given and loads through m_mapper; wrapping the load in
    // reset lets the view take in the new rows and columns.
    m_model->reset([&](CsvTable&) { loaded = m_mapper.load_file(path, m_prompter); });
    if (loaded)
        m_panels[0]->setText(path_to_qstring(path));
    update_status();
    return loaded;
}

void CsvMapperWindow::open()
{
    const auto chosen = m_prompter.open_file("Open", m_folder, kCsvMapperOpenFilter);
    // An empty path is treated like a cancelled dialog.
    if (chosen && !chosen->empty())
        load(*chosen);
}

void CsvMapperWindow::save_as()
{
    // save_as gives back a path only when the file was saved, and panel 1 then shows it.
    if (const auto saved = m_mapper.save_as(m_prompter, m_folder))
        m_panels[0]->setText(path_to_qstring(saved->string()));
}

CsvBlock CsvMapperWindow::selected_block() const
{
    return m_view->selected_block();
}

void CsvMapperWindow::select_block(CsvBlock block)
{
    m_view->select_block(block);
}

void CsvMapperWindow::remove_lines()
{
    const CsvBlock block = selected_block();
    if (CsvGridView::is_empty(block))
        return;
    // reset is used because rows leave the grid; the whole rows from block.top to block.bottom are
    // removed, whatever columns were selected.
    m_model->reset([block](CsvTable& t) { t.remove_lines(block.top, block.bottom); });
    update_status();
}

void CsvMapperWindow::add_column()
{
    m_model->change([](CsvTable& t) {
        t.add_column();
        // kNoBlock is returned instead of a block of cells.
        return CsvGridView::kNoBlock;
    });
}

void CsvMapperWindow::apply_filter()
{
    const CsvBlock block = selected_block();
    if (CsvGridView::is_empty(block))
        return;
    // Both texts are read before the change and captured by reference.
    const std::string from = from_qstring(m_search->text());
    const std::string to = from_qstring(m_replacement->text());
    m_model->change([&](CsvTable& t) {
        // The case options take precedence; when neither is checked, Replace String (preselected)
        // applies to the block.
        if (m_lower_option->isChecked())
            t.to_lower_case(block);
        else if (m_upper_option->isChecked())
            t.to_upper_case(block);
        else
            t.replace(block, from, to);
        return block;
    });
}

void CsvMapperWindow::update_status()
{
    const QStringList texts = m_view->status_texts();
    // texts[0] goes to panel 2, and the bound stops at panel 6, so panel 1 (the path) is never
    // overwritten.
    for (int i = 0; i < texts.size() && i + 1 < static_cast<int>(m_panels.size()); ++i)
        m_panels[static_cast<std::size_t>(i) + 1]->setText(texts[i]);
}

} // namespace kyn::ui
