/*
 * Holds the choice lists of the scanner settings and the settings file that stores them.
 * `file_fields` binds each file key to one member of a `ScannerConfig` through pointers, so
 * writing and reading share one key order and one default per key: `settings_file_lines` renders
 * each bound value under a [test] section, and `parse_settings_file` sets each member from that
 * section, falling back to the key's default when a value is rejected. `checked_for_send` returns
 * a copy with its texts cleaned and cut, FIPS codes padded and search range ends ordered.
 */
#include "scanner/scanner_config.h"

#include "core/folders.h"
#include "core/text.h"
#include "editor/code_tables.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kyn::scanner {

// ---------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------

std::string_view ChoiceList::code(int pos) const
{
    // A list without codes uses its captions as codes, so `delays` gives "3" at position 3; a
    // position outside the list gives the first entry, e.g. -1 on `alert_modes` gives "N".
    const auto& from = codes.empty() ? captions : codes;
    if (pos < 0 || pos >= static_cast<int>(from.size()))
        return from.front();
    return from[static_cast<std::size_t>(pos)];
}

std::optional<int> ChoiceList::position(std::string_view code) const
{
    const auto& from = codes.empty() ? captions : codes;
    // Searches codes, or captions when there are none: "625" in `search_steps` gives position 2.
    auto it = std::find(from.begin(), from.end(), code);
    if (it == from.end())
        return std::nullopt;
    return static_cast<int>(it - from.begin());
}

const ChoiceList& close_call_modes()
{
    static const ChoiceList list { { "Off", "On", "DoNotDisturb" }, { "0", "1", "2" } };
    return list;
}

const ChoiceList& alert_modes()
{
    static const ChoiceList list { { "None", "Beep", "Light", "Beep / Light" }, { "N", "B", "L", "A" } };
    return list;
}

const ChoiceList& close_call_bands()
{
    static const ChoiceList list { { "VHF Low 1 (25.0 - 87.2875 MHz)", "Air Band (108.0 - 137.0 MHz)",
                                       "VHF High 1 (137.0 - 225.0 MHz)", "UHF (400.0 - 512.0 MHz)",
                                       "800/900 Band (806.0 - 956.0 MHz)", "VHF Low 2 (54.0 - 107.9 MHz)",
                                       "VHF High 2 (225.0 - 320.0 MHz)" },
        {} };
    return list;
}

const ChoiceList& range_modes()
{
    static const ChoiceList list { { "Auto", "Am", "Fm", "Nfm" }, { "AUTO", "AM", "FM", "NFM" } };
    return list;
}

const ChoiceList& search_modes()
{
    static const ChoiceList list { { "Auto", "Am", "Fm", "Nfm", "Wfm" },
        { "AUTO", "AM", "FM", "NFM", "WFM" } };
    return list;
}

const ChoiceList& search_steps()
{
    static const ChoiceList list { { "Auto", "5.0", "6.25", "7.5", "8.33", "10.0", "12.5", "15.0", "20.0",
                                       "25.0", "50.0", "100.0" },
        { "AUTO", "500", "625", "750", "833", "1000", "1250", "1500", "2000", "2500", "5000", "10000" } };
    return list;
}

const ChoiceList& delays()
{
    static const ChoiceList list { { "0", "1", "2", "3", "4", "5" }, {} };
    return list;
}

const ChoiceList& backlights()
{
    static const ChoiceList list { { "Infinite", "10 Sec", "30 Sec", "KeyPress", "Squelch" },
        { "IF", "10", "30", "KY", "SQ" } };
    return list;
}

