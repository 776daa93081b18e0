/*
 * Keeps settings as strings in an INI-format QSettings file. The default file is the per-user one
 * named by edition::maker and edition::registry_key; the other constructor uses a given file. Each
 * key lies under "settings/".
 */
#include "ui/qt_settings_store.h"

#include "core/edition.h"
#include "ui/qt_text.h"

namespace kyn::ui {

QtSettingsStore::QtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
        QString::fromLatin1(edition::maker), QString::fromLatin1(edition::registry_key)))
{
}

QtSettingsStore::QtSettingsStore(const QString& ini_file)
    : m_settings(std::make_unique<QSettings>(ini_file, QSettings::IniFormat))
{
}

QString QtSettingsStore::key(const std::string& section, const std::string& name)
{
    // For example, section "Print" and name "Font" give "settings/Print/Font"; an empty section
    // gives "settings/Font".
    QString k = QStringLiteral("settings/");
    if (!section.empty())
        k += to_qstring(section) + QLatin1Char('/');
    return k + to_qstring(name);
}

std::optional<std::string> QtSettingsStore::value(const std::string& section, const std::string& name) const
{
    const QVariant v = m_settings->value(key(section, name));
    // A key that was never written gives an invalid QVariant, which is returned as nullopt.
    if (!v.isValid())
        return std::nullopt;
    return from_qstring(v.toString());
}

void QtSettingsStore::set_value(const std::string& section, const std::string& name, const std::string& text)
{
    m_settings->setValue(key(section, name), to_qstring(text));
}

} // namespace kyn::ui
