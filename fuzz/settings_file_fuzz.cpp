// Scanner settings files (".cg2") are text a user may edit or pick by mistake, and "SCO"
// replies come off the cable: reading either must never crash, and a settings file that
// was read writes back to text that reads the same again.
#include "scanner/scanner_config.h"
#include "scanner/scanner_settings_session.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kyn::scanner::SettingsFileRead read = kyn::scanner::parse_settings_file(text);
    if (read.config) {
        std::string written;
        for (const auto& line : kyn::scanner::settings_file_lines(*read.config))
            written += line + "\r\n";
        const kyn::scanner::SettingsFileRead again = kyn::scanner::parse_settings_file(written);
        if (!again.config || !(*again.config == *read.config) || !again.message.empty())
            std::abort();
    }
    kyn::scanner::ScannerConfig config;
    kyn::scanner::apply_search_settings_reply(config, text);
    return 0;
}
