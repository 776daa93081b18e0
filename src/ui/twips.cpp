/*
 * Converts between twips and pixels at a screen's logical horizontal DPI, falling back to 96 when
 * no screen is found.
 */
#include "ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kyn::ui {

Twips Twips::of(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return Twips(screen ? screen->logicalDotsPerInchX() : 96.0);
}

int Twips::to_pixels(int twips) const
{
    // At 96 dpi, 1440 twips give 96 pixels and 15 twips give 1 pixel; lround rounds halves away
    // from zero.
    return static_cast<int>(std::lround(twips * m_dpi / 1440.0));
}

int Twips::from_pixels(int pixels) const
{
    return static_cast<int>(std::lround(pixels * 1440.0 / m_dpi));
}

} // namespace kyn::ui
