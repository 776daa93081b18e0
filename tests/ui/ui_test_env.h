#pragma once
// A window test's own home: HOME, XDG_DATA_HOME and XDG_CONFIG_HOME point into a fresh
// temporary folder for as long as the object lives, so nothing touches the real home.
#include "support/temp_dir.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kyn::test {

class IsolatedHome {
public:
    IsolatedHome()
    {
        set("HOME", m_dir.path());
        set("XDG_DATA_HOME", m_dir / "data");
        set("XDG_CONFIG_HOME", m_dir / "config");
    }
    ~IsolatedHome()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    IsolatedHome(const IsolatedHome&) = delete;
    IsolatedHome& operator=(const IsolatedHome&) = delete;

    const std::filesystem::path& path() const { return m_dir.path(); }
    std::filesystem::path operator/(const std::string& name) const { return m_dir / name; }

private:
    void set(const char* name, const std::filesystem::path& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

    TempDir m_dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace kyn::test
