/*
 * Finds the address marked in the status page, decides whether it is opened at exit, and builds
 * the status page URL for a host.
 */
#include "browser/status_page.h"

#include "core/text.h"

namespace kyn {

std::string status_web_address(std::string_view page)
{
    const auto open = page.find("<WEB");
    const auto close = page.find("/WEB>");
    if (open == std::string_view::npos || close == std::string_view::npos)
        return {};
    // This skips "<WEB" and the character after it, while close - 1 drops the character before
    // "/WEB>". In "<WEB>abc</WEB>", open is 0, begin is 5 and close is 9, which gives "abc".
    const std::size_t begin = open + 5;
    if (close < 1 || close - 1 <= begin)
        return {};
    return std::string(page.substr(begin, close - 1 - begin));
}

bool is_web_address(std::string_view url)
{
    const std::string lower = to_lower(url.substr(0, 8));
    return (lower.starts_with("http://") && url.size() > 7)
        || (lower.starts_with("https://") && url.size() > 8);
}

std::optional<std::string> exit_web_address(std::string_view page)
{
    std::string address = trimmed(status_web_address(page));
    if (address.find("www.") == std::string::npos || !is_web_address(address))
        return std::nullopt;
    return address;
}

std::string status_page_url(std::string_view host)
{
    std::string base = trimmed(host);
    if (!is_web_address(base))
        base = "http://" + base;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + std::string(kStatusPagePath);
}

} // namespace kyn
