/*
 * Carries out the tree's commands on the workspace: adding, deleting, copying and pasting groups;
 * copying, pasting and closing systems; sorting; and putting quick keys into names. Group commands
 * act on the current system only when it is also the loaded one and in the tree. Commands that
 * leave or copy the loaded system first store its grids and settings, and they stop when that
 * fails. A copied group or system stays on the workspace until it is pasted; a system paste clears
 * the copied system.
 */
#include "browser/tree_operations.h"

#include "browser/app_lifecycle.h"
#include "core/system_file_commands.h"
#include "core/text.h"
#include "core/work_file.h"
#include "editor/group_header.h"

#include <algorithm>

namespace kyn {

namespace {

/// The families of system types whose groups may be pasted into each other.
int type_family(int type)
{
    // Types 1–2, 3–7 and 8–10 each form one family, named by its lowest type. Any other type is a
    // family of its own, so type 0 matches only type 0 apart from the targets that are always
    // allowed.
    if (type >= 1 && type <= 2)
        return 1;
    if (type >= 3 && type <= 7)
        return 3;
    if (type >= 8 && type <= 10)
        return 8;
    return type;
}

int count_groups_in_use(const SystemRecord& system)
{
    int count = 0;
    for (int g = 1; g <= group_count(system.kind()); ++g)
        if (system.group_in_use(g))
            ++count;
    return count;
}

} // namespace

bool group_paste_allowed(int source_type, int target_type)
{
    // Targets of type 12 or 13 take groups copied from any type.
    if (target_type == 12 || target_type == 13)
        return true;
    return type_family(source_type) == type_family(target_type);
}

std::vector<int> quick_key_sequence(QuickKeyOrder order)
{
    std::vector<int> values;
    // Ascending gives 1..100 in order. The other order lists each decade as 10d+2..10d+10 and then
    // 10d+1.
    for (int decade = 0; decade < 10; ++decade) {
        if (order == QuickKeyOrder::Ascending) {
            for (int v = 10 * decade + 1; v <= 10 * decade + 10; ++v)
                values.push_back(v);
            continue;
        }
        // Scanner keys 10d+1 .. 10d+9, then 10d: the key "0" ends each row of the keypad.
        for (int v = 10 * decade + 2; v <= 10 * decade + 10; ++v)
            values.push_back(v);
        // For example, the first two decades come out as 2..10, 1, 12..20, 11.
        values.push_back(10 * decade + 1);
    }
    return values;
}

TreeOperations::TreeOperations(
    Workspace& ws, Prompter& prompter, SystemFileCommands& files, const SettingsStore& settings)
    : m_ws(ws)
    , m_prompter(prompter)
    , m_files(files)
    , m_settings(settings)
{
}

bool TreeOperations::store_loaded_or_report()
{
    return kyn::store_loaded_or_report(m_ws, m_prompter);
}

int TreeOperations::loaded_current() const
{
    const int n = m_ws.current();
    // 0 stands for no usable system: an invalid index, a system that is not the loaded one, or one
    // that is not in the tree.
    if (!SystemTables::valid_index(n) || n != m_ws.loaded() || !m_ws.tree().contains(n))
        return 0;
    return n;
}

int TreeOperations::add_group()
{
    const int n = loaded_current();
    const int g = m_ws.free_group(n);
    // A 0 from free_group means there is no free slot, and nothing is added.
    if (g == 0)
        return 0;
    // A new group gets an empty quick key and a name taken from its slot: slot 4 becomes "New
    // Group4".
    put_group_in_use(n, g, "New Group" + num(g), "");
    return g;
}

void TreeOperations::put_group_in_use(int n, int g, const std::string& name, const std::string& quick_key)
{
    SystemRecord& system = m_ws.system(n);
    auto& fields = system.groups[static_cast<std::size_t>(g)];
    fields[group_field::name] = name;
    fields[group_field::quick_key] = quick_key;
    fields[group_field::in_use] = "1";
    // The table fields are set first; then the tree node, the grid tab and its caption, and the
    // grids' count of groups in use follow.
    m_ws.tree().add_group(n, g, name);
    m_ws.grids().set_tab_visible(g, true);
    m_ws.grids().set_tab_caption(g, name);
    m_ws.grids().set_groups_in_use(count_groups_in_use(system));
    m_ws.update_content_flags();
    m_ws.schedule_refresh();
}

bool TreeOperations::delete_group()
{
    const int n = loaded_current();
    const int g = m_ws.selected_group();
    if (n == 0 || m_ws.category() != NodeCategory::Group || g < 1)
        return false;
    // Any answer but Yes leaves the group in place.
    if (m_prompter.question(
            std::string(kDeleteGroupQuestion), std::string(kDeleteGroupTitle), Prompter::Icon::Error, false)
        != Prompter::Answer::Yes)
        return false;
    kyn::delete_group(m_ws, g);
    return true;
}

bool TreeOperations::copy_group()
{
    const int n = loaded_current();
    const int g = m_ws.selected_group();
    if (n == 0 || m_ws.category() != NodeCategory::Group || g < 1)
        return false;
    // An open cell editor holds typed text the copy must include.
    m_ws.hooks().check_shown_group();
    const auto& fields = m_ws.system(n).groups[static_cast<std::size_t>(g)];
    // The copy holds the grid, the source's type number, the group name and the quick key. A later
    // copy replaces it.
    m_ws.set_copied_group(CopiedGroup { m_ws.grids().group(g), m_ws.type_number(n), fields[group_field::name],
        fields[group_field::quick_key] });
    return true;
}

int TreeOperations::paste_group()
{
    const auto& copied = m_ws.copied_group();
    const int n = loaded_current();
    if (!copied || n == 0)
        return 0;
    // A full target refuses without a message, before the layout is checked.
    const int g = m_ws.free_group(n);
    if (g == 0)
        return 0;
    // Trunked groups hold talk groups in other columns than the channels of conventional
    // and race groups: a group of the other layout would come out as a broken work file.
    if (!group_paste_allowed(copied->source_type, m_ws.type_number(n))
        || copied->grid.columns() != m_ws.grids().columns()) {
        m_prompter.message(std::string(kPasteGroupRefused), {}, Prompter::Icon::Warning);
        return 0;
    }
    // The grid goes into the free slot first; put_group_in_use then applies the copied name and
    // quick key.
    m_ws.grids().group(g) = copied->grid;
    put_group_in_use(n, g, copied->name, copied->quick_key);
    return g;
}

int TreeOperations::copy_system()
{
    const int n = m_ws.current();
    if (!SystemTables::valid_index(n) || !m_ws.tree().contains(n))
        return 0;
    if (!store_loaded_or_report())
        return 0;
    // Only the index is kept. The data is read from the source's work file and tables when the
    // paste happens.
    m_ws.set_copied_system(n);
    return n;
}

int TreeOperations::paste_system()
{
    const int from = m_ws.copied_system();
    if (!SystemTables::valid_index(from))
        return 0;
    // One paste per copy; a copied system closed since is gone with its data.
    const int n = m_ws.tree().contains(from) ? m_ws.next_free_index() : 0;
    if (n == 0) {
        m_ws.set_copied_system(0);
        return 0;
    }
    // The loaded system may be the copied one, and it is left: its grids and settings go
    // to its work file and tables first.
    if (!store_loaded_or_report())
        return 0;
    // Slot n is cleared before the copy and again if the work file copy fails, so no half-made
    // system is left there.
    m_ws.delete_system(n);
    if (!copy_work_file(m_ws.work_file(from), m_ws.work_file(n))) {
        m_prompter.message(
            "Paste System: the work file " + m_ws.work_file(n).string() + " could not be written.", {},
            Prompter::Icon::Error);
        m_ws.delete_system(n);
        return 0;
    }
    const SystemRecord& source = m_ws.system(from);
    SystemRecord& copy = m_ws.system(n);
    // Parameters 1..17, the trunk fields and the first three columns of each trunk frequency row
    // are copied; index 0 of each is skipped.
    for (int f = 1; f <= 17; ++f)
        copy.params[static_cast<std::size_t>(f)] = source.params[static_cast<std::size_t>(f)];
    for (int f = 1; f < kParamFields; ++f)
        copy.trunk[static_cast<std::size_t>(f)] = source.trunk[static_cast<std::size_t>(f)];
    for (int r = 1; r < kTrunkRows; ++r)
        for (int f = 1; f <= 3; ++f)
            copy.trunk_freqs[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)]
                = source.trunk_freqs[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)];
    // The number of groups copied comes from groups_of, asked whether the type is "12"; each
    // group's fields up to in_use are copied.
    const int groups = groups_of(copy.params[param::type] == "12");
    for (int g = 1; g <= groups; ++g)
        for (int f = 1; f <= group_field::in_use; ++f)
            copy.groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(f)]
                = source.groups[static_cast<std::size_t>(g)][static_cast<std::size_t>(f)];
    copy.file_name.clear();
    m_ws.tree().add_system(n, copy.name(), m_ws.type_number(n));
    m_ws.make_current(n, AfterSwitch::RebuildNodes);
    m_ws.set_copied_system(0);
    m_ws.schedule_refresh();
    return n;
}

