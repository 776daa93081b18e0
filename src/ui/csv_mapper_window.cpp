#include "ui/csv_mapper_window.h"

#include "ui/csv_table_model.h"
#include "ui/qt_text.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace kyn::ui {

namespace {

constexpr CsvBlock kNoBlock { 1, 0, 0, -1 };

bool is_empty(CsvBlock block)
{
    return block.bottom < block.top || block.right < block.left;
}

/// The selected block of a view's selection (one rectangle: the view selects contiguously).
CsvBlock block_of(const QItemSelectionModel* selection)
{
    if (!selection)
        return kNoBlock;
    const QItemSelection ranges = selection->selection();
    if (ranges.isEmpty())
        return kNoBlock;
    CsvBlock block { ranges.first().top() + 1, ranges.first().bottom() + 1, ranges.first().left(),
        ranges.first().right() };
    for (const QItemSelectionRange& range : ranges) {
        block.top = std::min(block.top, range.top() + 1);
        block.bottom = std::max(block.bottom, range.bottom() + 1);
        block.left = std::min(block.left, range.left());
        block.right = std::max(block.right, range.right());
    }
    return block;
}

} // namespace

/// The grid. A double click is the window's: on a single cell it edits the cell, and on a
/// selection of several rows of one column it sorts by that column. The first click of the
/// double click selects one cell, so the selection that stood before it is remembered.
class CsvMapperView : public QTableView {
public:
    explicit CsvMapperView(QWidget* parent)
        : QTableView(parent)
    {
        setObjectName(QStringLiteral("csvGrid"));
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setWordWrap(false);
        setTabKeyNavigation(false);
        verticalHeader()->hide();
        // A file of 14,500 lines scrolls without measuring every row.
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

    std::function<void(const QModelIndex&, CsvBlock)> double_click_handler;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        const CsvBlock block = block_of(selectionModel());
        const bool column_run = !is_empty(block) && block.rows() > 1 && block.columns() == 1;
        if (column_run && index.isValid() && index.column() == block.left && index.row() + 1 >= block.top
            && index.row() + 1 <= block.bottom) {
            m_before = block;
            m_pressed.start();
        } else if (!m_pressed.isValid() || m_pressed.elapsed() > QApplication::doubleClickInterval()) {
            m_before = kNoBlock;
        }
        QTableView::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (!index.isValid() || event->button() != Qt::LeftButton || !double_click_handler) {
            QTableView::mouseDoubleClickEvent(event);
            return;
        }
        // Without a press just before it, the selection is still the one it acts on.
        const bool recent
            = m_pressed.isValid() && m_pressed.elapsed() <= 2 * QApplication::doubleClickInterval();
        const CsvBlock before = recent ? m_before : block_of(selectionModel());
        m_before = kNoBlock;
        m_pressed.invalidate();
        double_click_handler(index, before);
    }

private:
    CsvBlock m_before = kNoBlock;
    QElapsedTimer m_pressed;
};

