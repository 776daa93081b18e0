// The serial settings file is plain text a user may edit by hand.
#include "core/folders.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    kyn::parse_ini(text, "com", "port", "1");
    kyn::parse_ini(text, "com", "baud", "115200");
    return 0;
}
