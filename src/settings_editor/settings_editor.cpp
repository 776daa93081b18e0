/*
 * Loads one system's parameter fields into a page model, normalises and writes them back, and
 * applies the text rules for names, website links and hold times. fill records which system is
 * shown in m_system and also writes default values for empty fields into the record itself.
 * check_data and bewaar_global act only when they are given that same system. bewaar_global is the
 * full commit: the page fields, then the trunk pages, the tree node name and the refreshes.
 * Choosing a type or a quick key writes into the record at once, before any commit; the other
 * fields wait for check_data.
 */
#include "settings_editor/settings_editor.h"

#include "core/text.h"
#include "editor/code_tables.h"

#include <algorithm>
#include <cstdio>

namespace kyn {

namespace {

// ASCII digits only, independent of locale.
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool is_alpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool all_digits(std::string_view text)
{
    // An empty text is not a number.
    return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

// The list position a stored value names, -1 when it is not a whole number within the
// list; the commit then stores the list's own "no selection" choice.
int list_position(std::string_view stored, int entries)
{
    const std::string text = trimmed(stored);
    // A minus sign or a point fails the digit test; more than three digits are refused before
    // parsing. " 4 " gives 4, "12" in an 11-entry list gives -1.
    if (!all_digits(text) || text.size() > 3)
        return -1;
    const int value = leading_int(text);
    return value < entries ? value : -1;
}

// A number as plain decimal text: "0", "52.5", "-4.25".
std::string decimal_text(double value)
{
    // Negative zero compares equal to 0 and also gives "0".
    if (value == 0)
        return "0";
    char buffer[40];
    // %g keeps up to 12 significant digits without trailing zeros, so 52.50 gives "52.5"; very
    // large or small values come out in exponent form.
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

SystemKind kind_of_type(int number)
{
    if (number == kConventionalType)
        return SystemKind::Conventional;
    if (number == kRaceType)
        return SystemKind::Race;
    // Every type number other than the conventional and race types is trunked.
    return SystemKind::Trunked;
}

// Characters a host of a web address may hold: letters, digits and ".-_:@[]".
bool host_char(char c)
{
    return is_alpha(c) || is_digit(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '@' || c == '['
        || c == ']';
}

} // namespace

// --- text rules -------------------------------------------------------------------------

std::string clean_link(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Comma and quote become "_" rather than vanishing, so "a b,c" gives "ab_c".
        if (c == ',' || c == '"') {
            out += '_';
            continue;
        }
        const auto code = static_cast<unsigned char>(c);
        // Removed: control codes, space, "!", "$", "%", the characters "'" through "-" and every
        // code from "{" up, which includes all non-ASCII bytes. "#", "&", ".", "/", ":", "?", "@"
        // and letters stay.
        const bool removed = (code >= 1 && code <= 34) || (code >= 36 && code <= 37)
            || (code >= 39 && code <= 45) || code >= 123;
        if (!removed)
            out += c;
    }
    return out;
}

std::string justify_name(std::string_view name)
{
    // A leading space in the raw name asks for left alignment. A centred name begins with a space,
    // so calling justify again on it aligns it left.
    const bool left = !name.empty() && name.front() == ' ';
    std::string text = trimmed(trimmed(name).substr(0, kSystemNameMax));
    if (left || text.empty() || text.size() >= static_cast<std::size_t>(kSystemNameMax))
        return text;
    // Centres within the limit with (limit - length) / 2 spaces, rounded down; when that is 0
    // there is no leading space, and the next justify centres again.
    return std::string((kSystemNameMax - text.size()) / 2, ' ') + text;
}

std::optional<std::string> website_address(std::string_view text)
{
    const std::string site = trimmed(text);
    if (site.empty())
        return std::nullopt;
    // Any space, control character or DEL anywhere rejects the address.
    for (char c : site)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f')
            return std::nullopt;

    // A scheme is letters, digits, "+-." before the first ":", unless a port number
    // follows (which makes "www.x.org:8080" a host and port).
    bool has_scheme = false;
    const auto colon = site.find(':');
    if (colon != std::string::npos && colon > 0 && is_alpha(site[0])) {
        const std::string_view scheme = std::string_view(site).substr(0, colon);
        const bool scheme_chars = std::all_of(scheme.begin(), scheme.end(),
            [](char c) { return is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.'; });
        const bool port_follows = colon + 1 < site.size() && is_digit(site[colon + 1]);
        has_scheme = scheme_chars && !port_follows;
    } else if (colon == 0) {
        return std::nullopt;
    }
    std::string address = site;
    if (has_scheme) {
        const std::string scheme = to_lower(site.substr(0, colon));
        if (scheme != "http" && scheme != "https")
            return std::nullopt;
    } else {
        address = "http://" + site;
    }
    const auto authority = address.find("://");
    // Catches a scheme form without "//", such as "http:x.org", and an address that ends right
    // after "://".
    if (authority == std::string::npos || authority + 3 >= address.size())
        return std::nullopt;
    const auto start = authority + 3;
    const auto end = address.find_first_of("/?#", start);
    const std::string_view host
        = std::string_view(address).substr(start, end == std::string::npos ? end : end - start);
    if (host.empty() || !std::all_of(host.begin(), host.end(), host_char))
        return std::nullopt;
    return address;
}

bool name_key_accepted(unsigned code)
{
    // Codes below 32 always pass; printable ASCII passes apart from comma and quote.
    if (code < 32)
        return true;
    return code <= 126 && code != ',' && code != '"';
}

bool website_key_accepted(unsigned code)
{
    return code != ',';
}

bool hold_time_key_accepted(unsigned code)
{
    // Only digits and codes below 32 pass, so no sign or decimal point can be typed.
    return code < 32 || (code >= '0' && code <= '9');
}

bool hold_time_out_of_range(std::string_view text)
{
    const double value = leading_value(text);
    return value < 0 || value > kHoldTimeMax;
}

std::optional<int> hold_time_scroll_value(std::string_view text)
{
    if (hold_time_out_of_range(text))
        return std::nullopt;
    // Out-of-range text gives no scroll value at all, rather than a clamped one.
    return leading_int(text);
}

std::string delay_unit(int position)
{
    if (position == 0)
        return {};
    return position == 1 ? "Second" : "Seconds";
}

// --- the editor ---------------------------------------------------------------------------

SettingsEditor::SettingsEditor(Workspace& ws)
    : m_ws(ws)
{
}

SystemRecord* SettingsEditor::shown()
{
    return SystemTables::valid_index(m_system) ? &m_ws.system(m_system) : nullptr;
}

void SettingsEditor::fill(int n)
{
    // An invalid index leaves the page and m_system as they were.
    if (!SystemTables::valid_index(n))
        return;
    m_system = n;
    SystemRecord& s = m_ws.system(n);
    auto& p = s.params;

    // An unreadable type leaves the list on "Conventional".
    const int type = list_position(p[param::type], static_cast<int>(full_type_list.size()));
    // set_type runs before the quick key is read, so for a race system it stores "0" first and the
    // page shows no key.
    set_type(type < 0 ? kConventionalType : type);

    m_page.name = p[param::name].substr(0, kSystemNameMax);
    m_page.website = p[param::website];
    m_page.file_name = s.file_name;

    // The default is written into the record, so filling alone changes an empty field.
    if (p[param::quick_key].empty())
        p[param::quick_key] = "0";
    m_page.quick_key = list_position(p[param::quick_key], kQuickKeyEntries);

    m_page.hold_time = p[param::hold_time];

    // p[5] is the delay field; an empty one becomes "2" here, and check_data uses 2 for an
    // unreadable one too.
    if (p[5].empty())
        p[5] = "2";
    m_page.delay = list_position(p[5], static_cast<int>(delay_list.size()));

    // Only a value of exactly "1" ticks these boxes.
    m_page.lockout = p[param::lockout] == "1";
    m_page.attenuator = p[6] == "1";
    m_page.data_skip = p[7] == "1";
    m_page.alert = p[8] == "1";

    std::string& keys = p[param::group_keys];
    // A short all-digit string is padded in front with "0", so "111" becomes "0000000111" and only
    // the last three boxes are ticked.
    if (all_digits(keys) && keys.size() < static_cast<std::size_t>(kGroupQuickKeys))
        keys.insert(0, static_cast<std::size_t>(kGroupQuickKeys) - keys.size(), '0');
    for (std::size_t k = 0; k < m_page.group_keys.size(); ++k)
        m_page.group_keys[k] = k < keys.size() && keys[k] == '1';

    if (p[15].empty())
        p[15] = "0";
    if (p[16].empty())
        p[16] = "0";
    m_page.modulation = list_position(p[15], static_cast<int>(modulation_list.size()));
    m_page.apco_mode = list_position(p[16], static_cast<int>(apco_mode_list.size()));
    m_page.threshold = p[17];

    // Location "LAT" lat "LON" lon "ZLV" zoom; without all three marks in this order
    // the zoom keeps what it held.
    m_page.latitude.clear();
    m_page.longitude.clear();
    const std::string& location = p[18];
    const auto lat = location.find("LAT");
    const auto lon = location.find("LON");
    const auto zlv = location.find("ZLV");
    if (lat != std::string::npos && lon != std::string::npos && zlv != std::string::npos && lat < lon
        && lon < zlv) {
        // "LAT35.1LON-80.2ZLV12" gives latitude "35.1", longitude "-80.2" and zoom 12.
        m_page.latitude = location.substr(lat + 3, lon - lat - 3);
        m_page.longitude = location.substr(lon + 3, zlv - lon - 3);
        m_page.zoom = leading_int(std::string_view(location).substr(zlv + 3));
    }
    m_page.call_sign = p[19];

    if (s.trunk[18].empty())
        s.trunk[18] = "0";
    if (s.trunk[19].empty())
        s.trunk[19] = "0";
    m_page.alert_tone = list_position(s.trunk[18], static_cast<int>(alert_tone_list.size()));
    m_page.alert_level = list_position(s.trunk[19], static_cast<int>(alert_level_list.size()));

    m_trunk.fill(s, m_page.type);
}

void SettingsEditor::check_data(int n)
{
    // Only the system that fill loaded can be written, so the page never lands in another record.
    if (n != m_system || !SystemTables::valid_index(n))
        return;
    SystemRecord& s = m_ws.system(n);
    auto& p = s.params;

    m_page.name = clean_text(m_page.name);
    p[param::name] = m_page.name.substr(0, kSystemNameMax);

    m_page.website = clean_link(m_page.website);
    p[param::website] = m_page.website;

    // Key 0 is not offered in this edition.
    if (m_page.quick_key == 1 || m_page.quick_key < 0)
        m_page.quick_key = 0;
    // The list position is stored as it is; system_quick_key reads position p as key p - 1.
    p[param::quick_key] = num(m_page.quick_key);

    // Clamped to 0..kHoldTimeMax and written back to the page, so the box shows what was stored.
    m_page.hold_time = num(std::clamp(leading_int(m_page.hold_time), 0, kHoldTimeMax));
    p[param::hold_time] = m_page.hold_time;

    if (m_page.delay < 0)
        m_page.delay = 2;
    p[5] = num(m_page.delay);

    p[param::lockout] = m_page.lockout ? "1" : "0";
    p[6] = m_page.attenuator ? "1" : "0";
    p[7] = m_page.data_skip ? "1" : "0";
    p[8] = m_page.alert ? "1" : "0";

    // Unreadable modulation and APCO mode become 2 and 1, while fill writes "0" only when they are
    // empty.
    if (m_page.modulation < 0)
        m_page.modulation = 2;
    p[15] = num(m_page.modulation);
    if (m_page.apco_mode < 0)
        m_page.apco_mode = 1;
    p[16] = num(m_page.apco_mode);
    m_page.threshold = num(std::clamp(leading_int(m_page.threshold), 0, kThresholdMax));
    p[17] = m_page.threshold;

    // The location is rebuilt from parsed numbers, so latitude "35.50" is stored as "35.5".
    p[18] = "LAT" + decimal_text(leading_value(m_page.latitude)) + "LON"
        + decimal_text(leading_value(m_page.longitude)) + "ZLV" + num(m_page.zoom);
    p[19] = clean_link(m_page.call_sign);

    if (m_page.alert_tone < 0)
        m_page.alert_tone = 0;
    s.trunk[18] = num(m_page.alert_tone);
    if (m_page.alert_level < 0)
        m_page.alert_level = 1;
    s.trunk[19] = num(m_page.alert_level);

    // Type and kind are written again from the page, so the kind always follows the type.
    p[param::type] = num(m_page.type);
    p[param::kind] = kind_number(kind_of_type(m_page.type));

    // Always ten characters, "1" or "2"; a "0" from the padding in fill is stored as "2".
    std::string keys(static_cast<std::size_t>(kGroupQuickKeys), '2');
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (m_page.group_keys[k])
            keys[k] = '1';
    p[param::group_keys] = keys;
}

void SettingsEditor::bewaar_global(int n)
{
    if (n != m_system || !SystemTables::valid_index(n))
        return;
    // The page fields go in before the trunk pages, and the node is renamed only after check_data
    // has cleaned the name.
    check_data(n);
    if (trunk_pages_shown())
        m_trunk.commit(m_ws.system(n), m_page.type);
    rename_node();
    m_ws.refresh_system_icons();
    m_ws.schedule_refresh();
}

void SettingsEditor::apply()
{
    bewaar_global(m_system);
}

void SettingsEditor::rename_node()
{
    // The node takes the stored name, which check_data has already cleaned and cut.
    if (auto* node = m_ws.tree().find(m_system))
        node->text = m_ws.system(m_system).name();
}

// --- type -------------------------------------------------------------------------------

void SettingsEditor::set_type(int number)
{
    // An out-of-range number is ignored; with no system shown, only the page type changes.
    if (number < 0 || number >= static_cast<int>(full_type_list.size()))
        return;
    m_page.type = number;
    SystemRecord* s = shown();
    if (!s)
        return;
    const SystemKind kind = kind_of_type(number);
    // The kind is written to the record at once, before any commit.
    s->params[param::kind] = kind_number(kind);
    if (number == kRaceType) {
        // Race systems have no system quick key.
        s->params[param::type] = num(kRaceType);
        m_page.quick_key = 0;
        s->params[param::quick_key] = "0";
        m_ws.schedule_refresh();
    }
    // The grids switch kind only when this system is the loaded one and its kind changes.
    if (m_system == m_ws.loaded() && m_ws.grids().kind() != kind)
        m_ws.grids().switch_kind(kind);
}

void SettingsEditor::choose_short_type(int entry)
{
    // Entry 2, the trunk type, does nothing when chosen, so the trunk type stays as it is.
    if (entry == 0)
        set_type(kConventionalType);
    else if (entry == 1)
        set_type(kRaceType);
}

std::vector<std::string> SettingsEditor::short_type_entries() const
{
    std::vector<std::string> entries(short_type_list.begin(), short_type_list.end());
    // The current trunk type becomes entry 2, which matches short_type_position.
    if (trunk_pages_shown())
        entries.emplace_back(full_type_list[static_cast<std::size_t>(m_page.type)]);
    return entries;
}

int SettingsEditor::short_type_position() const
{
    if (m_page.type == kConventionalType)
        return 0;
    // Every trunk type maps to entry 2.
    return m_page.type == kRaceType ? 1 : 2;
}

// --- name -------------------------------------------------------------------------------

void SettingsEditor::edit_name(std::string text)
{
    m_page.name = text.substr(0, kSystemNameMax);
    // The tree node follows each edit at once, before the name is cleaned at commit.
    if (auto* node = m_ws.tree().find(m_system))
        node->text = m_page.name;
}

void SettingsEditor::justify()
{
    edit_name(justify_name(m_page.name));
}

void SettingsEditor::prefix_quick_key()
{
    // Position 0 (none) and invalid positions add nothing.
    if (m_page.quick_key <= 0 || m_page.quick_key >= kQuickKeyEntries)
        return;
    // Leaves room for a short prefix; edit_name cuts a longer result to the limit.
    if (m_page.name.size() > static_cast<std::size_t>(kSystemNameMax - 2))
        return;
    const auto display = quick_key_display();
    // Position 4 (key 3) puts its list text in front of the name, as the quick-key list shows it.
    edit_name(display.entries[static_cast<std::size_t>(m_page.quick_key)] + m_page.name);
}

// --- quick keys -------------------------------------------------------------------------

void SettingsEditor::choose_quick_key(int position)
{
    // Out-of-range positions are ignored; a valid one is written into the record at once, so
    // counts and tiles see it on the next refresh.
    if (position < 0 || position >= kQuickKeyEntries)
        return;
    m_page.quick_key = position;
    if (SystemRecord* s = shown())
        s->params[param::quick_key] = num(position);
    m_ws.schedule_refresh();
}

void SettingsEditor::easy_pick_double_click(int key)
{
    if (key < 0 || key >= kEasyPickKeys)
        return;
    // Tile k is list position k + 1; double-clicking the tile already chosen, tile 3 at position
    // 4, clears the key.
    choose_quick_key(m_page.quick_key == key + 1 ? 0 : key + 1);
}

QuickKeyDisplay SettingsEditor::quick_key_display() const
{
    // Qualified to call the free function rather than this member of the same name.
    return ::kyn::quick_key_display(m_ws.tables(), m_page.quick_key);
}

std::vector<std::string> SettingsEditor::easy_pick_list(int key) const
{
    return systems_on_key(m_ws.tables(), key);
}

std::array<bool, kGroupQuickKeys> SettingsEditor::group_key_warnings() const
{
    // With no valid system shown, no box is marked.
    if (!SystemTables::valid_index(m_system))
        return {};
    return ::kyn::group_key_warnings(m_ws.system(m_system), m_page.group_keys);
}

void SettingsEditor::set_all_group_keys(bool on)
{
    // Changes only the page; the record gets it through check_data.
    m_page.group_keys.fill(on);
}

// --- commands ---------------------------------------------------------------------------

void SettingsEditor::enable_group_keys_for_all_systems()
{
    // Every system slot is written, named or not; the page is set as well, so a later commit of
    // the shown system keeps all keys on.
    for (int n = 1; n <= kSystemLimit; ++n)
        m_ws.system(n).params[param::group_keys] = "1111111111";
    set_all_group_keys(true);
}

bool SettingsEditor::clear_file_names(Prompter& prompter)
{
    // Only a Yes answer clears anything.
    if (prompter.question(kClearFileNamesQuestion, kClearFileNamesTitle, Prompter::Icon::Error, false)
        != Prompter::Answer::Yes)
        return false;
    // Clears every slot, and the page as well, so a later commit cannot bring back the shown
    // system's name.
    for (int n = 1; n <= kSystemLimit; ++n)
        m_ws.system(n).file_name.clear();
    m_page.file_name.clear();
    return true;
}

bool SettingsEditor::choose_default_folder(Prompter& prompter)
{
    const auto chosen = prompter.choose_folder("Choose a folder:", m_ws.user_data_folder().string());
    // A cancelled or empty choice keeps the current folder.
    if (!chosen || chosen->empty())
        return false;
    m_ws.set_user_data_folder(*chosen);
    return true;
}

void SettingsEditor::refresh_file_name()
{
    // With no valid system shown, the page keeps its file name.
    if (SystemRecord* s = shown())
        m_page.file_name = s->file_name;
}

} // namespace kyn