bool TreeOperations::close_system()
{
    const int n = m_ws.current();
    if (!SystemTables::valid_index(n) || !m_ws.tree().contains(n))
        return false;
    // The first system of the tree is loaded from its work file after the close.
    if (!store_loaded_or_report())
        return false;
    // The quick save runs before the question, whatever the answer turns out to be.
    m_files.quick_save(true);
    switch (m_prompter.question(std::string(kSaveDataQuestion), "Warning", Prompter::Icon::Error, true)) {
    case Prompter::Answer::Cancel:
        return false;
    case Prompter::Answer::Yes:
        // A system whose save failed or was cancelled stays open with its data.
        if (m_files.save_system().status != SaveStatus::Saved)
            return false;
        break;
    default:
        break;
    }
    m_ws.close_system(n);
    // Success is judged by whether the node is gone from the tree after the close.
    return !m_ws.tree().contains(n);
}

bool TreeOperations::close_all_systems()
{
    m_files.quick_save(true);
    // A failed quick save's report names the files not saved: their systems stay open.
    if (!ask_quick_save_first(m_prompter, [this] { return m_files.quick_save(false).ok(); }))
        return false;
    m_ws.tree().clear();
    m_ws.clear_all_systems();
    m_ws.set_profile("");
    // The user data folder goes back to the "datadir" setting, or to the closed-data folder when
    // that setting is empty.
    const std::string stored = trimmed(read_setting(m_settings, "datadir", ""));
    m_ws.set_user_data_folder(stored.empty() ? m_ws.folders().closed_data : std::filesystem::path(stored));
    return true;
}

