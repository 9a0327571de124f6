#include "data/stats.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "data/clock.hpp"
#include "data/cp1252.hpp"
#include "data/lookup.hpp"

namespace pendlix {
namespace {

std::string N(std::size_t v) {
  return std::to_string(v);
}

std::string Range(std::size_t lo, std::size_t hi) {
  return N(lo) + " to " + N(hi);
}

// "2 (534, 573)": a count with the first few numbers it stands for.
std::string CountWithList(const std::vector<std::size_t>& items) {
  std::string s = N(items.size());
  if (items.empty()) return s;
  constexpr std::size_t kShown = 5;
  s += " (";
  for (std::size_t i = 0; i < items.size() && i < kShown; ++i) s += (i ? ", " : "") + N(items[i]);
  if (items.size() > kShown) s += ", ...";
  return s + ")";
}

std::string JoinNames(const std::vector<std::string>& list, std::size_t from, std::size_t count) {
  std::string s;
  for (std::size_t i = from; i < list.size() && i < from + count; ++i)
    s += (s.empty() ? "" : ", ") + list[i];
  return s;
}

// Counts names with a character outside ASCII letters, the extra letters given
// and the punctuation given.
std::size_t NamesWithOtherCharacters(const std::vector<std::string>& names,
                                     std::u32string_view extraLetters,
                                     std::u32string_view punctuation) {
  std::size_t n = 0;
  for (const auto& name : names) {
    std::size_t pos = 0;
    while (pos < name.size()) {
      const auto cp = DecodeUtf8(name, pos);
      if (!cp) {
        ++n;
        break;
      }
      const bool ascii = (*cp >= U'a' && *cp <= U'z') || (*cp >= U'A' && *cp <= U'Z');
      if (!ascii && extraLetters.find(*cp) == std::u32string_view::npos &&
          punctuation.find(*cp) == std::u32string_view::npos) {
        ++n;
        break;
      }
    }
  }
  return n;
}

// Minutes from clock value a forward to clock value b, across midnight if need be.
std::size_t MinutesBetween(std::uint16_t a, std::uint16_t b) {
  const std::size_t from = MinutesOfDay(a), to = MinutesOfDay(b);
  return (to + kMinutesPerDay - from) % kMinutesPerDay;
}

class Stats {
 public:
  explicit Stats(const Dataset& d) : d_(d) {}

  std::vector<Figure> Run() {
    Stations();
    Timetable();
    Texts();
    Huts();
    return std::move(out_);
  }

 private:
  void Add(std::string name, std::string value, std::string stated) {
    out_.push_back({std::move(name), std::move(value), std::move(stated)});
  }
  void Add(std::string name, std::size_t value, std::size_t stated) {
    Add(std::move(name), N(value), N(stated));
  }

  bool HasDepartures(std::size_t s) const { return d_.stations[s].firstDeparture.v != 0; }
  bool Listed(std::size_t s) const {
    return IsListedStation(d_, StationNo{static_cast<std::uint32_t>(s)});
  }

  void Stations() {
    std::size_t listed = 0, withDepartures = 0, unlisted = 0, nameIndexZero = 0, listedIdle = 0;
    std::vector<std::size_t> unlistedServed;
    for (std::size_t s = 0; s < d_.stations.size(); ++s) {
      if (d_.stations[s].nameIndex == 0) ++nameIndexZero;
      if (s == 0) continue;
      if (HasDepartures(s)) ++withDepartures;
      if (Listed(s)) {
        ++listed;
        if (!HasDepartures(s)) ++listedIdle;
      } else {
        ++unlisted;
        if (HasDepartures(s)) unlistedServed.push_back(s);
      }
    }
    Add("station slots", d_.stations.size(), 638);
    Add("listed stations", listed, 546);
    Add("stations with departures", withDepartures, 547);
    Add("unlisted station numbers", unlisted, 91);
    Add("unlisted stations with departures", CountWithList(unlistedServed), "1 (563)");
    Add("slots with nameIndex 0", nameIndexZero, 93);
    Add("listed stations without departures", listedIdle, 0);
    std::vector<bool> called(d_.stations.size(), false);
    for (const StopRecord& r : d_.stops) called[r.station.v] = true;
    std::vector<std::size_t> arrivalsOnly;
    for (std::size_t s = 1; s < d_.stations.size(); ++s) {
      if (called[s] && !HasDepartures(s)) arrivalsOnly.push_back(s);
    }
    Add("stations with stop records but no departures", CountWithList(arrivalsOnly), "0");
    Add("station names with other characters than letters, blank and ( ) - . /",
        NamesWithOtherCharacters(d_.stationNames, U"ÄÖäöüß", U" ()-./"), 0);
    Add("first station names", JoinNames(d_.stationNames, 0, 3), "Abtenau, Achenkirch, Admont");
    Add("last station name", d_.stationNames.empty() ? "" : d_.stationNames.back(), "Zwieselstein");
  }

