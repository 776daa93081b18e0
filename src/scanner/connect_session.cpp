/*
 * Connects to the scanner and reads what the link window lists. connect_scanner opens the port,
 * then inside one run_session checks the "MDL" model and enters program mode. It asks "SCT", then
 * "SIH" through first_system_index between two "PRG" steps, then "MEM" and "VER". read_system_list
 * then walks the "SIN" chain, asks "QGL" for each system found and ends with "QSL". Every step
 * writes into the same ConnectResult, whose outcome a cancelled or stopped session overrides;
 * close_link ends an exchange with an optional "POF" before program mode is left.
 */
#include "scanner/connect_session.h"

#include "core/edition.h"
#include "core/text.h"
#include "scanner/record_reply.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kyn::scanner {

std::string no_communication_message()
{
    // The setup hint names the edition's model, so the text is built at each call instead of being
    // held as a constant.
    return "No communication:\n- check scanner is switched ON\n- check cable is properly connected\n"
           "- check a baudrate is selected in the scanner\n\nSelect "
        + std::string(edition::model_name) + " _ Rs232 setup to setup serial communication parameters.";
}

std::string system_type_text(std::string_view code)
{
    // Matched by prefix in table order, the first hit winning: "LTR" hits "LT" and gives "LTR",
    // "RACE" hits "RA" and gives "Race". A code shorter than every prefix, or empty, matches none
    // and gives "".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTexts { {
        { "CNV", "Conv." },
        { "M81S", "Mot. Type1" },
        { "M82S", "Mot. Type2 - 800" },
        { "M81P", "Mot. Type1 S" },
        { "M82P", "Mot. Type2 S - 800" },
        { "M92", "Mot. Type2 - 900" },
        { "MV2", "Mot. Type2 - VHF" },
        { "MU2", "Mot. Type2 - UHF" },
        { "EDN", "Edacs - Narrow" },
        { "EDW", "Edacs - Wide" },
        { "EDS", "Edacs - Sct" },
        { "LT", "LTR" },
        { "RA", "Race" },
        { "MP25", "Mot. Apco25" },
    } };
    for (const auto& [prefix, text] : kTexts)
        if (code.substr(0, prefix.size()) == prefix)
            return std::string(text);
    return {};
}

