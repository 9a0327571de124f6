/*
 * Cuts a block into Line calls, front to back.
 */
#include "search/output_sink.hpp"

namespace pendlix {

void OutputSink::Block(std::string_view block) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = block.find(kBlockLineEnd, start);
    if (end == std::string_view::npos) {
      // Even an empty block yields one empty Line.
      Line(block.substr(start));
      return;
    }
    Line(block.substr(start, end - start));
    start = end + kBlockLineEnd.size();
  }
}

}  // namespace pendlix
