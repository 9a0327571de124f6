/*
 * Scans the line once from left to right, each kind of character adding to the current word until
 * a blank or the end closes it. Quoted and bare pieces that touch join up: a'b c'd is the one word
 * "ab cd". A syntax error returns at once and drops the words collected so far.
 */
#include "cli/shell_words.hpp"

namespace pendlix::cli {

std::variant<std::vector<std::string>, ShellSyntaxError> SplitShellWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a word has begun, even if it is empty so far ("")
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is emptied before the next word.
      word.clear();
      inWord = false;
      ++i;
    } else if (c == '#' && !inWord) {
      break;
    } else if (c == '\\') {
      if (i + 1 >= line.size()) return ShellSyntaxError{"backslash at the end of the line"};
      word.push_back(line[i + 1]);
      inWord = true;
      i += 2;
    } else if (c == '\'') {
      const auto close = line.find('\'', i + 1);
      if (close == std::string_view::npos) return ShellSyntaxError{"unterminated ' quote"};
      word.append(line.substr(i + 1, close - i - 1));
      inWord = true;
      i = close + 1;
    } else if (c == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) return ShellSyntaxError{"unterminated \" quote"};
        const char q = line[i];
        if (q == '"') break;
        // Before other characters the backslash itself stays: "a\n" keeps both characters.
        if (q == '\\' && i + 1 < line.size() &&
            std::string_view("\\\"$`").find(line[i + 1]) != std::string_view::npos) {
          word.push_back(line[i + 1]);
          i += 2;
        } else {
          word.push_back(q);
          ++i;
        }
      }
      inWord = true;
      ++i;
    } else {
      word.push_back(c);
      inWord = true;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

}  // namespace pendlix::cli
