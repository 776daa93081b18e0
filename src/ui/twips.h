#pragma once
// Window geometry and column widths are stored in twips (1440 per inch); the screen's
// logical DPI turns them into pixels (15 twips per pixel at 96 dpi).
class QWidget;

namespace kyn::ui {

class Twips {
public:
    explicit Twips(double dpi = 96.0)
        : m_dpi(dpi > 0 ? dpi : 96.0)
    {
    }

    /// The conversion of the screen a widget is on (of the primary screen before it is shown).
    static Twips of(const QWidget* widget);

    int to_pixels(int twips) const;
    int from_pixels(int pixels) const;
    double dpi() const { return m_dpi; }

private:
    double m_dpi;
};

} // namespace kyn::ui
