#include "tools/generator/timetable_tuning.hpp"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/cp1252.hpp"

namespace pendlix::gen {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("built-in timetable: " + what);
}

// Stated figures of the built-in timetable that the tuning makes hold.
constexpr int kTrainCourses = 1611;
constexpr int kBusCourses = 3470;
constexpr int kTwoStopCourses = 1558;
constexpr int kPlainDaily = 2557;
constexpr int kDailySeasonal = 751;
constexpr int kOtherDays = 1773;
constexpr int kStarredTrains = 99;
constexpr int kEmptyDesignations = 4;
constexpr int kDistinctTexts = 1657;  // the empty text included
constexpr int kDailyRecords = 10458;
constexpr int kEqualStops = 7244;  // intermediate stops with departure = arrival
// Daily words per text kind: all 1 but the last / all 0 / changing.
constexpr int kPlainAllZero = 52, kPlainChanging = 10;
constexpr int kSeasonalAllOne = 62, kSeasonalChanging = 47;
constexpr int kOtherAllOne = 19, kOtherChanging = 123;

enum class Mode { Train, Bus, None };

Mode ModeOf(const GenCourse& c) {
  if (c.text.find(" Zug ") != std::string::npos) return Mode::Train;
  if (c.text.find(" Bus ") != std::string::npos) return Mode::Bus;
  return Mode::None;
}

// Text = validity, blank, mode word, blank, designation.
struct TextParts {
  std::string validity, mode, designation;
};

TextParts Split(const GenCourse& c) {
  for (const char* m : {" Zug ", " Bus "}) {
    const auto at = c.text.find(m);
    if (at != std::string::npos)
      return {c.text.substr(0, at), std::string(m + 1, 3), c.text.substr(at + 5)};
  }
  Fail("course text without mode word: " + c.text);
}

std::string Join(const TextParts& p) {
  return p.validity + " " + p.mode + " " + p.designation;
}

int Chars(const std::string& s) {
  return static_cast<int>(*Utf8Length(s));
}

const std::vector<std::string> kOtherValidities = {"Mo-Fr",
                                                   "Mo-Sa",
                                                   "Sa/So/Ft",
                                                   "So/Ft",
                                                   "Sa",
                                                   "Mi/Sa",
                                                   "Fr/Sa/So",
                                                   "Mo-Fr (Schultage)",
                                                   "Mo-Fr (schulfrei)",
                                                   "Mo-Fr Frühkurs",
                                                   "Mo-Sa außer 24.12.",
                                                   "Mo,Mi,Fr",
                                                   "Di/Do",
                                                   "Mo-F",
                                                   "Sa/SoFt",
                                                   "Sa/So/Ft Wanderbus",
                                                   "Mo-Fr;Sa/So/Ft",
                                                   "Mo-Fr bis 27.6.",
                                                   "Sa/So/Ft 1.5.-26.10."};
const std::vector<std::string> kSeasonNotes = {"17.5.-12.10.25",
                                               "Sommerferien",
                                               "1.7.-7.9.",
                                               "bis 2.11.25",
                                               "ab 14.4.",
                                               "Winter",
                                               "24.12.-6.4.26",
                                               "außer 24.12.",
                                               "Sommer",
                                               "bei Schönwetter",
                                               "nur bei Öffnung der Straße",
                                               "21.6.-21.9.25",
                                               "Mai-Oktober",
                                               "(nicht 24.12.)",
                                               "Gästebus",
                                               "Rufbus, Anmeldung 1 Std vorher"};

void Truncate(GenCourse& c) {
  c.stops.pop_back();
  c.stops.back().dep = kNoTime;
  c.stops.back().daily = 0;
}

