/*
 * Holds the Software Setup window's state as plain values and commits it. The constructor copies
 * the first 19 option ticks, clears the firmware-check tick and applies the exclusion rule, and
 * each set_ticked applies the rule again. Nothing reaches the options or the settings store until
 * ok(). DefaultFolderChoice, by contrast, writes a chosen folder to the workspace and to "datadir"
 * at once.
 */
#include "options/software_setup.h"

namespace kyn {

namespace {

constexpr const char* kChooseFolder = "Choose a folder:";

// The index into m_ticked and m_enabled is the option's number, so only options numbered below
// kSetupOptions may be passed.
std::size_t slot(SoftOption option)
{
    return static_cast<std::size_t>(soft_option_number(option));
}

} // namespace

std::string_view option_group_caption(OptionGroup group)
{
    switch (group) {
    case OptionGroup::FrequencyColumn:
        return "Frequency/ID Column:";
    case OptionGroup::NameColumn:
        return "Name Column:";
    case OptionGroup::CtcssColumn:
        return "CTCSS Column:";
    case OptionGroup::General:
        break;
    }
    return {};
}

SoftwareSetup::SoftwareSetup(const SoftwareOptions& options, const SettingsStore& store,
    std::string data_folder, std::string uasd_folder)
    : m_load_last(read_setting(store, "loadlast", "0") == "1")
    , m_data_folder(std::move(data_folder))
    , m_uasd_folder(std::move(uasd_folder))
{
    for (int i = 0; i < kSetupOptions; ++i)
        m_ticked[static_cast<std::size_t>(i)] = options.by_number(i);
    // Option 18 is not offered, so it opens unticked whatever its stored value, and ok() later
    // writes it back as false.
    m_ticked[slot(SoftOption::FirmwareCheck)] = false;
    m_enabled.fill(true);
    apply_exclusions();
}

bool SoftwareSetup::ticked(SoftOption option) const
{
    return m_ticked[slot(option)];
}

bool SoftwareSetup::enabled(SoftOption option) const
{
    return m_enabled[slot(option)];
}

void SoftwareSetup::set_ticked(SoftOption option, bool on)
{
    m_ticked[slot(option)] = on;
    apply_exclusions();
}

void SoftwareSetup::apply_exclusions()
{
    // The first option of a pair is tested before the second, so when both are ticked the first
    // wins. For example, with FreqEnterToName and FreqEnterToTone both ticked, FreqEnterToTone is
    // cleared and disabled, while FreqEnterToName stays ticked and enabled.
    for (const auto& [a, b] : kExcludedPairs) {
        auto& tick_a = m_ticked[slot(a)];
        auto& tick_b = m_ticked[slot(b)];
        if (tick_a)
            tick_b = false;
        m_enabled[slot(b)] = !tick_a;
        if (tick_b)
            tick_a = false;
        m_enabled[slot(a)] = !tick_b;
    }
}

bool SoftwareSetup::browse_data_folder(Prompter& prompter)
{
    const auto chosen = prompter.choose_folder(kChooseFolder, m_data_folder);
    // A cancelled or empty choice keeps the folder and returns false.
    if (!chosen || chosen->empty())
        return false;
    m_data_folder = *chosen;
    return true;
}

void SoftwareSetup::ok(SoftwareOptions& options, SettingsStore& store, Workspace& ws) const
{
    // Only options 0..18 are written; every higher option keeps its value.
    for (int i = 0; i < kSetupOptions; ++i)
        options.set_by_number(i, m_ticked[static_cast<std::size_t>(i)]);
    write_setting(store, "loadlast", m_load_last ? "1" : "0");
    ws.set_user_data_folder(m_data_folder);
    write_setting(store, "datadir", m_data_folder);
}

DefaultFolderChoice::DefaultFolderChoice(Workspace& ws, SettingsStore& store)
    : m_ws(ws)
    , m_store(store)
{
}

std::string DefaultFolderChoice::folder() const
{
    return m_ws.user_data_folder().string();
}

bool DefaultFolderChoice::browse(Prompter& prompter)
{
    const auto chosen = prompter.choose_folder(kChooseFolder, folder());
    if (!chosen || chosen->empty())
        return false;
    m_ws.set_user_data_folder(*chosen);
    write_setting(m_store, "datadir", *chosen);
    return true;
}

} // namespace kyn
