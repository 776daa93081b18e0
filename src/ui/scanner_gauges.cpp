/*
 * Shows the link window's memory and activity status through style sheets. MemoryGauge clamps a
 * percentage, and from kAlarmPercent up it starts a half-second timer that flips the bar between
 * red and black. ActivityLights counts ticks and lights each of its four labels when the count
 * divides by that light's divisor.
 */
#include "ui/scanner_gauges.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace kyn::ui {
namespace {

// The length of one blink phase; each timeout flips m_red once.
constexpr int kBlinkMs = 500;
constexpr int kLightSize = 10;
// kGreen is both the normal bar colour and a lit light; kDark is an unlit light.
const QColor kGreen(0, 192, 0);
const QColor kDark(64, 64, 64);

} // namespace

MemoryGauge::MemoryGauge(QWidget* parent)
    : QProgressBar(parent)
{
    setObjectName(QStringLiteral("memoryGauge"));
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setFormat(QStringLiteral("%p%"));
    setToolTip(QStringLiteral("Scanner Memory Used (0-100%)"));
    setFixedWidth(90);
    m_blink.setInterval(kBlinkMs);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_red = !m_red;
        paint(m_red ? QColor(Qt::red) : QColor(Qt::black));
    });
    // The bar starts green to match its value of 0, which is below the alarm.
    paint(kGreen);
}

void MemoryGauge::set_percent(int percent)
{
    // The value is clamped first because alarm() reads value(). For example, 130 shows 100 and
    // alarms, and -5 shows 0.
    setValue(std::clamp(percent, 0, 100));
    if (alarm()) {
        // Only the first alarming call starts the blink, so further alarming values keep the
        // running phase instead of forcing red each time.
        if (!m_blink.isActive()) {
            m_red = true;
            paint(Qt::red);
            m_blink.start();
        }
        return;
    }
    m_blink.stop();
    paint(kGreen);
}

void MemoryGauge::paint(const QColor& colour)
{
    m_colour = colour;
    setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid gray; background: white; text-align: center; }"
                       "QProgressBar::chunk { background: %1; }")
            .arg(colour.name()));
}

ActivityLights::ActivityLights(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityLights"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(3);
    for (auto& light : m_lights) {
        light = new QLabel(this);
        light->setFixedSize(kLightSize, kLightSize);
        layout->addWidget(light);
    }
    show_count();
}

void ActivityLights::tick()
{
    ++m_count;
    show_count();
}

void ActivityLights::reset()
{
    m_count = 0;
    show_count();
}

bool ActivityLights::lit(int i) const
{
    // These are the divisors for lights 1 to 4. For example, count 20 lights all four, and count 6
    // lights only light 2.
    static constexpr std::array<int, 4> kDivisors { 10, 2, 4, 5 };
    // A zero count is dark even though 0 divides by everything, so after reset() every light is
    // off.
    if (i < 1 || i > 4 || m_count == 0)
        return false;
    return m_count % kDivisors.at(static_cast<std::size_t>(i - 1)) == 0;
}

void ActivityLights::show_count()
{
    for (int i = 1; i <= 4; ++i)
        m_lights.at(static_cast<std::size_t>(i - 1))
            ->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px; border: 1px solid gray;")
                                .arg((lit(i) ? kGreen : kDark).name())
                                .arg(kLightSize / 2));
}

} // namespace kyn::ui
