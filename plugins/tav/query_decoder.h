// Command queries of the form command=NAME&value=TEXT, the "_"-separated value fields, and the
// lenient number reading the commands use (C atoi/atof rules without their overflow traps).
#pragma once

#include <string>
#include <vector>

namespace Tav {

constexpr size_t kQueryTextMax = 511;

/// Fills command and value from the query; false when it stopped at a piece without a key and
/// text before any command was read. Unknown keys are logged and skipped.
bool DecodeQuery(const std::string& query, std::string* command, std::string* value);

/// The value cut at every "_"; empty fields count and an empty value is one empty field.
std::vector<std::string> SplitFields(const std::string& value);

/// Leading white space, an optional sign and digits; 0 when there are none. Saturates.
int ReadInteger(const std::string& text);
/// A decimal number as strtod reads it; 0 when there is none.
double ReadDecimal(const std::string& text);

}  // namespace Tav
