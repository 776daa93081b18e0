/*
 * Builds the two trunk pages of the settings editor over one shared TrunkSettings. The parameters
 * page writes each combo box, tick box and line box straight into trunk.page from its change
 * signal. The show_ methods copy the page back into the widgets with signals blocked, so a redraw
 * never writes anything back. The frequencies page never writes its table itself. Its delegate
 * filters keys by column and hands the finished text, and whether Enter ended it, to commit(),
 * which stores it in trunk.grid. The edit commands also change the grid, and every change ends
 * with show_grid() redrawing the table. Grid rows are 1-based and table rows are 0-based, so every
 * call converts between them.
 */
#include "settings_editor/trunk_settings.h"

#include "ui/qt_text.h"
#include "ui/trunk_pages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kyn::ui {

namespace {

// Makes a combo box holding one entry per item of a fixed array, in array order, so an entry's
// index is the position stored in the page. The object name lets the box be looked up by name.
template <std::size_t N>
QComboBox* list_box(const std::array<std::string_view, N>& items, const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (std::string_view item : items)
        box->addItem(to_qstring(item));
    return box;
}

void show_position(QComboBox* box, int position)
{
    const QSignalBlocker block(box);
    // Any position outside 0..count-1 clears the box (index -1) rather than leaving the last entry
    // shown. For example, position 5 in a three-entry box shows nothing. The blocker stops
    // currentIndexChanged, so drawing never writes back to the page.
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

void show_text(QLineEdit* edit, const std::string& text)
{
    const QString shown = to_qstring(text);
    // Text that is already shown is left alone, because setText would also move the cursor of a
    // box the user is typing in.
    if (edit->text() != shown) {
        const QSignalBlocker block(edit);
        edit->setText(shown);
    }
}

void show_tick(QCheckBox* box, bool on)
{
    // Blocked so that toggled does not fire and write the value straight back into the page.
    const QSignalBlocker block(box);
    box->setChecked(on);
}

} // namespace

// --- "Trunk System Parameters" ------------------------------------------------------------

TrunkParametersPage::TrunkParametersPage(TrunkSettings& trunk, QWidget* parent)
    : QWidget(parent)
    , m_trunk(trunk)
{
    setObjectName(QStringLiteral("trunkParametersPage"));
    // Connects a list to one int field of TrunkPage through a member pointer. Index -1 is what
    // show_position sets for an out-of-range value, and it is ignored so the stored value is kept.
    auto on_list = [this](QComboBox* box, int TrunkPage::*field) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, field](int i) {
            if (i >= 0)
                m_trunk.page.*field = i;
        });
    };
    // Same wiring for the tick boxes; every toggle writes the new state into the named bool field.
    auto on_tick = [this](QCheckBox* box, bool TrunkPage::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) { m_trunk.page.*field = on; });
    };

    auto* top = new QGridLayout;
    int row = 0;
    top->addWidget(new QLabel(QStringLiteral("ID Scan/Search"), this), row, 0);
    m_id_search = list_box(id_scan_list, "idScanSearch", this);
    m_id_search->setToolTip(QStringLiteral("Select ID scan or search for this system"));
    on_list(m_id_search, &TrunkPage::id_search);
    top->addWidget(m_id_search, row++, 1);
    // No handler is connected here; the box is only handed out through attenuator().
    m_attenuator = new QCheckBox(QStringLiteral("Attenuator"), this);
    m_attenuator->setObjectName(QStringLiteral("attenuator"));
    top->addWidget(m_attenuator, row++, 0, 1, 2);
    // Kept as a member so that show_page can hide the caption together with its box.
    m_icall_caption = new QLabel(QStringLiteral("Icall:"), this);
    top->addWidget(m_icall_caption, row, 0);
    m_icall = list_box(icall_list, "icall", this);
    on_list(m_icall, &TrunkPage::icall);
    top->addWidget(m_icall, row++, 1);
    // The empty third column takes the spare width, which keeps the captions and boxes packed to
    // the left.
    top->setColumnStretch(2, 1);

    // Motorola: end code, status bit, control channel only.
    m_motorola_panel = new QWidget(this);
    // Each panel is its own widget, so show_page can show or hide a whole group with one call.
    auto* motorola = new QGridLayout(m_motorola_panel);
    motorola->setContentsMargins(0, 0, 0, 0);
    motorola->addWidget(new QLabel(QStringLiteral("End Code:"), m_motorola_panel), 0, 0);
    m_end_code = list_box(end_code_list, "endCode", m_motorola_panel);
    on_list(m_end_code, &TrunkPage::end_code);
    motorola->addWidget(m_end_code, 0, 1);
    m_status_bit = new QCheckBox(QStringLiteral("Status Bit ON"), m_motorola_panel);
    m_status_bit->setObjectName(QStringLiteral("statusBit"));
    on_tick(m_status_bit, &TrunkPage::status_bit);
    motorola->addWidget(m_status_bit, 1, 0, 1, 2);
    m_control_only = new QCheckBox(QStringLiteral("Control Channel Only"), m_motorola_panel);
    m_control_only->setObjectName(QStringLiteral("controlChannelOnly"));
    on_tick(m_control_only, &TrunkPage::control_only);
    motorola->addWidget(m_control_only, 2, 0, 1, 2);
    motorola->setColumnStretch(2, 1);

    m_afs_panel = new QWidget(this);
    auto* afs = new QHBoxLayout(m_afs_panel);
    afs->setContentsMargins(0, 0, 0, 0);
    afs->addWidget(new QLabel(QStringLiteral("AFS/Decimal:"), m_afs_panel));
    m_afs = list_box(afs_list, "afsDecimal", m_afs_panel);
    on_list(m_afs, &TrunkPage::afs);
    afs->addWidget(m_afs);
    afs->addStretch();

    // Fleet map: the list, and the block boxes of a custom map.
    m_fleet_panel = new QWidget(this);
    auto* fleet = new QGridLayout(m_fleet_panel);
    fleet->setContentsMargins(0, 0, 0, 0);
    fleet->addWidget(new QLabel(QStringLiteral("Fleetmap:"), m_fleet_panel), 0, 0);
    // Not built with list_box, because its entries come from fleet_map_list() as strings rather
    // than from a fixed array.
    m_fleet_map = new QComboBox(m_fleet_panel);
    m_fleet_map->setObjectName(QStringLiteral("fleetmap"));
    for (const std::string& entry : fleet_map_list())
        m_fleet_map->addItem(to_qstring(entry));
    // Unlike the other lists, this one goes through choose_fleet_map and not a plain field write.
    // It then redraws the block boxes at once, since their text and whether they can be typed in
    // depend on the map. Here index -1 is passed on as well.
    connect(m_fleet_map, &QComboBox::currentIndexChanged, this, [this](int i) {
        choose_fleet_map(m_trunk.page, i);
        show_blocks();
    });
    fleet->addWidget(m_fleet_map, 0, 1, 1, 9, Qt::AlignLeft);
    m_custom_caption = new QLabel(QStringLiteral("Custom:"), m_fleet_panel);
    fleet->addWidget(m_custom_caption, 2, 0);
    // One validator serves every block box and is owned by the page, so it outlives the boxes. It
    // accepts zero to two digits: "7" and "12" pass, "123" and "a" do not.
    const auto* block_validator
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), this);
    for (int b = 0; b < kFleetBlocks; ++b) {
        // The block numbers go in row 1 and the boxes in row 2, both shifted one column right
        // because column 0 holds the captions.
        fleet->addWidget(new QLabel(QString::number(b), m_fleet_panel), 1, b + 1, Qt::AlignCenter);
        auto* box = new QLineEdit(m_fleet_panel);
        box->setObjectName(QStringLiteral("fleetBlock%1").arg(b));
        box->setValidator(block_validator);
        // Wide enough for three digit glyphs plus 10 pixels of padding.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10);
        // textEdited fires only on user input, not on setText, so show_blocks can refill the boxes
        // without storing anything.
        connect(box, &QLineEdit::textEdited, this, [this, b](const QString& text) {
            m_trunk.page.blocks[static_cast<std::size_t>(b)] = from_qstring(text);
        });
        fleet->addWidget(box, 2, b + 1);
        m_blocks[static_cast<std::size_t>(b)] = box;
    }
    m_clear_blocks = new QPushButton(QStringLiteral("clr"), m_fleet_panel);
    m_clear_blocks->setObjectName(QStringLiteral("clearBlocks"));
    connect(m_clear_blocks, &QPushButton::clicked, this, [this] {
        // Empties every block of the page and then redraws, because the boxes are not linked to
        // the page any other way.
        m_trunk.page.blocks.fill({});
        show_blocks();
    });
    // The clear button sits just after the last block, and the column after it takes the spare
    // width.
    fleet->addWidget(m_clear_blocks, 2, kFleetBlocks + 1);
    fleet->setColumnStretch(kFleetBlocks + 2, 1);

    // Base configurations of Motorola Type 2 VHF and UHF.
    m_base_panel = new QWidget(this);
    auto* base = new QGridLayout(m_base_panel);
    base->setContentsMargins(0, 0, 0, 0);
    base->addWidget(new QLabel(QStringLiteral("Frequency:"), m_base_panel), 0, 1);
    base->addWidget(new QLabel(QStringLiteral("Step:"), m_base_panel), 0, 2);
    base->addWidget(new QLabel(QStringLiteral("Offset CH."), m_base_panel), 0, 3);
    const auto* number_validator
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), this);
    for (int k = 0; k < kBaseConfigs; ++k) {
        base->addWidget(new QLabel(QStringLiteral("Base Config %1:").arg(k + 1), m_base_panel), k + 1, 0);
        // The three boxes of a row are, in order, frequency, step and offset channel, placed under
        // the captions in columns 1 to 3.
        for (int c = 0; c < 3; ++c) {
            auto* edit = new QLineEdit(m_base_panel);
            edit->setObjectName(QStringLiteral("baseConfig%1_%2").arg(k + 1).arg(c));
            edit->setValidator(number_validator);
            // Stores the typed text in base[k][c]; like the blocks, it reacts only to user edits.
            connect(edit, &QLineEdit::textEdited, this, [this, k, c](const QString& text) {
                m_trunk.page.base[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)]
                    = from_qstring(text);
            });
            base->addWidget(edit, k + 1, c + 1);
            m_base[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)] = edit;
        }
    }
    base->setColumnStretch(4, 1);

    // Stacks the top grid above the four panels; the final stretch keeps them at the top when the
    // page is taller than its contents.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(top);
    layout->addWidget(m_motorola_panel);
    layout->addWidget(m_afs_panel);
    layout->addWidget(m_fleet_panel);
    layout->addWidget(m_base_panel);
    layout->addStretch();
}

