#pragma once
// A Prompter for tests: answers come from queues the test fills beforehand, and every
// message, question and dialog is recorded in order. A prompt with no scripted answer
// fails the test (unless `strict` is off) and gets the cancelling answer.
#include "core/interfaces.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kyn::test {

class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Message, Question, OpenFile, SaveFile, ChooseFolder };

    /// One prompt as it was shown. For dialogs `text` is the title and `folder` the first
    /// folder.
    struct Prompt {
        Kind kind = Kind::Message;
        std::string text;
        std::string title;
        Icon icon = Icon::Information;
        bool with_cancel = false;
        std::string folder;
        std::string filter;
    };

    // --- scripting ---
    ScriptedPrompter& answer(Answer a)
    {
        m_answers.push_back(a);
        return *this;
    }
    /// An answer to a Yes / Yes to All / No question.
    ScriptedPrompter& each_answer(EachAnswer a)
    {
        m_each.push_back(a);
        return *this;
    }
    ScriptedPrompter& open_file_answer(std::optional<std::string> path)
    {
        m_open.push_back(std::move(path));
        return *this;
    }
    ScriptedPrompter& save_file_answer(std::optional<std::string> path)
    {
        m_save.push_back(std::move(path));
        return *this;
    }
    ScriptedPrompter& folder_answer(std::optional<std::string> path)
    {
        m_folders.push_back(std::move(path));
        return *this;
    }

    /// Called at every prompt, before it is answered: lets a test look at the world at
    /// the moment a message appears.
    std::function<void(const Prompt&)> on_prompt;
    bool strict = true;

    // --- what was shown ---
    const std::vector<Prompt>& prompts() const { return m_prompts; }
    std::vector<std::string> texts(Kind kind) const
    {
        std::vector<std::string> out;
        for (const auto& p : m_prompts)
            if (p.kind == kind)
                out.push_back(p.text);
        return out;
    }
    std::vector<std::string> messages() const { return texts(Kind::Message); }
    std::vector<std::string> questions() const { return texts(Kind::Question); }
    /// True when every scripted answer was used.
    bool all_answers_used() const
    {
        return m_answers.empty() && m_each.empty() && m_open.empty() && m_save.empty() && m_folders.empty();
    }

    // --- Prompter ---
    void message(const std::string& text, const std::string& title, Icon icon) override
    {
        record({ Kind::Message, text, title, icon, false, {}, {} });
    }

    Answer question(const std::string& text, const std::string& title, Icon icon, bool with_cancel) override
    {
        record({ Kind::Question, text, title, icon, with_cancel, {}, {} });
        return next(m_answers, with_cancel ? Answer::Cancel : Answer::No, text);
    }

    EachAnswer question_each(const std::string& text, const std::string& title, Icon icon) override
    {
        record({ Kind::Question, text, title, icon, false, {}, {} });
        return next(m_each, EachAnswer::No, text);
    }

    std::optional<std::string> open_file(
        const std::string& title, const std::string& folder, const std::string& filter) override
    {
        record({ Kind::OpenFile, title, title, Icon::Information, false, folder, filter });
        return next(m_open, std::optional<std::string> {}, title);
    }

    std::optional<std::string> save_file(
        const std::string& title, const std::string& folder, const std::string& filter) override
    {
        record({ Kind::SaveFile, title, title, Icon::Information, false, folder, filter });
        return next(m_save, std::optional<std::string> {}, title);
    }

    std::optional<std::string> choose_folder(const std::string& title, const std::string& folder) override
    {
        record({ Kind::ChooseFolder, title, title, Icon::Information, false, folder, {} });
        return next(m_folders, std::optional<std::string> {}, title);
    }

private:
    void record(Prompt p)
    {
        m_prompts.push_back(p);
        if (on_prompt)
            on_prompt(m_prompts.back());
    }

    template <typename T> T next(std::deque<T>& queue, T fallback, const std::string& what)
    {
        if (queue.empty()) {
            if (strict)
                ADD_FAILURE() << "no scripted answer for: " << what;
            return fallback;
        }
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }

    std::deque<Answer> m_answers;
    std::deque<EachAnswer> m_each;
    std::deque<std::optional<std::string>> m_open;
    std::deque<std::optional<std::string>> m_save;
    std::deque<std::optional<std::string>> m_folders;
    std::vector<Prompt> m_prompts;
};

} // namespace kyn::test