  void Timetable() {
    const std::size_t records = d_.RecordCount();
    std::size_t withRecords = 0, minStops = SIZE_MAX, maxStops = 0, twoStops = 0;
    std::size_t intermediate = 0, equalTimes = 0, straddling = 0, pastMidnight = 0;
    std::size_t longestCourse = 0, longestRide = 0, minTime = SIZE_MAX, maxTime = 0;
    std::size_t daily1 = 0, daily0 = 0, allDaily = 0, neverDaily = 0, changing = 0;
    std::size_t plain = 0, plainAll = 0, plainNever = 0, plainChanging = 0;
    std::size_t tglNote = 0, tglNoteNever = 0, otherDaysAll = 0;
    for (std::size_t c = 1; c < d_.courses.size(); ++c) {
      const std::size_t first = d_.courses[c].firstStop.v;
      if (first == 0) continue;
      ++withRecords;
      std::size_t last = first;
      while (d_.stops[last].departure != 0) ++last;
      const std::size_t stops = last - first + 1;
      minStops = std::min(minStops, stops);
      maxStops = std::max(maxStops, stops);
      if (stops == 2) ++twoStops;
      std::size_t dailyRides = 0;
      bool wrapped = false;
      std::uint16_t prev = d_.stops[first].departure;
      for (std::size_t r = first; r <= last; ++r) {
        const StopRecord& s = d_.stops[r];
        for (std::uint16_t t : {s.arrival, s.departure}) {
          if (t == 0) continue;
          minTime = std::min<std::size_t>(minTime, t);
          maxTime = std::max<std::size_t>(maxTime, t);
          if (t < prev) wrapped = true;
          prev = t;
        }
        (s.daily ? daily1 : daily0) += 1;
        if (r < last && s.daily) ++dailyRides;
        if (r != first && r != last) {
          ++intermediate;
          if (s.arrival == s.departure) ++equalTimes;
          if (s.departure < s.arrival) ++straddling;
        }
        if (r < last) {
          longestRide = std::max(longestRide, MinutesBetween(s.departure, d_.stops[r + 1].arrival));
        }
      }
      if (wrapped) ++pastMidnight;
      longestCourse = std::max(longestCourse,
                               MinutesBetween(d_.stops[first].departure, d_.stops[last].arrival));
      const bool all = dailyRides == stops - 1, never = dailyRides == 0;
      if (all)
        ++allDaily;
      else if (never)
        ++neverDaily;
      else
        ++changing;
      const std::string text = CourseText(d_, CourseNo{static_cast<std::uint32_t>(c)});
      const std::string_view t(text);
      if (t.starts_with("tgl Bus ") || t.starts_with("tgl Zug ")) {
        ++plain;
        if (all)
          ++plainAll;
        else if (never)
          ++plainNever;
        else
          ++plainChanging;
      } else if (t.starts_with("tgl") &&
                 (t.size() == 3 || !std::isalpha(static_cast<unsigned char>(t[3])))) {
        ++tglNote;
        if (never) ++tglNoteNever;
      } else if (!t.empty() && all) {
        ++otherDaysAll;
      }
    }
    if (withRecords == 0) minStops = 0;
    if (minTime == SIZE_MAX) minTime = 0;

    std::size_t inChains = 0, longest = 0, longestAt = 0;
    for (std::size_t s = 1; s < d_.stations.size(); ++s) {
      std::size_t n = 0;
      for (std::size_t r = d_.stations[s].firstDeparture.v; r != 0; r = d_.stops[r].nextDeparture.v)
        ++n;
      inChains += n;
      if (n > longest) {
        longest = n;
        longestAt = s;
      }
    }
    Add("course slots", d_.courses.size(), 5232);
    Add("courses with stop records", withRecords, 5082);
    Add("course numbers without stop records", d_.courses.size() - 1 - withRecords, 149);
    std::vector<std::size_t> textWithoutRecords;
    for (std::size_t c = 1; c < d_.courses.size(); ++c) {
      const CourseSlot& slot = d_.courses[c];
      if (slot.firstStop.v == 0 && (slot.textLength || slot.textRow || slot.textStart)) {
        textWithoutRecords.push_back(c);
      }
    }
    Add("course numbers without stop records but with text words",
        CountWithList(textWithoutRecords), "0");
    Add("stop records", records, 21411);
    Add("records in chains", inChains, 16329);
    Add("longest chain",
        N(longest) + " (" + StationName(d_, StationNo{static_cast<std::uint32_t>(longestAt)}) + ")",
        "225 (Wien Meidling)");
    Add("stops per course", Range(minStops, maxStops), "2 to 25");
    Add("courses with two stops", twoStops, 1558);
    Add("intermediate stops", intermediate, 11247);
    Add("intermediate stops with equal arrival and departure", equalTimes, 7244);
    Add("stops straddling midnight", straddling, 3);
    Add("courses past midnight", pastMidnight, 27);
    Add("longest course (minutes)", longestCourse, 927);
    Add("longest single ride (minutes)", longestRide, 550);
    Add("clock values", Range(minTime, maxTime), "1 to 2359");
    Add("records with daily 1", daily1, 10458);
    Add("records with daily 0", daily0, 10953);
    Add("courses daily on every ride", allDaily, 2576);
    Add("courses daily on no ride", neverDaily, 2326);
    Add("courses whose daily changes along the way", changing, 180);
    Add("plain \"tgl\" courses: all / no / some rides daily",
        N(plain) + ": " + N(plainAll) + " / " + N(plainNever) + " / " + N(plainChanging),
        "2557: 2495 / 52 / 10");
    Add("\"tgl\" courses with a season or note: no ride daily", N(tglNote) + ": " + N(tglNoteNever),
        "751: 642");
    Add("courses naming other days, daily on every ride", otherDaysAll, 19);
  }

