// The system editor's editing commands and undo, driven with real keys, the real
// clipboard and the windows that ask first.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/file_io.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "ui/main_window_fixture.h"
#include "ui/ui_test_env.h"

#include "ui/easy_fill_window.h"
#include "ui/editor_cell_delegate.h"
#include "ui/editor_commands.h"
#include "ui/editor_table_view.h"
#include "ui/find_replace_window.h"
#include "ui/group_table_model.h"
#include "ui/main_window.h"
#include "ui/memory_edit_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

class NoOpener : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return true; }
    bool open_url(const std::string&) override { return true; }
};

namespace fs = std::filesystem;

// View columns; the grid column of the same cell is one more, so kFreq is grid column 1 and kName
// is grid column 2.
constexpr int kFreq = 0, kName = 1;

class GuiEditing : public test::MainWindowFixture<NoOpener> {
protected:
    EditorCommands& commands() { return *editor().commands(); }
    EditorTableView* view() { return editor().view(); }
    GroupTableModel* model() { return editor().model(); }

    // Focuses the view first so the key clicks that follow reach it, then makes the cell current
    // with ClearAndSelect, which drops any earlier selection.
    void go(int row, int column)
    {
        view()->setFocus();
        view()->selectionModel()->setCurrentIndex(
            model()->index(row, column), QItemSelectionModel::ClearAndSelect);
    }
    // go clears the old selection and puts the cursor on the top-left corner; the Select flag then
    // adds the rectangle without clearing, so the cursor stays on that corner.
    void select(int top, int left, int bottom, int right)
    {
        go(top, left);
        view()->selectionModel()->select(
            QItemSelection(model()->index(top, left), model()->index(bottom, right)),
            QItemSelectionModel::Select);
    }
    // The int is cast to Qt::Key so callers can pass Qt::Key_* values, and the click is sent to
    // the view itself rather than to the focus widget.
    void key(int k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(view(), Qt::Key(k), modifiers); }
    /// Typing a frequency into the shown table and Enter, as a user does.
    void type_line(int row, const QString& text)
    {
        go(row, kFreq);
        for (QChar c : text) {
            // The first character may open a cell editor; each later character goes to that editor
            // once open_editor returns it, and to the view while it returns null.
            QWidget* open = editor().delegate()->open_editor();
            QTest::keyClick(open ? open : static_cast<QWidget*>(view()), c.toLatin1());
        }
        // A QPointer turns null when the editor is deleted after Return, so the wait below can see
        // that without touching a dangling pointer.
        QPointer<QWidget> open = editor().delegate()->open_editor();
        QTest::keyClick(open ? open.data() : static_cast<QWidget*>(view()), Qt::Key_Return);
        if (open) {
            // Waiting for the editor to be destroyed means the typed text has been committed to
            // the grid before the test reads it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
        }
    }
    QString undo_text() { return action("editorUndo")->text(); }
    std::vector<std::string> column(int g, int c)
    {
        std::vector<std::string> out;
        for (int r = 1; r <= grid(g).slots(); ++r)
            out.push_back(grid(g).cell(r, c));
        return out;
    }
    /// Runs `drive` on the modal window of type W once it shows.
    template <typename W> void when_shown(std::function<void(W*)> drive)
    {
        // The zero-delay timer fires only once an event loop runs, which is inside the modal loop
        // of the action the caller triggers next, so when_shown must come before that trigger;
        // ASSERT_NE here leaves only the lambda.
        QTimer::singleShot(0, [drive] {
            auto* modal = qobject_cast<W*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            drive(modal);
        });
    }
};

