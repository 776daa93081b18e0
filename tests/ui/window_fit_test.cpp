// A small main window: a group tab too narrow for its caption shows it cut with "…", and
// the cut caption fits the place the style draws the text in.
//
// The domain's headers come before Qt's: a domain name may clash with Qt's keyword macros.
#include "core/settings.h"
#include "core/tree_register.h"
#include "core/workspace.h"
#include "support/scripted_prompter.h"
#include "ui/main_window_fixture.h"
#include "ui/no_opener.h"
#include "ui/ui_test_env.h"

#include "ui/editor_edit_strip.h"
#include "ui/editor_tab_strip.h"
#include "ui/editor_table_view.h"
#include "ui/group_table_model.h"
#include "ui/main_window.h"
#include "ui/system_editor_window.h"
#include "ui/system_tree_widget.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kyn::ui {
namespace {

class GuiWindowFit : public test::MainWindowFixture<test::NoOpener> {
protected:
    MainWindow& start_at_smallest_size()
    {
        start();
        window().showNormal();
        window().resize(1, 1);
        QCoreApplication::processEvents();
        return window();
    }
};

TEST_F(GuiWindowFit, ATabTooNarrowForItsCaptionShowsItCutWithAnEllipsis)
{
    start_at_smallest_size();
    window().resize(1000, 700);
    click_node(group_key(1, 1));
    window().resize(900, 600);
    // A group name of the full 16 characters, as a tab caption of a narrow
    // window.
    QLineEdit* name = editor().group_name_box();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Fire Dispatch No"));
    QTest::keyClick(name, Qt::Key_Return);
    QCoreApplication::processEvents();

    const EditorTabStrip* tabs = editor().tabs();
    ASSERT_EQ(tabs->count(), 10);
    ASSERT_EQ(tabs->tab(0).caption, "Fire Dispatch No");
    bool some_cut = false;
    for (int i = 0; i < tabs->count(); ++i) {
        QStyleOptionTab option;
        option.initFrom(tabs);
        option.shape = QTabBar::RoundedNorth;
        option.rect = tabs->tab_rect(i);
        const QRect room = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs);
        const QString shown = tabs->shown_caption(i);
        SCOPED_TRACE(tabs->tab(i).caption.toStdString() + " shown as " + shown.toStdString());
        EXPECT_LE(tabs->fontMetrics().horizontalAdvance(shown), room.width());
        if (shown != tabs->tab(i).caption) {
            some_cut = true;
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
            EXPECT_TRUE(tabs->tab(i).caption.startsWith(shown.chopped(1)));
        }
    }
    EXPECT_TRUE(some_cut) << "the smallest window leaves a 16-character caption too little room";
}

} // namespace
} // namespace kyn::ui