  void Texts() {
    const std::size_t rows = d_.textPool.size();
    std::vector<std::size_t> rowStart(rows + 1, 0);  // linear position of each row's first char
    std::size_t fullRows = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      rowStart[r + 1] = rowStart[r] + d_.textPool[r][0];
      if (d_.textPool[r][0] == kTextRowBytes - 1) ++fullRows;
    }
    const std::size_t total = rowStart[rows];
    std::vector<bool> covered(total, false);
    std::size_t runOns = 0, longestRunOn = 0, endAt255 = 0, longestText = 0, bus = 0, zug = 0;
    std::size_t notOneMode = 0, emptyDesignation = 0, starred = 0, starredBuses = 0;
    std::vector<std::size_t> emptyTexts;
    std::set<std::string> distinct;
    std::size_t lastEnd = 0;  // linear end of the text of the highest course number
    for (std::size_t c = 1; c < d_.courses.size(); ++c) {
      const CourseSlot& slot = d_.courses[c];
      const std::size_t n = slot.textLength, s = slot.textStart, r = slot.textRow;
      if (n > 0 && s >= 1 && r < rows) {
        const std::size_t inFirst = std::min(n, kTextRowBytes - s);
        for (std::size_t k = 0; k < inFirst && rowStart[r] + s - 1 + k < rowStart[r + 1]; ++k) {
          covered[rowStart[r] + s - 1 + k] = true;
        }
        lastEnd = rowStart[r] + s - 1 + inFirst;
        if (s + n > kTextRowBytes && r + 1 < rows) {
          const std::size_t more = s + n - kTextRowBytes;
          ++runOns;
          longestRunOn = std::max(longestRunOn, more);
          for (std::size_t k = 0; k < more && rowStart[r + 1] + k < rowStart[r + 2]; ++k) {
            covered[rowStart[r + 1] + k] = true;
          }
          lastEnd = rowStart[r + 1] + more;
        }
        if (s + n == kTextRowBytes) ++endAt255;
      }
      if (slot.firstStop.v == 0) continue;
      const std::string text = CourseText(d_, CourseNo{static_cast<std::uint32_t>(c)});
      distinct.insert(text);
      longestText = std::max(longestText, Utf8Length(text).value_or(0));
      if (text.empty()) {
        emptyTexts.push_back(c);
        continue;
      }
      const std::size_t b = text.find(" Bus "), z = text.find(" Zug ");
      auto occurrences = [&](std::size_t at, const char* word) -> std::size_t {
        if (at == std::string::npos) return 0;
        return text.find(word, at + 1) == std::string::npos ? 1 : 2;
      };
      const std::size_t modes = occurrences(b, " Bus ") + occurrences(z, " Zug ");
      if (modes != 1) {
        ++notOneMode;
        continue;
      }
      const bool isBus = b != std::string::npos;
      (isBus ? bus : zug) += 1;
      const std::string_view designation = std::string_view(text).substr((isBus ? b : z) + 5);
      if (designation.empty()) ++emptyDesignation;
      if (designation.ends_with('*')) {
        ++starred;
        if (isBus) ++starredBuses;
      }
    }
    std::size_t gaps = 0, gapChars = 0;
    for (std::size_t i = 0; i < total; ++i) {
      if (covered[i]) continue;
      ++gapChars;
      if (i == 0 || covered[i - 1]) ++gaps;
    }
    std::size_t otherChars = 0;
    for (const auto& row : d_.textPool) {
      for (std::size_t k = 1; k <= row[0]; ++k) {
        const std::uint8_t ch = row[k];
        const bool ok = (ch >= 0x20 && ch < 0x7F) || ch == 0xD6 || ch == 0xE4 || ch == 0xF6 ||
                        ch == 0xFC || ch == 0xDF;
        if (!ok) ++otherChars;
      }
    }
    Add("text pool rows", rows, 348);
    Add("text pool rows with 255 characters", fullRows, 347);
    Add("characters in the last text pool row", rows ? N(d_.textPool.back()[0]) : "0", "143");
    Add("text pool characters", total, 88628);
    Add("texts running on into the next row", runOns, 324);
    Add("longest run-on (characters)", longestRunOn, 64);
    Add("texts ending at character 255", endAt255, 16);
    Add("stretches belonging to no course", N(gaps) + " (" + N(gapChars) + " characters)",
        "122 (2491 characters)");
    Add("last course text ends at the last pool character",
        lastEnd == total && total > 0 ? "yes" : "no", "yes");
    Add("pool characters other than printable ASCII and Ö ä ö ü ß", otherChars, 0);
    Add("different course texts (the empty one included)", distinct.size(), 1657);
    Add("courses with an empty text", CountWithList(emptyTexts), "1 (815)");
    Add("course texts with \" Bus \"", bus, 3470);
    Add("course texts with \" Zug \"", zug, 1611);
    Add("course texts without exactly one mode word", notOneMode, 0);
    Add("empty line designations", emptyDesignation, 4);
    Add("designations ending in *", starred, 99);
    Add("bus designations ending in *", starredBuses, 0);
    Add("longest course text (characters)", longestText, 79);
  }

