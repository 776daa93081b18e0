// "Change System Settings:" offscreen: typed values reach every system when their rows
// are ticked, and the caller is told to show the displayed system again.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/system_tables.h"
#include "settings_editor/all_systems.h"

#include "ui/all_systems_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

TEST(GuiAllSystemsWindow, TickedRowsReachEverySystem)
{
    SystemTables tables;
    int shown = 0;
    AllSystemsWindow window(tables, [&] { ++shown; });
    EXPECT_EQ(window.windowTitle(), "Change System Settings:");
    auto* hold = window.findChild<QLineEdit*>(QStringLiteral("holdTime"));
    ASSERT_NE(hold, nullptr);
    hold->selectAll();
    QTest::keyClicks(hold, QStringLiteral("3x00"));
    EXPECT_EQ(hold->text(), "300") << "digits only";
    window.findChild<QCheckBox*>(QStringLiteral("set_holdTime"))->setChecked(true);
    window.findChild<QComboBox*>(QStringLiteral("lockout"))->setCurrentIndex(1);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("applyButton")), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(tables[1].params[param::hold_time], "255");
    EXPECT_EQ(tables[200].params[param::hold_time], "255");
    EXPECT_EQ(tables[1].params[param::lockout], "") << "the lockout row was not ticked";
}

} // namespace
} // namespace kyn::ui