void SetDailyPattern(GenCourse& c, int ones, bool changing) {
  const std::size_t n = c.stops.size() - 1;  // stops with a departure
  for (std::size_t k = 0; k < c.stops.size(); ++k) c.stops[k].daily = 0;
  if (!changing) {
    for (std::size_t k = 0; k < n; ++k)
      c.stops[k].daily = static_cast<std::uint8_t>(ones > 0 ? 1 : 0);
    return;
  }
  // A daily section in the middle or at one end of the route.
  for (std::size_t k = 0; k < static_cast<std::size_t>(ones); ++k) c.stops[n - 1 - k].daily = 1;
}

// Daily words of a course: 0 none, 1 every ride, 2 changing along the way.
int DailyKind(const GenCourse& c) {
  int ones = 0;
  for (std::size_t k = 0; k + 1 < c.stops.size(); ++k) ones += c.stops[k].daily;
  if (ones == 0) return 0;
  if (ones == static_cast<int>(c.stops.size()) - 1) return 1;
  return 2;
}

// The tuning steps in their order; each step meets its figures and fails
// naming the one it cannot meet. They share one random sequence, so their
// order is part of the generated data set.
class Tuner {
 public:
  Tuner(TimetableLayout& layout, std::uint64_t seed)
      : cs_(layout.courses), rng_(seed ^ 0x7A11ULL), keeper_(cs_.size(), false) {
    // Each line keeps its first course in each direction untouched, so that
    // every station keeps its departures.
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < cs_.size(); ++i) {
      if (!cs_[i].locked && seen[cs_[i].line]++ < 2) keeper_[i] = true;
    }
  }

  void Run() {
    CourseCounts();
    TwoStopCoursesAndRecords();
    Validities();
    Designations();
    TextCharacters(OwnDates());
    DailyRecords(DailyWords());
    StopTimes();
  }

 private:
  void Pick(std::vector<std::size_t>& v) { std::shuffle(v.begin(), v.end(), rng_); }
  bool Free(std::size_t i) const { return !cs_[i].locked && !keeper_[i]; }

  void CourseCounts();
  void TwoStopCoursesAndRecords();
  void Validities();
  void Designations();
  std::vector<std::size_t> OwnDates();
  void TextCharacters(const std::vector<std::size_t>& own);
  std::vector<std::size_t> DailyWords();
  void DailyRecords(const std::vector<std::size_t>& changing);
  void SwapDailyCourses(int& ones);
  void StopTimes();

  std::vector<GenCourse>& cs_;
  std::mt19937_64 rng_;
  std::vector<bool> keeper_;
};

// Course counts per mode: drops free courses of each mode down to its count.
void Tuner::CourseCounts() {
  std::vector<bool> drop(cs_.size(), false);
  for (auto [mode, target] :
       {std::pair{Mode::Train, kTrainCourses}, std::pair{Mode::Bus, kBusCourses}}) {
    std::vector<std::size_t> idx;
    int count = 0;
    for (std::size_t i = 0; i < cs_.size(); ++i) {
      if (ModeOf(cs_[i]) != mode) continue;
      ++count;
      if (Free(i)) idx.push_back(i);
    }
    if (count < target || count - target > static_cast<int>(idx.size())) {
      Fail(std::to_string(count) + (mode == Mode::Train ? " train" : " bus") +
           " courses generated for " + std::to_string(target));
    }
    Pick(idx);
    for (int k = 0; k < count - target; ++k) drop[idx[static_cast<std::size_t>(k)]] = true;
  }
  std::vector<GenCourse> kept;
  std::vector<bool> keptKeeper;
  for (std::size_t i = 0; i < cs_.size(); ++i) {
    if (drop[i]) continue;
    kept.push_back(std::move(cs_[i]));
    keptKeeper.push_back(keeper_[i]);
  }
  cs_ = std::move(kept);
  keeper_ = std::move(keptKeeper);
}

