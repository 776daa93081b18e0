// The band plan and default data windows offscreen: what "Apply" shows and writes, and
// through the system editor's Setup menu a typed frequency taking the band plan's mode
// and a new line taking the default data.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/file_io.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "editor/band_plan.h"
#include "editor/column_layout.h"
#include "support/scripted_prompter.h"
#include "ui/main_window_fixture.h"
#include "ui/no_opener.h"
#include "ui/ui_test_env.h"

#include "ui/band_plan_window.h"
#include "ui/default_data_window.h"
#include "ui/editor_cell_delegate.h"
#include "ui/editor_table_view.h"
#include "ui/group_table_model.h"
#include "ui/main_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

// Finds a named child of type T and adds a non-fatal failure naming it when it is absent; the null
// pointer is still returned to the caller.
template <typename T> T* child(QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

TEST(GuiBandPlanWindow, ApplyShowsTheRulesAsStoredAndWritesTheFile)
{
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    BandPlan plan;
    // Rule indexes are 0-based in the plan but 1-based in widget names, so rules[1] appears as
    // rule2, with its mode 2 shown as "Nfm".
    plan.rules[1] = { true, "151.0000", "152.0000", 2, 0 };
    BandPlanWindow window(plan, dir / "bplan.dat", prompter);
    EXPECT_EQ(window.windowTitle(), "Software Bandplan:");
    EXPECT_TRUE(child<QCheckBox>(window, "rule2")->isChecked());
    EXPECT_EQ(child<QComboBox>(window, "mode2")->currentText(), "Nfm");

    child<QCheckBox>(window, "rule1")->setChecked(true);
    // The letter is refused, giving a range typed backwards as 160 to 150; Apply is expected to
    // swap it to 150 to 160 and write both with four decimals.
    QTest::keyClicks(child<QLineEdit>(window, "from1"), "160x");
    QTest::keyClicks(child<QLineEdit>(window, "to1"), "150");
    child<QComboBox>(window, "mode1")->setCurrentIndex(1);
    child<QCheckBox>(window, "rule3")->setChecked(true); // Auto and no range
    QTest::mouseClick(child<QPushButton>(window, "applyButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(window, "from1")->text(), "150.0000");
    EXPECT_EQ(child<QLineEdit>(window, "to1")->text(), "160.0000");
    // Apply unticks a rule that has no range, so only rule 1 stays enabled besides what was
    // stored.
    EXPECT_FALSE(child<QCheckBox>(window, "rule3")->isChecked());
    EXPECT_TRUE(window.plan().rules[0].enabled);
    // The first 23 characters are exactly the first rule's line: enabled as 1, from, to, mode
    // index 1 and the fifth field 0, in the order the rule's fields are given above.
    EXPECT_EQ(read_file(dir / "bplan.dat").value_or("").substr(0, 23), "1,150.0000,160.0000,1,0");
    EXPECT_TRUE(prompter.prompts().empty());
}

TEST(GuiDefaultDataWindow, ShowsTheItemsOfTheTableAndHandsBackTheChoice)
{
    DefaultData data;
    // Value index 1 of item 3 is expected to show as "On".
    data.value[3] = 1;
    DefaultDataWindow conventional(data, false);
    EXPECT_EQ(conventional.windowTitle(), "Default data per channel:");
    EXPECT_FALSE(child<QCheckBox>(conventional, "defaultSwitch0")->isHidden());
    // A conventional system hides switches 4 and 6 and shows 0; a trunked one hides 0 and shows 5.
    EXPECT_TRUE(child<QCheckBox>(conventional, "defaultSwitch4")->isHidden());
    EXPECT_TRUE(child<QCheckBox>(conventional, "defaultSwitch6")->isHidden()) << "no alert level here";
    EXPECT_EQ(child<QComboBox>(conventional, "defaultValue3")->currentText(), "On");
    child<QCheckBox>(conventional, "defaultSwitch1")->setChecked(false);
    child<QComboBox>(conventional, "defaultValue0")->setCurrentIndex(1);
    // data() reads the widgets back: unticking switch 1 clears on[1], index 1 in value box 0 gives
    // value[0] = 1, and switch 4, hidden and untouched, still reports on.
    const DefaultData chosen = conventional.data();
    EXPECT_FALSE(chosen.on[1]);
    EXPECT_EQ(chosen.value[0], 1);
    EXPECT_TRUE(chosen.on[4]);

    DefaultDataWindow trunked(data, true);
    EXPECT_TRUE(child<QCheckBox>(trunked, "defaultSwitch0")->isHidden());
    EXPECT_FALSE(child<QCheckBox>(trunked, "defaultSwitch5")->isHidden());
}

class GuiBandPlanInEditor : public test::MainWindowFixture<test::NoOpener> {
protected:
    // Each test starts with the main window up and group 1 of system 1 shown in the system editor.
    void SetUp() override
    {
        start();
        click_node(group_key(1, 1));
    }
    // Runs a Setup entry whose window is modal and lets `work` answer it.
    void run_modal(const char* action, const std::function<void(QWidget&)>& work)
    {
        bool seen = false;
        // A modal window's own event loop blocks trigger() until it closes, so the work is queued
        // with a zero timer to run inside that loop; seen shows the window really opened.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // ASSERT_NE leaves only the lambda, so seen stays false and the check after trigger()
            // fails too.
            ASSERT_NE(modal, nullptr);
            seen = true;
            work(*modal);
        });
        editor().menu_bar()->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        EXPECT_TRUE(seen);
    }
    void type_frequency(int row, const QString& text)
    {
        EditorTableView* view = editor().view();
        view->setFocus();
        view->setCurrentIndex(editor().model()->index(row, 0));
        // The first key typed on the table opens the cell editor with that character; the rest go
        // into the editor, Return commits it, and the QPointer turns null once the editor is
        // destroyed.
        QTest::keyClick(view, text.at(0).toLatin1());
        QPointer<QWidget> open = editor().delegate()->open_editor();
        ASSERT_FALSE(open.isNull());
        QTest::keyClicks(open, text.mid(1));
        QTest::keyClick(open, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
        // Enter in the table on a typed frequency applies the band plan.
        view->setCurrentIndex(editor().model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
    }
};

TEST_F(GuiBandPlanInEditor, ATypedFrequencyTakesTheRulesModeAndANewLineTheDefaults)
{
    // Rule 1 covers 150 to 160 with mode index 3, which the test expects to show as "AM" in the
    // grid.
    run_modal("editorBandPlan", [](QWidget& w) {
        child<QCheckBox>(w, "rule1")->setChecked(true);
        QTest::keyClicks(child<QLineEdit>(w, "from1"), "150");
        QTest::keyClicks(child<QLineEdit>(w, "to1"), "160");
        child<QComboBox>(w, "mode1")->setCurrentIndex(3);
        QTest::mouseClick(child<QPushButton>(w, "okButton"), Qt::LeftButton);
    });
    // OK writes bplan.dat into the data folder, not only into memory.
    EXPECT_TRUE(read_file(folders.data / "bplan.dat").has_value());
    run_modal("editorDefaultData", [](QWidget& w) {
        // Index 1 on default item 2 is what the test expects to put "On" into the Attenuator
        // column of a new line.
        child<QComboBox>(w, "defaultValue2")->setCurrentIndex(1);
        QTest::mouseClick(child<QPushButton>(w, "okButton"), Qt::LeftButton);
    });

    // Model row 0 is grid row 1: model rows start at 0, grid rows at 1, so 155.5 lands in row 1
    // and falls inside rule 1.
    type_frequency(0, QStringLiteral("155.5"));
    const GroupGrid& g = window().workspace().grids().group(1);
    EXPECT_EQ(g.cell(1, column_of(SystemKind::Conventional, ColumnKind::Mode)), "AM");
    EXPECT_EQ(g.cell(1, column_of(SystemKind::Conventional, ColumnKind::Attenuator)), "On");

    // Changed on the grid itself rather than through the editor, so this FM is what the later undo
    // must bring back.
    window().workspace().grids().group(1).set_cell(
        1, column_of(SystemKind::Conventional, ColumnKind::Mode), "FM");
    editor().menu_bar()->findChild<QAction*>(QStringLiteral("editorBandplanGroup"))->trigger();
    EXPECT_EQ(g.cell(1, column_of(SystemKind::Conventional, ColumnKind::Mode)), "AM")
        << "Check Table using Bandplan";

    // Each check is one undo step, over every group it changed.
    QAction* undo = editor().menu_bar()->findChild<QAction*>(QStringLiteral("editorUndo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "Undo Check Table using Bandplan");
    undo->trigger();
    EXPECT_EQ(g.cell(1, column_of(SystemKind::Conventional, ColumnKind::Mode)), "FM");
    // Group 2 gets a frequency inside rule 1 with the wrong mode, so "all" must change two groups
    // and a single undo must restore both.
    GroupGrid& second = window().workspace().grids().group(2);
    second.set_cell(1, column_of(SystemKind::Conventional, ColumnKind::Frequency), "151.0000");
    second.set_cell(1, column_of(SystemKind::Conventional, ColumnKind::Mode), "FM");
    editor().menu_bar()->findChild<QAction*>(QStringLiteral("editorBandplanAll"))->trigger();
    EXPECT_EQ(g.cell(1, column_of(SystemKind::Conventional, ColumnKind::Mode)), "AM");
    EXPECT_EQ(second.cell(1, column_of(SystemKind::Conventional, ColumnKind::Mode)), "AM");
    undo->trigger();
    EXPECT_EQ(g.cell(1, column_of(SystemKind::Conventional, ColumnKind::Mode)), "FM");
    EXPECT_EQ(second.cell(1, column_of(SystemKind::Conventional, ColumnKind::Mode)), "FM");
}

} // namespace
} // namespace kyn::ui
