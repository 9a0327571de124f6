// The manual pages against the programs' own help: every command listed by
// `PROGRAM --help` and every option of it and of each command's --help
// appears in packaging/man/PROGRAM.1.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// The page as text: font changes dropped, "\-" as "-".
std::string ManText(const std::string& name) {
  std::ifstream in(std::string(PENDLIX_MAN_DIR) + "/" + name + ".1");
  std::stringstream s;
  s << in.rdbuf();
  std::string text = std::regex_replace(s.str(), std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// The command names of the "Commands:" block: lines of two blanks and a word.
std::vector<std::string> Commands(const std::string& help) {
  std::vector<std::string> names;
  std::istringstream lines(help);
  bool inBlock = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "Commands:") {
      inBlock = true;
    } else if (inBlock) {
      std::smatch m;
      if (line.empty()) break;
      if (std::regex_search(line, m, std::regex("^  ([a-z][a-z-]*)"))) names.push_back(m[1]);
    }
  }
  return names;
}

std::set<std::string> Options(const std::string& help) {
  std::set<std::string> options;
  const std::regex option("--[a-z][a-z0-9-]*");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert(it->str());
  }
  return options;
}

bool HasWord(const std::string& text, const std::string& word) {
  return std::regex_search(text, std::regex("(^|[^a-z-])" + word + "($|[^a-z0-9-])"));
}

// Every command and option of `exe`'s help that its page lacks.
std::vector<std::string> Missing(const std::string& exe, const std::string& page) {
  const std::string help = Output(exe + " --help");
  EXPECT_NE(help.find("--help"), std::string::npos) << exe << ": " << help;
  const std::string man = ManText(page);
  EXPECT_FALSE(man.empty()) << page;
  std::vector<std::string> missing;
  std::set<std::string> options = Options(help);
  for (const std::string& c : Commands(help)) {
    if (!HasWord(man, c)) missing.push_back(c);
    const std::set<std::string> more = Options(Output(exe + " " + c + " --help"));
    options.insert(more.begin(), more.end());
  }
  for (const std::string& o : options) {
    if (!HasWord(man, o)) missing.push_back(o);
  }
  return missing;
}

TEST(ManPages, ListEveryCommandAndOptionOfTheHelp) {
  const struct {
    std::string exe, page;
  } programs[] = {
      {PENDLIX_CLI_EXE, "pendlix-cli"},
      {PENDLIX_DATA_EXE, "pendlix-data"},
#ifdef PENDLIX_WINDOW_EXE
      {"QT_QPA_PLATFORM=offscreen " PENDLIX_WINDOW_EXE, "pendlix"},
#endif
  };
  for (const auto& p : programs) {
    EXPECT_EQ(Missing(p.exe, p.page), std::vector<std::string>{}) << p.page << ".1";
  }
}

// The check itself finds what a page lacks.
TEST(ManPages, TheCheckFindsAMissingOption) {
  EXPECT_TRUE(HasWord("a --days N b", "--days"));
  EXPECT_FALSE(HasWord("a --days-x N b", "--days"));
  EXPECT_FALSE(HasWord("--dem", "--d"));
  EXPECT_EQ(Commands("Usage: x\n\nCommands:\n  route A B\n    more\n  back --hut H\n\nOptions:\n  --x\n"),
            (std::vector<std::string>{"route", "back"}));
}

}  // namespace