// Two-stop courses and the record count: shortens three-stop courses to two
// stops, then longer ones by a stop until the records add up.
void Tuner::TwoStopCoursesAndRecords() {
  int two = 0, records = 0;
  for (const auto& c : cs_) two += c.stops.size() == 2, records += static_cast<int>(c.stops.size());
  std::vector<std::size_t> idx;
  for (std::size_t i = 0; i < cs_.size(); ++i)
    if (Free(i) && cs_[i].stops.size() == 3) idx.push_back(i);
  Pick(idx);
  if (two > kTwoStopCourses || kTwoStopCourses - two > static_cast<int>(idx.size())) {
    Fail(std::to_string(two) + " two-stop courses, cannot reach " +
         std::to_string(kTwoStopCourses));
  }
  for (std::size_t k = 0; two < kTwoStopCourses; ++k, ++two, --records) Truncate(cs_[idx[k]]);
  idx.clear();
  for (std::size_t i = 0; i < cs_.size(); ++i)
    if (Free(i) && cs_[i].stops.size() >= 4) idx.push_back(i);
  Pick(idx);
  std::size_t k = 0;
  while (records > kRecordCount) {
    if (idx.empty()) Fail("too few stop records to shorten");
    auto& c = cs_[idx[k % idx.size()]];
    if (c.stops.size() >= 4) Truncate(c), --records;
    ++k;
    if (k > 40 * idx.size())
      Fail("cannot shorten courses to " + std::to_string(kRecordCount) + " records");
  }
  if (records < kRecordCount)
    Fail(std::to_string(records) + " stop records, " + std::to_string(kRecordCount) + " needed");
}

// Validity of the texts: gives lines other days or a season until the plain
// daily texts are as many as stated.
void Tuner::Validities() {
  int plain = 0, seasonal = 0, other = 0;
  for (const auto& c : cs_) {
    plain += c.validity == Validity::PlainDaily;
    seasonal += c.validity == Validity::DailySeasonal;
    other += c.validity == Validity::OtherDays;
  }
  // Whole runs of a line share their days, as timetables do: convert by line.
  std::map<std::string, std::vector<std::size_t>> byLine;
  for (std::size_t i = 0; i < cs_.size(); ++i) {
    if (!cs_[i].locked && cs_[i].validity == Validity::PlainDaily) byLine[cs_[i].line].push_back(i);
  }
  // Lines with few stops are the ones that run on some days only; the long
  // lines run daily (the daily words count per stop).
  std::vector<std::string> lines;
  for (const auto& [line, v] : byLine) lines.push_back(line);
  std::shuffle(lines.begin(), lines.end(), rng_);
  auto meanStops = [&](const std::string& line) {
    double n = 0;
    for (auto i : byLine[line]) n += static_cast<double>(cs_[i].stops.size());
    return n / static_cast<double>(byLine[line].size());
  };
  std::map<std::string, double> order;
  for (const auto& line : lines)
    order[line] = meanStops(line) + static_cast<double>(rng_() % 1000) / 32.0;
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const auto& a, const auto& b) { return order[a] < order[b]; });
  auto convert = [&](Validity to, int need) {
    for (const auto& line : lines) {
      if (need <= 0) break;
      auto& v = byLine[line];
      const std::string variant = to == Validity::OtherDays
                                      ? kOtherValidities[rng_() % kOtherValidities.size()]
                                      : "tgl " + kSeasonNotes[rng_() % kSeasonNotes.size()];
      // Every second course of the line, or the whole line when much is missing.
      const std::size_t step = need > static_cast<int>(v.size()) * 2 ? 1 : 2;
      for (std::size_t k = 0; k < v.size() && need > 0; k += step) {
        auto& c = cs_[v[k]];
        if (c.validity != Validity::PlainDaily) continue;
        auto parts = Split(c);
        parts.validity = variant;
        c.text = Join(parts);
        c.validity = to;
        --need;
      }
    }
    if (need > 0) Fail("not enough daily courses to give other days");
  };
  convert(Validity::OtherDays, kOtherDays - other);
  convert(Validity::DailySeasonal, kDailySeasonal - seasonal);
  plain = 0;
  for (const auto& c : cs_) plain += c.validity == Validity::PlainDaily;
  if (plain != kPlainDaily)
    Fail(std::to_string(plain) + " plain daily texts instead of " + std::to_string(kPlainDaily));
}