TEST_F(GuiEditing, ClipboardKeysAndTheTablesMenu)
{
    start();
    click_node(group_key(1, 1));
    // What a spreadsheet puts on this desktop's clipboard: LF line ends, a final one.
    QGuiApplication::clipboard()->setText(QStringLiteral("151.8125\tFire\n453.1250\tPolice\n"));
    go(18, kFreq);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid(1).cell(19, 1), "151.8125");
    EXPECT_EQ(grid(1).cell(20, 2), "Police");
    EXPECT_EQ(undo_text(), "Undo Paste");

    select(18, kFreq, 19, kName);
    key(Qt::Key_C, Qt::ControlModifier);
    // Copy joins cells with tabs and lines with LF and ends without a final line end, unlike the
    // text that was pasted.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "151.8125\tFire\n453.1250\tPolice");
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(grid(1).cell(19, 1), "");
    EXPECT_EQ(grid(1).cell(20, 2), "");

    // A web page's text: only its frequencies arrive, from the cursor line down, growing
    // the group past its 20 slots.
    QGuiApplication::clipboard()->setText(QStringLiteral("Fire: 154.4300 MHz PL 151.4, Tac 154.2800; 155"));
    go(19, kFreq);
    key(Qt::Key_F7);
    EXPECT_EQ(grid(1).slots(), 21);
    EXPECT_EQ(column(1, 1).back(), "154.2800");
    EXPECT_EQ(grid(1).cell(20, 1), "154.4300");
    EXPECT_EQ(undo_text(), "Undo Paste Frequencies");

    // The table's menu runs the same commands.
    QAction* clear = nullptr;
    // The action is looked up by its visible text, so a renamed menu entry makes the ASSERT below
    // fail.
    for (QAction* a : editor().grid_menu()->actions())
        if (a->text() == "Clear Selected Lines")
            clear = a;
    ASSERT_NE(clear, nullptr);
    ASSERT_TRUE(clear->isEnabled());
    select(19, kFreq, 20, kFreq);
    clear->trigger();
    EXPECT_EQ(grid(1).cell(20, 1), "");
    EXPECT_EQ(grid(1).cell(21, 1), "");
    EXPECT_EQ(undo_text(), "Undo Clear Lines");
}

TEST_F(GuiEditing, ADoubleClickOnSeveralSelectedLinesSortsThemUpThenDown)
{
    start();
    click_node(group_key(1, 1));
    const char* lines[] = { "460.0250", "151.8125", "155.1000" };
    for (int row = 1; row <= 3; ++row)
        grid(1).set_cell(row, 1, lines[row - 1]);
    // set_cell writes the grid directly, so the model is told before the view is clicked.
    model()->cells_changed();
    // The mouse's own way: the first click of the double click lands on a selected cell,
    // and its release would leave that cell the only one selected.
    select(0, kFreq, 2, kFreq);
    const QPoint on = view()->visualRect(model()->index(1, kFreq)).center();
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, on);
    EXPECT_EQ(column(1, 1).front(), "151.8125");
    EXPECT_EQ(grid(1).cell(3, 1), "460.0250");
    EXPECT_EQ(undo_text(), "Undo Sort");
    // The same spot clicked again reverses the order, putting 460.0250 first and 151.8125 last.
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, on);
    EXPECT_EQ(grid(1).cell(1, 1), "460.0250") << "the next double click sorts down";
    EXPECT_EQ(grid(1).cell(3, 1), "151.8125");
}

TEST_F(GuiEditing, UndoGoesBackToTheFileAsOpenedAndRedoToTheLastState)
{
    start();
    click_node(group_key(1, 1));
    type_line(0, QStringLiteral("151.1000"));
    type_line(1, QStringLiteral("152.2000"));
    const fs::path opened = home / "opened.mem";
    prompter.save_file_answer(opened.string());
    action("actionSaveSystemAs")->trigger();
    // The bytes of the saved file are the reference that undoing everything must reproduce below.
    const auto original = read_file(opened);
    ASSERT_TRUE(original);

    prompter.open_file_answer(opened.string());
    action("actionOpenSystem")->trigger();
    const int n = ws().loaded();
    // Opening a file loads it as a further system rather than replacing system 1, so its index
    // differs from 1.
    ASSERT_NE(n, 1);
    click_node(group_key(n, 1));
    ASSERT_EQ(editor().shown_system(), n);
    EXPECT_FALSE(action("editorUndo")->isEnabled()) << "a system opened has no history";

    // type, paste, sort, fill, remove duplicates
    type_line(2, QStringLiteral("460.5000"));
    QGuiApplication::clipboard()->setText(QStringLiteral("453.1000\tTower\r\n151.1000\tCopy\r\n"));
    go(3, kFreq);
    key(Qt::Key_V, Qt::ControlModifier);
    // Sorting ascending brings both 151.1000 lines together at the top.
    action("editorSortFreqAsc")->trigger();
    EXPECT_EQ(undo_text(), "Undo Sort");
    select(0, kName, 4, kName);
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(undo_text(), "Undo Fill Down");
    action("editorRemoveDupGroup")->trigger();
    EXPECT_EQ(undo_text(), "Undo Remove Duplicates");
    // Snapshot of the final state, compared with the grid after the full round of redos.
    const GroupGrid last = grid(1);
    EXPECT_EQ(column(1, 1)[0], "151.1000");
    EXPECT_EQ(column(1, 1)[1], "") << "the second 151.1000 is gone";

    // The other system's history is its own, and switching keeps both.
    click_node(group_key(1, 1));
    EXPECT_EQ(undo_text(), "Undo Typing");
    click_node(group_key(n, 1));
    EXPECT_EQ(undo_text(), "Undo Remove Duplicates");

    int steps = 0;
    // Undo runs until the action turns disabled, capped at 50 so an action that never disables
    // cannot loop forever.
    while (action("editorUndo")->isEnabled() && steps < 50) {
        key(Qt::Key_Z, Qt::ControlModifier);
        ++steps;
    }
    // Five edits were made, so at least five undo steps must exist.
    EXPECT_GE(steps, 5);
    // The step left to redo first is the earliest typing, so the history ends at the file as it
    // was opened.
    EXPECT_EQ(action("editorRedo")->text(), "Redo Typing");
    const fs::path again = home / "again.mem";
    prompter.save_file_answer(again.string());
    action("actionSaveSystemAs")->trigger();
    const auto saved = read_file(again);
    ASSERT_TRUE(saved);
    // Byte equality with the first save proves that undoing every step restored the opened state
    // exactly.
    EXPECT_EQ(*saved, *original);
    EXPECT_TRUE(action("editorRedo")->isEnabled()) << "saving keeps the history";

    // Even steps press Ctrl+Shift+Z and odd steps Ctrl+Y, so both redo shortcuts are used while
    // all the undone steps are replayed.
    for (int i = 0; i < steps; ++i)
        key(i % 2 ? Qt::Key_Y : Qt::Key_Z,
            i % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(action("editorRedo")->isEnabled());
    EXPECT_TRUE(diff_group(1, last, grid(1)).cells.empty());
    EXPECT_EQ(grid(1).slots(), last.slots());

    // System 1 still undoes its own typing.
    click_node(group_key(1, 1));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grid(1).cell(2, 1), "");
    EXPECT_EQ(grid(1).cell(1, 1), "151.1000");
}

