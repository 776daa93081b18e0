/*
 * Turns the raw settings store into corrected start values and writes the exit values back. Every
 * value passes through the read/write helpers, which add a trailing "x" on write and strip the
 * last character on read. A missing entry reads as its fallback because the fallback is given the
 * same "x". The in-memory store keys each value as "section/name", so main values, with section
 * "", sit under "/name". Reading the start values also writes the eight sort preferences back at
 * once.
 */
#include "core/settings.h"

#include "core/text.h"

#include <algorithm>

namespace kyn {

std::optional<std::string> MemorySettingsStore::value(const std::string& section, const std::string& name) const
{
    auto it = m_values.find(section + "/" + name);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

void MemorySettingsStore::set_value(const std::string& section, const std::string& name, const std::string& text)
{
    m_values[section + "/" + name] = text;
}

std::string read_section_setting(const SettingsStore& store, const std::string& section, const std::string& name,
    const std::string& fallback)
{
    // A missing value becomes fallback + "x", so popping gives the fallback. A stored "" stays "",
    // and a stored "abc" with no "x" reads as "ab".
    std::string stored = store.value(section, name).value_or(fallback + "x");
    if (!stored.empty())
        stored.pop_back();
    return stored;
}

std::string read_setting(const SettingsStore& store, const std::string& name, const std::string& fallback)
{
    return read_section_setting(store, "", name, fallback);
}

void write_section_setting(SettingsStore& store, const std::string& section, const std::string& name,
    const std::string& text)
{
    store.set_value(section, name, text + "x");
}

void write_setting(SettingsStore& store, const std::string& name, const std::string& text)
{
    write_section_setting(store, "", name, text);
}

bool default_soft_option(int i)
{
    static constexpr std::array<bool, 19> defaults = { false, true, false, false, false, true, true, true, true,
        false, true, true, false, false, true, false, false, false, true };
    // Any index outside 0..18, including the unnamed options 19..100, defaults to off.
    return i >= 0 && i < static_cast<int>(defaults.size()) && defaults[static_cast<std::size_t>(i)];
}

const std::array<std::string, 8>& sort_setting_names()
{
    static const std::array<std::string, 8> names = { "freq_asc", "freq_des", "mot_asc", "mot_des", "eda_asc",
        "eda_des", "ltr_asc", "ltr_des" };
    return names;
}

StartSettings read_start_settings(SettingsStore& store, const std::string& uasd_default, ScreenTwips screen)
{
    StartSettings s;
    s.show_config_node = leading_int(read_setting(store, "browser_showset", "0")) == 1;
    for (int i = 0; i < kSoftOptions; ++i)
        s.soft_options[static_cast<std::size_t>(i)] = leading_int(read_section_setting(
                                                          store, "softie", "softoption" + std::to_string(i),
                                                          default_soft_option(i) ? "1" : "0"))
            == 1;
    // This overrides whatever was stored. The write at exit still stores the value it is handed.
    s.soft_options[soft_option_number(SoftOption::FirmwareCheck)] = false; // not offered in this edition
    s.autosort = read_setting(store, "autosort", "True") == "True";
    s.uasd_dir = read_setting(store, "uasddir", uasd_default);
    // A stored "xx" reads as "x" and falls back here, like an empty value.
    if (s.uasd_dir.empty() || s.uasd_dir == "x")
        s.uasd_dir = uasd_default;

    static constexpr std::array<int, 8> sort_defaults = { 3, 4, 3, 4, 5, 6, 5, 6 };
    for (std::size_t i = 0; i < 8; ++i) {
        int v = leading_int(read_section_setting(store, "sort", sort_setting_names()[i], std::to_string(sort_defaults[i])));
        bool ascending = i % 2 == 0;
        // Ascending slots accept only odd values 1..7 and descending ones only even values 2..8.
        // For example, a freq_des of 3 falls back to 4, and an unreadable value, 0, falls back
        // too.
        bool ok = ascending ? (v == 1 || v == 3 || v == 5 || v == 7) : (v == 2 || v == 4 || v == 6 || v == 8);
        s.sort[i] = ok ? v : sort_defaults[i];
    }
    // The corrected values are stored again on each start, so bad entries are repaired even if the
    // program never exits cleanly.
    for (std::size_t i = 0; i < 8; ++i)
        write_section_setting(store, "sort", sort_setting_names()[i], std::to_string(s.sort[i]));

    // For example, 500 becomes 1000 and 25000 becomes 10000.
    s.pane_width = std::clamp(leading_int(read_setting(store, "panewidth", "3000")), 1000, 10000);
    s.enter_freq = leading_int(read_setting(store, "enterfreq", "1")) == 1;
    s.enter_names = leading_int(read_setting(store, "enternames", "1")) == 1;
    // Any stored state other than 2 becomes 0, normal.
    s.win_state = leading_int(read_setting(store, "winstate", "2")) == 2 ? 2 : 0;
    int left = leading_int(read_setting(store, "winleft", "100"));
    int top = leading_int(read_setting(store, "wintop", "100"));
    // The corner must leave at least 500 twips on screen. On a 19200-twip-wide screen, a left of
    // 19000 falls back to 100, and so does 0.
    s.win_left = left > 0 && left < screen.width - 500 ? left : 100;
    s.win_top = top > 0 && top < screen.height - 500 ? top : 100;
    int width = leading_int(read_setting(store, "winwidth", "11640"));
    int height = leading_int(read_setting(store, "winheight", "8100"));
    s.win_width = width > 1000 ? width : 11640;
    s.win_height = height > 1000 ? height : 8100;
    // This compares the text exactly, unlike the `leading_int` reads, so "1 " or "01" count as
    // off.
    s.load_last = read_setting(store, "loadlast", "0") == "1";
    s.last_profile = read_setting(store, "lastprofile", "0");
    s.datadir = read_setting(store, "datadir", "");
    return s;
}

void write_exit_settings(SettingsStore& store, const ExitSettings& v)
{
    // All 101 options are written, so the unnamed ones go back as they were read.
    for (int i = 0; i < kSoftOptions; ++i)
        write_section_setting(store, "softie", "softoption" + std::to_string(i),
            v.soft_options[static_cast<std::size_t>(i)] ? "1" : "0");
    // When absent, the stored datadir is left untouched rather than cleared; the same holds for
    // lastprofile below.
    if (v.datadir)
        write_setting(store, "datadir", *v.datadir);
    write_setting(store, "uasddir", v.uasd_dir);
    write_setting(store, "panewidth", std::to_string(v.pane_width));
    write_setting(store, "winleft", std::to_string(v.win_left));
    write_setting(store, "wintop", std::to_string(v.win_top));
    write_setting(store, "winwidth", std::to_string(v.win_width));
    write_setting(store, "winheight", std::to_string(v.win_height));
    write_setting(store, "winstate", std::to_string(v.win_state));
    write_setting(store, "enterfreq", v.enter_freq ? "1" : "0");
    write_setting(store, "enternames", v.enter_names ? "1" : "0");
    write_setting(store, "autosort", v.autosort ? "True" : "False");
    if (v.last_profile)
        write_setting(store, "lastprofile", *v.last_profile);
}

} // namespace kyn
