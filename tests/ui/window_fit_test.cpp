// The main window at the smallest size it allows: every page's widgets lie
// inside their parents, none is squeezed below the size it needs to show itself
// whole, none is drawn over a neighbour, and a group tab too narrow for its
// caption shows it cut with "…".
//
// The domain's headers come before Qt's: a domain name may clash with Qt's
// keyword macros.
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

QString name_of(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char('#') + w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(label->text().left(30));
    return name;
}

QString path_of(const QWidget* w, const QWidget* root)
{
    QStringList names;
    for (; w && w != root; w = w->parentWidget())
        names.prepend(name_of(w));
    return names.join(QStringLiteral(" > "));
}

QString rect_text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

/// What a user would see clipped or drawn over under `root`, one line per
/// fault. The content of scroll areas (tables, lists, trees) scrolls, so it is
/// not looked into.
QStringList layout_faults(const QWidget* root)
{
    QStringList faults;
    // What scrolls, and a tab bar (which scrolls its tabs), is checked only as a whole.
    if (qobject_cast<const QAbstractScrollArea*>(root) || qobject_cast<const QTabBar*>(root))
        return faults;
    const QList<QWidget*> children = root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QWidget*> shown;
    for (QWidget* w : children)
        if (!w->isWindow() && w->isVisibleTo(root) && !w->isHidden())
            shown << w;
    for (QWidget* w : shown) {
        const QString where = path_of(w, root->window());
        if (!root->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 at %2 extends past its parent (%3)")
                          .arg(where, rect_text(w->geometry()), rect_text(root->rect()));
        const QSize needs = qobject_cast<const QTabBar*>(w) ? QSize(0, 0) : w->minimumSizeHint();
        const QSizePolicy policy = w->sizePolicy();
        const bool squeezed_wide
            = policy.horizontalPolicy() != QSizePolicy::Ignored && w->width() < needs.width();
        const bool squeezed_high
            = policy.verticalPolicy() != QSizePolicy::Ignored && w->height() < needs.height();
        if (squeezed_wide || squeezed_high)
            faults << QStringLiteral("%1 is %2x%3, needs %4x%5")
                          .arg(where)
                          .arg(w->width())
                          .arg(w->height())
                          .arg(needs.width())
                          .arg(needs.height());
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << QStringLiteral("%1 at %2 is drawn over %3 at %4")
                              .arg(path_of(shown[j], root->window()), rect_text(shown[j]->geometry()),
                                  path_of(shown[i], root->window()), rect_text(shown[i]->geometry()));
    for (QWidget* w : shown)
        faults << layout_faults(w);
    return faults;
}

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

    /// The faults of the whole window as it is shown now.
    std::string faults()
    {
        // A page shown may need a wider window: each layout level posts the request of the
        // next, up to the window, which grows to its new minimum.
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return layout_faults(&window()).join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(GuiWindowFit, EveryPageFitsTheSmallestWindow)
{
    MainWindow& w = start_at_smallest_size();
    EXPECT_EQ(w.size(), w.minimumSize());
    // The smallest window still fits a small laptop's screen.
    EXPECT_LE(w.minimumSize().width(), 1024);
    EXPECT_LE(w.minimumSize().height(), 700);
    EXPECT_EQ(faults(), "") << "start page";

    click_node(system_key(1));
    ASSERT_EQ(w.work_page(), MainWindow::WorkPage::SettingsEditor);
    EXPECT_EQ(faults(), "") << "settings page";

    click_node(group_key(1, 1));
    ASSERT_EQ(w.work_page(), MainWindow::WorkPage::SystemEditor);
    EXPECT_EQ(faults(), "") << "system editor, frequency column";
    editor().view()->setCurrentIndex(editor().model()->index(0, 1));
    ASSERT_EQ(editor().strip()->page(), "text");
    EXPECT_EQ(faults(), "") << "system editor, name column";

    action("actionNewRaceSystem")->trigger();
    click_node(group_key(2, 1));
    ASSERT_EQ(w.work_page(), MainWindow::WorkPage::SystemEditor);
    EXPECT_EQ(faults(), "") << "system editor, race system";

    action("actionViewConfiguration")->trigger();
    ASSERT_EQ(w.work_page(), MainWindow::WorkPage::ConfigurationEditor);
    EXPECT_EQ(faults(), "") << "configuration editor";
}

TEST_F(GuiWindowFit, TheNameCounterStandsBesideItsBox)
{
    start_at_smallest_size();
    click_node(group_key(1, 1));
    editor().view()->setCurrentIndex(editor().model()->index(0, 1));
    QCoreApplication::processEvents();
    const QLineEdit* text = editor().strip()->findChild<QLineEdit*>(QStringLiteral("stripText"));
    const QLabel* counter = editor().strip()->counter();
    ASSERT_TRUE(text && text->isVisible() && counter->isVisible());
    const QRect box(text->mapTo(&window(), QPoint(0, 0)), text->size());
    const QRect count(counter->mapTo(&window(), QPoint(0, 0)), counter->size());
    EXPECT_FALSE(box.intersects(count))
        << rect_text(box).toStdString() << " / " << rect_text(count).toStdString();
    EXPECT_GE(text->width(), text->minimumSizeHint().width());

    const QLineEdit* name = editor().group_name_box();
    const QLabel* name_count = editor().group_name_counter();
    const QRect name_box(name->mapTo(&window(), QPoint(0, 0)), name->size());
    const QRect name_counter(name_count->mapTo(&window(), QPoint(0, 0)), name_count->size());
    EXPECT_FALSE(name_box.intersects(name_counter));
}

TEST_F(GuiWindowFit, ATabTooNarrowForItsCaptionShowsItCutWithAnEllipsis)
{
    start_at_smallest_size();
    click_node(group_key(1, 1));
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