// Designations: previous-year trains (*) and empty bus designations.
void Tuner::Designations() {
  int starred = 0;
  for (const auto& c : cs_) starred += ModeOf(c) == Mode::Train && c.text.back() == '*';
  std::map<std::string, std::vector<std::size_t>> trainLines;
  for (std::size_t i = 0; i < cs_.size(); ++i) {
    if (!cs_[i].locked && ModeOf(cs_[i]) == Mode::Train) trainLines[cs_[i].line].push_back(i);
  }
  std::vector<std::string> lines;
  for (const auto& [line, v] : trainLines) lines.push_back(line);
  std::shuffle(lines.begin(), lines.end(), rng_);
  for (const auto& line : lines) {
    for (auto i : trainLines[line]) {
      if (starred >= kStarredTrains) break;
      cs_[i].text += "*";
      ++starred;
    }
  }
  if (starred != kStarredTrains)
    Fail("cannot mark " + std::to_string(kStarredTrains) + " trains with *");
  int emptied = 0;
  for (std::size_t i = 0; i < cs_.size() && emptied < kEmptyDesignations; ++i) {
    if (!Free(i) || ModeOf(cs_[i]) != Mode::Bus || cs_[i].validity != Validity::OtherDays) continue;
    auto parts = Split(cs_[i]);
    parts.designation.clear();
    cs_[i].text = Join(parts);
    ++emptied;
  }
  if (emptied != kEmptyDesignations) Fail("cannot give four buses an empty designation");
}

// Distinct texts: picks the courses whose dates become their own, each adding
// one distinct text.
std::vector<std::size_t> Tuner::OwnDates() {
  // Courses whose dates are their own: each adds one distinct text, and
  // the length of its dates is the fine adjustment of the pool.
  std::map<std::string, int> count;
  for (const auto& c : cs_) ++count[c.text];
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < cs_.size(); ++i) {
    if (Free(i) && cs_[i].validity == Validity::DailySeasonal && count[cs_[i].text] > 1)
      candidates.push_back(i);
  }
  Pick(candidates);
  int distinct = static_cast<int>(count.size());
  std::vector<std::size_t> own;
  for (auto i : candidates) {
    if (distinct >= kDistinctTexts) break;
    if (--count[cs_[i].text] == 0) Fail("distinct bookkeeping");
    own.push_back(i);
    ++distinct;
  }
  if (distinct != kDistinctTexts) {
    Fail(std::to_string(distinct) + " different texts, " + std::to_string(kDistinctTexts) +
         " needed");
  }
  return own;
}

// The characters of all texts: gives the own courses dates whose lengths make
// the course texts fill the pool exactly.
void Tuner::TextCharacters(const std::vector<std::size_t>& own) {
  int total = 0;
  for (const auto& c : cs_) total += Chars(c.text);
  // Dates d1.m1.-d2.m2.yy with an optional note: 9 to 32 characters; each
  // own course gets a combination no other course has.
  std::set<std::string> taken;
  for (const auto& c : cs_) taken.insert(c.text);
  auto dates = [](int d1, int m1, int d2, int m2, bool year) {
    return std::to_string(d1) + "." + std::to_string(m1) + ".-" + std::to_string(d2) + "." +
           std::to_string(m2) + "." + (year ? "25" : "");
  };
  int oldOwn = 0;
  for (auto i : own) oldOwn += Chars(cs_[i].text);
  int budget = kCourseTextCharacters - (total - oldOwn);  // characters the own courses must have
  for (std::size_t k = 0; k < own.size(); ++k) {
    auto& c = cs_[own[k]];
    auto parts = Split(c);
    const int rest = static_cast<int>(own.size() - k - 1);
    const int fixedPart = Chars("tgl  " + parts.mode + " " + parts.designation);
    // Aim at an even share of what is left, within what dates can give.
    int want = rest == 0 ? budget - fixedPart : budget / (rest + 1) - fixedPart;
    want = std::clamp(want, 9, 32);
    bool done = false;
    for (int tries = 0; tries < 20000 && !done; ++tries) {
      const int d1 = 1 + static_cast<int>(rng_() % 28), m1 = 1 + static_cast<int>(rng_() % 12);
      const int d2 = 1 + static_cast<int>(rng_() % 28), m2 = 1 + static_cast<int>(rng_() % 12);
      const bool year = rng_() % 2 == 0;
      static const std::vector<std::string> kSuffix = {"",
                                                       " Sommer",
                                                       " Winter",
                                                       " Ferien",
                                                       " Schulferien",
                                                       " (Sommerfahrplan)",
                                                       " außer Feiertage"};
      const std::string d = dates(d1, m1, d2, m2, year) + kSuffix[rng_() % kSuffix.size()];
      if (Chars(d) != want) continue;
      parts.validity = "tgl " + d;
      const std::string text = Join(parts);
      if (taken.count(text)) continue;
      taken.insert(text);
      c.text = text;
      done = true;
    }
    if (!done) Fail("no free dates of " + std::to_string(want) + " characters");
    budget -= Chars(c.text);
  }
  if (budget != 0)
    Fail("course texts miss the pool's size by " + std::to_string(budget) + " characters");
}

