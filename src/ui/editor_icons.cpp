/*
 * Draws each EditorIcon as line art on a 20 by 20 logical canvas and packs it into a QIcon.
 * editor_icon makes one pixmap at scale 1 and one at scale 2, then hands a fresh antialiased
 * painter to draw. draw switches over the enum and builds most pictures from shared helpers: page,
 * rows, badge, arrow, scissors, clipboard and scanner. Those helpers set the painter's pen and
 * brush and leave them set. Each case therefore sets whatever it needs before drawing its own
 * shapes.
 */
#include "ui/editor_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kyn::ui {

namespace {

// Side of the canvas in logical units; every coordinate in draw assumes a range of 0 to 20.
constexpr int kSize = 20;
const QColor kInk(0x3c, 0x46, 0x55);
const QColor kPaper(0xfb, 0xfb, 0xf8);
const QColor kBlue(0x2f, 0x6f, 0xb5);
const QColor kGreen(0x2e, 0x8b, 0x3e);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kAmber(0xe0, 0xa0, 0x30);

// Sets only the pen and leaves the brush as it was, so callers set the fill themselves.
void pen(QPainter& p, const QColor& c, double width = 1.2)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Leaves the kInk pen and kPaper brush set for whatever the caller draws next.
void page(QPainter& p, const QRectF& r)
{
    pen(p, kInk);
    p.setBrush(kPaper);
    p.drawRect(r);
}

void text_lines(QPainter& p, const QRectF& r, int count, const QColor& c = kInk)
{
    pen(p, c, 1.0);
    // The height is split into count + 1 gaps so that no line touches the top or bottom edge. For
    // example, a height of 12 and a count of 3 give a step of 3, putting lines at top+3, top+6 and
    // top+9, each inset 2 from both sides.
    const double step = r.height() / (count + 1);
    for (int i = 1; i <= count; ++i)
        p.drawLine(QPointF(r.left() + 2, r.top() + i * step), QPointF(r.right() - 2, r.top() + i * step));
}

/// A table of lines: the grid the editing commands act on.
void rows(QPainter& p, int highlight = -1, const QColor& c = kBlue)
{
    // Four bars 2 high sit at y = 5, 8, 11 and 14 inside the 13 by 13 page. Only the bar at index
    // `highlight` takes colour c, so the default of -1 leaves all four grey.
    page(p, QRectF(2.5, 3.5, 13, 13));
    for (int i = 0; i < 4; ++i) {
        const QRectF line(4, 5 + i * 3, 10, 2);
        p.fillRect(line, i == highlight ? c : QColor(0xb8, 0xc0, 0xcc));
    }
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    pen(p, c, 2.0);
    p.drawLine(from, to);
    const QPointF d = to - from;
    // The length is clamped to at least 1, so equal endpoints cannot divide by zero. u is the unit
    // direction and n is its perpendicular.
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u(d.x() / len, d.y() / len);
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    // The tip is 1.5 past `to`; the base is 3.5 back, with a half-width of 3.5. For example, from
    // (4,10) to (15,10): u=(1,0), n=(0,1), tip (16.5,10), base corners (11.5,13.5) and (11.5,6.5).
    // The pen is then dropped so the filled head is not stroked, and it stays off afterwards.
    head.moveTo(to + u * 1.5);
    head.lineTo(to - u * 3.5 + n * 3.5);
    head.lineTo(to - u * 3.5 - n * 3.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(head);
}

void badge(QPainter& p, QChar sign, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // A disc of radius 4.25 centred on (15.25,15.25) in the bottom-right corner, over whatever
    // lies beneath it.
    p.drawEllipse(QRectF(11, 11, 8.5, 8.5));
    pen(p, Qt::white, 1.6);
    const QPointF m(15.25, 15.25);
    // '+' draws both strokes, '-' only the horizontal one and 'x' two diagonals; any other
    // character leaves a plain disc.
    if (sign == QLatin1Char('+') || sign == QLatin1Char('-'))
        p.drawLine(m - QPointF(2.3, 0), m + QPointF(2.3, 0));
    if (sign == QLatin1Char('+'))
        p.drawLine(m - QPointF(0, 2.3), m + QPointF(0, 2.3));
    if (sign == QLatin1Char('x')) {
        p.drawLine(m - QPointF(2, 2), m + QPointF(2, 2));
        p.drawLine(m - QPointF(2, -2), m + QPointF(2, -2));
    }
}

void scissors(QPainter& p, QPointF at, double scale)
{
    pen(p, kInk, 1.3);
    p.setBrush(Qt::NoBrush);
    // `at` is where the blades cross. Every offset is multiplied by `scale`, so CutLine can draw a
    // smaller pair (0.7) over the rows. Each blade runs from above its ring across to the far side
    // above.
    p.drawEllipse(at + QPointF(-3.5, 4) * scale, 2.0 * scale, 2.0 * scale);
    p.drawEllipse(at + QPointF(3.5, 4) * scale, 2.0 * scale, 2.0 * scale);
    p.drawLine(at + QPointF(-2.2, 2.4) * scale, at + QPointF(3, -6) * scale);
    p.drawLine(at + QPointF(2.2, 2.4) * scale, at + QPointF(-3, -6) * scale);
}

void clipboard(QPainter& p)
{
    pen(p, kInk);
    p.setBrush(QColor(0xc8, 0x9b, 0x62));
    // Board, sheet and clip; callers put their own lines or bars on the sheet at (5.5, 6.5).
    p.drawRoundedRect(QRectF(3.5, 3.5, 12, 15), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 6.5, 8, 10));
    p.setBrush(QColor(0x9a, 0xa4, 0xb0));
    p.drawRoundedRect(QRectF(6.5, 2, 6, 3), 1, 1);
}

void scanner(QPainter& p)
{
    // A handheld scanner with its antenna.
    pen(p, kInk);
    // Body, screen, then an antenna rising from the body's top right.
    p.setBrush(QColor(0x55, 0x5f, 0x6d));
    p.drawRoundedRect(QRectF(2.5, 7.5, 8, 11), 1.5, 1.5);
    p.fillRect(QRectF(4, 9, 5, 3), QColor(0x9e, 0xd8, 0xa8));
    pen(p, kInk, 1.6);
    p.drawLine(QPointF(8.5, 7.5), QPointF(8.5, 1.5));
}

void draw(QPainter& p, EditorIcon icon)
{
    // Within a case, pen, brush and font carry over from the helpers called earlier. Each case
    // must therefore reset any of them it relies on.
    switch (icon) {
    case EditorIcon::OpenSystem: {
        pen(p, QColor(0x9a, 0x6b, 0x1c));
        p.setBrush(QColor(0xf2, 0xc1, 0x4e));
        QPainterPath folder;
        folder.moveTo(2.5, 5.5);
        folder.lineTo(8, 5.5);
        folder.lineTo(9.5, 7.5);
        folder.lineTo(17.5, 7.5);
        folder.lineTo(17.5, 16.5);
        folder.lineTo(2.5, 16.5);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setBrush(QColor(0xf7, 0xd7, 0x7f));
        QPainterPath flap;
        flap.moveTo(2.5, 16.5);
        flap.lineTo(5, 10.5);
        flap.lineTo(19.5, 10.5);
        flap.lineTo(17.5, 16.5);
        flap.closeSubpath();
        p.drawPath(flap);
        break;
    }
    case EditorIcon::Save:
        pen(p, QColor(0x1f, 0x3f, 0x73));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
        p.setBrush(kPaper);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.setBrush(QColor(0xd9, 0xdf, 0xe8));
        p.drawRect(QRectF(5.5, 11.5, 9, 6));
        break;
    case EditorIcon::Cut:
        scissors(p, QPointF(10, 9), 1.0);
        break;
    case EditorIcon::Copy:
        page(p, QRectF(2.5, 2.5, 10, 12));
        text_lines(p, QRectF(2.5, 2.5, 10, 12), 3);
        page(p, QRectF(7.5, 6.5, 10, 12));
        text_lines(p, QRectF(7.5, 6.5, 10, 12), 3);
        break;
    case EditorIcon::Paste:
        clipboard(p);
        text_lines(p, QRectF(5.5, 7.5, 8, 9), 3);
        break;
    case EditorIcon::ClearLines:
        rows(p);
        // No outline, so the rounded block covers the rows as a plain patch.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe8, 0x7d, 0x9a));
        p.drawRoundedRect(QRectF(10, 11, 8, 6), 1.5, 1.5);
        break;
    case EditorIcon::InsertLine:
        rows(p, 1, kGreen);
        badge(p, QLatin1Char('+'), kGreen);
        break;
    case EditorIcon::RemoveEmptyLines:
        page(p, QRectF(2.5, 3.5, 13, 13));
        // Only bars 0 and 2 (y = 5 and 11) are drawn, leaving gaps where rows uses bars 1 and 3.
        for (int i : { 0, 2 })
            p.fillRect(QRectF(4, 5 + i * 3, 10, 2), QColor(0xb8, 0xc0, 0xcc));
        badge(p, QLatin1Char('-'), kRed);
        break;
    case EditorIcon::RemoveSelectedLines:
        rows(p, 1);
        badge(p, QLatin1Char('x'), kRed);
        break;
    case EditorIcon::FillDown:
        rows(p, 0);
        arrow(p, QPointF(15.5, 5), QPointF(15.5, 17), kGreen);
        break;
    case EditorIcon::FillSeries: {
        page(p, QRectF(2.5, 2.5, 15, 15));
        QFont f = p.font();
        f.setPixelSize(6);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        // The digits 1 to 3 go in strips 4.7 high starting at y = 3, 7.7 and 12.4, down the left
        // side, beside the lines drawn next.
        for (int i = 0; i < 3; ++i)
            p.drawText(
                QRectF(4, 3 + i * 4.7, 12, 5), Qt::AlignLeft | Qt::AlignVCenter, QString::number(i + 1));
        text_lines(p, QRectF(7, 2.5, 10.5, 15), 3);
        break;
    }
    case EditorIcon::CheckData:
        rows(p);
        pen(p, kGreen, 2.4);
        p.drawPolyline(QPolygonF({ QPointF(9, 12), QPointF(12.5, 16), QPointF(18.5, 6.5) }));
        break;
    case EditorIcon::ReadScanner:
        scanner(p);
        // ReadScanner points the arrow away from the scanner and SendScanner points it towards it;
        // only direction and colour differ.
        arrow(p, QPointF(11, 13), QPointF(18, 13), kGreen);
        break;
    case EditorIcon::SendScanner:
        scanner(p);
        arrow(p, QPointF(18, 13), QPointF(12, 13), kBlue);
        break;
    case EditorIcon::Help: {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(2, 2, 16, 16));
        QFont f = p.font();
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case EditorIcon::Print:
        page(p, QRectF(5.5, 2.5, 9, 6));
        pen(p, kInk);
        p.setBrush(QColor(0x9a, 0xa4, 0xb0));
        p.drawRoundedRect(QRectF(2.5, 7.5, 15, 7), 1.5, 1.5);
        page(p, QRectF(5.5, 12.5, 9, 5));
        p.fillRect(QRectF(14, 9.5, 2, 1.5), kGreen);
        break;
    case EditorIcon::SystemBrowser:
        pen(p, kInk, 1.0);
        p.drawLine(QPointF(5, 5), QPointF(5, 15));
        p.drawLine(QPointF(5, 10), QPointF(9, 10));
        p.drawLine(QPointF(5, 15), QPointF(9, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRect(QRectF(2.5, 2, 6, 4));
        p.setBrush(kAmber);
        p.drawRect(QRectF(9.5, 8, 8, 4));
        p.drawRect(QRectF(9.5, 13, 8, 4));
        break;
    case EditorIcon::QuickKeys: {
        pen(p, kInk);
        p.setBrush(kPaper);
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(2.5 + (i % 2) * 8, 2.5 + (i / 2) * 8, 7, 7), 1.5, 1.5);
        QFont f = p.font();
        f.setPixelSize(6);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        for (int i = 0; i < 4; ++i)
            p.drawText(
                QRectF(2.5 + (i % 2) * 8, 2.5 + (i / 2) * 8, 7, 7), Qt::AlignCenter, QString::number(i + 1));
        break;
    }
    case EditorIcon::CutLine:
        rows(p, 1);
        scissors(p, QPointF(15, 11), 0.7);
        break;
    case EditorIcon::CopyLine:
        rows(p, 1);
        page(p, QRectF(11.5, 10.5, 7, 8));
        p.fillRect(QRectF(13, 13.5, 4, 2), kBlue);
        break;
    case EditorIcon::PasteLines:
        clipboard(p);
        p.fillRect(QRectF(6.5, 9, 6, 2), kBlue);
        p.fillRect(QRectF(6.5, 12.5, 6, 2), kBlue);
        break;
    case EditorIcon::DecreaseChannels:
        rows(p);
        badge(p, QLatin1Char('-'), kRed);
        break;
    case EditorIcon::IncreaseChannels:
        rows(p);
        badge(p, QLatin1Char('+'), kGreen);
        break;
    case EditorIcon::MoveDown:
        rows(p, 1);
        arrow(p, QPointF(16, 4), QPointF(16, 17), kBlue);
        break;
    case EditorIcon::MoveUp:
        rows(p, 2);
        arrow(p, QPointF(16, 17), QPointF(16, 4), kBlue);
        break;
    case EditorIcon::Delete:
        pen(p, kRed, 2.6);
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
        break;
    case EditorIcon::Center:
        pen(p, kInk, 1.6);
        for (int i = 0; i < 4; ++i) {
            // Odd lines are half as wide (4) as even ones (7) around x = 10, at y = 4, 8, 12 and
            // 16.
            const double half = i % 2 ? 4 : 7;
            p.drawLine(QPointF(10 - half, 4 + i * 4), QPointF(10 + half, 4 + i * 4));
        }
        break;
    case EditorIcon::SortAscending:
    case EditorIcon::SortDescending: {
        // Ascending puts A above Z and descending Z above A. The arrow points down in both.
        const bool up = icon == EditorIcon::SortAscending;
        QFont f = p.font();
        f.setPixelSize(8);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kInk);
        p.drawText(QRectF(1, 1, 9, 9), Qt::AlignCenter, up ? QStringLiteral("A") : QStringLiteral("Z"));
        p.drawText(QRectF(1, 10, 9, 9), Qt::AlignCenter, up ? QStringLiteral("Z") : QStringLiteral("A"));
        arrow(p, QPointF(14.5, 3), QPointF(14.5, 17), kBlue);
        break;
    }
    case EditorIcon::FindDuplicates:
    case EditorIcon::RemoveDuplicates:
        // Both share two overlapping pages and a magnifier; only RemoveDuplicates adds the red x
        // badge.
        page(p, QRectF(2.5, 2.5, 9, 11));
        page(p, QRectF(5.5, 4.5, 9, 11));
        pen(p, kInk, 1.8);
        p.setBrush(QColor(0xdd, 0xea, 0xf8));
        p.drawEllipse(QRectF(9, 8, 6, 6));
        p.drawLine(QPointF(14, 13), QPointF(18, 17));
        if (icon == EditorIcon::RemoveDuplicates)
            badge(p, QLatin1Char('x'), kRed);
        break;
    case EditorIcon::PreviousCar:
        arrow(p, QPointF(16, 10), QPointF(5, 10), kBlue);
        break;
    case EditorIcon::NextCar:
        arrow(p, QPointF(4, 10), QPointF(15, 10), kBlue);
        break;
    }
}

} // namespace

QIcon editor_icon(EditorIcon icon)
{
    QIcon result;
    // A 20 pixel and a 40 pixel picture, so the icon has a sharp pixmap on screens with double
    // device pixel ratio.
    for (int scale : { 1, 2 }) {
        QPixmap pixmap(kSize * scale, kSize * scale);
        // With the ratio set, the painter still works in 20 logical units on the 40 pixel pixmap,
        // so draw needs no scaling.
        pixmap.setDevicePixelRatio(scale);
        // Cleared first so the parts no shape covers stay see-through.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, icon);
        // The painter is finished before the pixmap is copied into the icon.
        p.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace kyn::ui
