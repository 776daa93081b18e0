/*
 * Tests the text helpers that read a number from the front of a string, build and split quoted
 * comma-separated records, split text on any line ending, and convert between Windows-1252 and
 * UTF-8.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

TEST(LeadingNumber, ReadsUpToTheFirstCharacterThatCannotContinue)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that cannot extend the number: "1.2.3" gives 1.2,
    // leading spaces and a sign are accepted, and empty or non-numeric text gives 0.
    for (auto c : { Case { "", 0 }, Case { "abc", 0 }, Case { "12abc", 12 }, Case { "  151.8125 MHz", 151.8125 },
             Case { "-3", -3 }, Case { ".5", 0.5 }, Case { "1.2.3", 1.2 }, Case { "+7x", 7 } })
        EXPECT_DOUBLE_EQ(leading_value(c.text), c.value) << c.text;
    // The fraction is dropped, not rounded: "300.9" gives 300.
    EXPECT_EQ(leading_int("300.9"), 300);
    // A value too large for an int is expected to clamp to the int maximum rather than wrap.
    EXPECT_EQ(leading_int("99999999999999"), 2147483647);
}

TEST(RecordLine, QuotesEveryValueAndCleansSeparators)
{
    // Commas and double quotes inside a value become underscores, so no value can end its item or
    // its quotes early; an empty value still gets its pair of quotes.
    EXPECT_EQ(record_line("CHN", { "151.8125", "", "A,B\"C" }), "CHN,\"151.8125\",\"\",\"A_B_C\"");
    EXPECT_EQ(record_line("C", {}), "C");
}

TEST(ItemReader, ReadsQuotedItemsAcrossLinesAndRestOfLine)
{
    ItemReader reader("TAG,\"a\",\"b c\",\r\n\"d\"\nrest,of \"line\"\r\nX");
    EXPECT_EQ(reader.item(), "TAG");
    EXPECT_EQ(reader.item(), "a");
    EXPECT_EQ(reader.item(), "b c");
    // The comma before CR LF yields one empty item, and the next call goes on to the following
    // line for "d".
    EXPECT_EQ(reader.item(), "");
    EXPECT_EQ(reader.item(), "d");
    // line() returns the rest of the current line as it stands, quotes and commas kept, without
    // its line ending.
    EXPECT_EQ(reader.line(), "rest,of \"line\"");
    EXPECT_EQ(reader.item(), "X");
    EXPECT_TRUE(reader.at_end());
    // Past the end, item() keeps returning an empty string rather than failing.
    EXPECT_EQ(reader.item(), "");
}

TEST(SplitItems, KeepsEmptyTrailingItemAndUnbalancedQuote)
{
    EXPECT_EQ(split_items("CHN,\"1\",\"\""), (std::vector<std::string> { "CHN", "1", "" }));
    EXPECT_EQ(split_items("a,"), (std::vector<std::string> { "a", "" }));
    EXPECT_EQ(split_items("\"open"), (std::vector<std::string> { "open" }));
}

TEST(SplitLines, AcceptsCrLfLfAndCr)
{
    EXPECT_EQ(split_lines("a\r\nb\nc\rd"), (std::vector<std::string> { "a", "b", "c", "d" }));
    // The final line ending adds no extra empty line, but the blank line before it is kept.
    EXPECT_EQ(split_lines("a\r\n\r\n"), (std::vector<std::string> { "a", "" }));
}

TEST(Cp1252, RoundTripsThroughUtf8)
{
    const std::string cp = "Caf\xE9 \x80 \x93x";
    EXPECT_EQ(cp1252_to_utf8(cp), "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx");
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(cp)), cp);
    // A character that Windows-1252 cannot hold becomes a question mark.
    EXPECT_EQ(utf8_to_cp1252("\xE4\xB8\xAD"), "?");
}

} // namespace
} // namespace kyn
