#pragma once
// The edge between the domain's text and Qt's: domain text is Windows-1252 bytes, file
// paths are the file system's own bytes (UTF-8 here).
#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace kyn::ui {

/// Windows-1252 domain text as a QString.
QString to_qstring(std::string_view cp1252);

/// A QString as Windows-1252 domain text; characters without a Windows-1252 form become "?".
std::string from_qstring(const QString& text);

/// A path as the domain holds it (the file system's bytes) and back.
inline QString path_to_qstring(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}
inline std::string path_from_qstring(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace kyn::ui
