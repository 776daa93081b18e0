/*
 * Draws its text elided to the room inside the frame and margins. shown_text and paintEvent use
 * the same rectangle, so shown_text returns exactly what is drawn.
 */
#include "ui/elided_label.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace kyn::ui {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent)
    , m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::set_full_text(const QString& text)
{
    setText(text);
    setToolTip(text);
}

QString ElidedLabel::shown_text() const
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // The width is clamped at zero for a label squeezed below its margins.
    return fontMetrics().elidedText(text(), m_mode, std::max(0, room.width()));
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a few characters and the "…", however long the text.
    const QSize whole = QLabel::minimumSizeHint();
    const int frame = 2 * (frameWidth() + margin());
    // The smaller of the full text's width and "MMM…" plus frame and margin on both sides.
    return { std::min(whole.width(), fontMetrics().horizontalAdvance(QStringLiteral("MMM…")) + frame),
        whole.height() };
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room,
        static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(),
        shown_text(), foregroundRole());
}

} // namespace kyn::ui
