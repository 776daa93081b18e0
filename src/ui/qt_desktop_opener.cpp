/*
 * Opens local files and web addresses with QDesktopServices, after checks. A file must be an
 * existing regular file, and an address must pass is_web_address, parse in strict mode and use
 * http or https.
 */
#include "ui/qt_desktop_opener.h"

#include "browser/status_page.h"
#include "ui/qt_text.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kyn::ui {

bool QtDesktopOpener::open_file(const std::string& path)
{
    const QString file = path_to_qstring(path);
    if (!QFileInfo(file).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool QtDesktopOpener::open_url(const std::string& url)
{
    if (!is_web_address(url))
        return false;
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(address);
}

} // namespace kyn::ui
