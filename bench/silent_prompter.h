#pragma once
// A Prompter for the benchmarks: nothing in their runs asks or fails, so a message or a
// question stops the run with its text.
#include "core/interfaces.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace kyn::bench {

class SilentPrompter : public Prompter {
public:
    void message(const std::string& text, const std::string&, Icon) override
    {
        throw std::runtime_error("unexpected message: " + text);
    }
    Answer question(const std::string& text, const std::string&, Icon, bool) override
    {
        throw std::runtime_error("unexpected question: " + text);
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
};

} // namespace kyn::bench