  void Huts() {
    const std::size_t huts = d_.hutNames.size();
    std::vector<std::size_t> edgesOf(huts, 0);
    std::vector<std::size_t> idle;
    std::size_t toStations = 0, toHuts = 0, climbing = 0, zero = 0, zeroToStations = 0,
                zeroNoClimbs = 0, maxDistance = 0, maxClimb = 0;
    std::size_t minDistance = SIZE_MAX, minClimb = SIZE_MAX;
    // (hut, hut) -> edges; (from, to, distance, descent, ascent) for counterparts.
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> hutLinks;
    std::multiset<std::tuple<std::size_t, std::size_t, std::size_t, std::size_t, std::size_t>> open;
    std::map<std::size_t, std::size_t> edgesToStation;  // station -> edges
    std::set<std::pair<std::size_t, std::size_t>> hutStation;
    std::set<std::size_t> doubleStationHuts, toListed, toAnyStation;
    std::size_t unmatched = 0;
    for (const HutEdge& e : d_.hutEdges) {
      const std::size_t hut = d_.HutOfNode(e.from);
      ++edgesOf[hut];
      minDistance = std::min<std::size_t>(minDistance, e.distance);
      maxDistance = std::max<std::size_t>(maxDistance, e.distance);
      minClimb = std::min<std::size_t>(minClimb, std::min(e.descent, e.ascent));
      maxClimb = std::max<std::size_t>(maxClimb, std::max(e.descent, e.ascent));
      if (e.distance == 0) {
        ++zero;
        if (!d_.IsHutNode(e.to)) ++zeroToStations;
        if (e.descent == 0 && e.ascent == 0) ++zeroNoClimbs;
      }
      if (d_.IsHutNode(e.to)) {
        ++toHuts;
        const std::size_t other = d_.HutOfNode(e.to);
        ++hutLinks[{std::min(hut, other), std::max(hut, other)}];
        // An edge finds its counterpart among the edges seen before, or waits.
        const auto mirror = std::make_tuple(other, hut, std::size_t{e.distance},
                                            std::size_t{e.ascent}, std::size_t{e.descent});
        if (auto it = open.find(mirror); it != open.end()) {
          open.erase(it);
        } else {
          open.insert({hut, other, e.distance, e.descent, e.ascent});
        }
      } else {
        ++toStations;
        if (e.ascent > e.descent) ++climbing;
        ++edgesToStation[e.to.v];
        if (!hutStation.insert({hut, e.to.v}).second) doubleStationHuts.insert(hut);
        toAnyStation.insert(hut);
        if (Listed(e.to.v)) toListed.insert(hut);
      }
    }
    unmatched = open.size();
    std::size_t minEdges = SIZE_MAX, maxEdges = 0;
    for (std::size_t k = 0; k < huts; ++k) {
      if (edgesOf[k] == 0) {
        idle.push_back(k);
        continue;
      }
      minEdges = std::min(minEdges, edgesOf[k]);
      maxEdges = std::max(maxEdges, edgesOf[k]);
    }
    if (minEdges == SIZE_MAX) minEdges = 0;
    if (minDistance == SIZE_MAX) minDistance = 0;
    if (minClimb == SIZE_MAX) minClimb = 0;
    std::size_t twoRoutes = 0;
    for (const auto& [pair, n] : hutLinks) {
      if (n >= 4) ++twoRoutes;
    }
    std::size_t deadEnds = 0, deadEndEdges = 0;
    for (const auto& [station, n] : edgesToStation) {
      if (station < d_.stations.size() && !Listed(station) && !HasDepartures(station)) {
        ++deadEnds;
        deadEndEdges += n;
      }
    }
    Add("huts", huts, 905);
    Add("walking edges", d_.hutEdges.size(), 2786);
    Add("huts with edges", huts - idle.size(), 903);
    Add("huts without edges", CountWithList(idle), "2 (534, 573)");
    Add("edges per hut", Range(minEdges, maxEdges), "1 to 9");
    Add("edges to stations", toStations, 982);
    Add("edges to huts", toHuts, 1804);
    Add("edges to stations with more ascent than descent", climbing, 925);
    Add("hut pairs joined", hutLinks.size(), 899);
    Add("hut pairs joined by two routes", twoRoutes, 3);
    Add("hut-to-hut edges without a counterpart", unmatched, 0);
    Add("huts with two edges to the same station", doubleStationHuts.size(), 2);
    Add("stations reached on foot", edgesToStation.size(), 475);
    Add("of them unlisted and without departures", N(deadEnds) + " (" + N(deadEndEdges) + " edges)",
        "44 (66 edges)");
    Add("huts with an edge to a listed station", toListed.size(), 679);
    Add("huts with an edge to any station", toAnyStation.size(), 699);
    Add("distances (tenths of a km)", Range(minDistance, maxDistance), "0 to 580");
    Add("edges of distance 0: to stations / without climbs",
        N(zero) + ": " + N(zeroToStations) + " / " + N(zeroNoClimbs), "32: 32 / 29");
    Add("climbs (metres)", Range(minClimb, maxClimb), "0 to 4355");
    Add("hut names with other characters than letters, blank and & ( ) , - .",
        NamesWithOtherCharacters(d_.hutNames, U"Öäöüß", U" &(),-."), 0);
    Add("first hut names", JoinNames(d_.hutNames, 0, 3), "Ackerlhütte, Adamekhütte, Adlerhorst");
    Add("last hut names", JoinNames(d_.hutNames, huts >= 2 ? huts - 2 : 0, 2),
        "Zupalseehütte, Zwieselstein Talhütte");
  }

  const Dataset& d_;
  std::vector<Figure> out_;
};

}  // namespace

std::vector<Figure> ComputeStats(const Dataset& d, std::span<const FigureProvider> extra) {
  std::vector<Figure> figures = Stats(d).Run();
  for (const auto& provide : extra) provide(d, figures);
  return figures;
}

std::vector<Figure> DifferingFigures(const std::vector<Figure>& figures) {
  std::vector<Figure> out;
  std::copy_if(figures.begin(), figures.end(), std::back_inserter(out),
               [](const Figure& f) { return f.Differs(); });
  return out;
}

std::string FormatFigure(const Figure& f) {
  std::string s = f.name + ": " + f.value;
  if (f.stated) s += " (stated: " + *f.stated + ")";
  return s;
}

}  // namespace pendlix
