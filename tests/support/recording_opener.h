#pragma once
// A desktop opener for tests that notes every web address it is asked to open and opens
// none; `works` false makes it fail as a desktop without a browser does.
#include "core/interfaces.h"

#include <string>
#include <vector>

namespace kyn::test {

class RecordingOpener : public DesktopOpener {
public:
    bool open_file(const std::string&) override { return false; }
    bool open_url(const std::string& url) override
    {
        urls.push_back(url);
        return works;
    }
    std::vector<std::string> urls;
    bool works = true;
};

} // namespace kyn::test
