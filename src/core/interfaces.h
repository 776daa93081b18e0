#pragma once
// The small interfaces through which the domain reaches the outside. The windows
// implement them with Qt; the tests with scripted answers.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kyn {

/// Message boxes, questions and file choosers.
class Prompter {
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Yes, No, Cancel, Ok };

    virtual ~Prompter() = default;
    /// A modal message with an Ok button.
    virtual void message(const std::string& text, const std::string& title = {}, Icon icon = Icon::Information) = 0;
    /// A question with Yes/No (or Yes/No/Cancel when `with_cancel`).
    virtual Answer question(const std::string& text, const std::string& title, Icon icon, bool with_cancel) = 0;
    /// The answer to a question asked of each of several things in turn.
    enum class EachAnswer { Yes, YesToAll, No };
    /// A question with Yes, Yes to All and No. A prompter without such a box asks Yes/No.
    virtual EachAnswer question_each(const std::string& text, const std::string& title, Icon icon)
    {
        return question(text, title, icon, false) == Answer::Yes ? EachAnswer::Yes : EachAnswer::No;
    }
    /// A message with Ok and Cancel buttons: Ok or Cancel. Without a box of its own it is
    /// asked as a Yes/No question (Yes is Ok).
    virtual Answer ok_cancel(const std::string& text, const std::string& title, Icon icon)
    {
        return question(text, title, icon, false) == Answer::Yes ? Answer::Ok : Answer::Cancel;
    }
    /// An open dialog; nothing when cancelled. `filter` is "Caption|*.ext|Caption|*.*".
    virtual std::optional<std::string> open_file(const std::string& title, const std::string& folder,
        const std::string& filter)
        = 0;
    /// A save dialog that asks before overwriting; nothing when cancelled.
    virtual std::optional<std::string> save_file(const std::string& title, const std::string& folder,
        const std::string& filter)
        = 0;
    /// A folder browser; nothing when cancelled.
    virtual std::optional<std::string> choose_folder(const std::string& title, const std::string& folder) = 0;
};

/// Time of day and waiting. Waits are measured on the monotonic clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() const = 0;
    virtual std::chrono::system_clock::time_point wall_now() const = 0;
};

/// The real clocks.
class SystemClock : public Clock {
public:
    std::chrono::steady_clock::time_point now() const override { return std::chrono::steady_clock::now(); }
    std::chrono::system_clock::time_point wall_now() const override { return std::chrono::system_clock::now(); }
};

/// Opens files and web addresses with the desktop's default application.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual bool open_file(const std::string& path) = 0;
    virtual bool open_url(const std::string& url) = 0;
};

} // namespace kyn