void TrunkParametersPage::show_page(int type)
{
    // trunk_layout decides which groups the system type uses. Hidden groups keep their values in
    // the page.
    const TrunkLayout layout = trunk_layout(type);
    m_motorola_panel->setVisible(layout.motorola);
    m_afs_panel->setVisible(layout.afs);
    m_fleet_panel->setVisible(layout.fleet_map);
    m_base_panel->setVisible(layout.base_config);
    m_icall_caption->setVisible(layout.icall);
    m_icall->setVisible(layout.icall);
    // Drawn after the visibility changes so that the panels just shown hold the current page and
    // not stale text.
    show_values();
}

void TrunkParametersPage::show_values()
{
    // Every setter used here blocks or skips the change signals, so refreshing the page leaves the
    // domain untouched.
    const TrunkPage& page = m_trunk.page;
    show_position(m_id_search, page.id_search);
    show_position(m_icall, page.icall);
    show_position(m_end_code, page.end_code);
    show_position(m_afs, page.afs);
    show_position(m_fleet_map, page.fleet_map);
    show_tick(m_status_bit, page.status_bit);
    show_tick(m_control_only, page.control_only);
    // Visits every base configuration, three boxes each, matching the nested array built in the
    // constructor.
    for (std::size_t k = 0; k < m_base.size(); ++k)
        for (std::size_t c = 0; c < 3; ++c)
            show_text(m_base[k][c], page.base[k][c]);
    // The blocks are drawn last, because their editability depends on the fleet map position just
    // shown.
    show_blocks();
}

