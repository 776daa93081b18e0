/*
 * Shows the hint lines of `lines()` as word-wrapped dark-blue labels at 1.15 times the default
 * font size, stacked near the top. `paintEvent` fills the whole widget with a vertical gradient
 * from white to pale blue behind them.
 */
#include "ui/start_page.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace kyn::ui {

QStringList StartPage::lines()
{
    return {
        QStringLiteral("Click System Folder icon to setup System parameters."),
        QStringLiteral("Click Group icon to program frequencies or Trunk id's."),
        QStringLiteral("Systems are stored in individual files. "),
        QStringLiteral(
            "Systems can be combined into 'profiles', when you open a profile all systems stored in that "
            "profile are automatically loaded."),
        QStringLiteral(
            "Click QuickKey Overview button to see your QuickView configuration. You can use 'drag and "
            "drop' to move systems or groups into other QuickKeys."),
        QStringLiteral("Use QuickSave to store all your systems."),
        QStringLiteral("In SystemBrowser use right mouse click for the SystemBrowser Menu."),
    };
}

StartPage::StartPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("startPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 40, 48, 40);
    layout->setSpacing(14);
    int n = 0;
    for (const QString& text : lines()) {
        auto* label = new QLabel(text, this);
        // The counter is pre-incremented, so the names run "startLine1" to "startLine7" in the
        // order of `lines()`.
        label->setObjectName(QStringLiteral("startLine%1").arg(++n));
        label->setWordWrap(true);
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 1.15);
        label->setFont(f);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, QColor(0x1a, 0x2a, 0x4a));
        label->setPalette(p);
        layout->addWidget(label);
    }
    // The trailing stretch takes the spare height, so the hints stay at the top instead of
    // spreading down the page.
    layout->addStretch();
}

void StartPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The gradient runs from the top-left to the bottom-left corner, so the colour changes only
    // from top to bottom. The fill covers the whole widget on every paint, so the base class is
    // not called.
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(0.0, Qt::white);
    gradient.setColorAt(1.0, QColor(0xc6, 0xdc, 0xf5));
    painter.fillRect(rect(), gradient);
}

} // namespace kyn::ui
