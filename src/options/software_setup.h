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
    SoftOption option;
    OptionGroup group;
    std::string_view caption;
    bool shown; ///< false: the box exists but is hidden in this edition
};

/// The options the window edits, in the order shown within each group.
inline constexpr std::array<OptionRow, 19> kOptionRows { {
    { SoftOption::FreqEnterToName, OptionGroup::FrequencyColumn, "'Enter' moves focus to Name column", true },
    { SoftOption::FreqAutoEdit, OptionGroup::FrequencyColumn, "Automatically Show Edit box", true },
    { SoftOption::FreqF2Edit, OptionGroup::FrequencyColumn, "F2 / Double Click shows Edit Box", true },
    { SoftOption::FreqEnterToTone, OptionGroup::FrequencyColumn,
        "'Enter' moves focus to CTCSS column (Conventional systems only)", true },
    { SoftOption::NameEnterToTone, OptionGroup::NameColumn, "'Enter' moves focus to CTCSS column", true },
    { SoftOption::NameEnterToNextLine, OptionGroup::NameColumn,
        "'Enter' moves focus to next line and Frequency Column", true },
    { SoftOption::NameEnterToNextCell, OptionGroup::NameColumn, "'Enter' moves focus to next cell", false },
    { SoftOption::NameAutoEdit, OptionGroup::NameColumn, "Automatically Show Edit Box", true },
    { SoftOption::NameSuggestions, OptionGroup::NameColumn, "Display 'suggestions' list", true },
    { SoftOption::NameF2Edit, OptionGroup::NameColumn, "F2 / Double Click shows Edit Box", true },
    { SoftOption::NameCopiesFrequency, OptionGroup::NameColumn,
        "When entering new Frequency, copy frequency to Name column", true },
    { SoftOption::ToneDoubleClickEdit, OptionGroup::CtcssColumn, "Double Click shows Edit Box", true },
    { SoftOption::ToneAutoEdit, OptionGroup::CtcssColumn, "Automatically Show Edit box", true },
    { SoftOption::ToneEnterToName, OptionGroup::CtcssColumn, "'Enter' moves focus to Name column", true },
    { SoftOption::ToneEnterToNextLine, OptionGroup::CtcssColumn,
        "'Enter' moves focus to next line and Frequency Column", true },
    { SoftOption::ToneAutoComplete, OptionGroup::CtcssColumn, "Edit Box has 'AutoComplete'", true },
    { SoftOption::ToneSuggestions, OptionGroup::CtcssColumn, "Display 'suggestions' list", true },
    { SoftOption::AutoTabsPerRow, OptionGroup::General, "Auto Adjust tabs per row", true },
    { SoftOption::FirmwareCheck, OptionGroup::General, "Check For Firmware Updates", false },
} };

/// The options the window edits: 0..18.
inline constexpr int kSetupOptions = 19;

/// The pairs that exclude each other, in the order the rule applies them.
inline constexpr std::array<std::array<SoftOption, 2>, 3> kExcludedPairs { {
    { SoftOption::FreqEnterToName, SoftOption::FreqEnterToTone },
    { SoftOption::ToneAutoEdit, SoftOption::ToneSuggestions },
    { SoftOption::NameEnterToTone, SoftOption::NameEnterToNextLine },
} };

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

    bool ticked(SoftOption option) const;
    /// False for the partner of a ticked option of an excluding pair.
    bool enabled(SoftOption option) const;
    /// A tick changed; the exclusions follow.
    void set_ticked(SoftOption option, bool on);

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