namespace {

/// How often "SIH" is asked while its reply comes but holds no index.
constexpr int kFirstIndexTries = 3;

/// The ten digits of a "QGL" reply's value.
bool group_keys_reply(std::string_view keys)
{
    // Anything but exactly ten ASCII digits, such as a sign, a space or a short value, is rejected
    // so the caller asks again.
    return keys.size() == 10
        && std::all_of(keys.begin(), keys.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// A system reply whose chain indexes (next system, first group) parse; the last group
/// index is not walked and reads -1 when it does not.
std::optional<ScannerSystem> system_entry(int position, int index, const std::string& reply)
{
    ScannerSystem s;
    s.position = position;
    s.index = index;
    s.fields = reply_fields(reply);
    // A field the reply lacks reads as "" instead of reaching past the end of the field list.
    auto field = [&](std::size_t n) { return n < s.fields.size() ? s.fields[n] : std::string(); };
    s.type_code = field(1);
    s.name = field(2);
    s.type_text = system_type_text(s.type_code);
    // Only "CNV" and "RACE" count as kind 0; every other code, an unknown one included, counts as
    // trunked.
    s.kind = s.type_code == "CNV" || s.type_code == "RACE" ? 0 : 1;
    s.race = s.type_code == "RACE";
    const auto next = chain_index(field(11));
    const auto head = chain_index(field(12));
    // Without both chain links the walk cannot go on, so the whole reply is dropped; the
    // last-group index alone may fail to parse.
    if (!next || !head)
        return std::nullopt;
    s.next = *next;
    s.head_group = *head;
    s.tail_group = chain_index(field(13)).value_or(-1);
    return s;
}

std::string reading_status(int position)
{
    // Position 3 gives "WAIT reading data from scanner - 3".
    return std::string(kWaitReading) + " - " + std::to_string(position);
}

} // namespace

ConnectOutcome read_system_list(Link& link, int first_index, int expected, ConnectResult& result)
{
    const LinkTiming& timing = link.timing();
    auto& systems = result.systems;
    // `asked` holds the index last asked, so each stored system keeps the index it was read from
    // and an "SIN,ERR" can be judged against it.
    int asked = first_index;

    ChainEnd end = link.run_chain(
        { "SIN, " + std::to_string(first_index), "SIN" }, timing.chain_interval, [&](const Reply& reply) {
            if (reply.contains("SIN,ERR")) {
                // The list ends here only for a scanner without systems: a refusal of a
                // record the scanner named (or counted) is asked again.
                if (asked < 0 || (systems.empty() && expected <= 0))
                    return ChainDecision::done();
                return ChainDecision::retry();
            }
            // Positions count from 1 in chain order, whatever indexes the scanner uses.
            const int position = static_cast<int>(systems.size()) + 1;
            auto entry = system_entry(position, asked, reply.text);
            if (!entry)
                return ChainDecision::retry(); // a chain index that is not one: a broken reply
            const int next = entry->next;
            systems.push_back(std::move(*entry));
            link.status(reading_status(position));
            // The total is at least the position, so a scanner that counts fewer systems than its
            // chain holds never shows past full: expected 2 at position 3 shows 3 of 3.
            link.progress(position, std::max(expected, position), reading_status(position));
            // A next index of 0 or below ends the chain; so does reaching kListPositionLimit, even
            // when the scanner names a further system.
            if (next > 0 && position < kListPositionLimit) {
                asked = next;
                return ChainDecision::ask({ "SIN, " + std::to_string(next), "SIN" });
            }
            return ChainDecision::done();
        });
    if (end != ChainEnd::Done)
        return ConnectOutcome::ListStopped;

    if (!systems.empty()) {
        // `at` advances only on a reply that passes group_keys_reply, so after a failed chain it
        // names the system that stopped it.
        std::size_t at = 0;
        auto ask = [&](std::size_t i) {
            link.status(reading_status(static_cast<int>(i) + 1));
            return ChainStep { "QGL, " + std::to_string(systems[i].index), "QGL" };
        };
        end = link.run_chain(ask(0), timing.quick_key_interval, [&](const Reply& reply) {
            // Field 1 of the reply is the value checked; a refusal or short reply fails the
            // ten-digit test and is asked again.
            const std::string keys = reply_field_counted(reply.text, 1, 1);
            if (!group_keys_reply(keys))
                return ChainDecision::retry(); // refused or broken: asked again
            systems[at].group_keys = keys;
            link.progress(static_cast<int>(at) + 1, static_cast<int>(systems.size()),
                reading_status(static_cast<int>(at) + 1));
            if (++at < systems.size())
                return ChainDecision::ask(ask(at));
            return ChainDecision::done();
        });
        if (end != ChainEnd::Done) {
            // Never a made-up value: the list is not taken, and the user is told why.
            const std::string text = "The group quick keys of system \"" + trimmed(systems[at].name)
                + "\" could not be read from the scanner.";
            link.status(text);
            link.message(text);
            return ConnectOutcome::ListStopped;
        }
    }

    // "QSL" is asked only once every system has its keys, and its whole reply text is kept; the
    // status then reads "OK" and progress is reset.
    result.quick_key_status = link.fixed("QSL", timing.status_query).text;
    link.status("OK");
    link.progress(0, 0, {});
    return ConnectOutcome::Connected;
}

std::optional<int> first_system_index(Link& link, std::string& raw)
{
    std::optional<int> first;
    // Only a complete reply whose value is non-empty, not "0" and not an index is asked again,
    // each such try counting as a link failure; an index, an incomplete reply, an empty value or
    // "0" ends the loop at once. `raw` keeps the last try's value.
    for (int attempt = 1; attempt <= kFirstIndexTries; ++attempt) {
        const Reply sih = link.fixed("SIH", link.timing().short_query);
        raw = sih.value();
        first = chain_index(raw);
        if (first || !sih.complete || raw.empty() || raw == "0")
            break;
        // A reply with something that is not an index: broken, asked again.
        link.log("broken first system index: " + raw);
        link.count_failure();
    }
    return first;
}

ConnectResult connect_scanner(Port& port, const SerialSettings& settings, Link& link)
{
    ConnectResult result;
    // An open port is closed first, so the device and rate from `settings` take effect.
    if (port.is_open())
        port.close();
    std::string device = device_of(settings);
    link.log("open " + device + " " + line_settings_text(settings.baud));
    result.open = port.open(device, settings.baud);
    if (!result.open) {
        link.log(result.open.detail);
        // A missing or busy port gets the shared text; any other failure shows only the numeric
        // code, with the detail in the log.
        if (result.open.error == OpenError::Missing || result.open.error == OpenError::Busy)
            link.message(std::string(kPortUnavailable));
        else
            link.message(std::to_string(result.open.code));
        result.outcome = ConnectOutcome::PortFailed;
        return result;
    }

    SessionEnd end = run_session(link, [&] {
        const LinkTiming& timing = link.timing();
        Reply model = link.fixed("MDL", timing.model_query);
        result.model = model.text;
        // A substring test on the whole reply, so text around "USC230" is accepted.
        if (!model.contains("USC230")) {
            link.message(std::string(kNoScannerDetected));
            result.outcome = ConnectOutcome::WrongModel;
            return;
        }

        link.status(std::string(kWaitReading));
        // The failure count is cleared here and again before the list, so failures from earlier
        // queries are not carried into the next stage.
        link.clear_failures();
        link.enter_program_mode();
        result.system_count = link.fixed("SCT", timing.short_query).value();
        link.fixed("PRG", timing.program_step);
        link.discard();
        const std::optional<int> first = first_system_index(link, result.first_index);
        link.fixed("PRG", timing.program_step);
        link.discard();
        // A value outside 0..100, such as 105, is stored as 100.
        result.memory_percent
            = std::clamp(leading_int(link.fixed("MEM", timing.short_query).value()), 0, 100);
        link.discard();
        // firmware is set only here, so a wrong model leaves it empty and store_connect_result
        // then writes nothing.
        result.firmware = link.fixed("VER", timing.version_query).value();

        // Memory and firmware are still asked when no first index came, so the result carries them
        // alongside the no-communication outcome.
        if (!first) {
            link.message(no_communication_message());
            result.outcome = ConnectOutcome::NoCommunication;
            return;
        }
        link.clear_failures();
        // The leading number of the "SCT" text is the expected count that scales progress.
        result.outcome = read_system_list(link, *first, leading_int(result.system_count), result);
    });
    // A cancelled or stopped session replaces whatever outcome the steps had set.
    if (end == SessionEnd::Cancelled)
        result.outcome = ConnectOutcome::Cancelled;
    else if (end == SessionEnd::Stopped)
        result.outcome = ConnectOutcome::ListStopped;
    return result;
}

void store_connect_result(SettingsStore& store, const ConnectResult& result)
{
    if (result.firmware)
        write_setting(store, "firmwarescanner", *result.firmware);
}

void close_link(Link& link, bool switch_off)
{
    run_session(link, [&] {
        // The close delay comes first, then "POF" only when switching off, then program mode is
        // left, all in one session.
        link.pause(link.timing().close_delay);
        if (switch_off)
            link.tell("POF", link.timing().program_step);
        link.leave_program_mode();
    });
}

} // namespace kyn::scanner
