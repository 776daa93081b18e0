/*
 * Reads and writes the System Creator's remembered list positions, computes its channel total, and
 * makes the new systems. Choices are list positions and are clamped into their lists before use.
 * create_systems empties the workspace and then, for each system number, writes an empty work
 * file, creates the table record and fills its groups and parameters. It stops at the first work
 * file that cannot be written.
 */
#include "browser/system_creator.h"

#include "core/text.h"

#include <algorithm>

namespace kyn {

namespace {

constexpr const char* kTypeSetting = "f_newsys1";
constexpr const char* kGroupsSetting = "f_newsys2";
constexpr const char* kChannelsSetting = "f_newsys3";
constexpr int kRaceCreatorType = 12;

int stored_position(const SettingsStore& store, const char* name, int fallback, int count)
{
    // A missing setting reads as the fallback. Text that does not start with a number, or a
    // position outside 0..count-1, also gives the fallback: a stored "150" for groups (count 99)
    // gives 9.
    const std::string text = trimmed(read_setting(store, name, std::to_string(fallback)));
    if (!starts_with_number(text))
        return fallback;
    const int p = leading_int(text);
    return p >= 0 && p < count ? p : fallback;
}

template <typename List> int at(const List& list, int position)
{
    // An out-of-range position is clamped to the first or last element, so position 7 among the
    // five channel counts gives 200.
    return list[static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(list.size()) - 1))];
}

SystemKind creator_kind(int type)
{
    // Type position 0 is conventional, 12 is race, and every other position is trunked.
    if (type == 0)
        return SystemKind::Conventional;
    return type == kRaceCreatorType ? SystemKind::Race : SystemKind::Trunked;
}

} // namespace

CreatorChoice remembered_creator_choice(const SettingsStore& store)
{
    CreatorChoice choice;
    choice.type = stored_position(store, kTypeSetting, 0, static_cast<int>(creator_type_list.size()));
    choice.groups = stored_position(store, kGroupsSetting, 9, kCreatorGroupCounts);
    choice.channels
        = stored_position(store, kChannelsSetting, 1, static_cast<int>(creator_channel_counts.size()));
    return choice;
}

void remember_creator_choice(SettingsStore& store, const CreatorChoice& choice)
{
    write_setting(store, kTypeSetting, num(choice.type));
    write_setting(store, kGroupsSetting, num(choice.groups));
    write_setting(store, kChannelsSetting, num(choice.channels));
}

std::string_view channels_caption(int type)
{
    return type <= 1 ? "Channels/Group" : "ID's/Group";
}

CreatorTotal creator_total(const CreatorChoice& choice)
{
    CreatorTotal total;
    // Group position p means p+1 groups. Position 9 with channel position 1 gives 10 × 20 = 200
    // channels.
    total.channels = (std::clamp(choice.groups, 0, kCreatorGroupCounts - 1) + 1)
        * at(creator_channel_counts, choice.channels);
    // Conventional systems (type 0) are never warned about.
    total.warning = total.channels > kLimits.records && choice.type != 0;
    return total;
}

int create_systems(Workspace& ws, Prompter& prompter, SettingsStore& store, const CreatorChoice& choice,
    const QuickSaveCommand& quick_save)
{
    if (trimmed(choice.name).empty()) {
        prompter.message(std::string(kCreatorNameMissing));
        return 0;
    }
    // Closing every system loses what was not saved: the question Close All Systems asks.
    if (!ws.tree().systems().empty() && !ask_quick_save_first(prompter, quick_save))
        return 0;

    // The open systems are gone before anything is written, so a later failure leaves no old
    // systems open. The choice is remembered even when no system is then made.
    ws.tree().clear();
    ws.clear_all_systems();
    ws.set_profile("");
    remember_creator_choice(store, choice);

    const int type = std::clamp(choice.type, 0, static_cast<int>(creator_type_list.size()) - 1);
    const SystemKind kind = creator_kind(type);
    // The group count is also capped by group_count for the chosen kind.
    const int groups = std::min(std::clamp(choice.groups, 0, kCreatorGroupCounts - 1) + 1, group_count(kind));
    const int slots = at(creator_channel_counts, choice.channels);
    const int systems = std::min(at(creator_system_counts, choice.systems), kSystemLimit);

    int made = 0;
    for (int k = 1; k <= systems; ++k) {
        // The work file is written before the table record exists. On failure the loop ends and
        // the systems already made stay.
        WorkFileWrite written { ws.work_file(k),
            write_work_file(ws.work_file(k), empty_work_file_lines(slots, groups, kind)) };
        if (!written) {
            report_work_file_failure(prompter, written);
            break;
        }
        ws.new_system_record(choice.name, groups, k, kind);
        SystemRecord& s = ws.system(k);
        for (int g = 1; g <= groups; ++g) {
            // Quick keys run 1..9 and then 0, so group 10 gets "0" and group 11 gets "1".
            s.groups[g][group_field::quick_key] = num(g % 10);
            // System 2's group 3 is named "Group 2 3".
            ws.rename_group(k, g, "Group " + num(k) + " " + num(g));
        }
        auto& p = s.params;
        // System 3 of "test" is named "test3". Its quick key is k modulo 100, so system 100 gets
        // "0".
        p[param::name] = choice.name + num(k);
        p[param::quick_key] = num(k % 100);
        p[param::hold_time] = "2";
        p[5] = "2";
        p[param::type] = num(type);
        p[param::kind] = kind_number(kind);
        p[param::group_keys] = "1111111111";
        p[16] = "0";
        p[17] = "8";
        if (auto* node = ws.tree().find(k))
            node->icon_type = ws.type_number(k);
        ++made;
    }
    // System 1 becomes current only when at least one system was made; the refresh is scheduled
    // either way.
    if (made > 0)
        ws.make_current(1, AfterSwitch::RebuildNodes);
    ws.schedule_refresh();
    return made;
}

} // namespace kyn
