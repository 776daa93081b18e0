#pragma once
// The maker's status page: fetched once after start when a status host is configured;
// it may name a web address that is opened at exit.
#include <optional>
#include <string>
#include <string_view>

namespace kyn {

/// The path fetched from the status host.
inline constexpr std::string_view kStatusPagePath = "/status/kyn230e.html";

/// The address between "<WEB" and "/WEB>": from 5 characters after the start of "<WEB"
/// up to 2 characters before the start of "/WEB>" ("<WEB>addr</WEB>" gives "addr").
/// Empty when either mark is missing or they leave no room.
std::string status_web_address(std::string_view page);

/// True for an "http://" or "https://" address (any case): the only addresses the
/// application hands to the desktop's browser.
bool is_web_address(std::string_view url);

/// What exit opens: the page's address when it is a web address containing "www.".
std::optional<std::string> exit_web_address(std::string_view page);

/// The URL of the status page on `host` ("host", "host:port" or an http(s) address).
std::string status_page_url(std::string_view host);

} // namespace kyn
