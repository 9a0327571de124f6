/*
 * Feeds a block to Line piece by piece, in order.
 */
#include "search/request.hpp"

namespace pendlix {

void OutputSink::Block(std::string_view block) {
  constexpr std::string_view kLineEnd = "\r\n";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = block.find(kLineEnd, start);
    if (end == std::string_view::npos) {
      Line(block.substr(start));
      return;
    }
    Line(block.substr(start, end - start));
    // Steps past both characters, so a trailing CR LF yields an empty last Line.
    start = end + kLineEnd.size();
  }
}

}  // namespace pendlix
