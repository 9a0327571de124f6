/*
 * Finds out whether a named locale writes decimals with '.' or ','. NumericLocaleName picks the
 * name through the lookup function it is given, and DecimalSeparatorOf turns it into the
 * character. That asks the C library first and falls back on DecimalSeparatorByTable when the
 * locale cannot be opened or its answer is neither of the two.
 */
#include "cli/decimal_separator.hpp"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <iterator>

namespace pendlix::cli {
namespace {

// Languages whose usual number form has a decimal comma (ISO 639-1 codes),
// as the window's locale data (Unicode CLDR) has them.
constexpr std::string_view kCommaLanguages[] = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo",
    "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "lb", "lt", "lv", "mk", "nb",
    "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "vi"};
// Countries where such a language is written with a decimal point.
constexpr std::string_view kPointLocales[] = {"de_CH", "de_LI", "it_CH", "es_MX", "es_US", "es_PR",
                                              "es_DO", "es_GT", "es_HN", "es_NI", "es_SV"};

template <std::size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view s) {
  return std::find(std::begin(list), std::end(list), s) != std::end(list);
}

}  // namespace

std::string NumericLocaleName(const EnvLookup& env) {
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = env(var);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

char DecimalSeparatorByTable(std::string_view localeName) {
  // language[_territory][.codeset][@modifier]
  const auto cut = localeName.find_first_of(".@");
  const std::string_view base = localeName.substr(0, cut);
  // Exceptions go first: "de_CH.UTF-8" is cut to "de_CH" and gives '.', although "de" is in the
  // comma list.
  if (Contains(kPointLocales, base)) return '.';
  const std::string_view language = base.substr(0, base.find('_'));
  return Contains(kCommaLanguages, language) ? ',' : '.';
}

char DecimalSeparatorOf(const std::string& localeName) {
  if (localeName == "C" || localeName == "POSIX") return '.';
  if (locale_t loc = newlocale(LC_NUMERIC_MASK, localeName.c_str(), locale_t{});
      loc != locale_t{}) {
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    // Copied before freelocale, after which radix may no longer be valid. A separator longer than
    // one byte becomes '\0' and so goes to the table.
    const char sep = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '\0';
    freelocale(loc);
    if (sep == '.' || sep == ',') return sep;
  }
  return DecimalSeparatorByTable(localeName);
}

}  // namespace pendlix::cli
