// The quick-key windows opened from the main window: moving entries between key lists
// and applying them, the groups per system key, and the system quick-key status with its
// own read from the scanner.
//
// The domain's headers come before Qt's.
#include "core/workspace.h"
#include "scanner/sim/sim_scanner.h"
#include "scanner_test_rig.h"

#include "ui/quick_key_groups_window.h"
#include "ui/quick_key_layout_window.h"
#include "ui/quick_key_lists.h"
#include "ui/quick_key_status_window.h"
#include "ui/settings_editor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace kyn::ui {
namespace {

using scanner::sim::SimScanner;

QStringList entries(const QTreeWidget* list)
{
    QStringList out;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        out << list->topLevelItem(r)->text(0);
    return out;
}

void select_all(QTreeWidget* list)
{
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        list->topLevelItem(r)->setSelected(true);
}

class GuiQuickKeys : public test::ScannerAppTest {
protected:
    SystemRecord& system1() { return ws().system(1); }
    /// Gives system 1 a quick key as the settings editor would: the editor shows it, so
    /// that storing the shown system keeps it.
    void set_system_key(const std::string& stored)
    {
        system1().params[param::quick_key] = stored;
        window->settings_editor()->fill_settings(1);
    }
    template <typename W> bool wait_closed(const QPointer<W>& w)
    {
        return QTest::qWaitFor([&] { return w.isNull(); }, test::kWaitMs);
    }
};

TEST_F(GuiQuickKeys, OverviewMovesASystemOffItsKeyOnlyWhenOkIsPressed)
{
    start_app();
    for (bool ok : { false, true }) {
        set_system_key("4");
        window->labels_button()->click(); // labels off: the overview turns them on again
        window->overview_button()->click();
        QPointer<QuickKeyLayoutWindow> w = open_window<QuickKeyLayoutWindow>();
        ASSERT_TRUE(w);
        QuickKeyListsPanel* lists = w->lists();
        EXPECT_EQ(lists->caption(3)->text(), "QuickKey:3");
        EXPECT_EQ(entries(lists->view(3)), QStringList({ "New System 1" }));
        EXPECT_FALSE(lists->view(0)->isVisibleTo(w)) << "key 0 is no system key in this edition";
        EXPECT_TRUE(w->print_button()->isEnabled());

        select_all(lists->view(3));
        lists->drop_selected(3, KeyLists::kNoKey);
        EXPECT_TRUE(entries(lists->view(3)).isEmpty());
        EXPECT_EQ(entries(lists->view(KeyLists::kNoKey)), QStringList({ "New System 1" }));
        (ok ? w->ok_button() : w->cancel_button())->click();
        ASSERT_TRUE(wait_closed(w));

        EXPECT_EQ(system1().params[param::quick_key], ok ? "0" : "4") << (ok ? "Ok" : "Cancel");
        EXPECT_EQ(window->labels_button()->text(), "Hide");
        EXPECT_EQ(ws().current(), 1);
    }
}

TEST_F(GuiQuickKeys, GroupViewListsLockedGroupsAndIsAppliedWhenTheViewChanges)
{
    start_app();
    system1().groups[2][group_field::quick_key] = "10";
    system1().groups[2][group_field::lockout] = "1";
    system1().groups[3][group_field::quick_key] = "10";
    system1().groups[3][group_field::in_use] = "0";
    window->overview_button()->click();
    QPointer<QuickKeyLayoutWindow> w = open_window<QuickKeyLayoutWindow>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->selector()->count(), 2);
    EXPECT_EQ(w->selector()->itemText(1), "Group Qkeys for System: New System 1");
    w->selector()->setCurrentIndex(1);

    QuickKeyListsPanel* lists = w->lists();
    EXPECT_EQ(lists->caption(9)->text(), "Group QuickKey: 0");
    EXPECT_EQ(lists->caption(0)->text(), "Group QuickKey:1");
    // Group 3 is not in use: it is listed nowhere.
    EXPECT_EQ(entries(lists->view(9)), QStringList({ "Group2/L" }));
    select_all(lists->view(9));
    lists->drop_selected(9, 0);
    EXPECT_EQ(entries(lists->view(0)).back(), "Group2/L");

    // Choosing another view applies the one shown; Cancel keeps what was applied.
    w->selector()->setCurrentIndex(0);
    EXPECT_EQ(system1().groups[2][group_field::quick_key], "1");
    w->cancel_button()->click();
    ASSERT_TRUE(wait_closed(w));
    EXPECT_EQ(system1().groups[2][group_field::quick_key], "1");
}

