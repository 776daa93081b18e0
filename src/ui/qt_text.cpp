/*
 * Converts between Windows-1252 domain text and QString, going through UTF-8 std::string each way.
 */
#include "ui/qt_text.h"

#include "core/text.h"

namespace kyn::ui {

QString to_qstring(std::string_view cp1252)
{
    return QString::fromStdString(cp1252_to_utf8(cp1252));
}

std::string from_qstring(const QString& text)
{
    return utf8_to_cp1252(text.toStdString());
}

} // namespace kyn::ui
