#pragma once
// A desktop opener for window tests that open nothing.
#include "core/interfaces.h"

#include <string>

namespace kyn::test {

class NoOpener : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return false; }
    bool open_url(const std::string&) override { return false; }
};

} // namespace kyn::test
