// Channel entry without a window: keys per column and path, Enter with its rules and
// navigation, shortcuts, cycling, double clicks, the marking and Escape.
#include "editor/channel_entry.h"

#include <gtest/gtest.h>

namespace kyn {
namespace {

// Conventional columns.
constexpr int kFreq = 1, kName = 2, kLockOut = 3, kTone = 4, kToneLockOut = 5, kAtt = 6, kAlert = 7,
              kAlertLevel = 8, kStep = 9, kMode = 10, kPriority = 11, kComments = 12;

// entry is declared after grids, marks and options, so the objects it is built on exist first.
// Each test starts on a conventional system of type 0.
class Entry : public ::testing::Test {
protected:
    Entry() { use(SystemKind::Conventional, 0); }

    void use(SystemKind kind, int type)
    {
        grids.switch_kind(kind);
        entry.set_system(kind, type);
    }
    void options_off(std::initializer_list<SoftOption> list)
    {
        for (SoftOption o : list)
            options.set(o, false);
    }
    /// Types a text into the grid at a cell, key by key; returns how many keys were taken.
    int type(CellRef at, std::string_view text, const CellList& selection = {})
    {
        // Each key goes through type_char on group 1; refused keys are left out of the count.
        int taken = 0;
        for (char c : text)
            taken += entry.type_char(1, selection, at, c).accepted ? 1 : 0;
        return taken;
    }
    const std::string& cell(int row, int column, int group = 1) const
    {
        return grids.group(group).cell(row, column);
    }
    void set(int row, int column, const std::string& text) { grids.group(1).set_cell(row, column, text); }

