/*
 * Splits and writes single CSV lines. split_csv_line walks a line one character at a time and
 * enters a quoted mode only at the start of a field. csv_line builds a line by passing each field
 * through csv_field, which adds quotes only when the value needs them, so a line written this way
 * splits back into the same fields.
 */
#include "import_export/csv_text.h"

namespace kyn {

std::vector<std::string> split_csv_line(std::string_view line)
{
    std::vector<std::string> fields;
    std::string field;
    std::size_t i = 0;
    bool field_start = true;
    while (i < line.size()) {
        const char c = line[i];
        // Only a quote at the start of a field opens quoting, so in 'a"b' the quote is kept as an
        // ordinary character.
        if (field_start && c == '"') {
            // A quoted part: up to the closing quote, "" being one quote.
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    // A doubled quote stands for one quote, so '"x""y"' gives x"y. A single quote
                    // closes the quoted part, and anything after it up to the comma is appended as
                    // it stands, because field_start is now false.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            field_start = false;
            continue;
        }
        field_start = false;
        if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
            field_start = true;
        } else {
            field += c;
        }
        ++i;
    }
    // The last field is always pushed, even when empty: 'a,' gives two fields and an empty line
    // gives one.
    fields.push_back(std::move(field));
    return fields;
}

std::string csv_field(std::string_view value)
{
    if (value.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(value);
    std::string out = "\"";
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string csv_line(const std::vector<std::string>& fields)
{
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += csv_field(fields[i]);
    }
    return out;
}

} // namespace kyn
