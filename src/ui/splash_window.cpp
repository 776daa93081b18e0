/*
 * Shows a frameless black splash window that stays on top, with the edition's main title in bold
 * at 1.6 times the normal font size above a "V"-prefixed version line. `show_centred` moves it to
 * the middle of the primary screen's available area before showing it.
 */
#include "ui/splash_window.h"

#include "core/edition.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace kyn::ui {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splash"));
    // The window appears without being activated, so it does not take the keyboard focus from
    // whatever the start-up sequence opens.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto* title = new QLabel(QString::fromStdString(edition::main_title()), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("V") + QString::fromLatin1(edition::version), this);
    version->setAlignment(Qt::AlignCenter);
    version->setObjectName(QStringLiteral("splashVersion"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->addStretch();
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addWidget(version);
    layout->addStretch();
    // Each side is the larger of the size hint and 520 by 220, so a hint of 300 by 260 gives 520
    // by 260. The size is fixed before `show_centred` runs, because the centring uses `rect()`.
    setFixedSize(sizeHint().expandedTo(QSize(520, 220)));
}

void SplashWindow::show_centred()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // Without a primary screen, the window is shown wherever it currently is.
        move(area.center() - rect().center());
    }
    show();
    raise();
}

} // namespace kyn::ui
