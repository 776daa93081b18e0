/*
 * Picks a picture family for a system type number and paints each TreeIcon into a 16-pixel square
 * pixmap with QPainter. tree_icon draws an icon on first request and caches it in a static array
 * indexed by the enum value. Each cached QIcon holds two pixmaps: one for the Normal mode and one,
 * with an added frame, for the Selected mode that item views use for selected rows.
 */
#include "ui/tree_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace kyn::ui {

TreeIcon icon_for_type(int type_number)
{
    // Numbers outside the ranges handled below, including 0 and negatives, fall through to
    // Conventional.
    if (type_number >= 1 && type_number <= 7)
        return TreeIcon::Motorola;
    if (type_number >= 8 && type_number <= 10)
        return TreeIcon::Edacs;
    if (type_number == 11)
        return TreeIcon::Ltr;
    if (type_number == 12)
        return TreeIcon::Race;
    if (type_number == 13)
        return TreeIcon::Apco25;
    return TreeIcon::Conventional;
}

namespace {

constexpr int kSize = 16;

// A system: a rounded badge in the family's colour with its letter.
void draw_badge(QPainter& p, QColor colour, QChar letter)
{
    // The outline is a darker shade of the fill colour.
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    // The half-pixel offset puts a 1-pixel antialiased pen on pixel centres, so the outline stays
    // sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 3, 3);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QString(letter));
}

void draw_race(QPainter& p)
{
    // A chequered flag.
    p.setPen(Qt::NoPen);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Cells whose x + y is odd are black, which alternates along both rows and columns.
            p.setBrush((x + y) % 2 ? Qt::black : Qt::white);
            // Four 3-pixel cells from 2 cover pixels 2 to 13, inside the 12-pixel frame drawn at
            // 1.5.
            p.drawRect(2 + x * 3, 2 + y * 3, 3, 3);
        }
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
}

void draw_group(QPainter& p)
{
    // A folder.
    QPainterPath tab;
    tab.addRoundedRect(QRectF(1.5, 2.5, 6, 3), 1, 1);
    p.setPen(QColor(0xa0, 0x78, 0x10));
    p.setBrush(QColor(0xf0, 0xc0, 0x40));
    p.drawPath(tab);
    // The body starts two pixels below the tab's top, so the tab shows as a raised strip above it.
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
}

void draw_configuration(QPainter& p)
{
    // A gear: a ring with teeth.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x60, 0x68, 0x70));
    p.translate(8, 8);
    // Eight teeth turned 45 degrees each come back to the starting angle after a full 360 degrees.
    // Each tooth reaches from radius 7.5 in to 3.5, so the ring of radius 5 covers its inner end.
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-1.5, -7.5, 3, 4));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 2, 2);
}

QPixmap draw(TreeIcon which, bool selected)
{
    QPixmap pixmap(kSize, kSize);
    // A transparent fill lets the tree's background show around the rounded and round shapes.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case TreeIcon::Conventional:
        draw_badge(p, QColor(0x2d, 0x6c, 0xc0), QLatin1Char('C'));
        break;
    case TreeIcon::Motorola:
        draw_badge(p, QColor(0xc0, 0x30, 0x30), QLatin1Char('M'));
        break;
    case TreeIcon::Edacs:
        draw_badge(p, QColor(0x2e, 0x8b, 0x3e), QLatin1Char('E'));
        break;
    case TreeIcon::Ltr:
        draw_badge(p, QColor(0xd9, 0x7a, 0x10), QLatin1Char('L'));
        break;
    case TreeIcon::Apco25:
        draw_badge(p, QColor(0x7a, 0x3d, 0xb0), QLatin1Char('P'));
        break;
    case TreeIcon::Race:
        draw_race(p);
        break;
    case TreeIcon::Group:
        draw_group(p);
        break;
    case TreeIcon::Configuration:
        draw_configuration(p);
        break;
    }
    if (selected) {
        // The selected look: a light frame around the same picture.
        p.resetTransform();
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 3, 3);
    }
    return pixmap;
}

} // namespace

const QIcon& tree_icon(TreeIcon which)
{
    // Kept for the whole run and never destroyed: a pixmap must not outlive the application object.
    static auto* icons = new std::array<QIcon, 8>;
    QIcon& icon = (*icons)[static_cast<std::size_t>(which)];
    // A null icon means this kind has not been drawn yet; each kind is painted at most once per
    // run.
    if (icon.isNull()) {
        icon.addPixmap(draw(which, false), QIcon::Normal);
        icon.addPixmap(draw(which, true), QIcon::Selected);
    }
    return icon;
}

} // namespace kyn::ui
