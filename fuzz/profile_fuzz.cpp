// A profile is a text file a user may write by hand or copy from another program: the
// reader must take any bytes, and what it reads must write back and read the same.
#include "core/profile_file.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const kyn::ProfileReadResult read = kyn::read_profile(in);
    if (!read)
        return 0;
    if (read.contents.systems.size() > static_cast<std::size_t>(kyn::kProfileSystems))
        std::abort();
    kyn::ProfileData written { read.contents.systems, read.contents.data_folder.value_or(""),
        read.contents.quick_keys.value_or("") };
    std::string text;
    for (const auto& line : kyn::profile_lines(written, false))
        text += line + "\r\n";
    std::istringstream again(text);
    const kyn::ProfileReadResult back = kyn::read_profile(again);
    if (back.contents.systems != read.contents.systems
        || back.contents.data_folder != read.contents.data_folder)
        std::abort();
    return 0;
}
