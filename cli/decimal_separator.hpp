// The decimal separator of the user's numeric locale, for walking distances.
// The locale name is taken as POSIX says: LC_ALL, else LC_NUMERIC, else LANG
// (the first that is set and not empty), else "C". When the C library has
// that locale installed its LC_NUMERIC data decides; otherwise a small table
// of languages that write a decimal comma decides, so that "de_AT.UTF-8"
// gives ',' even on a system where only the C locale is installed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pendlix::cli {

using EnvLookup = std::function<const char*(const char*)>;

// The effective LC_NUMERIC locale name; "C" when none of the variables is set.
std::string NumericLocaleName(const EnvLookup& env);

// ',' or '.' by the built-in table alone (language, with country exceptions).
char DecimalSeparatorByTable(std::string_view localeName);

// The separator for the locale name: the C library's, else the table's.
char DecimalSeparatorOf(const std::string& localeName);

}  // namespace pendlix::cli
