#pragma once
// Reading the record replies of the scanner's chains: the chain indexes and frequencies a
// reply carries and the scanner's refusals. A reply whose index or frequency is not a
// number is broken: no command is ever sent with an index the scanner did not give, and
// no junk is kept as a frequency.
#include "scanner/link.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyn::scanner {

/// A chain index in a reply field: -1 (the chain ends) or a positive record index;
/// nothing for anything else.
std::optional<int> chain_index(std::string_view field);

/// A frequency in a reply field: exactly 8 digits, in units of 100 Hz ("01518125");
/// nothing for anything else (a garbled or shortened field is never read as a number).
std::optional<std::string> frequency_code(std::string_view field);

/// The scanner refused the command: "ERR" or "NG", bare or after the command word.
bool is_refusal(const Reply& reply);

/// The chain part of a "GIN" reply: group type (field 1, whatever the scanner puts there),
/// next group, first and last record.
struct GroupReply {
    std::string type;
    int next = -1;
    int head = -1;
    int tail = -1;
};

/// The chain part of a "GIN" reply's fields; nothing when a chain index is broken.
std::optional<GroupReply> group_reply(const std::vector<std::string>& fields);

} // namespace kyn::scanner
