// The DivAvezire: frequencies picked out of copied text, the two lists, the starting
// channel and the writing of the chosen frequencies into a group.
#include "import_export/div_avezire.h"

#include "core/file_io.h"
#include "support/samples.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kyn {
namespace {

using Items = std::vector<std::string>;

// Runs extraction into an empty list and returns what was found.
Items found_in(std::string_view text)
{
    Items found;
    extract_frequencies(text, found);
    return found;
}

// A sample that cannot be read counts as a test failure and gives empty text.
std::string sample(const char* name)
{
    const auto text = read_file(std::filesystem::path(KYN_SAMPLES_DIR) / name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

TEST(FrequencyExtraction, PiecesTable)
{
    struct Case {
        const char* piece;
        const char* value;
    };
    // "12345678.12345678" is cut to 15 characters: 8 digits, the dot and 6 digits.
    for (const Case& c : std::vector<Case> {
             { "151.2500", "151.2500" },
             { "Freq151.2500MHz", "151.2500" }, // letters in front and the unit behind go
             { "154.1900MHz", "154.1900" },
             { "(453.125)", "453.125" },
             { "1.5", "1.5" },
             { ".5", "" }, // the "." may be neither first
             { "5.", "" }, // nor last
             { "a.5", "" }, // a digit on both sides
             { "5.a", "" },
             { "0.000000", "" }, // not above 0
             { "Ch.12", "" },
             { "12345678.12345678", "12345678.123456" }, // at most 15 characters
             { "1.2.3", "1.2." }, // the non-digits after the first "." are counted from the back
             { "nodot", "" },
         })
        EXPECT_EQ(frequency_of_piece(c.piece), c.value) << c.piece;
}

TEST(FrequencyExtraction, CutsAtSeparatorsAndKeepsTheFirstOfEachText)
{
    // Blanks and commas cut the text into pieces. "PL" has no dot and gives nothing, while the
    // tone "100.0" is found like any frequency.
    EXPECT_EQ(found_in("Dispatch 151.2500 PL 100.0, Fire 154.1900MHz"),
        (Items { "151.2500", "100.0", "154.1900" }));
    EXPECT_EQ(found_in("151.2500;453.1250>460.0250-155.7600\t151.2500\r\n453.1250\n160.5"),
        (Items { "151.2500", "453.1250", "460.0250", "155.7600", "160.5" }))
        << "every cut character separates, the last piece counts, a repeat is found once";
    // Repeats are compared as text, so 151.25 and 151.2500 are both kept.
    EXPECT_EQ(found_in("151.25 151.2500"), (Items { "151.25", "151.2500" })) << "equal text, not equal value";
}

TEST(FrequencyExtraction, RealCopiedText)
{
    KYN_SKIP_WITHOUT_SAMPLES();
    // A channel list as a spreadsheet gives it: frequencies, tones and steps are found,
    // the zero offsets are not.
    const Items noaa = found_in(sample("chirp_stock_US_NOAA_Weather_Alert.csv"));
    EXPECT_EQ(noaa,
        (Items { "162.550000", "88.5", "5.00", "162.400000", "162.475000", "162.425000", "162.450000",
            "162.500000", "162.525000", "161.650000", "161.775000", "163.275000" }));
    // A talk-group page: its "08-042" AFS numbers hold no frequency.
    EXPECT_EQ(found_in(sample("rr_pagetext_TasGRN_EDACS_AFS.txt")), Items {});
}

TEST(FrequencyExtraction, StopsAddingPastFiveHundredItems)
{
    std::string text;
    // 600 distinct pieces from 101.5 to 700.5. Adding stops with one item more than
    // kFoundItemsLimit, and later calls on that full list add nothing.
    for (int i = 1; i <= 600; ++i)
        text += std::to_string(100 + i) + ".5 ";
    Items found = found_in(text);
    EXPECT_EQ(found.size(), kFoundItemsLimit + 1);
    extract_frequencies("999.5", found);
    EXPECT_EQ(found.size(), kFoundItemsLimit + 1) << "a full list takes nothing more";
}

TEST(DivAvezireLists, ImportMovesAndClears)
{
    DivAvezire d(10);
    d.import_text("151.1 151.2 151.3 151.4");
    ASSERT_EQ(d.found(), (Items { "151.1", "151.2", "151.3", "151.4" }));
    // select moves the found item at an index to the end of the selected list and returns empty
    // text. After select(2) takes 151.3 out, index 0 is still 151.1.
    EXPECT_EQ(d.select(2), "");
    EXPECT_EQ(d.select(0), "");
    EXPECT_EQ(d.found(), (Items { "151.2", "151.4" }));
    EXPECT_EQ(d.selected(), (Items { "151.3", "151.1" })) << "in the order chosen";
    // An index out of range returns kSelectLeft and moves nothing.
    EXPECT_EQ(d.select(5), DivAvezire::kSelectLeft);
    EXPECT_EQ(d.select(-1), DivAvezire::kSelectLeft);
    // deselect out of range returns kSelectRight. deselect(0) moves 151.3 back to the end of the
    // found list.
    EXPECT_EQ(d.deselect(-1), DivAvezire::kSelectRight);
    EXPECT_EQ(d.deselect(0), "");
    EXPECT_EQ(d.found(), (Items { "151.2", "151.4", "151.3" }));
    d.select_all();
    // select_all appends the found items after those already selected.
    EXPECT_EQ(d.selected(), (Items { "151.1", "151.2", "151.4", "151.3" }));
    EXPECT_TRUE(d.found().empty());
    d.deselect_all();
    EXPECT_EQ(d.found(), (Items { "151.1", "151.2", "151.4", "151.3" }));
    d.select_all();
    d.clear_selected();
    EXPECT_TRUE(d.selected().empty());
    d.import_text("160.1");
    d.select(0);
    d.import_text("160.2");
    EXPECT_EQ(d.found(), Items { "160.2" }) << "an import empties both lists";
    EXPECT_TRUE(d.selected().empty());
    d.clear_found();
    EXPECT_TRUE(d.found().empty());
}

TEST(DivAvezireLists, ImportTakesTheFirst58000Characters)
{
    DivAvezire d(10);
    // The text stops 5 characters before the end of the padding-plus-numbers string, so only
    // "151.2" of "151.25" is inside the limit.
    std::string text(kCatcherTextLimit - 5, ' ');
    d.import_text(text + "151.25 453.5");
    EXPECT_EQ(d.found(), Items { "151.2" }) << "the text ends inside the first frequency";
}

TEST(DivAvezireStart, LeavingTheBoxClampsTheChannel)
{
    const DivAvezire d(30);
    struct Case {
        const char* typed;
        const char* left;
    };
    // Empty text and values below 1 become 1, 30 stays 30, and text holding "/" or "." is returned
    // as typed.
    for (const Case& c : std::vector<Case> { { "0", "1" }, { "", "1" }, { "-4", "1" }, { "1", "1" },
             { "30", "30" }, { "31", "50" }, { "12/3", "12/3" }, { "7.5", "7.5" } })
        EXPECT_EQ(d.leave_start(c.typed), c.left) << c.typed;
    // Digits, "-", ".", "/", backspace and CR are accepted keys. Letters, the blank, "+" and ","
    // are not.
    for (char c : std::string("0123456789-./\b\r"))
        EXPECT_TRUE(DivAvezire::start_key_accepted(c)) << int(c);
    for (char c : std::string("a +,"))
        EXPECT_FALSE(DivAvezire::start_key_accepted(c)) << c;
}

constexpr int kColumns = 13;

// Slot r gets the frequency 151.(1000+r) and the name "Name r". For example, slot 3 holds
// 151.1003.
GroupGrid filled_group(int slots)
{
    GroupGrid grid(slots, kColumns);
    for (int r = 1; r <= slots; ++r) {
        grid.set_cell(r, 1, "151." + std::to_string(1000 + r));
        grid.set_cell(r, 2, "Name " + std::to_string(r));
    }
    return grid;
}

DivAvezire chosen(int count)
{
    // count distinct pieces, 400.5, 401.5 and so on, are imported and all of them selected.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(400 + i) + ".5 ";
    DivAvezire d(50);
    d.import_text(text);
    d.select_all();
    return d;
}

TEST(DivAvezireExport, WritesTheFrequencyColumnAndKeepsTheRestOfTheGroup)
{
    // A 50-channel group gets two frequencies at channel 1: the other 48 channels stay.
    GroupGrid grid = filled_group(50);
    // Two items at channel 1 replace only column 1 of rows 1 and 2.
    EXPECT_EQ(chosen(2).export_to(grid, "1"), 2);
    EXPECT_EQ(grid.slots(), 50);
    EXPECT_EQ(grid.cell(1, 1), "400.5");
    EXPECT_EQ(grid.cell(2, 1), "401.5");
    EXPECT_EQ(grid.cell(1, 2), "Name 1") << "the other columns are left alone";
    EXPECT_EQ(grid.cell(3, 1), "151.1003");
    EXPECT_EQ(grid.cell(50, 2), "Name 50");
}

TEST(DivAvezireExport, GrowsTheGroupToAtMost200Slots)
{
    struct Case {
        int slots;
        int items;
        const char* start;
        int written;
        int slots_after;
    };
    // Worked cases: 5 items from channel 8 write 8 to 12, so 10 slots grow to 12. From 199 only
    // 199 and 200 fit. A start of 0 clamps to 1, and 500 clamps to 200, where one item fits. An
    // empty group started at 2 grows to 4 slots.
    for (const Case& c : std::vector<Case> {
             { 10, 5, "8", 5, 12 }, // grows to the last channel written
             { 10, 210, "1", 200, 200 }, // writing stops at slot 200
             { 10, 5, "199", 2, 200 },
             { 10, 3, "0", 3, 10 }, // the start is clamped to 1..200
             { 10, 3, "500", 1, 200 },
             { 0, 3, "2", 3, 4 },
             { 10, 0, "1", 0, 10 },
         }) {
        GroupGrid grid = filled_group(c.slots);
        EXPECT_EQ(chosen(c.items).export_to(grid, c.start), c.written) << c.items << " at " << c.start;
        EXPECT_EQ(grid.slots(), c.slots_after) << c.items << " at " << c.start;
    }
    GroupGrid grid = filled_group(10);
    // Item 200 of the 210 is 400.5 + 199 = 599.5 and lands in slot 200. Slots 11 to 200 are new
    // and get their numbers in column 0.
    chosen(210).export_to(grid, "1");
    EXPECT_EQ(grid.cell(200, 1), "599.5");
    EXPECT_EQ(grid.cell(200, 0), "200") << "new slots are numbered";
}

TEST(DivAvezireExport, AsksOnlyWhenFoundItemsWereLeftUnchosen)
{
    // must_ask is false on a fresh object, true after an import with nothing chosen, and false
    // again once one item has been selected, even though 152.5 stays found.
    DivAvezire d(10);
    EXPECT_FALSE(d.must_ask());
    d.import_text("151.5 152.5");
    EXPECT_TRUE(d.must_ask());
    d.select(0);
    EXPECT_FALSE(d.must_ask());
}

} // namespace
} // namespace kyn
