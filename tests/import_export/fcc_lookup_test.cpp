/*
 * Checks the FCC frequency-search helpers: building a lookup address from a state index and a
 * typed frequency, saving the chosen state index in settings, and opening that address and
 * reporting the outcome. States are passed as indexes into kFccStates, so position_of turns a
 * two-letter code into its index. A recording opener and a scripted prompter capture what would be
 * opened in a browser and what would be said to the user.
 */
#include "import_export/fcc_lookup.h"

#include "core/settings.h"
#include "support/recording_opener.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kyn {
namespace {

int position_of(std::string_view code)
{
    // A code that is not in the table yields the table's size, one past the last valid index.
    return static_cast<int>(std::find(kFccStates.begin(), kFccStates.end(), code) - kFccStates.begin());
}

TEST(FccLookup, TheAddressIsTheSearchServiceWithTheStateAndTheFrequencyEncoded)
{
    const auto texas = fcc_lookup_address(position_of("TX"), "155.475");
    ASSERT_TRUE(texas);
    EXPECT_TRUE(texas->starts_with("https://")) << *texas;
    EXPECT_TRUE(
        texas->ends_with("/cgi-bin/ws.exe/genmen/uls/freq_st_res.hts?db_id=19&rows=0&state=TX&freq=155.475"))
        << *texas;

    // Whatever is typed stays inside the freq value: it cannot add a parameter, leave the
    // query or reach another host.
    const auto typed = fcc_lookup_address(position_of("AK"), " 155 475&state=CA#x/../@evil ");
    ASSERT_TRUE(typed);
    EXPECT_EQ(
        typed->substr(typed->find("state=")), "state=AK&freq=155%20475%26state%3DCA%23x%2F..%2F%40evil");
    // Raw bytes above 0x7F and the percent sign itself are each written as a percent sign and two
    // upper-case hex digits.
    EXPECT_EQ(percent_encoded("\xE9%"), "%E9%25");

    // A frequency that is empty or holds only blanks gives no address, as does a state index below
    // 0 or at 56, one past Wyoming's 55.
    EXPECT_FALSE(fcc_lookup_address(position_of("TX"), ""));
    EXPECT_FALSE(fcc_lookup_address(position_of("TX"), "   "));
    EXPECT_FALSE(fcc_lookup_address(-1, "155.475"));
    EXPECT_FALSE(fcc_lookup_address(56, "155.475"));
}

TEST(FccLookup, TheStateIsKeptInTheSettings)
{
    MemorySettingsStore store;
    // A store with nothing saved reads as index 1, the position of Alabama.
    EXPECT_EQ(read_fcc_state(store), 1);
    EXPECT_EQ(kFccStates[1], "AL");
    write_fcc_state(store, position_of("WY"));
    EXPECT_EQ(read_fcc_state(store), 55);
    // An index past the table, a negative index and a stored code instead of a number each fall
    // back to kDefaultFccState.
    for (const std::string broken : { "77", "-3", "TX" }) {
        write_setting(store, std::string(kFccStateSetting), broken);
        EXPECT_EQ(read_fcc_state(store), kDefaultFccState) << broken;
    }
}

TEST(FccLookup, GoOpensTheAddressAndSaysWhenNoBrowserStarts)
{
    test::RecordingOpener opener;
    test::ScriptedPrompter prompter;
    // With no address the result is Nothing: nothing is opened and no message is shown.
    EXPECT_EQ(fcc_lookup_go(position_of("TX"), "", opener, prompter), LookupResult::Nothing);
    EXPECT_TRUE(opener.urls.empty());

    EXPECT_EQ(fcc_lookup_go(position_of("TX"), "155.475", opener, prompter), LookupResult::Opened);
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_TRUE(opener.urls[0].ends_with("state=TX&freq=155.475"));
    EXPECT_TRUE(prompter.messages().empty());

    // When the opener reports failure, the result is Failed and exactly one message is shown, and
    // that message quotes the address.
    opener.works = false;
    EXPECT_EQ(fcc_lookup_go(position_of("TX"), "155.475", opener, prompter), LookupResult::Failed);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find(opener.urls.back()), std::string::npos);
}

} // namespace
} // namespace kyn