// Daily words: the defaults of each kind of text, its exceptions and the
// courses whose daily words change along the way (returned).
std::vector<std::size_t> Tuner::DailyWords() {
  // Defaults follow the text; courses set by hand keep theirs.
  for (auto& c : cs_) {
    if (c.dailyLocked) continue;
    SetDailyPattern(c, c.validity == Validity::PlainDaily ? 1 : 0, false);
  }
  struct Want {
    Validity v;
    int allZero, allOne, changing;
  };
  std::vector<std::size_t> changing;
  for (Want w : {Want{Validity::PlainDaily, kPlainAllZero, -1, kPlainChanging},
                 Want{Validity::DailySeasonal, -1, kSeasonalAllOne, kSeasonalChanging},
                 Want{Validity::OtherDays, -1, kOtherAllOne, kOtherChanging}}) {
    int have[3] = {0, 0, 0};
    std::vector<std::size_t> idx;
    for (std::size_t i = 0; i < cs_.size(); ++i) {
      if (cs_[i].validity != w.v) continue;
      ++have[DailyKind(cs_[i])];
      if (!cs_[i].locked && !cs_[i].dailyLocked) idx.push_back(i);
    }
    Pick(idx);
    std::size_t next = 0;
    const int exceptionKind = w.v == Validity::PlainDaily ? 0 : 1;
    const int exceptions = w.v == Validity::PlainDaily ? w.allZero : w.allOne;
    for (int n = have[exceptionKind]; n < exceptions; ++n) {
      if (next >= idx.size()) Fail("too few courses for the daily exceptions");
      SetDailyPattern(cs_[idx[next++]], exceptionKind, false);
    }
    for (int n = have[2]; n < w.changing;) {
      if (next >= idx.size()) Fail("too few courses to change their daily words along the way");
      auto& c = cs_[idx[next++]];
      if (c.stops.size() < 5) continue;  // long courses leave room for the daily section
      SetDailyPattern(c, 1, true);
      changing.push_back(static_cast<std::size_t>(&c - cs_.data()));
      ++n;
    }
  }
  return changing;
}

