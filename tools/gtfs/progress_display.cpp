/*
 * Remembers the stage and bar width last shown, so a call that changes neither writes nothing.
 * Calls before the quiet time ends are dropped whole, and the first stage shown is the one current
 * after it.
 */
#include "tools/gtfs/progress_display.hpp"

#include <algorithm>

namespace pendlix {
namespace {

constexpr int kBarCells = 30;

}  // namespace

ProgressDisplay::ProgressDisplay(std::ostream& out, std::string_view tool, bool terminal,
                                 std::chrono::milliseconds quiet)
    : out_(out),
      tool_(tool),
      terminal_(terminal),
      showFrom_(std::chrono::steady_clock::now() + quiet) {}

ProgressDisplay::~ProgressDisplay() {
  Finish();
}

void ProgressDisplay::operator()(std::string_view stage, double fraction) {
  if (std::chrono::steady_clock::now() < showFrom_) return;
  fraction = std::clamp(fraction, 0.0, 1.0);
  if (stage != stage_) {
    stage_ = stage;
    shown_ = -1;
    if (!terminal_) {
      out_ << tool_ << ": " << stage_ << "\n" << std::flush;
      return;
    }
    // Leaves the old stage's bar on its own line instead of overwriting it.
    if (open_) out_ << "\n";
  }
  if (terminal_) DrawBar(fraction);
}

void ProgressDisplay::DrawBar(double fraction) {
  // Truncation: 0.5 fills 15 of 30 cells, 0.99 only 29. The percentage refreshes only when the
  // cell count changes.
  const int cells = static_cast<int>(fraction * kBarCells);
  if (cells == shown_) return;
  shown_ = cells;
  out_ << "\r" << tool_ << ": " << stage_ << " ["
       << std::string(static_cast<std::size_t>(cells), '#')
       << std::string(static_cast<std::size_t>(kBarCells - cells), '.') << "] "
       << static_cast<int>(fraction * 100) << "%" << std::flush;
  open_ = true;
}

void ProgressDisplay::Finish() {
  if (open_) out_ << "\n" << std::flush;
  open_ = false;
}

}  // namespace pendlix
