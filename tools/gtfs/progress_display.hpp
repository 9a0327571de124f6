// Progress of a long import on standard error. On a terminal one line that
// redraws itself: the stage, a bar and the percentage. Elsewhere (a log, a
// pipe) one plain line for each stage, so the log stays readable.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>

namespace pendlix {

class ProgressDisplay {
 public:
  // Nothing shows before `quiet` has passed, so a quick import stays silent.
  ProgressDisplay(std::ostream& out, std::string_view tool, bool terminal,
                  std::chrono::milliseconds quiet = std::chrono::milliseconds(300));
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  // Stage name and fraction done (0..1).
  void operator()(std::string_view stage, double fraction);
  // Ends the bar's line; called by the destructor too.
  void Finish();

 private:
  void DrawBar(double fraction);

  std::ostream& out_;
  std::string tool_;
  bool terminal_;
  std::chrono::steady_clock::time_point showFrom_;
  bool open_ = false;  // a bar line waits for its line end
  std::string stage_;
  int shown_ = -1;  // the bar's last width in cells, -1 for none
};

}  // namespace pendlix