TEST_F(GuiQuickKeys, DoubleClickOnQuickKeysOpensTheGroupsPerSystemKey)
{
    start_app();
    set_system_key("6");
    system1().groups[1][group_field::quick_key] = "1";
    QLabel* caption = window->findChild<QLabel*>(QStringLiteral("quickKeysLabel"));
    ASSERT_NE(caption, nullptr);
    QTest::mouseDClick(caption, Qt::LeftButton);
    QPointer<QuickKeyGroupsWindow> w = open_window<QuickKeyGroupsWindow>();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->selector()->count(), 2);
    EXPECT_EQ(w->selector()->itemText(1), "System Qkey: 5   : 1 System");
    w->selector()->setCurrentIndex(1);
    EXPECT_EQ(w->systems_list()->item(0)->text(), "New System 1");
    QuickKeyListsPanel* lists = w->lists();
    EXPECT_EQ(lists->caption(KeyLists::kNoKey)->text(), "Groups no key assigned:");
    ASSERT_FALSE(entries(lists->view(0)).isEmpty());
    const QString first = entries(lists->view(0)).front();
    EXPECT_TRUE(first.endsWith(" / New System 1")) << first.toStdString();
    lists->view(0)->topLevelItem(0)->setSelected(true);
    lists->drop_selected(0, 4);
    w->ok_button()->click();
    ASSERT_TRUE(wait_closed(w));
    EXPECT_EQ(system1().groups[1][group_field::quick_key], "5");
}

TEST_F(GuiQuickKeys, SystemQuickkeyStatusFromTheBoxesAndFromTheScanner)
{
    // The scanner reports key 1 on, keys 2 and 4 off, the others without a system.
    sim.handle("PRG");
    sim.handle("QSL,1202000000,1111111111,1111111111,1111111111,1111111111,1111111111,1111111111,"
               "1111111111,1111111111,1111111111");
    sim.handle("EPG");
    serve();
    start_app();
    set_system_key("4");

    window->findChild<QAction*>(QStringLiteral("actionQuickKeyStatus"))->trigger();
    QPointer<QuickKeyStatusWindow> w = open_window<QuickKeyStatusWindow>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "System Quickkeys ");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The window fits its content: the caption wraps at the list's width.
    EXPECT_EQ(w->size(), w->sizeHint());
    EXPECT_LE(w->hover_caption()->width(), w->systems_list()->width());
    const QSize opened = w->size();
    EXPECT_FALSE(w->box(0)->isVisibleTo(w));
    EXPECT_EQ(w->box(3)->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(w->box(2)->palette().color(QPalette::Window), QColor(Qt::white));

    w->hover(3);
    EXPECT_EQ(w->hover_caption()->text(), "Systems assigned to Qkey: 3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->systems_list()->count() == 1; }, 2000));
    EXPECT_EQ(w->systems_list()->item(0)->text(), "3:New System 1");
    EXPECT_EQ(w->size(), opened) << "a new caption does not resize the window";

    // Only key 2 on: "Ok" stores 2 for the other boxes, 1 where there is no box.
    w->off_button()->click();
    w->box(2)->click();
    w->ok_button()->click();
    ASSERT_TRUE(wait_closed(w));
    const std::string& status = window->quick_key_status().text();
    EXPECT_EQ(status, "212222222" + std::string(91, '1')) << "key 0 has no box: its position is 1";

    // A read stores the scanner's status at once, even when the window is cancelled.
    window->findChild<QAction*>(QStringLiteral("actionQuickKeyStatus"))->trigger();
    w = open_window<QuickKeyStatusWindow>();
    ASSERT_TRUE(w);
    w->read_button()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->busy(); }, test::kWaitMs));
    EXPECT_TRUE(w->box(1)->isChecked());
    EXPECT_FALSE(w->box(3)->isChecked());
    EXPECT_EQ(w->box(2)->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(w->box(3)->palette().color(QPalette::Window), QColor(Qt::white));
    w->cancel_button()->click();
    ASSERT_TRUE(wait_closed(w));
    EXPECT_EQ(window->quick_key_status().text().substr(0, 10), "1202000000");
    with_scanner([](SimScanner& s) { EXPECT_FALSE(s.program_mode()); });
}

} // namespace
} // namespace kyn::ui