TEST_F(GuiEditing, FindMarksAndReplaceChangesOneStep)
{
    start();
    click_node(group_key(1, 1));
    grid(1).set_cell(1, 2, "Fire Tac");
    grid(2).set_cell(3, 2, "Fire Main");
    grid(2).set_cell(4, 2, "Police");
    // The cells were written straight into the grids, so the editor is refreshed before it
    // searches.
    editor().refresh();
    // Ctrl+F opens the window in find mode, with the replace field hidden.
    key(Qt::Key_F, Qt::ControlModifier);
    FindReplaceWindow* find = commands().find_window();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    EXPECT_FALSE(find->replace_text()->isVisible());
    find->find_text()->setText(QStringLiteral("Fire"));
    QTest::mouseClick(find->findChild<QPushButton*>(QStringLiteral("findButton")), Qt::LeftButton);
    // The last one found is shown, with the cursor on it.
    EXPECT_EQ(editor().current_group(), 2);
    EXPECT_EQ(view()->currentIndex(), model()->index(2, kName));
    EXPECT_EQ(model()->index(2, kName).data(Qt::BackgroundRole).value<QColor>(), kFoundCell);
    EXPECT_FALSE(model()->index(3, kName).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(commands().found(1, 1, 2));

    find->find_text()->setText(QStringLiteral("Ambulance"));
    QTest::mouseClick(find->findChild<QPushButton*>(QStringLiteral("findButton")), Qt::LeftButton);
    EXPECT_EQ(prompter.messages(), std::vector<std::string> { "Nothing Found" });
    // The search that found nothing has also cleared the earlier match.
    EXPECT_FALSE(commands().found(1, 1, 2));

    // Ctrl+R reuses the same window and shows its replace field.
    key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(find->replace_text()->isVisible());
    find->find_text()->setText(QStringLiteral("Fire"));
    find->replace_text()->setText(QStringLiteral("EMS"));
    // The replacement spans group 1 and group 2 and is a single step: one undo below restores both
    // cells.
    QTest::mouseClick(find->findChild<QPushButton*>(QStringLiteral("replaceButton")), Qt::LeftButton);
    EXPECT_EQ(grid(1).cell(1, 2), "EMS Tac");
    EXPECT_EQ(grid(2).cell(3, 2), "EMS Main");
    EXPECT_EQ(undo_text(), "Undo Replace");
    action("editorUndo")->trigger();
    EXPECT_EQ(grid(1).cell(1, 2), "Fire Tac");
    EXPECT_EQ(grid(2).cell(3, 2), "Fire Main");
}

TEST_F(GuiEditing, DuplicatesAreShownOneByOneAndReported)
{
    start();
    click_node(group_key(1, 1));
    for (auto [g, r, f] :
        { std::tuple { 1, 1, "151.1000" }, { 1, 2, "152.2000" }, { 1, 3, "151.1000" }, { 2, 1, "152.2000" } })
        grid(g).set_cell(r, 1, f);
    editor().refresh();
    prompter.answer(Prompter::Answer::Yes).answer(Prompter::Answer::No); // Ok, then Cancel
    action("editorFindDupAll")->trigger();
    EXPECT_EQ(prompter.questions(),
        (std::vector<std::string> {
            "Duplicate Channel Found Line: 1 / Group1 and 3 / Group1 / Frequency: 151.1000",
            "Duplicate Channel Found Line: 2 / Group1 and 1 / Group2 / Frequency: 152.2000" }));
    // The report in the data folder lists each pair that was found, one line per pair, each ending
    // in CRLF.
    const auto report = read_file(folders.data / "dupl.txt");
    ASSERT_TRUE(report);
    EXPECT_EQ(*report,
        "Duplicate Channel Found Line: 1 / Group1 and 3 / Group1 / Frequency: 151.1000\r\n"
        "Duplicate Channel Found Line: 2 / Group1 and 1 / Group2 / Frequency: 152.2000\r\n");

    // Emptying one cell of each pair leaves no duplicates in the group.
    grid(1).set_cell(3, 1, "");
    grid(2).set_cell(1, 1, "");
    editor().refresh();
    action("editorFindDupGroup")->trigger();
    EXPECT_EQ(prompter.messages().back(), "No duplicates found.");
    // value_or("x") keeps a missing file apart from an empty one: a search without findings leaves
    // the report present but empty.
    EXPECT_EQ(read_file(folders.data / "dupl.txt").value_or("x"), "");
}

TEST_F(GuiEditing, MovingAGroupCarriesItsSlotCount)
{
    start();
    click_node(group_key(1, 1));
    // Sixty slots, beyond the default of 20 that group 2 keeps, so the move has a slot count to
    // carry.
    grid(1).set_slots(60);
    for (int r = 1; r <= 60; ++r)
        grid(1).set_cell(r, 1, "151." + std::to_string(1000 + r));
    editor().refresh();
    when_shown<MemoryEditWindow>([](MemoryEditWindow* w) {
        // Row 0 is group 1 and row 1 is group 2: group 1 moves onto group 2, name included.
        w->from_list()->setCurrentRow(0);
        w->to_list()->setCurrentRow(1);
        w->operation(MemoryOp::Move)->setChecked(true);
        w->include_name()->setChecked(true);
        ASSERT_TRUE(w->apply_button()->isEnabled());
        QTest::mouseClick(w->apply_button(), Qt::LeftButton);
        EXPECT_EQ(w->from_list()->currentRow(), 0) << "the lists keep their positions";
        EXPECT_EQ(w->to_list()->item(1)->text(), "2 : Group1");
        // Accepting closes the modal window, so the trigger below returns and the checks can run.
        w->accept();
    });
    action("editorMoveGroups")->trigger();
    EXPECT_EQ(grid(2).slots(), 60);
    EXPECT_EQ(grid(2).cell(60, 1), "151.1060");
    EXPECT_EQ(grid(1).cell(60, 1), "");
    EXPECT_EQ(ws().group_name(1, 2), "Group1");
    EXPECT_EQ(undo_text(), "Undo Copy/Move/Swap");
    action("editorUndo")->trigger();
    EXPECT_EQ(grid(2).slots(), 20);
    EXPECT_EQ(grid(1).cell(60, 1), "151.1060");
    EXPECT_EQ(ws().group_name(1, 2), "Group2");
}

TEST_F(GuiEditing, EasyFillFillsTheSelectedLines)
{
    start();
    click_node(group_key(1, 1));
    select(0, kFreq, 3, kFreq);
    when_shown<EasyFillWindow>([](EasyFillWindow* w) {
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("fillTo"))->text(), "4");
        w->findChild<QCheckBox*>(QStringLiteral("useFrequency"))->setChecked(true);
        w->findChild<QLineEdit*>(QStringLiteral("fillStart"))->setText(QStringLiteral("400.0000"));
        w->findChild<QComboBox*>(QStringLiteral("fillStep"))->setCurrentText(QStringLiteral("12.5"));
        QTest::mouseClick(w->apply_button(), Qt::LeftButton);
        // Apply turns disabled once it has filled, and fillOk then closes the window.
        EXPECT_FALSE(w->apply_button()->isEnabled());
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("fillOk")), Qt::LeftButton);
    });
    action("editorEasyFill")->trigger();
    EXPECT_EQ(column(1, 1)[3], "400.0375");
    EXPECT_EQ(column(1, 1)[4], "");
    // The view shows the filled value as well, so the model was told about the change.
    EXPECT_EQ(model()->index(3, kFreq).data().toString(), "400.0375");
    EXPECT_EQ(undo_text(), "Undo Easy Fill");
}

} // namespace
} // namespace kyn::ui