void TreeOperations::sort_by_name()
{
    m_ws.tree().sort_by_name();
}

bool TreeOperations::sort_by_quick_key(QuickKeyOrder order)
{
    TreeRegister& tree = m_ws.tree();
    // Sorting by name first orders systems that share a key by name. Automatic sorting is then
    // turned off before the new order goes in.
    tree.sort_by_name();
    tree.set_keep_sorted(false);
    const std::vector<int> by_name = tree.systems_in_tree_order();
    auto key_of = [this](int n) { return leading_int(m_ws.system(n).params[param::quick_key]); };
    std::vector<int> sorted;
    std::vector<int> values = quick_key_sequence(order);
    // Value 0 comes after all 100 sequence values, so systems whose key reads as 0 end the list.
    values.push_back(0);
    for (int value : values)
        for (int n : by_name)
            if (key_of(n) == value)
                sorted.push_back(n);
    tree.reorder(sorted);
    // The result is false when some system's key matched no value, leaving sorted shorter than the
    // tree.
    return sorted.size() == by_name.size();
}

bool TreeOperations::sort_cars(CarSort by)
{
    const int n = loaded_current();
    if (n == 0 || m_ws.system(n).kind() != SystemKind::Race)
        return false;
    m_ws.hooks().check_shown_group();
    sorteercar(m_ws, by == CarSort::Driver ? 3 : 4);
    m_ws.click(system_key(n));
    return true;
}

int TreeOperations::copy_quick_keys_into_names()
{
    // The settings editor's name field goes to the tables first, and is filled again
    // from them after, so that it does not write the old name back.
    if (!store_loaded_or_report())
        return 0;
    int renamed = 0;
    // Every table slot from 1 to kSystemLimit is checked, not only the current system.
    for (int n = 1; n <= kSystemLimit; ++n) {
        std::string& name = m_ws.system(n).params[param::name];
        const int value = leading_int(m_ws.system(n).params[param::quick_key]);
        if (name.empty() || value < 1)
            continue;
        // A stored key of "3" puts "2" in front, so "Fire" becomes "2Fire". A name that already
        // starts with that text is left alone.
        const std::string key = num(value - 1);
        if (name.starts_with(key))
            continue;
        name = key + name;
        // After the prefix, a name over 16 characters loses all of its spaces.
        if (name.size() > 16)
            std::erase(name, ' ');
        if (SystemNode* node = m_ws.tree().find(n))
            node->text = name;
        ++renamed;
    }
    // The settings editor is refilled only when some name changed and the current system is in the
    // tree.
    if (renamed > 0 && SystemTables::valid_index(m_ws.current()) && m_ws.tree().contains(m_ws.current()))
        m_ws.hooks().fill_settings(m_ws.current());
    m_ws.schedule_refresh();
    return renamed;
}

} // namespace kyn
