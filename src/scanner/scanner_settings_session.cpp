/*
 * Reads the scanner's global settings into a `ScannerConfig` and sends one back, over a direct
 * connection. Both run through `exchange`, which connects, runs the steps inside `run_session`,
 * disconnects in every case and copies this exchange's link messages into the result. Every
 * command goes through `SettingsExchange::ask`, which lists unanswered and refused settings by
 * name and stops the link on an "NG" reply; `report` turns those lists into one message. Reading
 * starts from a base config and overwrites only the values whose replies pass the shape checks
 * below. Sending first passes the config through `checked_for_send`, then sends the commands in a
 * fixed order with set waits.
 */
#include "scanner/scanner_settings_session.h"

#include "core/text.h"
#include "scanner/field_conversions.h"
#include "scanner/record_reply.h"

#include <algorithm>

namespace kyn::scanner {
namespace {

std::string tick_code(bool on)
{
    return on ? "1" : "0";
}

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    // The separator goes only between items: {"A", "B"} gives "A, B", and an empty list gives "".
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + item;
    return out;
}

/// A delay the scanner gives: above 5 counts as 1.
int delay_position(std::string_view field)
{
    const int d = leading_int(field);
    // A delay above 5 becomes 1 (a "9" gives 1) and a negative one 0, so the result is always a
    // position in `delays`.
    if (d > 5)
        return 1;
    return std::max(d, 0);
}

/// A step code of a reply: "0" (or "AUTO") is "Auto"; nothing for a code not in the list.
std::optional<int> step_position(std::string_view code)
{
    // "0" maps to Auto at position 0; "AUTO" is found by the list itself as its first code.
    if (code == "0")
        return 0;
    return search_steps().position(code);
}

std::string range_name(int row)
{
    return "Custom search " + range_number(row);
}

// A reply that came whole but whose values the scanner never gives (line noise) is not
// read: the setting keeps the value shown and is named in the message.

bool is_flag(std::string_view v)
{
    return v == "0" || v == "1";
}

/// `count` or more characters, each "0" or "1".
bool is_flags(std::string_view v, std::size_t count)
{
    // `count` is only a minimum, yet every character is checked: "0110100001" passes for 10, "01"
    // and "01x0100001" fail.
    return v.size() >= count && std::all_of(v.begin(), v.end(), [](char c) { return c == '0' || c == '1'; });
}

bool is_number(std::string_view v)
{
    // An empty value is not a number.
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// A model or firmware text: printable, and never a character that stands for one the
/// line could not carry.
bool is_identity_text(std::string_view v)
{
    return !v.empty()
        && std::all_of(v.begin(), v.end(), [](char c) { return c >= ' ' && c <= '~' && c != '?'; });
}

bool search_settings_reply_valid(std::string_view reply)
{
    const auto f = reply_fields(reply);
    // The reply must split into exactly ten fields; fields 3 and 5 to 8 must be flags, and fields
    // 4 (delay) and 9 (max auto store) must be digits. Step and mode are not checked here; their
    // list lookups decide later.
    return f.size() == 10 && is_flag(f[3]) && is_number(f[4]) && is_flag(f[5]) && is_flag(f[6])
        && is_flag(f[7]) && is_flag(f[8]) && is_number(f[9]);
}

bool close_call_reply_valid(const Reply& reply)
{
    const std::string mode = reply.field(1);
    // The mode's first character must be a digit, the override a flag, and the band field at least
    // five characters of "0" or "1". Alert mode is not checked; an unknown letter simply leaves
    // the shown alert mode.
    return !mode.empty() && mode[0] >= '0' && mode[0] <= '9' && is_flag(reply.field(2))
        && is_flags(reply.field(4), static_cast<std::size_t>(kVisibleBands));
}

bool range_reply_valid(const Reply& reply)
{
    const auto f = reply_fields(reply.text);
    // Start and end must each be exactly eight digits, attenuation a flag and delay digits; data
    // skip is judged by its first character only.
    return f.size() == 9 && f[2].size() == 8 && is_number(f[2]) && f[3].size() == 8 && is_number(f[3])
        && is_flag(f[6]) && is_number(f[7]) && is_flag(f[8].substr(0, 1));
}

/// One exchange's commands, each reply examined.
class SettingsExchange {
public:
    SettingsExchange(Link& link, ScannerSettingsResult& result, bool sending)
        : m_link(link)
        , m_result(result)
        , m_sending(sending)
    {
    }

    /// Writes `command` and waits at most `limit` for its reply. Nothing when the reply
    /// did not come or was a refusal (the setting is listed by `name`); a reply of "NG"
    /// ends the exchange.
    std::optional<Reply> ask(const std::string& command, const std::string& name, Link::Ms limit)
    {
        const Reply reply = m_link.fixed(command, limit);
        // "NG" counts whether it is the whole reply or its first field. What was listed so far is
        // reported before the stop message, so the user sees both.
        if (reply.complete && (reply.text == "NG" || reply.field(1) == "NG")) {
            m_result.not_in_program_mode = true;
            report();
            m_link.message(m_sending ? std::string(kSettingsSendStopped) + name + "."
                                     : std::string(kSettingsReadStopped));
            m_link.stop("\"NG\" to " + command);
        }
        // An incomplete reply counts as unanswered and a refusal as refused; neither is returned,
        // so the caller leaves that setting as it was.
        if (!reply.complete) {
            m_result.unanswered.push_back(name);
            return std::nullopt;
        }
        if (is_refusal(reply)) {
            m_result.refused.push_back(name);
            return std::nullopt;
        }
        return reply;
    }

    /// A read reply that came but cannot be used.
    void broken(const std::string& name) { m_result.unanswered.push_back(name); }

    /// The message that names what was not taken or not read; none when all was.
    void report()
    {
        // Nothing is posted when both lists are empty.
        if (m_result.refused.empty() && m_result.unanswered.empty())
            return;
        std::string text;
        // A send lists refused and unanswered settings on separate lines; a read joins them into
        // one list, unanswered names first.
        if (m_sending) {
            text = std::string(kSettingsNotTaken);
            if (!m_result.refused.empty())
                text += "\nRefused: " + joined(m_result.refused);
            if (!m_result.unanswered.empty())
                text += "\nNot answered: " + joined(m_result.unanswered);
        } else {
            std::vector<std::string> all = m_result.unanswered;
            all.insert(all.end(), m_result.refused.begin(), m_result.refused.end());
            text = std::string(kSettingsNotRead) + "\n" + joined(all);
        }
        m_link.message(text);
    }

private:
    Link& m_link;
    ScannerSettingsResult& m_result;
    bool m_sending;
};

template <typename Steps>
ScannerSettingsResult exchange(
    Port& port, const SerialSettings& serial, Link& link, bool sending, Steps steps)
{
    ScannerSettingsResult result;
    // Messages the link held before this exchange are skipped when the result's message is built
    // below.
    const std::size_t first_message = link.messages().size();
    link.progress(0, 100, "");
    result.connect = connect_direct(port, serial, link);
    // The steps run only after a `Connected` result; otherwise the result keeps its connect state
    // and no config.
    if (result.connect == DirectConnect::Connected) {
        SettingsExchange ex(link, result, sending);
        result.end = run_session(link, [&] {
            // `report` runs after the steps within the same session, so its message is among the
            // link messages gathered below.
            steps(ex, result);
            ex.report();
        });
    }
    // Cancelled too, or a connect that went no further: the scanner leaves program mode.
    disconnect_direct(port, link);
    link.progress(100, 100, "");
    for (std::size_t i = first_message; i < link.messages().size(); ++i)
        result.message += (result.message.empty() ? "" : "\n") + link.messages()[i];
    return result;
}

/// The "CSP" command of search row `row` (1..10).
std::string range_command(const ScannerConfig& c, int row)
{
    const SearchRange& r = c.ranges[static_cast<std::size_t>(row - 1)];
    // The send order is range number, tag, start, end, step code, mode code, attenuation, delay,
    // data skip; row 10 goes out as range "0".
    return "CSP," + range_number(row) + "," + r.tag + "," + conv::freq_code(r.start) + ","
        + conv::freq_code(r.end) + "," + std::string(search_steps().code(r.step)) + ","
        + std::string(range_modes().code(r.mode)) + "," + tick_code(r.att) + "," + num(r.delay) + ","
        + tick_code(r.data_skip);
}

void apply_range_reply(SearchRange& r, const Reply& reply)
{
    r.tag = reply_field_counted(reply.text, 1, 8);
    r.start = conv::freq_text(reply.field(2));
    r.end = conv::freq_text(reply.field(3));
    // A step or mode code missing from its list keeps the row's earlier value, while tag, start,
    // end, attenuation, delay and data skip are always overwritten.
    if (auto step = step_position(reply.field(4)))
        r.step = *step;
    if (auto mode = range_modes().position(reply.field(5)))
        r.mode = *mode;
    r.att = reply.field(6) == "1";
    r.delay = delay_position(reply.field(7));
    r.data_skip = reply.field(8).substr(0, 1) == "1";
}

void apply_close_call_reply(ScannerConfig& c, const Reply& reply)
{
    const std::string mode = reply.field(1).substr(0, 1);
    // Only the first character counts: "1" gives On, "2" DoNotDisturb, anything else Off.
    c.close_call_mode = mode == "1" ? 1 : mode == "2" ? 2 : 0;
    c.close_call_override = reply.field(2) == "1";
    if (auto alert = alert_modes().position(reply.field(3)))
        c.alert_mode = *alert;
    const std::string bands = reply.field(4);
    // Only the five visible bands come from the reply; the two hidden bands keep their values.
    for (std::size_t b = 0; b < static_cast<std::size_t>(kVisibleBands) && b < bands.size(); ++b)
        c.bands[b] = bands[b] == '1';
}

} // namespace

std::string search_settings_command(const ScannerConfig& c)
{
    // The send form: pager screen mode sixth, sub tone search seventh. Max AS is its
    // numeric value, held to the scanner's 1..256.
    const int max_as = std::clamp(leading_int(c.max_auto_store), 1, 256);
    return "SCO," + std::string(search_steps().code(c.search_step)) + ","
        + std::string(search_modes().code(c.search_mode)) + "," + tick_code(c.search_att) + ","
        + num(c.search_delay) + "," + tick_code(c.search_data_skip) + "," + tick_code(c.pager_screen) + ","
        + tick_code(c.sub_tone_search) + "," + tick_code(c.repeater_find) + "," + num(max_as);
}

void apply_search_settings_reply(ScannerConfig& c, std::string_view reply)
{
    // The read form: sub tone search sixth, pager screen mode seventh.
    auto field = [&](int n) { return reply_field_counted(reply, n, 9); };
    if (auto step = step_position(field(1)))
        c.search_step = *step;
    if (auto mode = search_modes().position(field(2)))
        c.search_mode = *mode;
    c.search_att = field(3) == "1";
    c.search_delay = delay_position(field(4));
    c.search_data_skip = field(5) == "1";
    c.sub_tone_search = field(6) == "1";
    c.pager_screen = field(7) == "1";
    c.repeater_find = field(8) == "1";
    // Max auto store is kept as the text of the parsed number, not as the reply typed it.
    c.max_auto_store = num(leading_int(field(9)));
}

ScannerSettingsResult read_scanner_settings(
    Port& port, const SerialSettings& serial, Link& link, const ScannerConfig& base)
{
    return exchange(port, serial, link, false, [&](SettingsExchange& ex, ScannerSettingsResult& result) {
        // Working on a copy of `base` means every setting whose reply fails keeps the value the
        // editor showed.
        ScannerConfig c = base;
        const Link::Ms wait = link.timing().settings_reply;
        // Each reply is taken only when it reads as the scanner gives it; otherwise `ok`
        // names the setting as not read.
        auto ok = [&](bool valid, const std::string& name) {
            if (!valid)
                ex.broken(name);
            return valid;
        };
        if (auto r = ex.ask("CSG", "Search ranges enabled", wait)) {
            const std::string value = r->value();
            // Each of the first ten characters is one row, and "0" means enabled: "0100000000"
            // disables row 2 and enables the rest.
            if (ok(is_flags(value, static_cast<std::size_t>(kSearchRanges)), "Search ranges enabled"))
                for (std::size_t i = 0; i < static_cast<std::size_t>(kSearchRanges); ++i)
                    c.ranges[i].enabled = value[i] == '0';
        }
        link.progress(10, 100, "CSG");
        if (auto r = ex.ask("SCO", "Search settings", wait))
            if (ok(search_settings_reply_valid(r->text), "Search settings"))
                apply_search_settings_reply(c, r->text);
        link.progress(15, 100, "SCO");
        // Model and firmware go into the result, not into the config.
        if (auto r = ex.ask("MDL", "Model", wait))
            if (ok(is_identity_text(r->value()), "Model"))
                result.model = r->value();
        if (auto r = ex.ask("VER", "Firmware", wait))
            if (ok(is_identity_text(r->value()), "Firmware"))
                result.firmware = r->value();
        if (auto r = ex.ask("BLT", "Backlight", wait)) {
            // The backlight code is matched on its first two characters, such as "IF" or "KY".
            const auto pos = backlights().position(r->field(1).substr(0, 2));
            if (ok(pos.has_value(), "Backlight"))
                c.backlight = *pos;
        }
        if (auto r = ex.ask("BSV", "Battery saver", wait)) {
            const std::string v = r->field(1).substr(0, 1);
            if (ok(is_flag(v), "Battery saver"))
                c.battery_saver = v == "1";
        }
        if (auto r = ex.ask("KBP", "Key beep", wait)) {
            const std::string v = r->field(1).substr(0, 1);
            if (ok(is_flag(v), "Key beep"))
                c.key_beep = v == "1";
        }
        link.progress(20, 100, "KBP");
        if (auto r = ex.ask("PRI", "Priority mode", wait)) {
            const auto pos = priority_modes().position(r->field(1));
            if (ok(pos.has_value(), "Priority mode"))
                c.priority = *pos;
        }
        if (auto r = ex.ask("OMS", "Opening message", wait)) {
            // Only a reply of exactly three fields is taken for the two message lines.
            if (ok(reply_fields(r->text).size() == 3, "Opening message")) {
                c.opening_message[0] = r->field(1);
                c.opening_message[1] = r->field(2);
            }
        }
        if (auto r = ex.ask("CLC", "Close Call", wait))
            if (ok(close_call_reply_valid(*r), "Close Call"))
                apply_close_call_reply(c, *r);
        for (int row = 1; row <= kSearchRanges; ++row) {
            // The bar moves from 60 for row 1 to 96 for row 10, in steps of four.
            link.progress(56 + 4 * row, 100, "CSP," + range_number(row));
            if (auto r = ex.ask("CSP," + range_number(row), range_name(row), wait))
                if (ok(range_reply_valid(*r), range_name(row)))
                    apply_range_reply(c.ranges[static_cast<std::size_t>(row - 1)], *r);
        }
        // The config is set only here, so a read that never connected returns none.
        result.config = c;
    });
}

ScannerSettingsResult send_scanner_settings(
    Port& port, const SerialSettings& serial, Link& link, const ScannerConfig& config)
{
    // The checked copy is what gets sent, and it is also returned as the result's config.
    const ScannerConfig c = checked_for_send(config);
    ScannerSettingsResult out
        = exchange(port, serial, link, true, [&](SettingsExchange& ex, ScannerSettingsResult&) {
              const Link::Ms wait = link.timing().settings_reply;
              const Link::Ms short_wait = link.timing().settings_short_reply;
              int done = 0;
              auto send = [&](const std::string& command, const std::string& name, Link::Ms limit) {
                  ex.ask(command, name, limit);
                  // There are nineteen steps counted against twenty: the first gives 5 and the
                  // last 95, and `exchange` sets the final 100.
                  link.progress(++done * 100 / 20, 100, std::string(command_word(command)));
              };
              send(search_settings_command(c), "Search settings", wait);
              std::string bands;
              // CLC carries only the five visible bands.
              for (std::size_t b = 0; b < static_cast<std::size_t>(kVisibleBands); ++b)
                  bands += tick_code(c.bands[b]);
              // The Close Call mode goes as its list position and the alert mode as its letter
              // code.
              send("CLC," + num(c.close_call_mode) + "," + tick_code(c.close_call_override) + ","
                      + std::string(alert_modes().code(c.alert_mode)) + "," + bands,
                  "Close Call", wait);
              send("CNT," + std::string(contrasts().code(c.contrast)), "Contrast", wait);
              std::string enabled;
              for (const SearchRange& r : c.ranges)
                  enabled += r.enabled ? '0' : '1';
              send("CSG," + enabled, "Search ranges enabled", wait);
              send("OMS," + c.opening_message[0] + "," + c.opening_message[1], "Opening message", short_wait);
              send("BLT," + std::string(backlights().code(c.backlight)), "Backlight", short_wait);
              send("BSV," + tick_code(c.battery_saver), "Battery saver", short_wait);
              send("KBP," + tick_code(c.key_beep), "Key beep", short_wait);
              send("PRI," + num(c.priority), "Priority mode", short_wait);
              for (int row = 1; row <= kSearchRanges; ++row) {
                  const SearchRange& r = c.ranges[static_cast<std::size_t>(row - 1)];
                  if (!r.start.empty() && !r.end.empty()) {
                      send(range_command(c, row), range_name(row), wait);
                  } else {
                      // A row without a start or an end is not sent; the scanner gets
                      // its pause all the same.
                      link.pause(wait);
                      // A skipped row still advances the count, so the bar ends at the same place
                      // whichever rows are sent.
                      link.progress(++done * 100 / 20, 100, "");
                  }
              }
              // One last short pause follows the final command.
              link.pause(short_wait);
          });
    // The checked config is returned whether or not the connection was made.
    out.config = c;
    return out;
}

} // namespace kyn::scanner
