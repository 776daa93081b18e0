// The group setup window from the system editor's Setup menu, offscreen: its rows, its
// buttons, and "Ok" asking before it hides a group that holds channels.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "browser/group_setup.h"
#include "browser/tree_operations.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "ui/main_window_fixture.h"
#include "ui/no_opener.h"
#include "ui/ui_test_env.h"

#include "ui/group_setup_window.h"
#include "ui/main_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

// Tests the group setup window, opened from the system editor's Setup menu and from the main
// window's own action. SetUp starts the main window and clicks group 1 of system 1, so each test
// begins with the system editor showing that system. The child helper looks up a named widget,
// records a failure naming it when it is absent, and still returns null. Each test drives the
// modal window from a zero-delay timer that runs inside the modal loop of the triggered action,
// sets a seen flag to prove the lambda ran, and then checks the workspace and that one "Undo Group
// Setup" step reverts the whole setup.
class GuiGroupSetup : public test::MainWindowFixture<test::NoOpener> {
protected:
    void SetUp() override
    {
        start();
        click_node(group_key(1, 1));
    }
    template <typename T> static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
};

TEST_F(GuiGroupSetup, OkAsksBeforeHidingAGroupWithChannelsAndStoresTheRest)
{
    Workspace& ws = window().workspace();
    // Group 2 now holds a channel, so hiding it makes Ok ask first.
    ws.grids().group(2).set_cell(1, 1, "151.0000");
    ws.system(1).groups[3][group_field::quick_key] = "10";
    // The only question asked is answered No, which keeps group 2 in place.
    prompter.answer(Prompter::Answer::No);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<GroupSetupWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        seen = true;
        EXPECT_EQ(w->windowTitle(), "Setup/Enable Groups:");
        EXPECT_EQ(child<QComboBox>(*w, "key3")->currentText(), "0");
        EXPECT_TRUE(child<QCheckBox>(*w, "inUse10")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(*w, "inUse11")->isChecked());
        // The comma is refused, so the text becomes "Tower 7"; filled as a series from group 1,
        // group 20 is 7 + 19 = "Tower 26".
        QTest::keyClicks(child<QLineEdit>(*w, "easyFillText"), "Tower, 7");
        child<QCheckBox>(*w, "fillSeries")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(*w, "easyFillGo"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(*w, "name20")->text(), "Tower 26") << "the comma was refused";
        // After deselectAll only group 1 is ticked; group 2 survives because of the No answer, so
        // the tree shows 2 groups.
        QTest::mouseClick(child<QPushButton>(*w, "deselectAll"), Qt::LeftButton);
        child<QCheckBox>(*w, "inUse1")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(*w, "okButton"), Qt::LeftButton);
    });
    window().system_editor()->menu_bar()->findChild<QAction*>(QStringLiteral("editorGroups"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(prompter.questions(), std::vector<std::string> { std::string(kDeleteGroupQuestion) });
    EXPECT_TRUE(ws.grids().tab_visible(2)) << "No keeps the group with channels";
    EXPECT_EQ(ws.grids().group(2).cell(1, 1), "151.0000");
    EXPECT_FALSE(ws.grids().tab_visible(3));
    EXPECT_EQ(ws.system(1).groups[3][group_field::quick_key], "10");
    EXPECT_EQ(ws.system(1).groups[20][group_field::name], "Tower 26");
    EXPECT_EQ(ws.tree().find(1)->groups.size(), 2U);

    // The whole setup is one undo step.
    QAction* undo = window().system_editor()->menu_bar()->findChild<QAction*>(QStringLiteral("editorUndo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "Undo Group Setup");
    undo->trigger();
    EXPECT_EQ(ws.system(1).groups[20][group_field::name], "Group20");
    EXPECT_EQ(ws.system(1).groups[3][group_field::in_use], "1");
    // Before the setup groups 1 to 10 were in use and group 11 was not, so undo brings the tree
    // back to 10 groups.
    EXPECT_EQ(ws.tree().find(1)->groups.size(), 10U);
    EXPECT_TRUE(ws.grids().tab_visible(3));
}

TEST_F(GuiGroupSetup, FromTheTreeWhileTheSettingsEditorIsInFrontItIsAStepOfThatSystem)
{
    // A new system is current with the settings editor in front; the system editor still
    // shows system 1.
    window().findChild<QAction*>(QStringLiteral("actionNewConvSystem"))->trigger();
    Workspace& ws = window().workspace();
    const int n = ws.current();
    ASSERT_NE(n, 1);
    ASSERT_EQ(window().system_editor()->shown_system(), 1);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<GroupSetupWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        seen = true;
        QLineEdit* name = child<QLineEdit>(*w, "name1");
        name->selectAll();
        QTest::keyClicks(name, "Harbour");
        QTest::mouseClick(child<QPushButton>(*w, "okButton"), Qt::LeftButton);
    });
    // The main window's action works on the current system n, not on the system the editor shows.
    window().findChild<QAction*>(QStringLiteral("actionEditGroups"))->trigger();
    ASSERT_TRUE(seen);
    ASSERT_EQ(ws.system(n).groups[1][group_field::name], "Harbour");

    SystemTreeWidget* tree = window().tree();
    QTreeWidgetItem* item = tree->item_for_key(QString::fromStdString(group_key(n, 1)));
    ASSERT_NE(item, nullptr);
    tree->scrollToItem(item);
    // Clicking a group of system n makes the editor show n, whose own history must hold the setup
    // step.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    ASSERT_EQ(window().system_editor()->shown_system(), n);
    QAction* undo = window().system_editor()->menu_bar()->findChild<QAction*>(QStringLiteral("editorUndo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "Undo Group Setup");
    undo->trigger();
    EXPECT_EQ(ws.system(n).groups[1][group_field::name], "Group1");
    EXPECT_EQ(ws.tree().find(n)->find_group(1)->text, "Group1");
}

} // namespace
} // namespace kyn::ui