    EditorGrids grids;
    CellMarks marks;
    SoftwareOptions options;
    ChannelEntry entry { grids, marks, options };
};

TEST(EntryKeys, AcceptedCharactersPerColumnKindAndPath)
{
    struct Case {
        ColumnKind column;
        SystemKind kind;
        EntryPath path;
        char key;
        char expected; ///< 0 when refused
    };
    using C = ColumnKind;
    using K = SystemKind;
    using P = EntryPath;
    // A comma becomes a point for frequencies, except in the race cell editor and on the strip,
    // which takes '-' instead. Trunked frequencies take 'i' and 'I' in the table, but '/' only in
    // the editor or on the strip. Names refuse a comma and a double quote, and comments refuse
    // escape, DEL and a byte such as 0xE9.
    const Case cases[] = {
        { C::Frequency, K::Conventional, P::Table, '7', '7' },
        { C::Frequency, K::Conventional, P::Table, ',', '.' },
        { C::Frequency, K::Conventional, P::Table, 'a', 0 },
        { C::Frequency, K::Conventional, P::CellEditor, ',', '.' },
        { C::Frequency, K::Race, P::CellEditor, ',', 0 },
        { C::Frequency, K::Race, P::Table, ',', '.' },
        { C::Frequency, K::Conventional, P::Strip, ',', 0 },
        { C::Frequency, K::Conventional, P::Strip, '-', '-' },
        { C::Frequency, K::Trunked, P::Table, 'i', 'i' },
        { C::Frequency, K::Trunked, P::Table, 'I', 'I' },
        { C::Frequency, K::Trunked, P::Table, '/', 0 },
        { C::Frequency, K::Trunked, P::CellEditor, '/', '/' },
        { C::Frequency, K::Trunked, P::Strip, '/', '/' },
        { C::Frequency, K::Trunked, P::Table, 'x', 0 },
        { C::Name, K::Conventional, P::Table, 'x', 'x' },
        { C::Name, K::Conventional, P::Table, ' ', ' ' },
        { C::Name, K::Conventional, P::Table, '~', '~' },
        { C::Name, K::Conventional, P::Table, ',', 0 },
        { C::Name, K::Conventional, P::CellEditor, '"', 0 },
        { C::Comments, K::Trunked, P::Strip, '\x1b', 0 },
        { C::Comments, K::Trunked, P::Strip, '\x7f', 0 },
        { C::Comments, K::Trunked, P::Strip, '\xe9', 0 },
        { C::Tone, K::Conventional, P::Table, '.', '.' },
        { C::Tone, K::Conventional, P::Table, 'S', 0 },
        { C::LockOut, K::Conventional, P::Table, 'O', 0 },
    };
    for (const auto& c : cases) {
        const auto got = accept_key(c.column, c.kind, c.path, c.key);
        // value_or(0) turns a refused key into 0 so it can be compared with the expected value.
        EXPECT_EQ(got.value_or(0), c.expected)
            << static_cast<int>(c.column) << " " << static_cast<int>(c.kind) << " "
            << static_cast<int>(c.path) << " key " << int(c.key);
    }
}

TEST_F(Entry, FrequencyTypedIntoTheTableIsNormalisedWithDefaultsAndBandPlan)
{
    // With FreqAutoEdit off, typed keys go into the cell instead of opening the frequency editor.
    options_off({ SoftOption::FreqAutoEdit });
    BandPlan plan;
    plan.rules[0] = { true, "150.0000", "160.0000", 2, 0 };
    plan.rules[1] = { true, "155.0000", "156.0000", 1, 0 };
    entry.set_band_plan(plan);
    DefaultData defaults;
    defaults.value = { 1, 0, 0, 1, 0, 0, 0, 0 };
    // The default data fills empty columns on Enter; switching off this entry leaves ATT empty.
    defaults.on[2] = false; // ATT left alone
    entry.set_default_data(defaults);

    // The comma becomes a point and 'x' is refused, so five of the six keys count.
    EXPECT_EQ(type({ 1, kFreq }, "155,5x"), 5);
    EXPECT_EQ(cell(1, kFreq), "155.5");
    // Enter pads to four decimals, takes mode and step from the band plan, fills the defaults and
    // moves down one row in the same column.
    const EnterResult moved = entry.enter_in_table(1, { 1, kFreq });
    EXPECT_EQ(cell(1, kFreq), "155.5000");
    EXPECT_EQ(cell(1, kMode), "FM"); // the later rule wins
    EXPECT_EQ(cell(1, kStep), "Auto");
    EXPECT_EQ(cell(1, kLockOut), "On");
    EXPECT_EQ(cell(1, kToneLockOut), "Off");
    EXPECT_EQ(cell(1, kAtt), "");
    EXPECT_EQ(cell(1, kAlert), "On");
    EXPECT_EQ(cell(1, kAlertLevel), "Auto");
    EXPECT_EQ(cell(1, kName), ""); // option 9 is off
    EXPECT_EQ(moved.next, (CellRef { 2, kFreq }));

    type({ 2, kFreq }, "151.0");
    entry.enter_in_table(1, { 2, kFreq });
    // 151.0 lies only in rule 0, whose mode 2 gives NFM.
    EXPECT_EQ(cell(2, kMode), "NFM");

    // No decimal point: MHz above the last band.
    type({ 3, kFreq }, "1518125");
    entry.enter_in_table(1, { 3, kFreq });
    EXPECT_EQ(cell(3, kFreq), "1300.0000");
}

TEST_F(Entry, FrequencyCellTakesTenCharactersAndClearsEmpty)
{
    options_off({ SoftOption::FreqAutoEdit });
    // Eleven characters are typed; the first ten are taken and the final '0' is refused.
    EXPECT_EQ(type({ 1, kFreq }, "123.4567890"), 10);
    EXPECT_EQ(cell(1, kFreq), "123.456789");
    set(2, kFreq, "Empty");
    // Typing into a cell that reads "Empty" replaces it instead of appending.
    type({ 2, kFreq }, "4");
    EXPECT_EQ(cell(2, kFreq), "4");
    entry.backspace(1, {}, { 2, kFreq });
    EXPECT_EQ(cell(2, kFreq), "");
    // Enter on a zero value stores nothing and fills nothing.
    type({ 3, kFreq }, "0");
    entry.enter_in_table(1, { 3, kFreq });
    EXPECT_EQ(cell(3, kFreq), "0");
    EXPECT_EQ(cell(3, kStep), "");
}

TEST_F(Entry, KeysOpenTheEditorsWhenTheOptionsSaySo)
{
    set(1, kFreq, "151");
    // FreqAutoEdit is on by default, so a comma opens the frequency editor seeded with the cell
    // text plus ".", and the cell stays as it was.
    TypeResult r = entry.type_char(1, {}, { 1, kFreq }, ',');
    EXPECT_EQ(r.open_editor, CellEditor::Frequency);
    EXPECT_EQ(r.editor_text, "151.");
    EXPECT_EQ(cell(1, kFreq), "151"); // the cell itself waits for the editor
    EXPECT_EQ(entry.type_char(1, {}, { 1, kFreq }, ' ').editor_text, "151"); // a blank is dropped
    EXPECT_FALSE(entry.type_char(1, {}, { 1, kFreq }, 'x').accepted);

    // A key in the name column opens the text editor and asks for name suggestions.
    r = entry.type_char(1, {}, { 1, kName }, 'P');
    EXPECT_EQ(r.open_editor, CellEditor::Text);
    EXPECT_TRUE(r.name_suggestions);
    EXPECT_EQ(entry.type_char(1, {}, { 1, kComments }, 'c').open_editor, CellEditor::Text);
    EXPECT_EQ(entry.type_char(1, {}, { 1, kTone }, '7').open_editor, CellEditor::Tone);
    // A blank typed into the tone column is refused.
    EXPECT_FALSE(entry.type_char(1, {}, { 1, kTone }, ' ').accepted);
}

TEST_F(Entry, EditorStoresFrequencyWithNameRuleDefaultsAndAutoButNoBandPlan)
{
    options.set(SoftOption::NameCopiesFrequency, true);
    BandPlan plan;
    plan.rules[0] = { true, "150.0000", "160.0000", 3, 4 };
    entry.set_band_plan(plan);
    // Stored from the editor, the frequency gets the "Off" and Auto defaults, although the band
    // plan covers 151.8125 with mode 3 and step 4. The editor path does not apply the band plan.
    entry.store_from_editor(1, { 1, kFreq }, CellEditor::Frequency, "151.8125");
    EXPECT_EQ(cell(1, kFreq), "151.8125");
    EXPECT_EQ(cell(1, kName), "151.8125 MHz");
    EXPECT_EQ(cell(1, kLockOut), "Off");
    EXPECT_EQ(cell(1, kToneLockOut), "Off");
    EXPECT_EQ(cell(1, kAtt), "Off");
    EXPECT_EQ(cell(1, kAlert), "Off");
    EXPECT_EQ(cell(1, kStep), "Auto");
    EXPECT_EQ(cell(1, kMode), "Auto");

    set(2, kName, "Kept");
    // An existing name is not replaced by the frequency, and "1518125" gives 1300.0000 as it does
    // in the table.
    entry.store_from_editor(1, { 2, kFreq }, CellEditor::Frequency, "1518125");
    EXPECT_EQ(cell(2, kFreq), "1300.0000");
    EXPECT_EQ(cell(2, kName), "Kept");
}

TEST_F(Entry, ToneEnterStoresTheNearestToneAndMarksAChange)
{
    options_off({ SoftOption::ToneAutoEdit });
    struct Case {
        const char* typed;
        const char* stored;
        bool marked;
    };
    // Each case uses the next row. A cell is marked when the stored tone differs from what was
    // typed: "71" becomes "071" and "70.0" becomes "69.3", while "023" is stored as typed and left
    // unmarked.
    int row = 1;
    for (const auto& c :
        { Case { "71", "071", true }, Case { "70.0", "69.3", true }, Case { "023", "023", false } }) {
        type({ row, kTone }, c.typed);
        entry.enter_in_table(1, { row, kTone });
        EXPECT_EQ(cell(row, kTone), c.stored) << c.typed;
        EXPECT_EQ(marks.marked(1, row, kTone), c.marked) << c.typed;
        ++row;
    }
    // The tone editor stores through the same rule.
    entry.store_from_editor(1, { 5, kTone }, CellEditor::Tone, "75");
    EXPECT_EQ(cell(5, kTone), "074");
    EXPECT_TRUE(marks.marked(1, 5, kTone));
}

TEST_F(Entry, NameLongerThanSixteenIsMarkedRefusesKeysAndEnterCutsIt)
{
    options_off({ SoftOption::NameAutoEdit });
    // All 17 keys are taken, and going past 16 marks the cell.
    EXPECT_EQ(type({ 1, kName }, "ABCDEFGHIJKLMNOPQ"), 17);
    EXPECT_TRUE(marks.marked(1, 1, kName));
    // Once the name is over the limit, further keys are refused.
    EXPECT_FALSE(entry.type_char(1, {}, { 1, kName }, 'R').accepted);
    // Backspace brings the name back to 16 and clears the mark.
    entry.backspace(1, {}, { 1, kName });
    EXPECT_FALSE(marks.marked(1, 1, kName));
    type({ 1, kName }, "Q");
    // Enter keeps the first 16 characters and clears the mark.
    entry.enter_in_table(1, { 1, kName });
    EXPECT_EQ(cell(1, kName), "ABCDEFGHIJKLMNOP");
    EXPECT_FALSE(marks.marked(1, 1, kName));

    // The text editor stores what it holds and marks it when too long.
    entry.store_from_editor(1, { 2, kComments }, CellEditor::Text, std::string(33, 'c'));
    // Thirty-three characters are over the comment limit; the strip test shows 32 kept.
    EXPECT_TRUE(marks.marked(1, 2, kComments));
}

TEST_F(Entry, EscapePutsBackTheTextTypingBeganWith)
{
    options_off({ SoftOption::FreqAutoEdit, SoftOption::NameAutoEdit });
    set(1, kName, "Old");
    type({ 1, kName }, "er");
    EXPECT_EQ(cell(1, kName), "Older");
    // The first call puts back the text saved when typing began; the second returns false because
    // nothing saved is left.
    EXPECT_TRUE(entry.restore_saved());
    EXPECT_EQ(cell(1, kName), "Old");
    EXPECT_FALSE(entry.restore_saved());
}

TEST_F(Entry, TrunkedIdsReplaceAfterEnterAndGetTheirDefaults)
{
    // Trunked systems are used with type 3 throughout these tests.
    use(SystemKind::Trunked, 3);
    options_off({ SoftOption::FreqAutoEdit });
    // Both 'i' and '5' are accepted in the trunked frequency column.
    EXPECT_EQ(type({ 1, 1 }, "i5"), 2);
    const EnterResult r = entry.enter_in_table(1, { 1, 1 });
    // Enter stores "700005" and fills columns 3 and 4 with "Off".
    EXPECT_EQ(cell(1, 1), "700005");
    EXPECT_EQ(cell(1, 3), "Off");
    EXPECT_EQ(cell(1, 4), "Off");
    type({ 2, 1 }, "16001");
    entry.enter_in_table(1, { 2, 1 });
    // Enter on "16001" fills column 7 with this text.
    EXPECT_EQ(cell(2, 7), "16000+1=All TalkGroup");
    // The first key after Enter replaces the cell; nine characters at most.
    set(3, 1, "999");
    // Ten keys are typed and nine taken, and the earlier "999" is replaced.
    EXPECT_EQ(type({ 3, 1 }, "1234567890"), 9);
    EXPECT_EQ(cell(3, 1), "123456789");
    EXPECT_EQ(r.next, (CellRef { 2, 1 }));
}

struct NavCase {
    SystemKind kind;
    ColumnKind column;
    std::vector<SoftOption> options_on;
    CellRef expected; ///< from line 3
};

// Lets gtest print a failing case as its kind, column and option numbers.
void PrintTo(const NavCase& c, std::ostream* os)
{
    *os << "kind " << static_cast<int>(c.kind) << " column " << static_cast<int>(c.column) << " options";
    for (SoftOption o : c.options_on)
        *os << " " << soft_option_number(o);
}

class Navigation : public ::testing::TestWithParam<NavCase> { };

TEST_P(Navigation, EnterMovesWhereTheOptionsSay)
{
    const NavCase& c = GetParam();
    EditorGrids grids;
    CellMarks marks;
    SoftwareOptions options;
    // All six navigation options are cleared first, so each case's list alone decides where Enter
    // goes.
    for (SoftOption o :
        { SoftOption::FreqEnterToName, SoftOption::NameEnterToTone, SoftOption::NameEnterToNextLine,
            SoftOption::ToneEnterToName, SoftOption::ToneEnterToNextLine, SoftOption::FreqEnterToTone })
        options.set(o, false);
    for (SoftOption o : c.options_on)
        options.set(o, true);
    ChannelEntry entry(grids, marks, options);
    grids.switch_kind(c.kind);
    // Trunked systems use type 3 and the others type 0. Only the next cell from row 3 is compared.
    entry.set_system(c.kind, c.kind == SystemKind::Trunked ? 3 : 0);
    const int column = column_of(c.kind, c.column);
    EXPECT_EQ(entry.navigate(1, { 3, column }).next, c.expected);
}

using C = ColumnKind;
using K = SystemKind;
using O = SoftOption;
// A race system with FreqEnterToName still moves down to (4, 1), while a conventional one moves to
// (3, 2). Trunked NameEnterToTone moves down, and Comments and Mode move down whatever options are
// set.
INSTANTIATE_TEST_SUITE_P(EveryOption, Navigation,
    ::testing::Values(NavCase { K::Conventional, C::Frequency, {}, { 4, 1 } },
        NavCase { K::Conventional, C::Frequency, { O::FreqEnterToName }, { 3, 2 } },
        NavCase { K::Conventional, C::Frequency, { O::FreqEnterToTone }, { 3, 4 } },
        NavCase { K::Race, C::Frequency, { O::FreqEnterToTone }, { 3, 4 } },
        NavCase { K::Race, C::Frequency, { O::FreqEnterToName }, { 4, 1 } },
        NavCase { K::Trunked, C::Frequency, { O::FreqEnterToName }, { 3, 2 } },
        NavCase { K::Trunked, C::Frequency, {}, { 4, 1 } },
        NavCase { K::Conventional, C::Name, {}, { 4, 2 } },
        NavCase { K::Conventional, C::Name, { O::NameEnterToTone }, { 3, 4 } },
        NavCase { K::Conventional, C::Name, { O::NameEnterToNextLine }, { 4, 1 } },
        NavCase { K::Trunked, C::Name, { O::NameEnterToTone }, { 4, 2 } },
        NavCase { K::Conventional, C::Comments,
            { O::FreqEnterToName, O::NameEnterToNextLine, O::ToneEnterToNextLine }, { 4, 12 } },
        NavCase { K::Trunked, C::Comments, {}, { 4, 7 } }, NavCase { K::Conventional, C::Tone, {}, { 4, 4 } },
        NavCase { K::Conventional, C::Tone, { O::ToneEnterToName }, { 3, 2 } },
        NavCase { K::Conventional, C::Tone, { O::ToneEnterToNextLine }, { 4, 1 } },
        NavCase { K::Conventional, C::Mode, { O::FreqEnterToName, O::FreqEnterToTone }, { 4, 10 } }));

TEST_F(Entry, EnterOnTheLastLineAddsASlotBelowTwoHundred)
{
    GroupGrid& g = grids.group(1);
    g.set_slots(20);
    // Each round starts on the last slot the previous round added: 20, then 21, then 22. Column 0
    // of the new row gets its number as text.
    for (int column : { kFreq, kName, kComments }) {
        const int slots = g.slots();
        const EnterResult r = entry.navigate(1, { slots, column });
        EXPECT_TRUE(r.slot_added);
        EXPECT_EQ(g.slots(), slots + 1);
        EXPECT_EQ(g.cell(slots + 1, 0), std::to_string(slots + 1));
        EXPECT_EQ(r.next, (CellRef { slots + 1, column }));
    }
    // The tone column and a full group stay on the last line.
    EXPECT_FALSE(entry.navigate(1, { g.slots(), kTone }).slot_added);
    // With 200 slots no slot is added and the cursor stays on row 200.
    g.set_slots(200);
    const EnterResult full = entry.navigate(1, { 200, kFreq });
    EXPECT_FALSE(full.slot_added);
    EXPECT_EQ(full.next, (CellRef { 200, kFreq }));
    EXPECT_EQ(g.slots(), 200);
}

TEST_F(Entry, ShortcutsSetTheSelectionOfTheCursorColumn)
{
    CellList ten;
    for (int row = 1; row <= 10; ++row)
        ten.push_back({ row, kLockOut });
    // Ten lock-out cells are selected along with one name cell.
    ten.push_back({ 1, kName }); // another column kind is not touched
    // 'o' sets "On" in each selected cell of the cursor's column, and the name cell is untouched.
    EXPECT_TRUE(entry.shortcut(1, ten, { 1, kLockOut }, 'o'));
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(cell(row, kLockOut), "On") << row;
    EXPECT_EQ(cell(1, kName), "");

    struct Case {
        int column;
        char key;
        const char* expected;
    };
    // A key depends on the column: 'F' gives "Off" for tone lock-out but "FM" for mode, and both
    // 'u' and 'T' give "Auto".
    for (const auto& c : { Case { kAtt, '1', "On" }, Case { kToneLockOut, 'F', "Off" },
             Case { kAlert, 'n', "On" }, Case { kAlert, '0', "Off" }, Case { kMode, 'u', "Auto" },
             Case { kMode, 'T', "Auto" }, Case { kMode, 'm', "FM" }, Case { kMode, 'F', "FM" },
             Case { kMode, 'w', "WFM" }, Case { kMode, 'A', "AM" }, Case { kMode, 'n', "NFM" } }) {
        EXPECT_TRUE(entry.shortcut(1, {}, { 2, c.column }, c.key)) << c.key;
        EXPECT_EQ(cell(2, c.column), c.expected) << c.column << " " << c.key;
    }
    // 'O' is refused for Step and for Mode.
    EXPECT_FALSE(entry.shortcut(1, {}, { 2, kStep }, 'O'));
    EXPECT_FALSE(entry.shortcut(1, {}, { 2, kMode }, 'O'));

    // A race system is used with type 12.
    use(SystemKind::Race, 12);
    EXPECT_TRUE(entry.shortcut(1, {}, { 3, kMode }, 'W'));
    EXPECT_EQ(cell(3, kMode), "FM"); // race systems have no WFM
}

TEST_F(Entry, SpaceAndKeypadStepThroughTheColumnsLists)
{
    struct Case {
        int column;
        const char* from;
        EditKey key;
        const char* expected;
    };
    for (const auto& c : {
             // The lists wrap around: Alert "3", Mode "WFM", Alert level "15" and Tone "754" step
             // to the first entry, while Shift+Space on the first entry stays there. Keypad plus
             // and minus move the tone between "" and "88.5", and plus on "734" gives "".
             Case { kLockOut, "Off", EditKey::Space, "On" },
             Case { kLockOut, "On", EditKey::ShiftSpace, "Off" },
             Case { kAlert, "3", EditKey::Space, "Off" },
             Case { kMode, "WFM", EditKey::Space, "Auto" },
             Case { kTone, "", EditKey::Space, "Search" },
             Case { kTone, "Search", EditKey::ShiftSpace, "" },
             Case { kTone, "", EditKey::ShiftSpace, "" }, // the first entry stays first
             Case { kTone, "754", EditKey::Space, "" },
             Case { kTone, "", EditKey::KeypadPlus, "88.5" },
             Case { kTone, "88.5", EditKey::KeypadMinus, "" },
             Case { kTone, "734", EditKey::KeypadPlus, "" },
             Case { kStep, "Auto", EditKey::Space, "5.0" },
             Case { kStep, "6.25", EditKey::ShiftSpace, "5.0" },
             Case { kAlertLevel, "15", EditKey::Space, "Auto" },
         }) {
        set(1, c.column, c.from);
        EXPECT_TRUE(entry.special_key(1, {}, { 1, c.column }, c.key)) << c.column << " " << c.from;
        EXPECT_EQ(cell(1, c.column), c.expected) << c.column << " " << c.from;
    }
    // Name and Priority have no list to step through, and the keypad keys do nothing in the step
    // column.
    EXPECT_FALSE(entry.special_key(1, {}, { 1, kName }, EditKey::Space));
    EXPECT_FALSE(entry.special_key(1, {}, { 1, kPriority }, EditKey::Space));
    EXPECT_FALSE(entry.special_key(1, {}, { 1, kStep }, EditKey::KeypadPlus));
}

TEST_F(Entry, DeleteClearsEverySelectedCell)
{
    set(1, kFreq, "151.8125");
    set(2, kName, "x");
    // The mark on the name cell must be cleared along with the selected cells.
    marks.set(1, 2, kName, true);
    // The selection spans two columns, and Delete clears both cells.
    EXPECT_TRUE(entry.special_key(1, { { 1, kFreq }, { 2, kName } }, { 1, kFreq }, EditKey::Delete));
    EXPECT_EQ(cell(1, kFreq), "");
    EXPECT_EQ(cell(2, kName), "");
    EXPECT_TRUE(marks.empty());
}

TEST_F(Entry, DoubleClickPerColumn)
{
    set(1, kPriority, "");
    // A double click toggles Priority between "" and "PRI".
    EXPECT_TRUE(entry.double_click(1, {}, { 1, kPriority }).changed);
    EXPECT_EQ(cell(1, kPriority), "PRI");
    entry.double_click(1, {}, { 1, kPriority });
    EXPECT_EQ(cell(1, kPriority), "");

    set(1, kTone, "67.0");
    // A double click on a tone steps "67.0" to "69.3" and also opens the tone editor.
    const DoubleClickResult tone = entry.double_click(1, {}, { 1, kTone });
    EXPECT_EQ(cell(1, kTone), "69.3");
    EXPECT_EQ(tone.open_editor, CellEditor::Tone); // option 10

    set(1, kStep, "100.0");
    // "100.0" wraps round to "Auto".
    entry.double_click(1, {}, { 1, kStep });
    EXPECT_EQ(cell(1, kStep), "Auto");

    EXPECT_EQ(entry.double_click(1, {}, { 1, kFreq }).open_editor, CellEditor::Frequency);
    EXPECT_EQ(entry.double_click(1, {}, { 1, kName }).open_editor, CellEditor::Text);
    // Several lines: no editor (sorting them is an editing command).
    EXPECT_EQ(
        entry.double_click(1, { { 1, kFreq }, { 2, kFreq } }, { 1, kFreq }).open_editor, CellEditor::None);
    // A double click on a comment changes nothing.
    EXPECT_FALSE(entry.double_click(1, {}, { 1, kComments }).changed);
    options_off({ SoftOption::FreqF2Edit });
    // With FreqF2Edit off, a double click opens no frequency editor.
    EXPECT_EQ(entry.double_click(1, {}, { 1, kFreq }).open_editor, CellEditor::None);
}

TEST_F(Entry, EditStripWritesIntoTheSelection)
{
    const CellList two { { 1, kFreq }, { 2, kFreq } };
    // The strip writes each selected cell and turns the comma into a point.
    entry.strip_frequency(1, two, { 1, kFreq }, "151,8125");
    EXPECT_EQ(cell(2, kFreq), "151.8125");
    // Comments from the strip are cut to 32 characters.
    entry.strip_text(1, { { 3, kComments } }, { 3, kComments }, std::string(40, 'c'));
    EXPECT_EQ(cell(3, kComments), std::string(32, 'c'));
    // The strip tone "100" is stored as "074", and "Search" is kept as it is.
    entry.strip_tone(1, {}, { 1, kTone }, "100");
    EXPECT_EQ(cell(1, kTone), "074");
    entry.strip_tone(1, {}, { 1, kTone }, "Search");
    EXPECT_EQ(cell(1, kTone), "Search");
    // choose writes the value into every selected mode cell.
    entry.choose(1, { { 1, kMode }, { 2, kMode } }, { 1, kMode }, "AM");
    EXPECT_EQ(cell(2, kMode), "AM");
    // A name from the history list never brings a comma or a double quote along.
    entry.choose(1, {}, { 4, kName }, "Fire, \"North\"");
    EXPECT_EQ(cell(4, kName), "Fire_ _North_");

    use(SystemKind::Trunked, 3);
    // On a trunked system the strip stores "i5" as "700005", the same as Enter.
    entry.strip_frequency(1, {}, { 1, 1 }, "i5");
    EXPECT_EQ(cell(1, 1), "700005");
}

TEST_F(Entry, NameSuggestionsComeFromTheHistoryWithOption6)
{
    // The history is loaded from CRLF-separated lines.
    entry.history().load_text("Police\r\nFire\r\nPolice Tac\r\npolice\r\n");
    // The blanks around the typed text are ignored. "Police" and "Police Tac" are offered in
    // history order, while "Fire" and the lower-case "police" are not.
    EXPECT_EQ(entry.name_suggestions("  Pol "), (std::vector<std::string> { "Police", "Police Tac" }));
    // With NameSuggestions off, nothing is offered.
    options_off({ SoftOption::NameSuggestions });
    EXPECT_TRUE(entry.name_suggestions("Pol").empty());
}

} // namespace
} // namespace kyn
