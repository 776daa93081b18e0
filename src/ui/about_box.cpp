/*
 * Shows a fixed-size modal box with the edition line and a fixed notice. Pressing "Ok" disables
 * the button and starts a 100 ms timer, and each tick lowers the window's opacity until the dialog
 * accepts itself.
 */
#include "ui/about_box.h"

#include "core/edition.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyn::ui {

QString AboutBox::text()
{
    // Static, so the text can be had without a dialog; the constructor uses it for the label.
    return QString::fromStdString(edition::about_line())
        + QStringLiteral("\n\n"
                         "Programs the systems, groups, channels, quick keys and global settings of the "
                         "Uniden USC230E scanner over its RS-232 remote-programming link.\n\n"
                         "Uniden and USC230E are trademarks of their owners. This software is not made, "
                         "sold or supported by Uniden.\n\n"
                         "Keep a copy of your systems before you send them to the scanner: sending "
                         "replaces what the scanner holds. Use at your own risk.");
}

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);

    auto* label = new QLabel(text(), this);
    label->setObjectName(QStringLiteral("aboutText"));
    label->setWordWrap(true);
    // With word wrap and the layout's SetFixedSize, the fixed 420 width lets the label's wrapped
    // height set the dialog's size.
    label->setFixedWidth(420);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(label);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_fade.setInterval(100);
    connect(&m_fade, &QTimer::timeout, this, &AboutBox::fade_step);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Disabled so it cannot be clicked again during the fade; the dialog is accepted only from
        // fade_step.
        m_ok->setEnabled(false);
        m_fade.start();
    });
}

void AboutBox::fade_step()
{
    // From 100, steps of 5 reach 0 after 20 ticks, about two seconds; std::max keeps the value
    // from going below 0.
    m_opacity = std::max(0, m_opacity - 5);
    setWindowOpacity(m_opacity / 100.0);
    if (m_opacity == 0) {
        // The timer is stopped before accept() so no further tick runs once the dialog has closed.
        m_fade.stop();
        accept();
    }
}

} // namespace kyn::ui
