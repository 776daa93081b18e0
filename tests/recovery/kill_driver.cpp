// The crash-recovery kill loop's two halves, over the real main window offscreen.
//
//   recovery_kill_driver edit HOME LOG     keeps changing channels of the open system, one
//                                          every 40 ms, and logs each change ("row value
//                                          time_ms") once it is made; it runs until it is
//                                          killed.
//   recovery_kill_driver verify HOME LOG KILL_MS
//                                          starts again in the same folders, answers the
//                                          restore question with Yes and checks that every
//                                          change made two seconds or more before KILL_MS
//                                          came back (or a later one of the same row did).
//
// scripts/crash-loop runs them: it kills `edit` with SIGKILL at random moments.
#include "core/folders.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace kyn;

/// Yes to every question; no dialog is ever shown.
class YesPrompter : public Prompter {
public:
    void message(const std::string& text, const std::string&, Icon) override
    {
        std::cerr << "message: " << text << "\n";
    }
    Answer question(const std::string& text, const std::string&, Icon, bool) override
    {
        asked.push_back(text);
        return Answer::Yes;
    }
    std::optional<std::string> open_file(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> save_file(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> choose_folder(const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    std::vector<std::string> asked;
};

class NoOpener : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return true; }
    bool open_url(const std::string&) override { return true; }
};

/// The main window over the folders under `home`, started as at a real start.
struct Application {
    explicit Application(const std::filesystem::path& home)
        : window(Folders::under(home / "data", home / "docs"), settings, prompter, opener)
    {
        window.start(ui::StartOptions { false, QString() });
    }
    MemorySettingsStore settings;
    YesPrompter prompter;
    NoOpener opener;
    ui::MainWindow window;
};

long long now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

constexpr int kRows = 10;

std::string value_for(long long counter)
{
    // 150.0000 .. 159.9990: a channel frequency the grid keeps as typed.
    char text[16];
    std::snprintf(text, sizeof text, "15%lld.%04lld", (counter / 1000) % 10, (counter % 1000) * 10);
    return text;
}

int edit(const std::filesystem::path& home, const std::string& log_path)
{
    const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log < 0)
        return 2;
    Application app(home);
    Workspace& ws = app.window.workspace();
    if (ws.click(group_key(1, 1)).failed_write)
        return 2;
    long long counter = 0;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        const int row = static_cast<int>(counter % kRows) + 1;
        const std::string value = value_for(counter++);
        ws.grids().group(1).set_cell(row, 1, value);
        // The change is made before it is logged: a kill between the two loses only a
        // change the check does not know of.
        const std::string line = std::to_string(row) + " " + value + " " + std::to_string(now_ms()) + "\n";
        if (::write(log, line.data(), line.size()) < 0)
            std::cerr << "log write failed\n";
    });
    typing.start(40);
    return QApplication::exec();
}

int verify(const std::filesystem::path& home, const std::string& log_path, long long kill_ms)
{
    // The last change of each row made two seconds or more before the kill, and every
    // change of that row after it: the row must hold one of them.
    std::map<int, std::vector<std::string>> allowed;
    std::ifstream log(log_path);
    int row = 0;
    std::string value;
    long long at = 0;
    while (log >> row >> value >> at) {
        auto& values = allowed[row];
        if (at <= kill_ms - 2000)
            values.assign(1, value);
        else if (!values.empty())
            values.push_back(value);
    }
    Application app(home);
    Workspace& ws = app.window.workspace();
    const bool asked = !app.prompter.asked.empty();
    int checked = 0;
    int lost = 0;
    if (ws.current() > 0 && !ws.click(group_key(ws.current(), 1)).failed_write) {
        for (const auto& [r, values] : allowed) {
            if (values.empty())
                continue;
            ++checked;
            const std::string& held = ws.grids().group(1).cell(r, 1);
            if (std::find(values.begin(), values.end(), held) == values.end()) {
                ++lost;
                std::cout << "row " << r << " holds '" << held << "', expected " << values.front() << "\n";
            }
        }
    }
    std::cout << "asked=" << asked << " rows_checked=" << checked << " lost=" << lost << "\n";
    // Changes two seconds old must have brought the restore question.
    return lost > 0 || (checked > 0 && !asked) ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "edit" && argc == 4)
        return edit(argv[2], argv[3]);
    if (mode == "verify" && argc == 5)
        return verify(argv[2], argv[3], std::atoll(argv[4]));
    std::cerr << "usage: recovery_kill_driver edit HOME LOG | verify HOME LOG KILL_MS\n";
    return 2;
}