void TrunkParametersPage::show_blocks()
{
    // Only the custom map shows its caption and clear button and lets the boxes be typed in.
    const bool custom = m_trunk.page.fleet_map == kCustomFleetMap;
    m_custom_caption->setVisible(custom);
    m_clear_blocks->setVisible(custom);
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        show_text(m_blocks[b], m_trunk.page.blocks[b]);
        // A preset's codes are shown, not typed over.
        m_blocks[b]->setReadOnly(!custom);
    }
}

// --- the grid's cell editor -----------------------------------------------------------------

TrunkCellDelegate::TrunkCellDelegate(Commit commit, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_commit(std::move(commit))
{
}

QWidget* TrunkCellDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& /*option*/, const QModelIndex& index) const
{
    // A frameless box so the editor sits flush in the cell.
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    const int column = index.column();
    // Column 0 takes the frequency length, column 1 the name length, and any other column the LCN
    // length.
    edit->setMaxLength(column == 0 ? kTrunkFrequencyBoxMax : column == 1 ? kTrunkNameMax : kTrunkLcnBoxMax);
    // The column is stored on the editor because eventFilter receives only the editor object, not
    // its index.
    edit->setProperty("trunkColumn", column);
    // Cleared for each new editor so that an Enter from an earlier edit cannot move the cursor
    // after this one.
    m_enter = false;
    return edit;
}

void TrunkCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = static_cast<QLineEdit*>(editor);
    // The cell's value is loaded only into an empty box, so a repeat call while the box is open
    // does not replace what is being typed.
    if (edit->text().isEmpty())
        edit->setText(index.data(Qt::EditRole).toString());
}

void TrunkCellDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const
{
    // Read and cleared before the callback, so the Enter flag applies to exactly one commit.
    const bool enter = m_enter;
    m_enter = false;
    // The model is not written here. The page stores the text in the grid and redraws the table
    // from it.
    m_commit(index.row(), index.column(), static_cast<QLineEdit*>(editor)->text(), enter);
}

bool TrunkCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter only sets the flag. The event still goes on to the base filter, which commits the
        // edit and closes the editor.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_enter = true;
        } else if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const unsigned code = key->text().at(0).unicode();
            const int column = object->property("trunkColumn").toInt();
            // Each column has its own key test: column 0 frequency, column 1 name, any other
            // column LCN.
            const bool accepted = column == 0 ? trunk_frequency_key_accepted(code)
                : column == 1                 ? trunk_name_key_accepted(code)
                                              : trunk_lcn_key_accepted(code);
            // Returning true swallows a rejected key, so it never reaches the box.
            if (!accepted)
                return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// --- "Trunk Frequencies" ----------------------------------------------------------------------

