// The profile creator opens any profile the user points it at and lists its lines as
// entries: whatever the bytes, the list it saves opens again as the same list, cut to the
// entries a profile holds, with the same data folder.
#include "../bench/silent_prompter.h"
#include "browser/profile_creator.h"
#include "core/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kyn::bench::SilentPrompter prompter; // opening a text never asks anything
    kyn::ProfileCreator creator(prompter, "/nonexistent/KYN230E", "/home/u/Documents/KYN230E");
    creator.open_text(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& entry : creator.entries())
        if (entry.empty() || entry.starts_with("DATADIR#"))
            std::abort();

    const auto lines = creator.profile_lines();
    if (lines.size() != kyn::kCreatedProfileEntries + 2)
        std::abort();
    kyn::ProfileCreator again(prompter, "/nonexistent/KYN230E", "/somewhere/else");
    again.open_text(kyn::join_crlf(lines));
    const auto& first = creator.entries();
    const auto kept = std::min<std::size_t>(first.size(), kyn::kCreatedProfileEntries);
    if (again.entries().size() != kept || !std::equal(first.begin(), first.begin() + kept, again.entries().begin()))
        std::abort();
    if (!creator.data_folder().empty() && again.data_folder() != creator.data_folder())
        std::abort();
    return 0;
}
