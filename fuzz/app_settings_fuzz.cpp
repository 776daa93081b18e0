// The application's settings file is text in the user's configuration folder that any
// editor can change. The bytes are laid into a settings store the way the file lays out
// its values ("[section]" lines, then "name=value"); every value the program reads back
// must come out corrected, and what a start reads, written back at exit, must read the
// same at the next start.
#include "browser/recent_files.h"
#include "browser/system_creator.h"
#include "core/settings.h"
#include "core/text.h"
#include "editor/column_layout.h"
#include "import_export/csv_mapper.h"
#include "import_export/fcc_lookup.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Lines before any header, and lines under [General], go to the empty section. A line without '='
// is ignored. The name ends at the first '=', so "a=b=c" stores value "b=c" under "a".
kyn::MemorySettingsStore store_of(std::string_view text)
{
    kyn::MemorySettingsStore store;
    std::string section;
    for (const std::string& line : kyn::split_lines(text)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            if (section == "General")
                section.clear();
            continue;
        }
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            store.set_value(section, line.substr(0, eq), line.substr(eq + 1));
    }
    return store;
}

// Carries over only the fields ExitSettings holds. same() also compares show_config_node, sort and
// load_last, so the round trip needs those to read back equal after write_exit_settings too.
kyn::ExitSettings exit_values(const kyn::StartSettings& s)
{
    kyn::ExitSettings v;
    v.soft_options = s.soft_options;
    v.datadir = s.datadir;
    v.uasd_dir = s.uasd_dir;
    v.pane_width = s.pane_width;
    v.win_left = s.win_left;
    v.win_top = s.win_top;
    v.win_width = s.win_width;
    v.win_height = s.win_height;
    v.win_state = s.win_state;
    v.enter_freq = s.enter_freq;
    v.enter_names = s.enter_names;
    v.autosort = s.autosort;
    v.last_profile = s.last_profile;
    return v;
}

bool same(const kyn::StartSettings& a, const kyn::StartSettings& b)
{
    return a.show_config_node == b.show_config_node && a.soft_options == b.soft_options && a.autosort == b.autosort
        && a.uasd_dir == b.uasd_dir && a.sort == b.sort && a.pane_width == b.pane_width
        && a.enter_freq == b.enter_freq && a.enter_names == b.enter_names && a.win_state == b.win_state
        && a.win_left == b.win_left && a.win_top == b.win_top && a.win_width == b.win_width
        && a.win_height == b.win_height && a.load_last == b.load_last && a.last_profile == b.last_profile
        && a.datadir == b.datadir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr kyn::ScreenTwips screen { 19200, 10800 };
    kyn::MemorySettingsStore store = store_of(std::string_view(reinterpret_cast<const char*>(data), size));

    // Whatever the bytes, the values read must land in range: a non-empty UASD folder, a pane
    // width from 1000 to 10000, and a window wider and taller than 1000.
    const kyn::StartSettings start = kyn::read_start_settings(store, "/home/u/UASD", screen);
    if (start.uasd_dir.empty() || start.pane_width < 1000 || start.pane_width > 10000 || start.win_width <= 1000
        || start.win_height <= 1000)
        std::abort();
    kyn::write_exit_settings(store, exit_values(start));
    // Writing the start values back must not change what the next start reads.
    if (!same(kyn::read_start_settings(store, "/home/u/UASD", screen), start))
        std::abort();

    // However many entries the bytes list, at most kRecentFiles may come back.
    if (kyn::read_recent_files(store).size() > kyn::kRecentFiles)
        std::abort();
    for (auto kind : { kyn::SystemKind::Conventional, kyn::SystemKind::Trunked, kyn::SystemKind::Race })
        if (kyn::read_column_widths(store, kind).size() != kyn::default_column_widths(kind).size())
            std::abort();
    const kyn::CsvMapperPlace place = kyn::read_csv_mapper_place(store, screen);
    if (place.width <= 1000 || place.height <= 1000)
        std::abort();
    (void)kyn::read_fcc_state(store);
    const kyn::CreatorChoice choice = kyn::remembered_creator_choice(store);
    // Each remembered creator choice must be a valid index: groups below kCreatorGroupCounts and
    // channels below the size of creator_channel_counts.
    if (choice.type < 0 || choice.groups < 0 || choice.groups >= kyn::kCreatorGroupCounts || choice.channels < 0
        || choice.channels >= static_cast<int>(kyn::creator_channel_counts.size()))
        std::abort();
    return 0;
}
