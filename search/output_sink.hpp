// Where a search, a board or a hut search shows what it finds: lines of the
// result box and messages, as plain UTF-8 text.
#pragma once

#include <string_view>

namespace pendlix {

// What separates the lines of a block.
inline constexpr std::string_view kBlockLineEnd = "\r\n";

// Where a search, a board or a hut search shows its results.
class OutputSink {
 public:
  virtual ~OutputSink() = default;

  // One line of the result box (UTF-8, no line end).
  virtual void Line(std::string_view text) = 0;
  // Several lines separated by CR LF, without a line end after the last, as
  // one addition to the result box. By default each becomes a Line.
  virtual void Block(std::string_view block);
  // An information message, which the window shows in a box with one OK button.
  virtual void Message(std::string_view text) = 0;
  // Around a search that may take a while (the window's hourglass); always paired.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
};

}  // namespace pendlix
