#pragma once
// Opens files and web addresses with the desktop's default application.
#include "core/interfaces.h"

namespace kyn::ui {

class QtDesktopOpener : public DesktopOpener {
public:
    /// Opens a local file; false when it does not exist or nothing could open it.
    bool open_file(const std::string& path) override;
    /// Opens an http or https address in the browser; any other address is refused.
    bool open_url(const std::string& url) override;
};

} // namespace kyn::ui
