/*
 * Builds the status-bar sentences for finished commands: counted supplies number and noun to the
 * others, and only quick_save_feedback looks at file paths, to choose the failure line, the plain
 * count or the count with a shared folder.
 */
#include "browser/action_feedback.h"

#include <filesystem>

namespace kyn {

std::string counted(long long count, const std::string& singular, const std::string& plural)
{
    // Only exactly 1 takes the singular, so 0 gives "0 systems".
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string saved_feedback(const std::string& system_name, const std::string& path)
{
    return "Saved " + system_name + " to " + path;
}

std::string quick_save_feedback(const QuickSaveReport& report)
{
    const auto saved = static_cast<long long>(report.saved.size());
    const auto all = saved + static_cast<long long>(report.not_saved.size());
    // Two saved and one not saved gives "Saved 2 of 3 systems: Fire.mem not saved", naming only
    // the first unsaved file.
    if (!report.ok())
        return "Saved " + std::to_string(saved) + " of " + counted(all, "system", "systems") + ": "
            + std::filesystem::path(report.not_saved.front()).filename().string() + " not saved";
    std::string text = "Saved " + counted(saved, "system", "systems");
    // With nothing saved there is no folder to compare, and front() needs a non-empty list.
    if (report.saved.empty())
        return text;
    const auto folder = std::filesystem::path(report.saved.front()).parent_path();
    // A single file in another folder drops the folder from the line.
    for (const std::string& file : report.saved)
        if (std::filesystem::path(file).parent_path() != folder)
            return text;
    return text + " to " + folder.string();
}

std::string read_feedback(long long systems, long long channels)
{
    return "Read " + counted(systems, "system", "systems") + ", " + counted(channels, "channel", "channels");
}

std::string send_feedback(long long systems, long long refused, bool done, const std::string& status)
{
    const std::string text
        = "Sent " + counted(systems, "system", "systems") + ", " + std::to_string(refused) + " refused";
    return done ? text : text + " (" + status + ")";
}

} // namespace kyn
