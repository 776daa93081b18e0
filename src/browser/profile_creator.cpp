/*
 * Builds a profile by hand, as a list of file paths, without opening any system. set_folder lists
 * the .mem files of a browsed folder in name order. add, import_all and drop append paths to
 * m_entries, remove and clean_up take them out, and open_text loads the entries and data folder of
 * an existing profile. profile_lines turns the entries into a header, a fixed count of entry lines
 * and a data folder line, which save writes whole. m_start_folder stays the folder given at
 * construction and is where the profile dialogs start, while m_folder follows browsing.
 */
#include "browser/profile_creator.h"

#include "browser/profile_commands.h"
#include "core/file_io.h"
#include "core/profile_file.h"
#include "core/system_file.h"
#include "core/text.h"

#include <algorithm>

namespace kyn {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDataDirKey = "DATADIR#";
constexpr std::string_view kQuickKeysKey = "SYSQKEYS#";

} // namespace

ProfileCreator::ProfileCreator(Prompter& prompter, fs::path folder, std::string data_folder)
    : m_prompter(prompter)
    , m_data_folder(std::move(data_folder))
    , m_start_folder(folder.string())
{
    set_folder(folder);
}

void ProfileCreator::set_folder(const fs::path& folder)
{
    m_folder = folder;
    m_files.clear();
    std::error_code ec;
    // An error ends the listing quietly, so an unreadable folder shows no files instead of
    // failing.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && has_mem_extension(it->path().filename().string()))
            m_files.push_back(it->path().filename().string());
    std::sort(m_files.begin(), m_files.end());
}

void ProfileCreator::add(const std::vector<std::string>& names)
{
    // Names are taken as relative to the folder being browsed now.
    for (const auto& name : names)
        m_entries.push_back((m_folder / name).string());
}

bool ProfileCreator::drop(const std::vector<std::string>& paths)
{
    if (static_cast<int>(m_entries.size()) > kCreatedProfileEntries)
        return false;
    m_entries.insert(m_entries.end(), paths.begin(), paths.end());
    return true;
}

int ProfileCreator::import_all()
{
    // Imports as many files as the list still has room for, in sorted order: room 3 with 10 files
    // imports 3, and a negative room clamps to 0.
    const int room = kCreatedProfileEntries - static_cast<int>(m_entries.size());
    const int count = std::clamp(room, 0, static_cast<int>(m_files.size()));
    for (int i = 0; i < count; ++i)
        m_entries.push_back((m_folder / m_files[static_cast<std::size_t>(i)]).string());
    return count;
}

void ProfileCreator::remove(std::vector<int> rows)
{
    // Rows are sorted and deduplicated, then erased from the highest down so that earlier indices
    // stay valid: {2, 0, 2} becomes {0, 2}, erasing row 2 and then row 0; rows out of range are
    // ignored.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < static_cast<int>(m_entries.size()))
            m_entries.erase(m_entries.begin() + *it);
}

void ProfileCreator::clear_all()
{
    if (m_entries.empty())
        return;
    // The question comes only when there is something to clear, and only Yes empties the list.
    if (m_prompter.question(std::string(kClearProfileQuestion), "Warning", Prompter::Icon::Error, true)
        == Prompter::Answer::Yes)
        m_entries.clear();
}

int ProfileCreator::clean_up()
{
    int removed = 0;
    // Walks backwards so that an erase does not shift the entries still to be checked.
    for (auto i = m_entries.size(); i-- > 0;) {
        // A quick-key status line of an opened profile is no file: it is written back.
        if (m_entries[i].starts_with(kQuickKeysKey))
            continue;
        std::error_code ec;
        if (!fs::exists(m_entries[i], ec)) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        }
    }
    return removed;
}

bool ProfileCreator::open_existing()
{
    const std::string path = ask_profile_name(m_prompter, m_start_folder, false);
    if (path.empty())
        return false;
    // The whole file is read first, so an unreadable one leaves the entries as they were.
    const auto bytes = read_file(path);
    if (!bytes) {
        m_prompter.message(path + " was not opened: the file cannot be read.", std::string(kOpenProfileTitle),
            Prompter::Icon::Warning);
        return false;
    }
    open_text(*bytes);
    return true;
}

void ProfileCreator::open_text(std::string_view text)
{
    const auto lines = split_lines(text);
    m_entries.clear();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            continue;
        if (line.starts_with(kDataDirKey)) {
            // An empty folder names nothing: the current one stays.
            if (line.size() > kDataDirTag.size())
                m_data_folder = line.substr(kDataDirTag.size());
            continue;
        }
        m_entries.push_back(line);
    }
}

std::vector<std::string> ProfileCreator::profile_lines() const
{
    std::vector<std::string> lines;
    lines.reserve(kCreatedProfileEntries + 2);
    lines.emplace_back(kProfileHeader);
    // Exactly kCreatedProfileEntries entry lines are written, padded with empty ones; entries
    // beyond that count are not written.
    for (int i = 0; i < kCreatedProfileEntries; ++i)
        lines.push_back(
            i < static_cast<int>(m_entries.size()) ? m_entries[static_cast<std::size_t>(i)] : std::string());
    lines.push_back(std::string(kDataDirTag) + m_data_folder);
    return lines;
}

SaveOutcome ProfileCreator::save()
{
    const std::string name = ask_profile_name(m_prompter, m_start_folder, true);
    if (name.empty())
        return {};
    const std::string target = profile_target(name).string();
    // The file is written whole with its lines joined by CRLF, and a failure is reported with the
    // target path.
    const WriteResult written = write_file_atomic(target, join_crlf(profile_lines()));
    if (!written) {
        m_prompter.message(
            profile_failure_text(target, written), std::string(kSaveProfileTitle), Prompter::Icon::Error);
        return { SaveStatus::Failed, target };
    }
    return { SaveStatus::Saved, target };
}

bool ProfileCreator::close()
{
    // Any answer other than Yes closes without saving; with Yes the window closes only when the
    // save succeeded.
    if (m_prompter.question(std::string(kSaveNewProfileQuestion), "Warning", Prompter::Icon::Error, false)
        != Prompter::Answer::Yes)
        return true;
    return save().status == SaveStatus::Saved;
}

} // namespace kyn