// The number of records with daily 1, met by the length of the daily sections.
void Tuner::DailyRecords(const std::vector<std::size_t>& changing) {
  int ones = 0;
  for (const auto& c : cs_)
    for (const auto& s : c.stops) ones += s.daily;
  for (std::size_t k = 0; ones != kDailyRecords; k = (k + 1) % changing.size()) {
    if (changing.empty()) Fail("no changing courses to adjust the daily words");
    auto& c = cs_[changing[k]];
    int mine = 0;
    for (const auto& s : c.stops) mine += s.daily;
    const int max = static_cast<int>(c.stops.size()) - 2;
    int target = mine + (kDailyRecords > ones ? 1 : -1);
    if (target < 1 || target > max) {
      bool movable = false;
      for (auto j : changing) {
        int m = 0;
        for (const auto& s : cs_[j].stops) m += s.daily;
        const int mx = static_cast<int>(cs_[j].stops.size()) - 2;
        if (kDailyRecords > ones ? m < mx : m > 1) movable = true;
      }
      if (!movable) SwapDailyCourses(ones);
      continue;
    }
    SetDailyPattern(c, target, true);
    ones += target - mine;
  }
}

// Swap, within one kind of text, which course runs daily on every
// ride and which on none: a longer one daily and a shorter one not
// (or the other way round).
void Tuner::SwapDailyCourses(int& ones) {
  const bool more = kDailyRecords > ones;
  std::size_t zero = cs_.size(), one = cs_.size();
  for (Validity v : {Validity::PlainDaily, Validity::DailySeasonal, Validity::OtherDays}) {
    std::size_t z = cs_.size(), o = cs_.size();
    for (std::size_t i = 0; i < cs_.size(); ++i) {
      if (cs_[i].locked || cs_[i].dailyLocked || cs_[i].validity != v) continue;
      const int kd = DailyKind(cs_[i]);
      const auto n = cs_[i].stops.size();
      if (kd == 0 &&
          (z == cs_.size() || (more ? n > cs_[z].stops.size() : n < cs_[z].stops.size())))
        z = i;
      if (kd == 1 &&
          (o == cs_.size() || (more ? n < cs_[o].stops.size() : n > cs_[o].stops.size())))
        o = i;
    }
    if (z == cs_.size() || o == cs_.size()) continue;
    if (more ? cs_[z].stops.size() > cs_[o].stops.size()
             : cs_[z].stops.size() < cs_[o].stops.size()) {
      zero = z, one = o;
      break;
    }
  }
  if (zero == cs_.size()) {
    Fail("daily words cannot reach " + std::to_string(kDailyRecords) + " records from " +
         std::to_string(ones));
  }
  ones += static_cast<int>(cs_[zero].stops.size()) - static_cast<int>(cs_[one].stops.size());
  SetDailyPattern(cs_[zero], 1, false);
  SetDailyPattern(cs_[one], 0, false);
}

// Stop times: how many intermediate stops have no standing time.
void Tuner::StopTimes() {
  int equal = 0;
  for (const auto& c : cs_) {
    for (std::size_t k = 1; k + 1 < c.stops.size(); ++k) equal += c.stops[k].arr == c.stops[k].dep;
  }
  std::vector<std::pair<std::size_t, std::size_t>> stops;  // (course, stop) that may change
  for (std::size_t i = 0; i < cs_.size(); ++i) {
    if (cs_[i].locked) continue;
    for (std::size_t k = 1; k + 1 < cs_[i].stops.size(); ++k) {
      const bool eq = cs_[i].stops[k].arr == cs_[i].stops[k].dep;
      if (eq == (equal > kEqualStops)) stops.emplace_back(i, k);
    }
  }
  std::shuffle(stops.begin(), stops.end(), rng_);
  for (auto [i, k] : stops) {
    if (equal == kEqualStops) break;
    const int shift = equal > kEqualStops ? 1 : -1;
    auto& c = cs_[i];
    c.stops[k].dep += shift;
    for (std::size_t j = k + 1; j < c.stops.size(); ++j) {
      c.stops[j].arr += shift;
      if (c.stops[j].dep != kNoTime) c.stops[j].dep += shift;
    }
    equal -= shift;
  }
  if (equal != kEqualStops)
    Fail("cannot give " + std::to_string(kEqualStops) + " stops equal times");
}

}  // namespace

void TuneTimetable(TimetableLayout& layout, std::uint64_t seed) {
  Tuner(layout, seed).Run();
}

}  // namespace pendlix::gen