CsvMapperWindow::CsvMapperWindow(
    SettingsStore& settings, Prompter& prompter, std::string folder, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("csvMapperWindow"));
    setWindowTitle(QStringLiteral("CSV Mapper: Import And Modify CSV Files .102"));

    m_model = new CsvTableModel(m_mapper.table(), this);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    m_add_column = new QPushButton(QStringLiteral("Add Column"), central);
    m_add_column->setObjectName(QStringLiteral("addColumnButton"));
    top->addWidget(m_add_column, 0, Qt::AlignTop);
    build_filter(central, top);
    layout->addLayout(top);
    m_view = new CsvMapperView(central);
    m_view->setModel(m_model);
    layout->addWidget(m_view, 1);
    setCentralWidget(central);

    build_menus();
    build_status_bar();

    m_view->double_click_handler
        = [this](const QModelIndex& index, CsvBlock before) { double_clicked(index, before); };
    connect(m_view, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_grid_menu->popup(m_view->viewport()->mapToGlobal(at)); });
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
    auto* window
        = parent ? parent->findChild<CsvMapperWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) {
        window = new CsvMapperWindow(settings, prompter, folder, parent);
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
    auto add = [this](QMenu* menu, const QString& text, const char* name, void (CsvMapperWindow::*slot)(),
                   const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    add(file, QStringLiteral("Open"), "csvOpen", &CsvMapperWindow::open);
    add(file, QStringLiteral("Save &As CSV"), "csvSaveAs", &CsvMapperWindow::save_as);
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("csvExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    QAction* cut = add(
        edit, QStringLiteral("Cut"), "csvCut", &CsvMapperWindow::cut, QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction* copy = add(
        edit, QStringLiteral("Copy"), "csvCopy", &CsvMapperWindow::copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste = add(edit, QStringLiteral("Paste"), "csvPaste", &CsvMapperWindow::paste,
        QKeySequence(Qt::CTRL | Qt::Key_V));
    add(edit, QStringLiteral("Select All"), "csvSelectAll", &CsvMapperWindow::select_all,
        QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction* del = add(edit, QStringLiteral("Delete"), "csvDelete", &CsvMapperWindow::delete_cells,
        QKeySequence(Qt::Key_Delete));
    add(edit, QStringLiteral("Remove Selected Line(s)"), "csvRemoveLines", &CsvMapperWindow::remove_lines);
    QAction* fill = add(edit, QStringLiteral("Fill Down"), "csvFillDown", &CsvMapperWindow::fill_down,
        QKeySequence(Qt::CTRL | Qt::Key_D));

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
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("csvStatus%1").arg(i + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 0)
            statusBar()->addWidget(panel, 1);
        else
            statusBar()->addPermanentWidget(panel);
        m_panels[i] = panel;
    }
}

void CsvMapperWindow::place_window()
{
    const Twips twips = Twips::of(this);
    const QScreen* shown_on = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = shown_on ? shown_on->availableGeometry() : QRect(0, 0, 1024, 768);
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
    write_csv_mapper_place(m_settings,
        { twips.from_pixels(x() - origin.x()), twips.from_pixels(y() - origin.y()),
            twips.from_pixels(width()), twips.from_pixels(height()) });
}

void CsvMapperWindow::closeEvent(QCloseEvent* event)
{
    store_place();
    QMainWindow::closeEvent(event);
}

bool CsvMapperWindow::load(const std::string& path)
{
    bool loaded = false;
    m_model->reset([&](CsvTable&) { loaded = m_mapper.load_file(path, m_prompter); });
    if (loaded)
        m_panels[0]->setText(path_to_qstring(path));
    update_status();
    return loaded;
}

void CsvMapperWindow::open()
{
    const auto chosen = m_prompter.open_file("Open", m_folder, kCsvMapperOpenFilter);
    if (chosen && !chosen->empty())
        load(*chosen);
}

void CsvMapperWindow::save_as()
{
    if (const auto saved = m_mapper.save_as(m_prompter, m_folder))
        m_panels[0]->setText(path_to_qstring(saved->string()));
}

CsvBlock CsvMapperWindow::selected_block() const
{
    return table().clipped(block_of(m_view->selectionModel()));
}

void CsvMapperWindow::select_block(CsvBlock block)
{
    block = table().clipped(block);
    if (is_empty(block))
        return;
    QItemSelectionModel* selection = m_view->selectionModel();
    const QModelIndex first = m_model->index_of(block.top, block.left);
    selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(first, m_model->index_of(block.bottom, block.right)),
        QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(first);
}

void CsvMapperWindow::copy()
{
    const CsvBlock block = selected_block();
    if (!is_empty(block))
        QApplication::clipboard()->setText(to_qstring(table().copy(block)));
}

void CsvMapperWindow::cut()
{
    copy();
    delete_cells();
}

void CsvMapperWindow::delete_cells()
{
    const CsvBlock block = selected_block();
    if (is_empty(block))
        return;
    m_model->change([block](CsvTable& t) {
        t.clear(block);
        return block;
    });
}

void CsvMapperWindow::paste()
{
    const std::string text = from_qstring(QApplication::clipboard()->text());
    QModelIndex at = m_view->currentIndex();
    const CsvBlock selected = selected_block();
    int row = 1, column = 1;
    if (at.isValid()) {
        row = CsvTableModel::grid_row(at);
        column = at.column();
    } else if (!is_empty(selected)) {
        row = selected.top;
        column = selected.left;
    }
    CsvBlock written = kNoBlock;
    m_model->change([&](CsvTable& t) {
        written = t.paste(row, column, text);
        return written;
    });
    select_block(written);
}

void CsvMapperWindow::fill_down()
{
    const CsvBlock block = selected_block();
    if (is_empty(block))
        return;
    m_model->change([block](CsvTable& t) {
        t.fill_down(block);
        return block;
    });
}

void CsvMapperWindow::remove_lines()
{
    const CsvBlock block = selected_block();
    if (is_empty(block))
        return;
    m_model->reset([block](CsvTable& t) { t.remove_lines(block.top, block.bottom); });
    update_status();
}

void CsvMapperWindow::select_all()
{
    select_block(table().all_cells());
}

void CsvMapperWindow::add_column()
{
    m_model->change([](CsvTable& t) {
        t.add_column();
        return kNoBlock;
    });
}

void CsvMapperWindow::apply_filter()
{
    const CsvBlock block = selected_block();
    if (is_empty(block))
        return;
    const std::string from = from_qstring(m_search->text());
    const std::string to = from_qstring(m_replacement->text());
    m_model->change([&](CsvTable& t) {
        if (m_lower_option->isChecked())
            t.to_lower_case(block);
        else if (m_upper_option->isChecked())
            t.to_upper_case(block);
        else
            t.replace(block, from, to);
        return block;
    });
}

void CsvMapperWindow::double_clicked(const QModelIndex& index, CsvBlock before)
{
    if (!is_empty(before) && before.rows() > 1 && before.columns() == 1 && before.left == index.column()) {
        m_model->reset([&](CsvTable& t) { t.sort(before.left); });
        select_block(before);
        return;
    }
    m_view->setCurrentIndex(index);
    m_view->edit(index);
}

void CsvMapperWindow::update_status()
{
    const CsvBlock block = selected_block();
    const QModelIndex current = m_view->currentIndex();
    const int rows = is_empty(block) ? 0 : block.rows();
    const int columns = is_empty(block) ? 0 : block.columns();
    m_panels[1]->setText(QStringLiteral("Selection: %1 Rows x %2 Cols").arg(rows).arg(columns));
    const int row = current.isValid() ? CsvTableModel::grid_row(current) : 0;
    const int column = current.isValid() ? current.column() : 0;
    // The far corner of the selection from the current cell.
    const int row_sel = is_empty(block) ? row : (row == block.top ? block.bottom : block.top);
    const int column_sel = is_empty(block) ? column : (column == block.left ? block.right : block.left);
    m_panels[2]->setText(QStringLiteral("Row:%1").arg(row));
    m_panels[3]->setText(QStringLiteral("RowSel:%1").arg(row_sel));
    m_panels[4]->setText(QStringLiteral("Col:%1").arg(column));
    m_panels[5]->setText(QStringLiteral("ColSel:%1").arg(column_sel));
}

} // namespace kyn::ui
