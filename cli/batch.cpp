#include "cli/batch.hpp"

#include <istream>
#include <ostream>

#include "cli/shell_words.hpp"

namespace pendlix::cli {
namespace {

class BatchOutput final : public pendlix::OutputSink {
 public:
  explicit BatchOutput(std::ostream& out) : out_(out) {}
  void Line(std::string_view text) override { out_ << text << '\n'; }
  void Message(std::string_view text) override { out_ << kBatchMessagePrefix << text << '\n'; }

 private:
  std::ostream& out_;
};

// The help text as lines of output.
void PrintText(std::ostream& out, std::string_view text) {
  out << text;
  if (!text.empty() && text.back() != '\n') out << '\n';
}

}  // namespace

int RunBatchLines(Session& session, std::istream& in, std::ostream& out) {
  BatchOutput lines(out);
  int answered = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto split = SplitShellWords(line);
    if (auto* bad = std::get_if<ShellSyntaxError>(&split)) {
      lines.Message(bad->message);
    } else {
      const auto& words = std::get<std::vector<std::string>>(split);
      if (words.empty()) continue;  // blank or comment
      auto parsed = ParseCommand(words);
      if (auto* e = std::get_if<UsageError>(&parsed)) {
        lines.Message(e->message);
      } else if (auto* help = std::get_if<ShowHelp>(&std::get<Command>(parsed))) {
        PrintText(out, help->text);
      } else if (auto e2 = session.Run(std::get<Command>(parsed), lines)) {
        lines.Message(e2->message);
      }
    }
    // Flushed per command, so that a script talking to us through a pipe gets
    // each answer as soon as it is complete.
    out << kBatchEnd << '\n' << std::flush;
    ++answered;
  }
  return answered;
}

}  // namespace pendlix::cli