const ChoiceList& contrasts()
{
    static const ChoiceList list {
        { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15" }, {}
    };
    return list;
}

const ChoiceList& priority_modes()
{
    static const ChoiceList list { { "Off", "On", "Plus" }, { "0", "1", "2" } };
    return list;
}

std::string range_number(int row)
{
    // The row equal to `kSearchRanges` is numbered "0"; every other row keeps its own number.
    return row == kSearchRanges ? "0" : num(row);
}

// ---------------------------------------------------------------------------------------
// The settings file
// ---------------------------------------------------------------------------------------

namespace {

/// One key of the settings file and the value it stands for.
struct FileField {
    // The key as written in the file, before "=".
    std::string key;
    enum class Kind { Tick, List, Text } kind;
    // Exactly one of `tick`, `position` and `text` is set, matching `kind`; they point into the
    // config given to `file_fields` and are valid only while it lives.
    bool* tick = nullptr;
    int* position = nullptr;
    // Positions from the file must be below this.
    int list_size = 0;
    std::string* text = nullptr;
    // Text values are cut to this many characters when read.
    std::size_t max_length = 0;
    std::string missing; ///< what a missing key gives
};

FileField tick(std::string key, bool& value)
{
    return { std::move(key), FileField::Kind::Tick, &value, nullptr, 0, nullptr, 0, "0" };
}

FileField list(std::string key, int& value, const ChoiceList& choices, std::string missing = "0")
{
    return { std::move(key), FileField::Kind::List, nullptr, &value, choices.size(), nullptr, 0,
        std::move(missing) };
}

FileField text(std::string key, std::string& value, std::size_t max_length)
{
    return { std::move(key), FileField::Kind::Text, nullptr, nullptr, 0, &value, max_length, "" };
}

/// Every key of the file in the order it is written, bound to `c`.
std::vector<FileField> file_fields(ScannerConfig& c)
{
    std::vector<FileField> out;
    // Groups vary fastest: "SAM10", "SAM20" .. come before "SAM11"; suffix 0 is the group name,
    // suffix i its FIPS code i-1.
    for (int i = 0; i <= kFipsCodes; ++i)
        for (int g = 0; g < kSameGroups; ++g) {
            SameGroup& same = c.same[static_cast<std::size_t>(g)];
            const std::string key = "SAM" + num(g + 1) + num(i);
            out.push_back(i == 0 ? text(key, same.name, kTagLength)
                                 : text(key, same.fips[static_cast<std::size_t>(i - 1)], kFipsLength));
        }
    out.push_back(tick("WXPRI", c.weather_priority));
    out.push_back(tick("CCENE", c.close_call_enabled));
    out.push_back(list("CCMDE", c.close_call_mode, close_call_modes()));
    out.push_back(tick("CCOVE", c.close_call_override));
    // Defaults are positions, not codes: "1" here is "Beep", and contrast's "7" below is the
    // caption "8".
    out.push_back(list("CCAMD", c.alert_mode, alert_modes(), "1"));
    for (int b = 0; b < kCloseCallBands; ++b)
        out.push_back(tick("CCBND" + num(b), c.bands[static_cast<std::size_t>(b)]));
    // Range keys count from 1, so the first range writes "CSSTR1", "CSEND1" and so on.
    for (int i = 1; i <= kSearchRanges; ++i) {
        SearchRange& r = c.ranges[static_cast<std::size_t>(i - 1)];
        const std::string n = num(i);
        out.push_back(text("CSSTR" + n, r.start, kRangeFreqLength));
        out.push_back(text("CSEND" + n, r.end, kRangeFreqLength));
        out.push_back(text("CSTAG" + n, r.tag, kTagLength));
        out.push_back(list("CSMOD" + n, r.mode, range_modes()));
        out.push_back(list("CSSTP" + n, r.step, search_steps()));
        out.push_back(list("CSDLY" + n, r.delay, delays()));
        out.push_back(tick("CSATT" + n, r.att));
        out.push_back(tick("CSDSK" + n, r.data_skip));
        out.push_back(tick("CSENA" + n, r.enabled));
    }
    out.push_back(list("KONTR", c.contrast, contrasts(), "7"));
    out.push_back(list("BL", c.backlight, backlights()));
    out.push_back(list("PRIO", c.priority, priority_modes()));
    out.push_back(tick("BATSV", c.battery_saver));
    out.push_back(tick("KEYBP", c.key_beep));
    out.push_back(text("OPM0", c.opening_message[0], kTagLength));
    out.push_back(text("OPM1", c.opening_message[1], kTagLength));
    out.push_back(text("SRCMAX", c.max_auto_store, kFipsLength));
    out.push_back(tick("SRCATT", c.search_att));
    out.push_back(tick("SRCDS", c.search_data_skip));
    out.push_back(tick("SRCPS", c.pager_screen));
    out.push_back(tick("SRCRF", c.repeater_find));
    out.push_back(tick("SRCST", c.sub_tone_search));
    out.push_back(list("SRCDLY", c.search_delay, delays()));
    out.push_back(list("SRCMODE", c.search_mode, search_modes()));
    out.push_back(list("SRCSTEP", c.search_step, search_steps()));
    return out;
}

std::string value_of(const FileField& f)
{
    switch (f.kind) {
    case FileField::Kind::Tick:
        // List fields are written as their position, not their code: range mode "Nfm" is written
        // as "3".
        return *f.tick ? "1" : "0";
    case FileField::Kind::List:
        return num(*f.position);
    case FileField::Kind::Text:
        break;
    }
    return *f.text;
}

bool all_digits(std::string_view t)
{
    // Empty text fails; the nine-digit cap keeps `std::stoi` inside int range.
    return !t.empty() && t.size() <= 9
        && std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

/// Sets the field from `value`; false when a control could not show it.
bool set_from(const FileField& f, const std::string& value)
{
    switch (f.kind) {
    case FileField::Kind::Tick:
        // Only "0" and "1" are ticks; anything else, such as "true", is rejected.
        if (value != "0" && value != "1")
            return false;
        *f.tick = value == "1";
        return true;
    case FileField::Kind::List:
        // A sign fails the digit test, and a position at or past the list size fails here:
        // `delays` has six entries, so "6" is rejected.
        if (!all_digits(value) || std::stoi(value) >= f.list_size)
            return false;
        *f.position = std::stoi(value);
        return true;
    case FileField::Kind::Text:
        break;
    }
    // Cut to what the field holds; a blank the cut leaves at the end would not read back.
    *f.text = trimmed(value.substr(0, f.max_length));
    return true;
}

bool has_test_section(std::string_view text)
{
    // The section header is matched ignoring case and surrounding blanks, so " [TEST] " counts.
    const auto lines = split_lines(text);
    return std::any_of(
        lines.begin(), lines.end(), [](const std::string& l) { return to_lower(trimmed(l)) == "[test]"; });
}

} // namespace

std::filesystem::path settings_file_name(const std::filesystem::path& chosen)
{
    const std::string name = chosen.filename().string();
    if (contains_nocase(name, ".cg2") || contains_nocase(name, ".cgf"))
        return chosen;
    std::filesystem::path out = chosen;
    out += ".cg2";
    return out;
}

std::vector<std::string> settings_file_lines(const ScannerConfig& config)
{
    // `file_fields` binds pointers and so needs a config it can write, hence the copy.
    ScannerConfig copy = config;
    // The section header comes first so that `parse_settings_file` accepts the written file.
    std::vector<std::string> lines { "[test]" };
    for (const FileField& f : file_fields(copy))
        lines.push_back(f.key + "=" + value_of(f));
    return lines;
}

SettingsFileRead parse_settings_file(std::string_view text)
{
    SettingsFileRead out;
    if (!has_test_section(text)) {
        out.message = "This is not a scanner settings file: it has no [test] section.";
        return out;
    }
    const IniSection section(text, "test");
    ScannerConfig config;
    std::vector<std::string> bad;
    // The fields point into this local config; a missing key gets the key's default, so only a
    // value present in the file can be listed as bad.
    for (const FileField& f : file_fields(config)) {
        const std::string value = section.value(f.key, f.missing);
        if (!set_from(f, value)) {
            bad.push_back(f.key + "=" + value);
            // A rejected value is listed as "key=value" and the member takes the key's default
            // instead.
            set_from(f, f.missing);
        }
    }
    if (!bad.empty()) {
        out.message = "These values are not valid and were left at their defaults:";
        for (const auto& b : bad)
            out.message += "\n" + b;
    }
    // The config is returned even when the message lists bad values; without a [test] section it
    // stays default-constructed and only the message is set.
    out.config = config;
    return out;
}

SettingsFileRead read_settings_file(const std::filesystem::path& path)
{
    // Cleared so that an errno left from an earlier call is not reported; the reason is appended
    // only when the read set it.
    errno = 0;
    const auto text = read_file(path);
    if (!text) {
        SettingsFileRead out;
        out.message = "The settings file " + path.string() + " cannot be opened"
            + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()) + ".";
        return out;
    }
    SettingsFileRead out = parse_settings_file(*text);
    // The file's path is put in front of any parse message.
    if (!out.message.empty())
        out.message = path.string() + ":\n" + out.message;
    return out;
}

WriteResult write_settings_file(const std::filesystem::path& path, const ScannerConfig& config)
{
    // The lines are joined with CRLF and handed to `write_file_atomic`, whose result is returned
    // as it is.
    return write_file_atomic(path, join_crlf(settings_file_lines(config)));
}

// ---------------------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------------------

std::string normalised_range_freq(std::string_view typed)
{
    return norm_freq(typed);
}

namespace {

std::string cut(std::string text, std::size_t length)
{
    // Cuts by bytes, keeping the first `length`.
    if (text.size() > length)
        text.resize(length);
    return text;
}

} // namespace

ScannerConfig checked_for_send(const ScannerConfig& config)
{
    ScannerConfig c = config;
    for (auto& line : c.opening_message) {
        // Each opening line is cleaned then cut; a line left empty is sent as "_".
        line = cut(clean_text(line), kTagLength);
        if (line.empty())
            line = "_";
    }
    for (auto& same : c.same) {
        same.name = cut(clean_text(same.name), kTagLength);
        for (auto& code : same.fips) {
            // Only the digits of a code are kept, padded with leading zeros to `kFipsLength` or
            // cut to its first `kFipsLength`; `std::min` keeps the pad count from going below
            // zero. With a length of six, "12-34" becomes "001234"; no digit at all gives
            // "------".
            std::string digits;
            for (char ch : code)
                if (ch >= '0' && ch <= '9')
                    digits += ch;
            code = digits.empty() ? "------"
                                  : std::string(kFipsLength - std::min(digits.size(), kFipsLength), '0')
                    + cut(digits, kFipsLength);
        }
    }
    for (auto& r : c.ranges) {
        // Empty range ends stay empty; others are normalised by `norm_freq`.
        if (!r.start.empty())
            r.start = norm_freq(r.start);
        if (!r.end.empty())
            r.end = norm_freq(r.end);
        // Ends are compared by `leading_value` and swapped so the start is never above the end.
        if (leading_value(r.end) < leading_value(r.start))
            std::swap(r.start, r.end);
        // The tag is cut before it is cleaned, the opposite order to the other texts.
        r.tag = clean_text(cut(r.tag, kTagLength));
    }
    return c;
}

} // namespace kyn::scanner
