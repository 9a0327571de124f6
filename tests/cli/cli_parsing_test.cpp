// The small parsers of pendlix-cli: times, batch-line words, locale decimal
// separator and name lookup.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/decimal_separator.hpp"
#include "cli/name_match.hpp"
#include "cli/shell_words.hpp"
#include "cli/time_arg.hpp"

namespace pendlix::cli {
namespace {

// The digits are read as one number and the colon is dropped, so 05:30, 0530 and 530 all give 530.
// The value is not held to the clock: 2401, 00:75 and 9959 pass as well.
TEST(TimeArg, AcceptsClockTextAndFieldDigits) {
  const std::vector<std::pair<std::string, std::uint16_t>> good = {
      {"05:30", 530}, {"5:30", 530},   {"0530", 530},  {"530", 530},  {"00:00", 0},
      {"2400", 2400}, {"24:00", 2400}, {"2401", 2401}, {"00:75", 75}, {"9959", 9959},
      {"0", 0},       {"5", 5},        {"53", 53}};
  for (const auto& [text, value] : good) {
    EXPECT_EQ(ParseTimeArg(text), std::optional<std::uint16_t>(value)) << text;
  }
}

// Length counts, not only value: 00000 is refused for its five digits although 0 is accepted. A
// colon needs one or two digits before it and exactly two after it; signs and blanks are refused
// too.
TEST(TimeArg, RefusesWhatATimeFieldCannotHold) {
  for (const char* text : {"", "12345", "00000", "5:3", "05:300", "123:00", ":30", "ab:cd",
                           "05-30", "+530", " 530", "5:3a", "24:"}) {
    EXPECT_EQ(ParseTimeArg(text), std::nullopt) << '"' << text << '"';
  }
}

// A syntax error is reported without ending the test, and the empty list returned then lets the
// caller's comparison go on; the ASSERT macros cannot be used in a function that returns a value.
std::vector<std::string> Words(const std::string& line) {
  auto r = SplitShellWords(line);
  if (auto* e = std::get_if<ShellSyntaxError>(&r)) {
    ADD_FAILURE() << line << ": " << e->message;
    return {};
  }
  return std::get<std::vector<std::string>>(r);
}

TEST(ShellWords, SplitsLikeAShell) {
  using W = std::vector<std::string>;
  EXPECT_EQ(Words("route \"Wien HauptBf\" Sölden --from 05:00"),
            (W{"route", "Wien HauptBf", "Sölden", "--from", "05:00"}));
  EXPECT_EQ(Words("  hut\t'Zireiner  Alm'  "), (W{"hut", "Zireiner  Alm"}));
  EXPECT_EQ(Words(R"(board St.\ Anton)"), (W{"board", "St. Anton"}));
  EXPECT_EQ(Words(R"(a"b c"'d e'f)"), (W{"ab cd ef"}));
  // In double quotes the backslash escapes a quote but stays in place before x; in single quotes
  // it is an ordinary character.
  EXPECT_EQ(Words(R"("say \"hi\" \x" 'it\s')"), (W{R"(say "hi" \x)", R"(it\s)"}));
  EXPECT_EQ(Words("a '' \"\""), (W{"a", "", ""}));
  EXPECT_EQ(Words("# only a comment"), W{});
  EXPECT_EQ(Words("stations # the list"), W{"stations"});
  // A # opens a comment only at the start of a word.
  EXPECT_EQ(Words("a#b"), W{"a#b"});
  EXPECT_EQ(Words(""), W{});
}

TEST(ShellWords, ReportsUnfinishedQuotes) {
  // The last two end in a backslash with nothing to escape and in an escaped quote, which leaves
  // the opening one unclosed.
  for (const char* line : {"route \"Wien", "hut 'Zireiner", "board Innsbruck\\", "a \"b\\\""}) {
    EXPECT_TRUE(std::holds_alternative<ShellSyntaxError>(SplitShellWords(line))) << line;
  }
}

TEST(DecimalSeparator, LocaleNameFollowsPosixPrecedence) {
  using Env = std::map<std::string, std::string>;
  const std::vector<std::pair<Env, std::string>> cases = {
      {{}, "C"},
      {{{"LANG", "de_AT.UTF-8"}}, "de_AT.UTF-8"},
      {{{"LANG", "de_AT.UTF-8"}, {"LC_NUMERIC", "en_GB.UTF-8"}}, "en_GB.UTF-8"},
      {{{"LANG", "de_AT.UTF-8"}, {"LC_NUMERIC", "en_GB"}, {"LC_ALL", "fr_FR"}}, "fr_FR"},
      {{{"LANG", "de_AT.UTF-8"}, {"LC_ALL", ""}}, "de_AT.UTF-8"},  // empty counts as unset
  };
  for (const auto& [env, expected] : cases) {
    // Answers as getenv does, with nullptr for an unset name, so the test leaves the process
    // environment alone; the returned pointer stays valid because cases owns the strings.
    const auto lookup = [&env = env](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(NumericLocaleName(lookup), expected);
  }
}

TEST(DecimalSeparator, TableKnowsDecimalCommaLanguages) {
  // The region can overrule the language: de gives a comma, de_CH a point. Encoding and @ modifier
  // do not change the result here.
  const std::vector<std::pair<std::string, char>> cases = {
      {"de_AT.UTF-8", ','}, {"de_DE@euro", ','},  {"de", ','},          {"fr_FR.UTF-8", ','},
      {"pt_BR", ','},       {"de_CH.UTF-8", '.'}, {"es_MX.UTF-8", '.'}, {"en_US.UTF-8", '.'},
      {"C", '.'},           {"C.UTF-8", '.'},     {"POSIX", '.'},       {"", '.'}};
  for (const auto& [name, sep] : cases) EXPECT_EQ(DecimalSeparatorByTable(name), sep) << name;
  // The C locale is always installed and always writes a point.
  EXPECT_EQ(DecimalSeparatorOf("C"), '.');
  EXPECT_EQ(DecimalSeparatorOf("C.UTF-8"), '.');
}

TEST(NameMatch, ExactWithCaseDisregarded) {
  const std::vector<std::string> names = {"Innsbruck", "Ötztal", "Wien HauptBf", "Wien Meidling"};
  EXPECT_EQ(MatchName(names, "innsbruck").position, 0);
  EXPECT_EQ(MatchName(names, "ÖTZTAL").position, 1);
  EXPECT_EQ(MatchName(names, "wien hauptbf").position, 2);
  EXPECT_EQ(MatchName(names, "Wien").position, -1);  // a beginning is not a name
  EXPECT_EQ(MatchName(names, "Wien").suggestions,
            (std::vector<std::string>{"Wien HauptBf", "Wien Meidling"}));
  EXPECT_EQ(MatchName(names, "Otztal").position, 1);  // the one name without its accent
  EXPECT_EQ(MatchName(names, "Insbruk").suggestions, std::vector<std::string>{"Innsbruck"});
}

// Every Latin diacritic folds as the umlauts do: typed without them, the one
// name that folds alike is taken; where several do, they are listed and none
// is taken.
TEST(NameMatch, AccentsOfEveryLatinScriptFold) {
  // Ł, ø and Æ have no Unicode decomposition, so removing combining marks would not fold them; Æ
  // and ß even turn into two letters, ae and ss.
  const std::vector<std::string> names = {"Brașov", "Cañar", "Gössl",      "Gößl",
                                          "Košice", "Łódź",  "Şişli",      "Ærøskøbing"};
  const std::pair<const char*, int> cases[] = {{"Kosice", 4}, {"lodz", 5},  {"BRASOV", 0},
                                               {"canar", 1},  {"sisli", 6}, {"aeroskobing", 7}};
  for (const auto& [typed, position] : cases) {
    EXPECT_EQ(MatchName(names, typed).position, position) << typed;
  }
  const NameMatch gossl = MatchName(names, "gossl");
  EXPECT_EQ(gossl.position, -1);
  EXPECT_EQ(DescribeFailedMatch(gossl, "station", "gossl"),
            "ambiguous station \"gossl\"; it matches: Gössl, Gößl");
  // Both names fold to gossl, so the exact spelling has to take precedence over the folded one.
  EXPECT_EQ(MatchName(names, "Gößl").position, 3);  // typed as listed
}

// With case disregarded, au fits both names but spells neither, so none is taken; AU spells the
// second and wins.
TEST(NameMatch, NamesThatDifferOnlyInCaseAreAmbiguousUnlessTypedExactly) {
  const std::vector<std::string> names = {"Au", "AU", "Bach"};
  const NameMatch typed = MatchName(names, "au");
  EXPECT_TRUE(typed.ambiguous);
  EXPECT_EQ(typed.position, -1);
  EXPECT_EQ(typed.suggestions, (std::vector<std::string>{"Au", "AU"}));
  EXPECT_EQ(MatchName(names, "AU").position, 1);
  EXPECT_EQ(DescribeFailedMatch(typed, "station", "au"),
            "ambiguous station \"au\"; it matches: Au, AU");
}

// A pasted page of text is compared by its beginning only: with thousands of
// names the whole of it would cost minutes of edit distances.
TEST(NameMatch, HugeInputStillGetsTheNearestNames) {
  std::vector<std::string> names;
  for (int i = 1000; i < 8000; ++i) names.push_back("Halt " + std::to_string(i));
  names.push_back("Innsbruck");
  const NameMatch m = MatchName(names, "Innsbruck" + std::string(1000000, 'x'));
  EXPECT_EQ(m.position, -1);
  // A wrong count ends the test here, since back() on an empty list is undefined.
  ASSERT_EQ(m.suggestions.size(), 3u);
  EXPECT_EQ(m.suggestions.back(), "Innsbruck");
}

TEST(NameMatch, EchoedInputStaysValidUtf8) {
  // F6 cannot occur in UTF-8, so the byte becomes U+FFFD, written EF BF BD. The hex escapes end at
  // l because it is no hex digit; a letter from a to f there would be read into them.
  EXPECT_EQ(SafeUtf8("S\xF6lden"), "S\xEF\xBF\xBDlden");  // a Latin-1 byte from a terminal
  EXPECT_EQ(SafeUtf8("Sölden"), "Sölden");
}

}  // namespace
}  // namespace pendlix::cli
