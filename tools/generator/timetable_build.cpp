#include "tools/generator/timetable_build.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/cp1252.hpp"
#include "tools/generator/station_catalogue.hpp"

namespace pendlix::gen {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("built-in timetable: " + what);
}

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

int TextChars(const GenCourse& c) {
  const auto n = Utf8Length(c.text);
  if (!n) Fail("course text is not valid UTF-8: " + c.text);
  return static_cast<int>(*n);
}

int Stops(const GenCourse& c) {
  return static_cast<int>(c.stops.size());
}

// One course number: a course, or nothing (an empty slot).
struct Slot {
  std::optional<GenCourse> course;
};

// Courses between two anchors, chosen from the pool so that their stops fill
// the records between the anchors exactly.
class SegmentFiller {
 public:
  explicit SegmentFiller(std::vector<GenCourse> pool) : pool_(std::move(pool)) {
    for (const auto& c : pool_) ++histogram_[static_cast<std::size_t>(Stops(c))];
  }

  // n courses with exactly `records` stops together and texts near `textTarget`.
  // The first ones are picked one by one to keep the remaining mean where the
  // pool can give it; the last few are solved exactly over the stop counts.
  std::vector<GenCourse> Take(int n, int records, double textTarget) {
    constexpr int kExact = 8;
    std::vector<GenCourse> out;
    int q = records;
    double w = textTarget;
    for (int m = n; m > kExact; --m) {
      std::size_t best = pool_.size();
      double bestScore = 1e18;
      const std::size_t look = std::min<std::size_t>(pool_.size(), 400);
      for (std::size_t i = 0; i < look; ++i) {
        const int s = Stops(pool_[i]);
        if (!Feasible(m, q, s)) continue;
        const double t = TextChars(pool_[i]);
        const double score = std::abs(s - static_cast<double>(q) / m) + 0.3 * std::abs(t - w / m) +
                             0.004 * static_cast<double>(i);
        if (score < bestScore) {
          bestScore = score;
          best = i;
        }
      }
      if (best == pool_.size()) FailFill(m, q);
      q -= Stops(pool_[best]);
      w -= TextChars(pool_[best]);
      Move(best, out);
    }
    const int k = std::min(n, kExact);
    for (int stops : ExactStops(k, q)) {
      // Of the courses with this many stops, the one whose text fits best.
      std::size_t best = pool_.size();
      double bestScore = 1e18;
      for (std::size_t i = 0; i < pool_.size(); ++i) {
        if (Stops(pool_[i]) != stops) continue;
        const double score = std::abs(TextChars(pool_[i]) - w / k) + 0.004 * static_cast<double>(i);
        if (score < bestScore) bestScore = score, best = i;
      }
      w -= TextChars(pool_[best]);
      Move(best, out);
    }
    return out;
  }

  std::vector<GenCourse> TakeAll() { return std::exchange(pool_, {}); }

 private:
  [[noreturn]] static void FailFill(int m, int q) {
    Fail("cannot fill " + std::to_string(m) + " course numbers with exactly " + std::to_string(q) +
         " stop records");
  }

