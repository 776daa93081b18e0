#include "import_export/csv_text.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitCsvLine, QuotedFieldsKeepTheirCommasAndQuotes)
{
    struct Case {
        const char* line;
        Fields fields;
    };
    const Case cases[] = {
        { "", { "" } },
        { "a,b,c", { "a", "b", "c" } },
        { "a,,", { "a", "", "" } },
        { ",Receive Frequency,", { "", "Receive Frequency", "" } },
        { "1, Hex, Mode", { "1", " Hex", " Mode" } },
        { "P1,145.18,\"Poway, M\",0", { "P1", "145.18", "Poway, M", "0" } },
        { "\"Fire, North\",\"say \"\"hi\"\"\"", { "Fire, North", "say \"hi\"" } },
        { "\"\",x", { "", "x" } },
        { "\"a\"b,c", { "ab", "c" } },
        // A quote inside an unquoted field is an ordinary character.
        { "5\" speaker,x", { "5\" speaker", "x" } },
        // A quote before a blank and a comma still opens a field only at its start.
        { "a, \"b,c\"", { "a", " \"b", "c\"" } },
        // A quote never closed runs to the end of the line.
        { "a,\"open, still", { "a", "open, still" } },
        { "\t1\t,2", { "\t1\t", "2" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_csv_line(c.line), c.fields) << c.line;
}

TEST(CsvField, QuotesOnlyWhatMustBeQuoted)
{
    struct Case {
        const char* value;
        const char* written;
    };
    const Case cases[] = {
        { "", "" },
        { "151.8125", "151.8125" },
        { " blank ends ", " blank ends " },
        { "Fire, North", "\"Fire, North\"" },
        { "5\" speaker", "\"5\"\" speaker\"" },
        { "two\r\nlines", "\"two\r\nlines\"" },
        { "lf\nonly", "\"lf\nonly\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(csv_field(c.value), c.written) << c.value;
}

TEST(CsvLine, ReadsBackAsTheFieldsWritten)
{
    const Fields fields { "1", "Fire, North", "", "say \"hi\"", "\"", ",", "plain" };
    const std::string line = csv_line(fields);
    EXPECT_EQ(line, "1,\"Fire, North\",,\"say \"\"hi\"\"\",\"\"\"\",\",\",plain");
    EXPECT_EQ(split_csv_line(line), fields);
    EXPECT_EQ(csv_line({}), "");
}

} // namespace
} // namespace kyn
