#pragma once
// A push button with an object name (how the tests find it) that never becomes the
// dialog's default, so Enter in a list or a field does not press it.
#include <QPushButton>
#include <QString>

namespace kyn::ui {

inline QPushButton* named_button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace kyn::ui
