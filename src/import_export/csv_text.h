#pragma once
// The text of comma-separated files as spreadsheets and other programs write them: a field
// in double quotes keeps its commas, and a double quote inside it is written twice.
#include <string>
#include <string_view>
#include <vector>

namespace kyn {

/// Splits one line of a CSV file into its fields. A field that starts with a double quote
/// runs to its closing quote: the commas inside belong to the field and a doubled quote
/// stands for one quote; what follows the closing quote up to the next comma is kept as
/// it stands, and a quote never closed runs to the end of the line. A quote anywhere else
/// in a field is an ordinary character, so a line without quoted fields splits at every
/// comma. Blanks are kept. An empty line is one empty field.
std::vector<std::string> split_csv_line(std::string_view line);

/// One field as a CSV line holds it: in double quotes, inner quotes doubled, when it holds
/// a comma, a double quote, a carriage return or a line feed; otherwise as it stands.
std::string csv_field(std::string_view value);

/// The fields written with `csv_field` and joined by commas (no line end).
std::string csv_line(const std::vector<std::string>& fields);

} // namespace kyn
