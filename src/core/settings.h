#pragma once
// The per-user settings store and the values read at start and written at exit.
// Every value is stored as its text followed by "x"; reading drops the last character,
// so a missing value yields its default.
#include <array>
#include <map>
#include <optional>
#include <string>

namespace kyn {

/// Raw access to the store; section "" holds the main values.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> value(const std::string& section, const std::string& name) const = 0;
    virtual void set_value(const std::string& section, const std::string& name, const std::string& text) = 0;
};

/// A store in memory, for the command line and the tests.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> value(const std::string& section, const std::string& name) const override;
    void set_value(const std::string& section, const std::string& name, const std::string& text) override;
    const std::map<std::string, std::string>& values() const { return m_values; }

private:
    std::map<std::string, std::string> m_values;
};

std::string read_setting(const SettingsStore& store, const std::string& name, const std::string& fallback);
std::string read_section_setting(const SettingsStore& store, const std::string& section, const std::string& name,
    const std::string& fallback);
void write_setting(SettingsStore& store, const std::string& name, const std::string& text);
void write_section_setting(SettingsStore& store, const std::string& section, const std::string& name,
    const std::string& text);

inline constexpr int kSoftOptions = 101;

/// The software options that mean something, by their number in the settings store
/// ("softoption" N). Options 19..100 have no name: they are read and written back as they are.
enum class SoftOption {
    FreqEnterToName = 0, ///< Frequency/ID column: 'Enter' moves focus to Name column
    FreqAutoEdit = 1, ///< Frequency/ID column: Automatically Show Edit box
    NameEnterToTone = 2, ///< Name column: 'Enter' moves focus to CTCSS column
    NameEnterToNextLine = 3, ///< Name column: 'Enter' moves focus to next line and Frequency Column
    NameEnterToNextCell = 4, ///< Name column: 'Enter' moves focus to next cell (hidden, read by nothing)
    NameAutoEdit = 5, ///< Name column: Automatically Show Edit Box
    NameSuggestions = 6, ///< Name column: Display 'suggestions' list
    NameF2Edit = 7, ///< Name column: F2 / Double Click shows Edit Box
    FreqF2Edit = 8, ///< Frequency/ID column: F2 / Double Click shows Edit Box
    NameCopiesFrequency = 9, ///< Name column: When entering new Frequency, copy frequency to Name column
    ToneDoubleClickEdit = 10, ///< CTCSS column: Double Click shows Edit Box
    ToneAutoEdit = 11, ///< CTCSS column: Automatically Show Edit box
    ToneEnterToName = 12, ///< CTCSS column: 'Enter' moves focus to Name column
    ToneEnterToNextLine = 13, ///< CTCSS column: 'Enter' moves focus to next line and Frequency Column
    ToneAutoComplete = 14, ///< CTCSS column: Edit Box has 'AutoComplete'
    ToneSuggestions = 15, ///< CTCSS column: Display 'suggestions' list
    FreqEnterToTone = 16, ///< Frequency/ID column: 'Enter' moves focus to CTCSS column (conventional only)
    AutoTabsPerRow = 17, ///< General: Auto Adjust tabs per row
    FirmwareCheck = 18, ///< General: Check For Firmware Updates (hidden and off in this edition)
};

/// The option's number, 0..18.
constexpr int soft_option_number(SoftOption option)
{
    return static_cast<int>(option);
}

/// Screen size in twips, for placing the main window.
struct ScreenTwips {
    int width = 0;
    int height = 0;
};

/// The values read at start, already corrected.
struct StartSettings {
    bool show_config_node = false;
    std::array<bool, kSoftOptions> soft_options {};
    bool autosort = true;
    std::string uasd_dir;
    /// freq_asc, freq_des, mot_asc, mot_des, eda_asc, eda_des, ltr_asc, ltr_des.
    std::array<int, 8> sort {};
    int pane_width = 3000;
    bool enter_freq = true;
    bool enter_names = true;
    int win_state = 2; ///< 2 maximized, 0 normal
    int win_left = 100;
    int win_top = 100;
    int win_width = 11640;
    int win_height = 8100;
    bool load_last = false;
    std::string last_profile = "0";
    std::string datadir;
};

/// The names of the eight sort preferences, in order.
const std::array<std::string, 8>& sort_setting_names();

/// Reads every start value with its default and correction; the sort preferences are
/// written back at once, corrected. `uasd_default` is the UASD folder.
StartSettings read_start_settings(SettingsStore& store, const std::string& uasd_default, ScreenTwips screen);

/// The values written at exit.
struct ExitSettings {
    std::array<bool, kSoftOptions> soft_options {};
    std::optional<std::string> datadir; ///< only while no profile is open
    std::string uasd_dir;
    int pane_width = 3000;
    int win_left = 100, win_top = 100, win_width = 11640, win_height = 8100, win_state = 0;
    bool enter_freq = true, enter_names = true, autosort = true;
    std::optional<std::string> last_profile; ///< only while a profile is open
};

void write_exit_settings(SettingsStore& store, const ExitSettings& values);

/// The default of software option i.
bool default_soft_option(int i);

} // namespace kyn