TrunkFrequenciesPage::TrunkFrequenciesPage(TrunkSettings& trunk, Prompter& prompter, QWidget* parent)
    : QWidget(parent)
    , m_trunk(trunk)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("trunkFrequenciesPage"));
    // Starts with the maximum row count; show_grid then sets the count the grid actually has.
    m_table = new QTableWidget(kLimits.trunk_rows, kTrunkColumns, this);
    m_table->setObjectName(QStringLiteral("trunkGrid"));
    m_table->setHorizontalHeaderLabels(
        { QStringLiteral("Frequency"), QStringLiteral("Name"), QStringLiteral("LCN") });
    m_table->setCornerButtonEnabled(false);
    // Typing over a cell, double-clicking it or pressing the platform edit key opens the editor.
    m_table->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed);
    // The delegate belongs to the table, and its callback sends every finished edit to commit().
    m_table->setItemDelegate(new TrunkCellDelegate(
        [this](int row, int column, const QString& text, bool enter) { commit(row, column, text, enter); },
        m_table));
    const QFontMetrics metrics = m_table->fontMetrics();
    // Rows are the font height plus 6 pixels. Each column's width is measured from sample text of
    // the widest expected value, plus 16 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    m_table->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("0000.00000")) + 16);
    m_table->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("WWWWWWWWWWWW")) + 16);
    m_table->setColumnWidth(2, metrics.horizontalAdvance(QStringLiteral("00000")) + 16);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_table, 1);

    struct Entry {
        const char* text;
        const char* name;
        QKeySequence keys;
        std::function<void()> run;
    };
    // Entries with no text are separators. They go into m_actions as nullptr but are not added to
    // the table, so the right-click menu has no separators.
    const Entry entries[] = {
        { "Cut ", "trunkCut", QKeySequence::Cut, [this] { cut(false); } },
        { "Copy", "trunkCopy", QKeySequence::Copy, [this] { copy(false); } },
        { "Paste", "trunkPaste", QKeySequence::Paste, [this] { paste(false); } },
        { "Paste Frequenies", "trunkPasteFrequencies", QKeySequence(Qt::CTRL | Qt::Key_F),
            [this] { paste_frequencies(); } },
        { nullptr, nullptr, {}, {} },
        { "Cut Line", "trunkCutLine", {}, [this] { cut(true); } },
        { "Copy Line", "trunkCopyLine", {}, [this] { copy(true); } },
        { "Paste Line", "trunkPasteLine", {}, [this] { paste(true); } },
        { nullptr, nullptr, {}, {} },
        { "Fill Down", "trunkFillDown", {}, [this] { fill_down(); } },
        { "Clear Selected Lines", "trunkClearLines", {}, [this] { clear_lines(); } },
        { "Insert Line", "trunkInsertLine", {}, [this] { insert_line(); } },
        { "Remove Selected Lines", "trunkRemoveLines", {}, [this] { remove_lines(); } },
    };
    for (const Entry& e : entries) {
        if (!e.text) {
            m_actions.push_back(nullptr);
            continue;
        }
        auto* action = new QAction(QString::fromLatin1(e.text), this);
        action->setObjectName(QString::fromLatin1(e.name));
        // An empty key sequence leaves the action with no shortcut.
        action->setShortcut(e.keys);
        // The page's keys work while the grid has the focus, the menu's from the menu.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, e.run);
        m_table->addAction(action);
        m_actions.push_back(action);
    }
    // Right-clicking the table lists the actions added to it above.
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TrunkFrequenciesPage::show_grid()
{
    const TrunkFrequencyGrid& grid = m_trunk.grid;
    // Blocks the table's signals while items are created and rewritten.
    const QSignalBlocker block(m_table);
    m_table->setRowCount(grid.rows());
    // The LCN column is hidden rather than removed, so the column numbers stay fixed.
    m_table->setColumnHidden(2, !grid.lcn_shown());
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < kTrunkColumns; ++c) {
            // grid.cell takes a 1-based row, hence r + 1.
            const QString text = to_qstring(grid.cell(r + 1, c));
            if (QTableWidgetItem* item = m_table->item(r, c)) {
                // Existing items are reused and only rewritten when their text differs; missing
                // items are created.
                if (item->text() != text)
                    item->setText(text);
            } else {
                m_table->setItem(r, c, new QTableWidgetItem(text));
            }
        }
}

void TrunkFrequenciesPage::commit(int row, int column, const QString& text, bool enter)
{
    const std::string typed = from_qstring(text);
    // Table row 0 is grid row 1. Each enter_ method stores the text and returns the 1-based row to
    // move to next. The frequency column may ask the user through the prompter first.
    const int r = row + 1;
    int next = r;
    if (column == 0)
        next = m_trunk.grid.enter_frequency(r, typed, m_prompter);
    else if (column == 1)
        next = m_trunk.grid.enter_name(r, typed);
    else
        next = m_trunk.grid.enter_lcn(r, typed);
    // The view writes nothing itself: show what the grid kept once the editor is gone.
    QMetaObject::invokeMethod(
        this,
        [this, next, column, enter] {
            // For example, Enter on table row 4 (grid row 5) that returns 6 makes table row 5 the
            // current cell. Without Enter, the current cell stays where it is.
            show_grid();
            if (enter)
                m_table->setCurrentCell(next - 1, column);
        },
        Qt::QueuedConnection);
}

