/*
 * Turns single fields of a scanner record reply into checked values: chain indexes, 8-digit
 * frequency codes, refusals and the chain part of a group reply. Each parser trims its field and
 * gives nothing for anything malformed, and `group_reply` fails whole when any of its three
 * indexes fails.
 */
#include "scanner/record_reply.h"

#include "core/text.h"

#include <algorithm>

namespace kyn::scanner {

std::optional<int> chain_index(std::string_view field)
{
    const std::string t = trimmed(field);
    if (t == "-1")
        return -1;
    // The nine-digit cap keeps `std::stoi` inside int range; "0" passes the digit test but is
    // turned away below, so -1 is the only non-positive result.
    if (t.empty() || t.size() > 9
        || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int index = std::stoi(t);
    if (index == 0)
        return std::nullopt;
    return index;
}

std::optional<std::string> frequency_code(std::string_view field)
{
    std::string t = trimmed(field);
    if (t.size() != 8 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return t;
}

bool is_refusal(const Reply& reply)
{
    const auto f = reply_fields(reply.text);
    auto refusal = [](const std::string& word) { return word == "ERR" || word == "NG"; };
    // A single field is a bare refusal; two fields are the command word followed by "ERR" or "NG".
    return (f.size() == 1 && refusal(f[0])) || (f.size() == 2 && refusal(f[1]));
}

std::optional<GroupReply> group_reply(const std::vector<std::string>& f)
{
    // Fields 6, 8 and 9 are read below, so fewer than ten fields is a broken reply.
    if (f.size() < 10)
        return std::nullopt;
    auto next = chain_index(f[6]);
    auto head = chain_index(f[8]);
    auto tail = chain_index(f[9]);
    if (!next || !head || !tail)
        return std::nullopt;
    return GroupReply { f[1], *next, *head, *tail };
}

} // namespace kyn::scanner
