#pragma once
// What a PDF reads as on paper: its pages as `pdftotext -layout` lays them out, one
// string of lines per page (poppler-utils).
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace kyn::test {

/// The pages of a PDF as text, laid out in character columns; nothing when pdftotext
/// cannot read it.
inline std::vector<std::string> pdf_pages(const std::filesystem::path& pdf)
{
    const std::string command = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        text.append(buf, n);
    if (pclose(pipe) != 0)
        return {};
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    return pages;
}

/// The lines of a page with something on them.
inline std::vector<std::string> text_lines(const std::string& page)
{
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(' ') != std::string::npos)
            lines.push_back(line);
    return lines;
}

} // namespace kyn::test
