#pragma once
// The Software Setup window as plain values: which options it shows where and under
// which caption, the ticks and the options that exclude each other, the "Load Last Used
// Profile At Start-Up" switch and the default folder; "Ok" commits, closing without it
// discards. Also the "Select Default Path For Scanner Files:" choice.
#include "core/interfaces.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "options/software_options.h"

#include <array>
#include <string>
#include <string_view>

namespace kyn {

/// Where an option's box stands.
enum class OptionGroup { FrequencyColumn, NameColumn, CtcssColumn, General };

struct OptionRow {
    int option;
    OptionGroup group;
    std::string_view caption;
    bool shown; ///< false: the box exists but is hidden in this edition
};

/// The options the window edits, in the order shown within each group.
inline constexpr std::array<OptionRow, 19> kOptionRows { {
    { 0, OptionGroup::FrequencyColumn, "'Enter' moves focus to Name column", true },
    { 1, OptionGroup::FrequencyColumn, "Automatically Show Edit box", true },
    { 8, OptionGroup::FrequencyColumn, "F2 / Double Click shows Edit Box", true },
    { 16, OptionGroup::FrequencyColumn, "'Enter' moves focus to CTCSS column (Conventional systems only)",
        true },
    { 2, OptionGroup::NameColumn, "'Enter' moves focus to CTCSS column", true },
    { 3, OptionGroup::NameColumn, "'Enter' moves focus to next line and Frequency Column", true },
    { 4, OptionGroup::NameColumn, "'Enter' moves focus to next cell", false },
    { 5, OptionGroup::NameColumn, "Automatically Show Edit Box", true },
    { 6, OptionGroup::NameColumn, "Display 'suggestions' list", true },
    { 7, OptionGroup::NameColumn, "F2 / Double Click shows Edit Box", true },
    { 9, OptionGroup::NameColumn, "When entering new Frequency, copy frequency to Name column", true },
    { 10, OptionGroup::CtcssColumn, "Double Click shows Edit Box", true },
    { 11, OptionGroup::CtcssColumn, "Automatically Show Edit box", true },
    { 12, OptionGroup::CtcssColumn, "'Enter' moves focus to Name column", true },
    { 13, OptionGroup::CtcssColumn, "'Enter' moves focus to next line and Frequency Column", true },
    { 14, OptionGroup::CtcssColumn, "Edit Box has 'AutoComplete'", true },
    { 15, OptionGroup::CtcssColumn, "Display 'suggestions' list", true },
    { 17, OptionGroup::General, "Auto Adjust tabs per row", true },
    { 18, OptionGroup::General, "Check For Firmware Updates", false },
} };

/// The options the window edits: 0..18.
inline constexpr int kSetupOptions = 19;

/// The pairs that exclude each other, in the order the rule applies them.
inline constexpr std::array<std::array<int, 2>, 3> kExcludedPairs { { { 0, 16 }, { 11, 15 }, { 2, 3 } } };

inline constexpr std::string_view kSoftwareSetupTitle = "Software Setup:";
inline constexpr std::string_view kLoadLastCaption = "Load Last Used Profile At Start-Up";
inline constexpr std::string_view kDefaultPathCaption = "Default Path For Files:";
inline constexpr std::string_view kUasdPathCaption = "UASD Database Directory:";
inline constexpr std::string_view kDefaultPathTitle = "Select Default Path For Scanner Files:";

/// The group frame's caption: "Frequency/ID Column:", "Name Column:", "CTCSS Column:"
/// ("" for the General tab).
std::string_view option_group_caption(OptionGroup group);

/// What the window holds while it is open.
class SoftwareSetup {
public:
    /// Opening: the ticks of the options, "loadlast", the user data folder and the UASD
    /// folder; option 18 unticked (not offered in this edition); the exclusions applied.
    SoftwareSetup(const SoftwareOptions& options, const SettingsStore& store, std::string data_folder,
        std::string uasd_folder);

    bool ticked(int option) const;
    /// False for the partner of a ticked option of an excluding pair.
    bool enabled(int option) const;
    /// A tick changed; the exclusions follow.
    void set_ticked(int option, bool on);

    bool load_last() const { return m_load_last; }
    void set_load_last(bool on) { m_load_last = on; }

    const std::string& data_folder() const { return m_data_folder; }
    const std::string& uasd_folder() const { return m_uasd_folder; }
    /// "...": the folder browser; a chosen folder is shown (and taken at "Ok").
    bool browse_data_folder(Prompter& prompter);

    /// "Ok": options 0..18 take the ticks (19..100 stay), "loadlast" and "datadir" are
    /// written at once, the folder becomes the user data folder.
    void ok(SoftwareOptions& options, SettingsStore& store, Workspace& ws) const;

private:
    void apply_exclusions();

    std::array<bool, kSetupOptions> m_ticked {};
    std::array<bool, kSetupOptions> m_enabled {};
    bool m_load_last = false;
    std::string m_data_folder;
    std::string m_uasd_folder;
};

/// "Select Default Path For Scanner Files:": shows the user data folder; a folder chosen
/// with "..." becomes the user data folder at once and is stored as "datadir", as the
/// Software Setup window stores it.
class DefaultFolderChoice {
public:
    DefaultFolderChoice(Workspace& ws, SettingsStore& store);
    std::string folder() const;
    bool browse(Prompter& prompter);

private:
    Workspace& m_ws;
    SettingsStore& m_store;
};

} // namespace kyn
