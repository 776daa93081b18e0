#pragma once
// Folders that refuse writes the way a real disk does: a small memory file system that is
// full to its last byte ("No space left on device"), or one mounted read-only ("Read-only
// file system"; root ignores permission bits, a read-only mount it cannot). Mounting
// needs root (or CAP_SYS_ADMIN); where it is not allowed the folder is not `ready()` and
// the test skips.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>

namespace kyn::test {

class TightFolder {
public:
    enum class Kind { Full, ReadOnly };

    /// Mounts the folder at a fresh path; `before` puts files in it while it still takes
    /// them (the old files a save must leave whole).
    explicit TightFolder(Kind kind, const std::function<void(const std::filesystem::path&)>& before = {})
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        m_path = fs::temp_directory_path(ec)
            / ("kyn-tight-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        fs::create_directories(m_path, ec);
        if (::mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
            m_why = std::string("mounting a tmpfs is not allowed here: ") + std::strerror(errno);
            fs::remove(m_path, ec);
            return;
        }
        m_mounted = true;
        if (before)
            before(m_path);
        if (kind == Kind::Full) {
            // Every block taken: a write of any size fails, a new empty file does not.
            std::ofstream filler(m_path / ".filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
                ;
            filler.clear();
            for (int i = 0; i < 4096 && filler.put('x'); ++i)
                filler.flush();
        } else if (::mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            m_why = std::string("remounting read-only failed: ") + std::strerror(errno);
            return;
        }
        m_ready = true;
    }

    ~TightFolder()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }

    TightFolder(const TightFolder&) = delete;
    TightFolder& operator=(const TightFolder&) = delete;

    bool ready() const { return m_ready; }
    /// Why the folder is not ready.
    const std::string& why() const { return m_why; }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    static inline int s_count = 0;
    std::filesystem::path m_path;
    bool m_mounted = false;
    bool m_ready = false;
    std::string m_why;
};

inline void PrintTo(TightFolder::Kind kind, std::ostream* out)
{
    *out << (kind == TightFolder::Kind::Full ? "full" : "read-only");
}

/// The reason the system gives for a write refused by `kind`.
inline std::string refusal_reason(TightFolder::Kind kind)
{
    return std::strerror(kind == TightFolder::Kind::Full ? ENOSPC : EROFS);
}

} // namespace kyn::test
