#pragma once
// The per-user settings store: a QSettings INI file (organisation "Merin", application
// "KYNUSC230ELT"). Section "" is the group "settings", section S the group "settings/S".
#include "core/settings.h"

#include <QSettings>

#include <memory>

namespace kyn::ui {

class QtSettingsStore : public SettingsStore {
public:
    /// The user's own store: ~/.config/Merin/KYNUSC230ELT.ini (honours XDG_CONFIG_HOME).
    QtSettingsStore();
    /// A store in the given INI file.
    explicit QtSettingsStore(const QString& ini_file);

    std::optional<std::string> value(const std::string& section, const std::string& name) const override;
    void set_value(const std::string& section, const std::string& name, const std::string& text) override;

    /// Writes pending changes to the file.
    void sync() { m_settings->sync(); }
    QString file_name() const { return m_settings->fileName(); }

private:
    static QString key(const std::string& section, const std::string& name);
    std::unique_ptr<QSettings> m_settings;
};

} // namespace kyn::ui