TrunkBlock TrunkFrequenciesPage::selection(bool lines) const
{
    // With no current cell, currentRow() is -1 and row_first becomes 0, which the callers reject
    // with their row_first < 1 tests.
    TrunkBlock block { m_table->currentRow() + 1, m_table->currentRow() + 1, m_table->currentColumn(),
        m_table->currentColumn() };
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    if (!ranges.isEmpty()) {
        block = { ranges.front().topRow() + 1, ranges.front().bottomRow() + 1, ranges.front().leftColumn(),
            ranges.front().rightColumn() };
        // Several selected ranges merge into their bounding block. For example, table rows 1-2 in
        // column 0 and row 4 in column 1 give grid rows 2 to 5 and columns 0 to 1.
        for (const auto& range : ranges) {
            block.row_first = std::min(block.row_first, range.topRow() + 1);
            block.row_last = std::max(block.row_last, range.bottomRow() + 1);
            block.column_first = std::min(block.column_first, range.leftColumn());
            block.column_last = std::max(block.column_last, range.rightColumn());
        }
    }
    // Line commands always cover every column of the selected rows.
    if (lines) {
        block.column_first = 0;
        block.column_last = kTrunkColumns - 1;
    }
    return block;
}

void TrunkFrequenciesPage::select(const TrunkBlock& block)
{
    m_table->clearSelection();
    // An inverted block only clears the selection.
    if (block.row_last < block.row_first || block.column_last < block.column_first)
        return;
    m_table->setRangeSelected(QTableWidgetSelectionRange(block.row_first - 1, block.column_first,
                                  block.row_last - 1, block.column_last),
        true);
}

void TrunkFrequenciesPage::cut(bool lines)
{
    const TrunkBlock block = selection(lines);
    if (block.row_first < 1)
        return;
    // The grid removes the cells and returns their text, which replaces the clipboard.
    QApplication::clipboard()->setText(to_qstring(m_trunk.grid.cut(block)));
    show_grid();
}

void TrunkFrequenciesPage::copy(bool lines)
{
    const TrunkBlock block = selection(lines);
    if (block.row_first < 1)
        return;
    QApplication::clipboard()->setText(to_qstring(m_trunk.grid.copy_text(block)));
    // Only the line variant re-selects, which marks the whole rows that were copied.
    if (lines)
        select(block);
}

void TrunkFrequenciesPage::paste(bool lines)
{
    const TrunkBlock at = selection(lines);
    if (at.row_first < 1)
        return;
    // Pastes from the top-left of the selection; the grid reports the block it wrote, and that
    // block is selected after the redraw.
    const TrunkBlock written
        = m_trunk.grid.paste(at.row_first, at.column_first, from_qstring(QApplication::clipboard()->text()));
    show_grid();
    select(written);
}

void TrunkFrequenciesPage::paste_frequencies()
{
    // Works only with a current cell in the frequency column.
    if (m_table->currentColumn() != 0 || m_table->currentRow() < 0)
        return;
    m_trunk.grid.paste_frequencies(
        m_table->currentRow() + 1, from_qstring(QApplication::clipboard()->text()));
    show_grid();
}

void TrunkFrequenciesPage::fill_down()
{
    // Works on the selection as it stands, not widened to whole lines.
    m_trunk.grid.fill_down(selection(false));
    show_grid();
}

void TrunkFrequenciesPage::clear_lines()
{
    const TrunkBlock block = selection(true);
    // Works on whole selected lines; the grid clears rows row_first to row_last.
    m_trunk.grid.clear_lines(block.row_first, block.row_last);
    show_grid();
}

void TrunkFrequenciesPage::insert_line()
{
    if (m_table->currentRow() < 0)
        return;
    // The new line goes in at the current grid row.
    m_trunk.grid.insert_line(m_table->currentRow() + 1);
    show_grid();
}

void TrunkFrequenciesPage::remove_lines()
{
    const TrunkBlock block = selection(true);
    // Removes the selected lines by row range and redraws the shorter grid.
    m_trunk.grid.remove_lines(block.row_first, block.row_last);
    show_grid();
}

} // namespace kyn::ui
