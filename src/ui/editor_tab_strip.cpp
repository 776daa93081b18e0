/*
 * Draws a grid of group tabs itself with the style's tab shapes and hit-tests clicks on them. Tab
 * i sits in row i / per_row and column i % per_row, and each row's width is split evenly. For each
 * paint, tab_option builds the style options: position in the row, selected for the current group
 * and hovered for m_hover. Each caption is elided to the style's text rectangle. A left click on
 * another group emits groupClicked, and a right click on any tab emits groupMenuRequested.
 */
#include "ui/editor_tab_strip.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace kyn::ui {

EditorTabStrip::EditorTabStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("groupTabs"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EditorTabStrip::set_tabs(std::vector<Tab> tabs, int per_row)
{
    m_tabs = std::move(tabs);
    // Clamped to 1, so rows, tab_rect and tab_option never divide by zero.
    m_per_row = std::max(1, per_row);
    m_hover = -1;
    updateGeometry();
    update();
}

void EditorTabStrip::set_caption(int group, const QString& caption)
{
    for (auto& t : m_tabs)
        if (t.group == group)
            t.caption = caption;
    update();
}

void EditorTabStrip::set_current_group(int group)
{
    m_current = group;
    update();
}

int EditorTabStrip::rows() const
{
    // Rounds up: 23 tabs at 10 per row give 3 rows.
    return (count() + m_per_row - 1) / m_per_row;
}

int EditorTabStrip::tab_height() const
{
    return fontMetrics().height() + 12;
}

QRect EditorTabStrip::tab_rect(int i) const
{
    if (i < 0 || i >= count())
        return {};
    const int row = i / m_per_row;
    const int column = i % m_per_row;
    // Both edges come from the same formula, so neighbouring tabs share an edge with no gap. For
    // example, a width of 404 leaves 400; at 3 per row the columns run 2–135, 135–268 and 268–402.
    const int width = std::max(1, this->width() - 4);
    const int left = 2 + width * column / m_per_row;
    const int right = 2 + width * (column + 1) / m_per_row;
    return QRect(left, row * tab_height(), right - left, tab_height());
}

QRect EditorTabStrip::group_rect(int group) const
{
    for (int i = 0; i < count(); ++i)
        if (tab(i).group == group)
            return tab_rect(i);
    return {};
}

QSize EditorTabStrip::sizeHint() const
{
    // At least one row high, so the strip keeps its height with no tabs.
    return QSize(400, std::max(1, rows()) * tab_height());
}

QSize EditorTabStrip::minimumSizeHint() const
{
    return QSize(100, std::max(1, rows()) * tab_height());
}

int EditorTabStrip::tab_at(const QPoint& pos) const
{
    for (int i = 0; i < count(); ++i)
        if (tab_rect(i).contains(pos))
            return i;
    return -1;
}

QStyleOptionTab EditorTabStrip::tab_option(int i) const
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.rect = tab_rect(i);
    option.text = tab(i).caption;
    const int column = i % m_per_row;
    // A shorter last row ends at its final tab, which still gets End or OnlyOneTab.
    const bool last_in_row = column == m_per_row - 1 || i == count() - 1;
    option.position = column == 0 && last_in_row ? QStyleOptionTab::OnlyOneTab
        : column == 0                            ? QStyleOptionTab::Beginning
        : last_in_row                            ? QStyleOptionTab::End
                                                 : QStyleOptionTab::Middle;
    // Cleared first, so only the current group's tab looks selected and only m_hover looks
    // hovered.
    option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (tab(i).group == m_current)
        option.state |= QStyle::State_Selected;
    if (i == m_hover)
        option.state |= QStyle::State_MouseOver;
    return option;
}

QString EditorTabStrip::shown_caption(int i) const
{
    // The style draws the caption centred in its own text rectangle and clips it there, so
    // a caption cut to the tab's width loses both ends: it is cut to that rectangle.
    const QStyleOptionTab option = tab_option(i);
    const QRect text = style()->subElementRect(QStyle::SE_TabBarTabText, &option, this);
    return fontMetrics().elidedText(tab(i).caption, Qt::ElideRight, text.width());
}

void EditorTabStrip::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option = tab_option(i);
        // The elided caption replaces the full one only for drawing.
        option.text = shown_caption(i);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void EditorTabStrip::mousePressEvent(QMouseEvent* event)
{
    const int i = tab_at(event->position().toPoint());
    if (i < 0 || event->button() != Qt::LeftButton)
        return;
    // A click on the current tab emits nothing.
    if (tab(i).group != m_current)
        Q_EMIT groupClicked(tab(i).group);
}

void EditorTabStrip::mouseMoveEvent(QMouseEvent* event)
{
    const int i = tab_at(event->position().toPoint());
    // Repaints only when the hovered tab changes.
    if (i != m_hover) {
        m_hover = i;
        update();
    }
}

void EditorTabStrip::leaveEvent(QEvent*)
{
    m_hover = -1;
    update();
}

void EditorTabStrip::contextMenuEvent(QContextMenuEvent* event)
{
    const int i = tab_at(event->pos());
    if (i >= 0)
        Q_EMIT groupMenuRequested(tab(i).group, event->globalPos());
}

} // namespace kyn::ui
