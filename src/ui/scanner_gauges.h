#pragma once
// The small indicators of the scanner link window's status bar: the memory gauge and
// the four activity lights.
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;

namespace kyn::ui {

/// The scanner's memory use in percent: green below 95, blinking red and black every
/// half second from 95 up.
class MemoryGauge : public QProgressBar {
    Q_OBJECT
public:
    static constexpr int kAlarmPercent = 95;

    explicit MemoryGauge(QWidget* parent = nullptr);

    /// Shows `percent`, capped at 100.
    void set_percent(int percent);
    bool alarm() const { return value() >= kAlarmPercent; }
    /// The colour the bar shows now.
    QColor colour() const { return m_colour; }

private:
    void paint(const QColor& colour);

    QTimer m_blink;
    bool m_red = true;
    QColor m_colour;
};

/// Four lights that follow a counter of commands: light 1 is green when the count is a
/// multiple of 10, light 2 when it is even, light 3 a multiple of 4, light 4 of 5.
class ActivityLights : public QWidget {
    Q_OBJECT
public:
    explicit ActivityLights(QWidget* parent = nullptr);

    void tick();
    void reset();
    int count() const { return m_count; }
    /// Light i (1..4) is green.
    bool lit(int i) const;

private:
    void show_count();

    int m_count = 0;
    std::array<QLabel*, 4> m_lights {};
};

} // namespace kyn::ui