  void Move(std::size_t i, std::vector<GenCourse>& out) {
    --histogram_[static_cast<std::size_t>(Stops(pool_[i]))];
    out.push_back(std::move(pool_[i]));
    pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // Stop counts of k courses of the pool that add up to q exactly.
  std::vector<int> ExactStops(int k, int q) const {
    // reach[v][c][s]: c courses with stop counts of at least v make s stops.
    const int maxSum = 25 * k;
    if (q < 0 || q > maxSum) FailFill(k, q);
    auto at = [&](int v, int c, int s) {
      return (static_cast<std::size_t>(v) * 9 + static_cast<std::size_t>(c)) * 201 +
             static_cast<std::size_t>(s);
    };
    std::vector<char> reach(27 * 9 * 201, 0);
    reach[at(26, 0, 0)] = 1;
    for (int v = 25; v >= 2; --v) {
      for (int c = 0; c <= k; ++c) {
        for (int s = 0; s <= maxSum; ++s) {
          for (int t = 0; t <= std::min(c, histogram_[static_cast<std::size_t>(v)]) && t * v <= s;
               ++t) {
            if (reach[at(v + 1, c - t, s - t * v)]) {
              reach[at(v, c, s)] = 1;
              break;
            }
          }
        }
      }
    }
    if (!reach[at(2, k, q)]) FailFill(k, q);
    std::vector<int> stops;
    int c = k, s = q;
    for (int v = 2; v <= 25; ++v) {
      for (int t = 0; t <= std::min(c, histogram_[static_cast<std::size_t>(v)]) && t * v <= s;
           ++t) {
        if (reach[at(v + 1, c - t, s - t * v)]) {
          for (int j = 0; j < t; ++j) stops.push_back(v);
          c -= t;
          s -= t * v;
          break;
        }
      }
    }
    return stops;
  }

  // Can the other m - 1 courses still make up the rest after taking s stops?
  // By the bounds of the shortest and the longest courses left, with a margin
  // at the long end since the longest courses are few.
  bool Feasible(int m, int q, int s) const {
    auto h = histogram_;
    --h[static_cast<std::size_t>(s)];
    const int k = m - 1, sum = q - s;
    auto extreme = [&](bool longest) {
      int need = k, total = 0;
      for (int i = 0; i < 24 && need > 0; ++i) {
        const int stops = longest ? 25 - i : 2 + i;
        const int take = std::min(need, h[static_cast<std::size_t>(stops)]);
        total += take * stops;
        need -= take;
      }
      return need > 0 ? -1 : total;
    };
    const int lo = extreme(false), hi = extreme(true);
    return lo >= 0 && sum >= lo + std::min(k, 8) && sum <= hi - std::min(3 * k, 40);
  }

  std::vector<GenCourse> pool_;
  std::array<int, 26> histogram_{};
};

struct Anchor {
  GenCourse course;
};

// Filler text for a stretch of the pool that belongs to no course: the text of
// a course that has gone, cut to the length the layout needs.
std::string StretchText(const std::vector<Slot>& slots, std::size_t near, int length) {
  std::string bytes;
  for (std::size_t i = near; bytes.size() < static_cast<std::size_t>(length); ++i) {
    const auto& s = slots[i % slots.size()];
    if (!s.course || s.course->text.empty()) continue;
    bytes += *Utf8ToCp1252(s.course->text);
  }
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

// Where the texts meet the row ends of the pool. A text runs on when it
// covers the last character of a row and the first of the next; it ends at
// the row end when its last character is a row's 255th.
struct PoolFigures {
  int runOn = 0;
  int endAtRow = 0;
  int longestRunOn = 0;
};

// The pool as a sequence per course number: the stretch before the number's
// text (0 when there is none) and the text's length.
struct PoolPlan {
  std::vector<int> stretch;
  std::vector<int> text;
  std::vector<char> movable;  // a free course, or a single empty number (not 93)

  PoolFigures Measure() const {
    PoolFigures f;
    int offset = 0;
    for (std::size_t n = 1; n < text.size(); ++n) {
      offset += stretch[n];
      if (text[n] == 0) continue;
      const int end = offset + text[n];
      const int nextRow = (offset / 255 + 1) * 255;
      if (end == nextRow) ++f.endAtRow;
      if (end > nextRow) {
        ++f.runOn;
        f.longestRunOn = std::max(f.longestRunOn, end - nextRow);
      }
      offset = end;
    }
    return f;
  }
  int OffsetOf(std::size_t n) const {
    int offset = 0;
    for (std::size_t k = 1; k < n; ++k) offset += stretch[k] + text[k];
    return offset + stretch[n];
  }
};

// Adjacent course numbers that may trade places: both hold free courses, or
// one holds a single empty number that stays clear of other empty numbers.
bool Swappable(const std::vector<Slot>& slots, const PoolPlan& plan, std::size_t n) {
  if (n == 0 || n + 2 > slots.size() || !plan.movable[n] || !plan.movable[n + 1]) return false;
  const bool a = slots[n].course.has_value(), b = slots[n + 1].course.has_value();
  if (a && b) return true;
  if (!a && !b) return false;
  const std::size_t empty = a ? n + 1 : n;
  const std::size_t before = n - 1, after = n + 2;
  if (!slots[before].course && before != empty) return false;
  if (after < slots.size() && !slots[after].course && after != empty) return false;
  return true;
}

void SwapSlots(std::vector<Slot>& slots, PoolPlan& plan, std::size_t n) {
  std::swap(slots[n], slots[n + 1]);
  std::swap(plan.text[n], plan.text[n + 1]);
  std::swap(plan.movable[n], plan.movable[n + 1]);
  // A stretch stands before its empty run and moves with it.
  if (!slots[n].course || !slots[n + 1].course) std::swap(plan.stretch[n], plan.stretch[n + 1]);
}

// Moves free courses and single empty numbers by one place at a time, and
// characters between neighbouring stretches, until the texts meet the row
// ends as the built-in pool states. Pinned courses do not move, so neither do
// the records between them.
void BalancePool(std::vector<Slot>& slots, std::map<std::size_t, int>& stretchLength) {
  PoolPlan plan;
  plan.stretch.assign(slots.size(), 0);
  plan.text.assign(slots.size(), 0);
  plan.movable.assign(slots.size(), 0);
  for (std::size_t n = 1; n < slots.size(); ++n) {
    if (auto it = stretchLength.find(n); it != stretchLength.end()) plan.stretch[n] = it->second;
    if (slots[n].course) {
      plan.text[n] = TextChars(*slots[n].course);
      plan.movable[n] = slots[n].course->firstStop == 0 && plan.text[n] > 0;
    } else {
      plan.movable[n] =
          n != 93 && slots[n - 1].course && (n + 1 == slots.size() || slots[n + 1].course);
    }
  }
  auto score = [](const PoolFigures& f) {
    return std::abs(f.runOn - kRunOnTexts) + std::abs(f.endAtRow - kTextsEndingAtRow) +
           (f.longestRunOn > kLongestRunOn ? 1000 : 0) + (f.longestRunOn != kLongestRunOn ? 1 : 0);
  };
  // The longest run-on belongs to the longest text: it must stand where
  // exactly that many of its characters fall into the next row.
  std::size_t longest = 1;
  for (std::size_t n = 1; n < slots.size(); ++n) {
    if (plan.text[n] > plan.text[longest]) longest = n;
  }
  const int wantInRow = 255 - (plan.text[longest] - kLongestRunOn);  // its offset within the row
  auto miss = [&] { return ((wantInRow - plan.OffsetOf(longest) % 255) % 255 + 255) % 255; };
  // Slide it along its neighbours to within a few characters of its place,
  // then take the rest from the stretch before it and give it to the next
  // stretch after it (or the other way round). Both stretches must lie
  // between the same pinned courses, which must not move.
  auto pinned = [&](std::size_t n) { return slots[n].course && slots[n].course->firstStop != 0; };
  while (longest > 1 &&
         Swappable(slots, plan, longest - 1)) {  // to the start of its run of free places
    SwapSlots(slots, plan, longest - 1);
    --longest;
  }
  bool placed = false;
  for (int step = 0; step < 6000 && !placed; ++step) {
    const int m = miss();
    const int shift = m <= 127 ? m : m - 255;  // characters to move the text forward
    if (std::abs(shift) <= 12) {
      std::size_t before = longest, after = longest + 1;
      while (before > 1 && plan.stretch[before] == 0 && !pinned(before)) --before;
      while (after < slots.size() && plan.stretch[after] == 0 && !pinned(after)) ++after;
      if (after < slots.size() && plan.stretch[before] > 0 && plan.stretch[after] > 0 &&
          plan.stretch[before] + shift >= 1 && plan.stretch[after] - shift >= 1) {
        plan.stretch[before] += shift;
        plan.stretch[after] -= shift;
        placed = true;
        break;
      }
    }
    if (!Swappable(slots, plan, longest)) break;
    SwapSlots(slots, plan, longest);
    ++longest;
  }
  if (!placed) Fail("cannot place the longest course text at its row end");
  PoolFigures f = plan.Measure();
  int best = score(f);
  for (int pass = 0; pass < 40 && best > 0; ++pass) {
    for (std::size_t n = 1; n + 1 < slots.size() && best > 0; ++n) {
      if (n == longest || n + 1 == longest || !Swappable(slots, plan, n)) continue;
      SwapSlots(slots, plan, n);
      const int now = score(plan.Measure());
      if (now < best) {
        best = now;
      } else {
        SwapSlots(slots, plan, n);
      }
    }
  }
  f = plan.Measure();
  if (score(f) != 0) {
    Fail("pool rows: " + std::to_string(f.runOn) + " texts run on, " + std::to_string(f.endAtRow) +
         " end at a row end, longest run-on " + std::to_string(f.longestRunOn));
  }
  stretchLength.clear();
  for (std::size_t n = 1; n < slots.size(); ++n) {
    if (plan.stretch[n] > 0) stretchLength[n] = plan.stretch[n];
  }
}

struct Segment {
  int firstNumber, slots, records, empties, forced;
};

// The assembly steps in their order; each fills its part of the data set or
// fails naming the requirement it cannot meet.
class Assembler {
 public:
  Assembler(TimetableLayout layout, Dataset& d) : layout_(std::move(layout)), d_(d) {}

  void Run() {
    SortAnchors();
    PlanSegments();
    PairEmptyNumbers();
    ChooseCourses();
    PlanTextPool();
    WriteRecords();
    LinkDepartureChains();
    WriteStationNames();
    WritePoolRows();
  }

 private:
  void SortAnchors();
  void PlanSegments();
  void PairEmptyNumbers();
  void ChooseCourses();
  double TextTarget(int firstNumber, int count, int empties, int n) const;
  void FillSegment(std::size_t si, SegmentFiller& filler);
  void PlanTextPool();
  void WriteRecords();
  void LinkDepartureChains();
  void WriteStationNames();
  void WritePoolRows();

  TimetableLayout layout_;
  Dataset& d_;
  std::vector<GenCourse> anchors_, pool_;     // courses with and without a pinned record
  std::vector<bool> forcedEmpty_;             // by course number
  double avgText_ = 0;                        // mean text length of the pool's courses
  std::vector<Segment> segments_;             // the course numbers between two anchors
  std::vector<int> pairs_;                    // by segment: runs of two empty numbers
  std::vector<Slot> slots_;                   // by course number
  std::vector<PinnedText> pins_;              // by course number
  std::map<std::size_t, int> stretchLength_;  // run start -> characters of its stretch
  std::vector<int> stopTie_;                  // by record: order among equal departures
};

// Anchors and pool: the courses pinned at a record (anchors, numbered here
// where only their record is pinned) and the others.
void Assembler::SortAnchors() {
  for (auto& c : layout_.courses) {
    if (c.stops.size() < 2 || c.stops.size() > 25)
      Fail("a course with " + std::to_string(c.stops.size()) + " stops");
    (c.firstStop != 0 ? anchors_ : pool_).push_back(std::move(c));
  }
  if (anchors_.size() + pool_.size() != kServedCourses) {
    Fail(std::to_string(anchors_.size() + pool_.size()) + " courses with records instead of " +
         std::to_string(kServedCourses));
  }
  std::sort(anchors_.begin(), anchors_.end(),
            [](const GenCourse& a, const GenCourse& b) { return a.firstStop < b.firstStop; });
  if (anchors_.empty() || anchors_.front().firstStop != 1 || anchors_.front().number != 1) {
    Fail("course 1 must be pinned at record 1");
  }
  if (anchors_.back().number != kCourseSlots - 1 ||
      anchors_.back().firstStop + Stops(anchors_.back()) != kRecordCount + 1) {
    Fail("the last course must end at the last record");
  }
  // Numbers for anchors that only pin a record: spread between their numbered neighbours.
  for (std::size_t i = 0; i < anchors_.size(); ++i) {
    if (anchors_[i].number != 0) continue;
    std::size_t j = i;
    while (anchors_[j].number == 0) ++j;
    const auto& lo = anchors_[i - 1];
    const auto& hi = anchors_[j];
    const double span = hi.firstStop - lo.firstStop;
    const double frac = (anchors_[i].firstStop - lo.firstStop) / span;
    anchors_[i].number =
        static_cast<std::uint16_t>(lo.number + std::lround(frac * (hi.number - lo.number)));
    if (anchors_[i].number <= lo.number)
      anchors_[i].number = static_cast<std::uint16_t>(lo.number + 1);
  }
  for (std::size_t i = 1; i < anchors_.size(); ++i) {
    const auto& a = anchors_[i - 1];
    const auto& b = anchors_[i];
    if (b.number <= a.number || b.firstStop < a.firstStop + Stops(a)) {
      Fail("pinned courses " + std::to_string(a.number) + " and " + std::to_string(b.number) +
           " overlap");
    }
  }
  forcedEmpty_.assign(kCourseSlots, false);
  for (auto e : layout_.empties) forcedEmpty_[e] = true;
}

// Segments between anchors: how many course numbers of each stay empty.
void Assembler::PlanSegments() {
  const double poolRecords = [&] {
    int n = 0;
    for (const auto& c : pool_) n += Stops(c);
    return static_cast<double>(n);
  }();
  if (poolRecords +
          [&] {
            int n = 0;
            for (const auto& c : anchors_) n += Stops(c);
            return n;
          }() !=
      kRecordCount) {
    Fail("the courses have " + std::to_string(static_cast<int>(poolRecords)) +
         " free stop records, the table needs " + std::to_string(kRecordCount) + " in all");
  }
  avgText_ = 0;
  for (const auto& c : pool_) avgText_ += TextChars(c);
  avgText_ /= static_cast<double>(pool_.size());

  for (std::size_t i = 1; i < anchors_.size(); ++i) {
    const auto& a = anchors_[i - 1];
    const auto& b = anchors_[i];
    Segment s{a.number + 1, b.number - a.number - 1, b.firstStop - a.firstStop - Stops(a), 0, 0};
    int forced = 0;
    for (int n = s.firstNumber; n < s.firstNumber + s.slots; ++n)
      forced += forcedEmpty_[static_cast<std::size_t>(n)];
    s.forced = forced;
    // Empty numbers spread evenly over the numbering; the filler then picks
    // longer or shorter courses to meet the records between the anchors.
    const long want = std::lround(static_cast<double>(s.slots) *
                                  (kCourseSlots - 1 - kServedCourses) / (kCourseSlots - 1));
    // The first two stretches of the pool lie before courses 20 and 36.
    const int least = std::max(forced, s.firstNumber < 36 ? 1 : 0);
    s.empties = static_cast<int>(std::clamp<long>(want, least, std::max(0, s.slots - 1)));
    if (s.slots == 0) s.empties = 0;
    segments_.push_back(s);
  }

  // The last segment takes what the pool has left.
  {
    int taken = 0;
    for (std::size_t si = 0; si + 1 < segments_.size(); ++si)
      taken += segments_[si].slots - segments_[si].empties;
    auto& last = segments_.back();
    last.empties = last.slots - (static_cast<int>(pool_.size()) - taken);
    if (last.empties < 1) Fail("more courses than course numbers");
  }
}

// Empty numbers form runs; pairs of neighbouring empty numbers make up the
// difference between empty numbers and stretches.
void Assembler::PairEmptyNumbers() {
  int emptyTotal = 0;
  for (const auto& s : segments_) emptyTotal += s.empties;
  if (emptyTotal != kCourseSlots - 1 - kServedCourses) Fail("empty course numbers do not add up");
  pairs_.assign(segments_.size(), 0);
  for (int need = emptyTotal - kStretches; need > 0;) {
    std::size_t best = segments_.size();
    double room = 0;
    for (std::size_t si = 0; si < segments_.size(); ++si) {
      if (2 * (pairs_[si] + 1) > segments_[si].empties - segments_[si].forced) continue;
      const int units = segments_[si].empties - pairs_[si];
      const double r = static_cast<double>(segments_[si].slots) / (units + 1);
      if (r > room) room = r, best = si;
    }
    if (best == segments_.size())
      Fail("cannot arrange the empty course numbers in " + std::to_string(kStretches) + " runs");
    ++pairs_[best];
    --need;
  }
}

// Choose the courses of every segment.
void Assembler::ChooseCourses() {
  slots_.assign(kCourseSlots, Slot{});
  for (auto& a : anchors_) {
    const auto n = a.number;
    slots_[n].course = std::move(a);
  }

  SegmentFiller filler(std::move(pool_));
  for (std::size_t si = 0; si < segments_.size(); ++si) FillSegment(si, filler);
}

// Texts of the courses between two courses whose texts are pinned must
// leave room for a stretch of about average length in every empty run.
double Assembler::TextTarget(int firstNumber, int count, int empties, int n) const {
  const PinnedText* lo = nullptr;
  const PinnedText* hi = nullptr;
  for (const auto& p : layout_.pinnedTexts) {
    if (p.course == firstNumber - 1) lo = &p;
    if (p.course == firstNumber + count) hi = &p;
  }
  if (lo == nullptr || hi == nullptr) return n * avgText_;
  const auto& low = slots_[lo->course].course;
  const int lowLength = low ? TextChars(*low) : 0;
  const double stretchMean = static_cast<double>(kStretchCharacters) / kStretches;
  return hi->offset - lo->offset - lowLength - stretchMean * empties;
}

// The courses of segment `si` and where its empty numbers stand.
void Assembler::FillSegment(std::size_t si, SegmentFiller& filler) {
  auto& s = segments_[si];
  if (s.slots == 0) {
    if (s.records != 0) Fail("no course number left for records before a pinned course");
    return;
  }
  const int n = s.slots - s.empties;
  std::vector<GenCourse> chosen =
      si + 1 == segments_.size()
          ? filler.TakeAll()
          : filler.Take(n, s.records, TextTarget(s.firstNumber, s.slots, s.empties, n));
  // Units of one or two empty numbers, spread evenly; a forced empty number
  // is a unit of its own where it stands.
  std::vector<bool> empty(static_cast<std::size_t>(s.slots), false);
  auto isFree = [&](int k) {
    return k >= 0 && k < s.slots && !empty[static_cast<std::size_t>(k)] &&
           (k == 0 || !empty[static_cast<std::size_t>(k - 1)]) &&
           (k + 1 == s.slots || !empty[static_cast<std::size_t>(k + 1)]);
  };
  int placed = 0, forcedUnits = 0;
  for (int k = 0; k < s.slots; ++k) {
    if (forcedEmpty_[static_cast<std::size_t>(s.firstNumber + k)]) {
      empty[static_cast<std::size_t>(k)] = true;
      ++placed;
      ++forcedUnits;
    }
  }
  const int units = s.empties - pairs_[si];
  int pairsLeft = pairs_[si];
  for (int j = forcedUnits; j < units; ++j) {
    const bool pair = pairsLeft > 0;
    int k = static_cast<int>((j + 0.5) * s.slots / units);
    int tries = 0;
    while (!(isFree(k) && (!pair || (isFree(k + 1) && k + 2 <= s.slots)))) {
      k = (k + 1) % s.slots;
      if (++tries > s.slots)
        Fail("no room for empty course numbers near " + std::to_string(s.firstNumber));
    }
    empty[static_cast<std::size_t>(k)] = true;
    if (pair) empty[static_cast<std::size_t>(k + 1)] = true, --pairsLeft;
    placed += pair ? 2 : 1;
  }
  if (placed != s.empties)
    Fail("empty numbers placed " + std::to_string(placed) + " of " + std::to_string(s.empties));
  std::size_t next = 0;
  for (int k = 0; k < s.slots; ++k) {
    if (empty[static_cast<std::size_t>(k)]) continue;
    slots_[static_cast<std::size_t>(s.firstNumber + k)].course = std::move(chosen[next++]);
  }
  if (next != chosen.size()) Fail("segment bookkeeping");
}

// Text pool: the length of the stretch of text that belongs to no course in
// each run of empty numbers.
void Assembler::PlanTextPool() {
  pins_ = layout_.pinnedTexts;
  std::sort(pins_.begin(), pins_.end(), [](auto a, auto b) { return a.course < b.course; });
  if (pins_.empty() || pins_.front().course != 1 || pins_.front().offset != 0)
    Fail("course 1's text must open the pool");
  // Runs of empty numbers; each holds one stretch of text that belongs to no course.
  std::vector<std::size_t> runStarts;
  for (std::size_t n = 1; n < slots_.size(); ++n) {
    if (!slots_[n].course && slots_[n - 1].course) runStarts.push_back(n);
  }
  if (static_cast<int>(runStarts.size()) != kStretches) {
    Fail(std::to_string(runStarts.size()) + " runs of course numbers without records, " +
         std::to_string(kStretches) + " needed");
  }
  for (std::size_t p = 0; p + 1 < pins_.size(); ++p) {
    const auto& a = pins_[p];
    const auto& b = pins_[p + 1];
    int texts = 0;
    std::vector<std::size_t> runs;
    for (std::size_t n = a.course + 1u; n < b.course; ++n) {
      if (slots_[n].course)
        texts += TextChars(*slots_[n].course);
      else if (slots_[n - 1].course)
        runs.push_back(n);
    }
    const int budget = b.offset - a.offset - TextChars(*slots_[a.course].course) - texts;
    if (runs.empty() ? budget != 0 : budget < static_cast<int>(runs.size())) {
      Fail("texts of courses " + std::to_string(a.course) + " to " + std::to_string(b.course) +
           " leave " + std::to_string(budget) + " characters for " + std::to_string(runs.size()) +
           " stretches");
    }
    for (std::size_t k = 0; k < runs.size(); ++k) {
      stretchLength_[runs[k]] =
          budget / static_cast<int>(runs.size()) +
          (static_cast<int>(k) < budget % static_cast<int>(runs.size()) ? 1 : 0);
    }
  }
  BalancePool(slots_, stretchLength_);
}

// Records: course slots and stop records in course number order.
void Assembler::WriteRecords() {
  d_.courses.assign(kCourseSlots, CourseSlot{});
  d_.stops.assign(1, StopRecord{});
  stopTie_.assign(1, 0);
  for (std::size_t n = 1; n < slots_.size(); ++n) {
    if (!slots_[n].course) continue;
    const auto& c = *slots_[n].course;
    const auto first = static_cast<std::uint16_t>(d_.stops.size());
    if (c.firstStop != 0 && c.firstStop != first) {
      Fail("course " + std::to_string(n) + " should start at record " +
           std::to_string(c.firstStop) + ", not " + std::to_string(first));
    }
    d_.courses[n].firstStop = RecordNo{first};
    for (std::size_t k = 0; k < c.stops.size(); ++k) {
      const auto& g = c.stops[k];
      StopRecord r{};
      r.course = CourseNo{static_cast<std::uint32_t>(n)};
      r.station = StationNo{g.station};
      const bool firstStop = k == 0, lastStop = k + 1 == c.stops.size();
      if (firstStop != (g.arr == kNoTime) || lastStop != (g.dep == kNoTime)) {
        Fail("course " + std::to_string(n) + " (" + c.text + "): times at stop " +
             std::to_string(k));
      }
      if (g.arr != kNoTime) r.arrival = ClockOfMinutes(g.arr);
      if (g.dep != kNoTime) r.departure = ClockOfMinutes(g.dep);
      if ((g.arr != kNoTime && r.arrival == 0) || (g.dep != kNoTime && r.departure == 0)) {
        Fail("course " + std::to_string(n) + " (" + c.text +
             ") stops at midnight, which has no clock value");
      }
      r.daily = lastStop ? 0 : g.daily;
      d_.stops.push_back(r);
      stopTie_.push_back(g.tie);
    }
  }
  if (d_.stops.size() != kRecordCount + 1u)
    Fail("record count " + std::to_string(d_.stops.size() - 1));
}

// Departure chains: each station's departures by time.
void Assembler::LinkDepartureChains() {
  d_.stations.assign(kStationSlots, StationSlot{});
  std::vector<std::vector<std::uint16_t>> departures(kStationSlots);
  for (std::size_t r = 1; r < d_.stops.size(); ++r) {
    if (d_.stops[r].departure != 0)
      departures[d_.stops[r].station.v].push_back(static_cast<std::uint16_t>(r));
  }
  for (std::size_t s = 0; s < kStationSlots; ++s) {
    auto& list = departures[s];
    std::sort(list.begin(), list.end(), [&](std::uint16_t a, std::uint16_t b) {
      const auto& ra = d_.stops[a];
      const auto& rb = d_.stops[b];
      if (ra.departure != rb.departure) return ra.departure < rb.departure;
      if (stopTie_[a] != stopTie_[b]) return stopTie_[a] < stopTie_[b];
      return Mix(layout_.seed ^ a) < Mix(layout_.seed ^ b);
    });
    for (std::size_t k = 0; k < list.size(); ++k) {
      auto& r = d_.stops[list[k]];
      r.prevDeparture = RecordNo{k == 0 ? std::uint16_t{0} : list[k - 1]};
      r.nextDeparture = RecordNo{k + 1 == list.size() ? std::uint16_t{0} : list[k + 1]};
    }
    if (!list.empty()) d_.stations[s].firstDeparture = RecordNo{list.front()};
  }
}

// Station names.
void Assembler::WriteStationNames() {
  d_.stationNames.clear();
  for (const auto& s : StationCatalogue()) {
    d_.stationNames.emplace_back(s.name);
    d_.stations[s.station].nameIndex = s.position;
    d_.stations[s.position].stationOfName = StationNo{s.station};
  }
}

// The pool's rows: course texts and stretches, 255 characters a row.
void Assembler::WritePoolRows() {
  std::string stream;
  for (std::size_t n = 1; n < slots_.size(); ++n) {
    if (auto it = stretchLength_.find(n); it != stretchLength_.end()) {
      stream += StretchText(slots_, n + 1, it->second);
    }
    if (!slots_[n].course) continue;
    const auto& c = *slots_[n].course;
    auto& cs = d_.courses[n];
    if (c.text.empty()) continue;
    const auto bytes = Utf8ToCp1252(c.text);
    if (!bytes) Fail("course text not in Windows-1252: " + c.text);
    cs.textLength = static_cast<std::uint16_t>(bytes->size());
    cs.textRow = static_cast<std::uint16_t>(stream.size() / 255);
    cs.textStart = static_cast<std::uint16_t>(stream.size() % 255 + 1);
    stream += *bytes;
  }
  for (const auto& p : pins_) {
    const auto& cs = d_.courses[p.course];
    if (static_cast<int>(cs.textRow) * 255 + cs.textStart - 1 != p.offset) {
      Fail("text of course " + std::to_string(p.course) + " is not at its pinned place");
    }
  }
  if (static_cast<int>(stream.size()) != kPoolCharacters) {
    Fail("the pool holds " + std::to_string(stream.size()) + " characters instead of " +
         std::to_string(kPoolCharacters));
  }
  d_.textPool.assign(kTextRows, TextRow{});
  for (std::size_t row = 0; row < kTextRows; ++row) {
    const std::size_t from = row * 255;
    const std::size_t count = std::min<std::size_t>(255, stream.size() - from);
    d_.textPool[row][0] = static_cast<std::uint8_t>(count);
    for (std::size_t k = 0; k < count; ++k) {
      d_.textPool[row][k + 1] = static_cast<std::uint8_t>(stream[from + k]);
    }
  }
}

}  // namespace

void AssembleTimetable(TimetableLayout layout, Dataset& d) {
  Assembler(std::move(layout), d).Run();
}

}  // namespace pendlix::gen
