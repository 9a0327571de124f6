#include "fuzz/search_probe.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/session.hpp"
#include "planner/request.hpp"
#include "search/output_sink.hpp"

namespace pendlix::fuzz {
namespace {

// The lines and messages are produced and dropped: the sanitizers watch the
// work, not the text.
class NullOutput final : public OutputSink {
 public:
  void Line(std::string_view) override {}
  void Message(std::string_view) override {}
};

cli::RouteArgs Route(const std::string& from, const std::string& to, std::uint16_t start,
                     std::uint16_t end) {
  cli::RouteArgs a;
  a.from = from;
  a.to = to;
  a.windowStart = start;
  a.windowEnd = end;
  return a;
}

cli::BoardArgs Board(const std::string& station, std::uint16_t start, std::uint16_t end) {
  cli::BoardArgs a;
  a.station = station;
  a.windowStart = start;
  a.windowEnd = end;
  return a;
}

}  // namespace

void ProbeSearches(Dataset data) {
  // Copies: the session owns the data set.
  const std::vector<std::string> stations = data.stationNames;
  const std::vector<std::string> huts = data.hutNames;
  const bool dated = !data.calendar.Empty();
  const DayNumber firstDay = data.calendar.firstDay;
  const DayNumber lastDay = dated ? data.calendar.LastDay() : DayNumber{0};
  cli::Session session(std::move(data), ",");
  NullOutput out;
  auto run = [&](const cli::Command& c) { (void)session.Run(c, out); };

  if (!stations.empty()) {
    const std::string& first = stations.front();
    const std::string& middle = stations[stations.size() / 2];
    const std::string& last = stations.back();

    run(Route(first, last, 0, 2400));
    cli::RouteArgs fastest = Route(last, first, 600, 1800);
    fastest.fastest = true;
    run(fastest);
    // Over midnight, then the next departure twice and one struck course: the
    // state that carries over from one search to the next.
    cli::RouteArgs night = Route(middle, last, 2200, 600);
    night.overnight = true;
    run(night);
    cli::RouteArgs next = Route(middle, last, 0, 2400);
    next.next = true;
    run(next);
    run(next);
    cli::RouteArgs strike = Route(first, middle, 0, 2400);
    strike.strike = true;
    run(strike);

    run(Board(middle, 0, 2400));
    run(Board(first, 2300, 100));

    // On a date: its first and last day (the rides of the evening before
    // and the morning after lie outside the calendar), and one far off.
    if (dated) {
      for (const DayNumber day : {firstDay, lastDay, firstDay + 40000}) {
        cli::RouteArgs evening = Route(first, last, 2200, 600);
        evening.overnight = true;
        evening.date = day;
        run(evening);
        cli::RouteArgs arrive = Route(last, middle, 0, 2400);
        arrive.arriveBy = 1200;
        arrive.date = day;
        run(arrive);
        cli::BoardArgs board = Board(middle, 0, 2400);
        board.date = day;
        run(board);
      }
    }
  }
  if (!huts.empty()) {
    cli::HutArgs hut;
    hut.hut = huts.front();
    hut.walkTime = true;  // with each station's walking time
    run(hut);
    if (!stations.empty()) {
      cli::RouteArgs toHut = Route(stations.front(), "", 0, 2400);
      toHut.hut = huts.back();
      toHut.walkTime = true;
      run(toHut);
    }
  }
}

}  // namespace pendlix::fuzz
