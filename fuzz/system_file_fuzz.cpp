// The system file reader over arbitrary bytes. Whatever it accepts must also come back
// unchanged through one more write and read: the written form is a fixed point.
#include "core/file_io.h"
#include "core/system_file.h"
#include "fuzz_tables.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto first = std::make_unique<kyn::SystemRecord>();
    static const auto second = std::make_unique<kyn::SystemRecord>();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kyn::fuzz::empty_record(*first);
    const auto parsed = kyn::parse_system_file(bytes, *first);
    if (parsed.status != kyn::ReadStatus::Ok)
        return 0;

    const std::string written = kyn::join_crlf(kyn::system_file_lines(*first, parsed.work_lines));
    kyn::fuzz::empty_record(*second);
    const auto reparsed = kyn::parse_system_file(written, *second);
    if (reparsed.status != kyn::ReadStatus::Ok)
        std::abort();
    const std::string rewritten = kyn::join_crlf(kyn::system_file_lines(*second, reparsed.work_lines));
    if (rewritten != written)
        std::abort();
    return 0;
}
