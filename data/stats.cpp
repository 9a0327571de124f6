/*
 * Counts and measures a data set's stations, timetable, course texts and hut edges, and turns the
 * results into named figures. One Stats object walks the tables topic by topic and appends to a
 * single list, to which outside providers may then contribute. Separately, a text of stated values
 * is parsed and attached to the computed figures by exact name, after which differing figures can
 * be picked out and printed. The wording of a figure's name is therefore its key: changing it here
 * detaches the value stated for it.
 */
#include "data/stats.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "data/clock.hpp"
#include "data/cp1252.hpp"
#include "data/data_error.hpp"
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
  // Seven items print as their count, the first five numbers and an ellipsis.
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
    // The inner loop stops at the first character that does not belong, so a name counts once
    // however many it has. A name that cannot be decoded as UTF-8 counts as well.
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
  // The day is added before subtracting because the values are unsigned. From 2350 to 10 this
  // gives (10 + 1440 - 1430) % 1440 = 20 minutes. Equal clock values give 0, not a full day.
  return (to + kMinutesPerDay - from) % kMinutesPerDay;
}

// Gathers the figures of one data set. It keeps a reference, so the data set must outlive it, and
// the order of the calls in Run is the order in which the figures appear.
class Stats {
 public:
  explicit Stats(const Dataset& d) : d_(d) {}

  std::vector<Figure> Run() {
    Stations();
    Timetable();
    Texts();
    Huts();
    // The list is moved out, so one object serves for one run.
    return std::move(out_);
  }

 private:
  void Add(std::string name, std::string value) {
    // The stated value stays unset until ApplyStated finds a text entry with this name.
    out_.push_back({std::move(name), std::move(value), std::nullopt});
  }
  void Add(std::string name, std::size_t value) { Add(std::move(name), N(value)); }

  // Record 0 is no real record, so a first departure of 0 means an empty chain.
  bool HasDepartures(std::size_t s) const { return d_.stations[s].firstDeparture.v != 0; }
  bool Listed(std::size_t s) const {
    return IsListedStation(d_, StationNo{static_cast<std::uint32_t>(s)});
  }

  void Stations() {
    std::size_t listed = 0, withDepartures = 0, unlisted = 0, nameIndexZero = 0, listedIdle = 0;
    std::vector<std::size_t> unlistedServed;
    for (std::size_t s = 0; s < d_.stations.size(); ++s) {
      // Slot 0 is included in this count only; the station counts below start at 1.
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
    Add("station slots", d_.stations.size());
    Add("listed stations", listed);
    Add("stations with departures", withDepartures);
    Add("unlisted station numbers", unlisted);
    Add("unlisted stations with departures", CountWithList(unlistedServed));
    Add("slots with nameIndex 0", nameIndexZero);
    Add("listed stations without departures", listedIdle);
    std::vector<bool> called(d_.stations.size(), false);
    // Station numbers from the records index the vector directly, so each must be below the number
    // of station slots.
    for (const StopRecord& r : d_.stops) called[r.station.v] = true;
    std::vector<std::size_t> arrivalsOnly;
    for (std::size_t s = 1; s < d_.stations.size(); ++s) {
      // These are stations where courses only end: they have stop records, yet no departure chain
      // starts there.
      if (called[s] && !HasDepartures(s)) arrivalsOnly.push_back(s);
    }
    Add("stations with stop records but no departures", CountWithList(arrivalsOnly));
    Add("station names with other characters than letters, blank and ( ) - . /",
        NamesWithOtherCharacters(d_.stationNames, U"ÄÖäöüß", U" ()-./"));
    std::size_t longestName = 0;
    for (const std::string& n : d_.stationNames) {
      // A name whose length cannot be determined counts as 0 characters and so cannot become the
      // longest.
      longestName = std::max(longestName, Utf8Length(n).value_or(0));
    }
    Add("longest station name (characters)", longestName);
    Add("first station names", JoinNames(d_.stationNames, 0, 3));
    Add("last station name", d_.stationNames.empty() ? "" : d_.stationNames.back());
  }

  void Timetable() {
    const std::size_t records = d_.RecordCount();
    // The minima start at SIZE_MAX so that the first real value replaces them; those still
    // untouched after the loop are set to 0 before printing.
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
      // A course's stops are consecutive records, and the first one without a departure is its
      // last. The scan has no other bound, so every course with records needs such an end.
      std::size_t last = first;
      while (d_.stops[last].departure != 0) ++last;
      // Records 10 to 13 make 4 stops and therefore 3 rides.
      const std::size_t stops = last - first + 1;
      minStops = std::min(minStops, stops);
      maxStops = std::max(maxStops, stops);
      if (stops == 2) ++twoStops;
      std::size_t dailyRides = 0;
      bool wrapped = false;
      // The first stop has no arrival, so the comparison of times starts from its departure.
      std::uint16_t prev = d_.stops[first].departure;
      for (std::size_t r = first; r <= last; ++r) {
        const StopRecord& s = d_.stops[r];
        for (std::uint16_t t : {s.arrival, s.departure}) {
          // 0 means no time. Letting it through would make the minimum 0 and look like a step back
          // past midnight.
          if (t == 0) continue;
          minTime = std::min<std::size_t>(minTime, t);
          maxTime = std::max<std::size_t>(maxTime, t);
          // Times run forward along a course, so a smaller clock value, such as 5 after 2355,
          // means midnight has passed. The flag stays set, so the course counts once.
          if (t < prev) wrapped = true;
          prev = t;
        }
        (s.daily ? daily1 : daily0) += 1;
        // A ride belongs to the record it departs from, so the last record's daily flag is left
        // out here, although it is part of the record counts above.
        if (r < last && s.daily) ++dailyRides;
        if (r != first && r != last) {
          ++intermediate;
          if (s.arrival == s.departure) ++equalTimes;
          // An arrival at 2358 with a departure at 2 is a stop that lasts across midnight.
          if (s.departure < s.arrival) ++straddling;
        }
        if (r < last) {
          longestRide = std::max(longestRide, MinutesBetween(s.departure, d_.stops[r + 1].arrival));
        }
      }
      if (wrapped) ++pastMidnight;
      // Only the two end times are compared, so the result stays below one day.
      longestCourse = std::max(longestCourse,
                               MinutesBetween(d_.stops[first].departure, d_.stops[last].arrival));
      // A course with a single record has no rides and meets both conditions; the order of the
      // tests below counts it as daily on every ride.
      const bool all = dailyRides == stops - 1, never = dailyRides == 0;
      if (all)
        ++allDaily;
      else if (never)
        ++neverDaily;
      else
        ++changing;
      const std::string text = CourseText(d_, CourseNo{static_cast<std::uint32_t>(c)});
      const std::string_view t(text);
      // Only a mode word directly after "tgl" makes a text plain. Anything between them, such as a
      // season or a note, leads to the next branch.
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
        // Here "tgl" is the whole text or is followed by something other than a letter, so a
        // longer word that merely begins with these letters is not counted.
        ++tglNote;
        if (never) ++tglNoteNever;
      } else if (!t.empty() && all) {
        // The text is not empty and does not name daily running, yet every ride carries the daily
        // flag.
        ++otherDaysAll;
      }
    }
    if (withRecords == 0) minStops = 0;
    if (minTime == SIZE_MAX) minTime = 0;

    std::size_t inChains = 0, longest = 0, longestAt = 0;
    for (std::size_t s = 1; s < d_.stations.size(); ++s) {
      std::size_t n = 0;
      // Each station's departures form a linked list through nextDeparture that ends at 0. A list
      // that ran back into itself would never finish.
      for (std::size_t r = d_.stations[s].firstDeparture.v; r != 0; r = d_.stops[r].nextDeparture.v)
        ++n;
      inChains += n;
      // Being a strict comparison, this keeps the lowest station number when several chains are
      // equally long.
      if (n > longest) {
        longest = n;
        longestAt = s;
      }
    }
    Add("course slots", d_.courses.size());
    Add("courses with stop records", withRecords);
    // Slot 0 stands for no course, hence the 1 taken off.
    Add("course numbers without stop records", d_.courses.size() - 1 - withRecords);
    std::vector<std::size_t> textWithoutRecords;
    for (std::size_t c = 1; c < d_.courses.size(); ++c) {
      const CourseSlot& slot = d_.courses[c];
      // Any one of the three text words being set is enough to list the course.
      if (slot.firstStop.v == 0 && (slot.textLength || slot.textRow || slot.textStart)) {
        textWithoutRecords.push_back(c);
      }
    }
    Add("course numbers without stop records but with text words",
        CountWithList(textWithoutRecords));
    Add("stop records", records);
    Add("records in chains", inChains);
    Add("longest chain", N(longest) + " (" +
                             StationName(d_, StationNo{static_cast<std::uint32_t>(longestAt)}) +
                             ")");
    Add("stops per course", Range(minStops, maxStops));
    Add("courses with two stops", twoStops);
    Add("intermediate stops", intermediate);
    Add("intermediate stops with equal arrival and departure", equalTimes);
    Add("stops straddling midnight", straddling);
    Add("courses past midnight", pastMidnight);
    Add("longest course (minutes)", longestCourse);
    Add("longest single ride (minutes)", longestRide);
    Add("clock values", Range(minTime, maxTime));
    Add("records with daily 1", daily1);
    Add("records with daily 0", daily0);
    Add("courses daily on every ride", allDaily);
    Add("courses daily on no ride", neverDaily);
    Add("courses whose daily changes along the way", changing);
    Add("plain \"tgl\" courses: all / no / some rides daily",
        N(plain) + ": " + N(plainAll) + " / " + N(plainNever) + " / " + N(plainChanging));
    Add("\"tgl\" courses with a season or note: no ride daily",
        N(tglNote) + ": " + N(tglNoteNever));
    Add("courses naming other days, daily on every ride", otherDaysAll);
  }

  void Texts() {
    const std::size_t rows = d_.textPool.size();
    std::vector<std::size_t> rowStart(rows + 1, 0);  // linear position of each row's first char
    std::size_t fullRows = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      // Byte 0 of a row holds its length, and its characters start at byte 1. Rows of 255 and 100
      // characters give the starts 0, 255 and 355, the last being the pool's total.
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
      // textStart counts from 1 because byte 0 is the length; a start of 0, an empty text or a row
      // outside the pool marks nothing.
      if (n > 0 && s >= 1 && r < rows) {
        // A text of 10 characters starting at 250 has 256 - 250 = 6 in its own row and runs on
        // with 250 + 10 - 256 = 4 into the next.
        const std::size_t inFirst = std::min(n, kTextRowBytes - s);
        // The second condition keeps a text that claims more than its row holds from marking
        // characters of the following row.
        for (std::size_t k = 0; k < inFirst && rowStart[r] + s - 1 + k < rowStart[r + 1]; ++k) {
          covered[rowStart[r] + s - 1 + k] = true;
        }
        // Overwritten by each later course with a text in the pool, so the value left after the
        // loop belongs to the last of them.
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
        // A text occupies s to s + n - 1, so this sum means that its last character is number 255
        // and nothing runs on.
        if (s + n == kTextRowBytes) ++endAt255;
      }
      // Pool coverage above takes in every course slot, while the text figures below count only
      // courses with stop records.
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
        // 2 stands for two or more, which is enough because only a total of exactly 1 is accepted.
        // Searching from at + 1 also finds a second word that shares the blank with the first.
        return text.find(word, at + 1) == std::string::npos ? 1 : 2;
      };
      const std::size_t modes = occurrences(b, " Bus ") + occurrences(z, " Zug ");
      if (modes != 1) {
        ++notOneMode;
        continue;
      }
      const bool isBus = b != std::string::npos;
      (isBus ? bus : zug) += 1;
      // The mode word with its two blanks is 5 characters long: in "tgl Bus 12*" it is found at 3,
      // and the designation "12*" starts at 8.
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
      // A stretch is counted at its first uncovered character. Coverage of yes, no, no, yes, no
      // gives 2 stretches with 3 characters.
      if (i == 0 || covered[i - 1]) ++gaps;
    }
    std::size_t otherChars = 0;
    for (const auto& row : d_.textPool) {
      for (std::size_t k = 1; k <= row[0]; ++k) {
        const std::uint8_t ch = row[k];
        // The five high bytes are the Windows-1252 codes of the letters in the figure's name, so
        // capital Ä and Ü count as other characters.
        const bool ok = (ch >= 0x20 && ch < 0x7F) || ch == 0xD6 || ch == 0xE4 || ch == 0xF6 ||
                        ch == 0xFC || ch == 0xDF;
        if (!ok) ++otherChars;
      }
    }
    Add("text pool rows", rows);
    Add("text pool rows with 255 characters", fullRows);
    Add("characters in the last text pool row", rows ? N(d_.textPool.back()[0]) : "0");
    Add("text pool characters", total);
    Add("texts running on into the next row", runOns);
    Add("longest run-on (characters)", longestRunOn);
    Add("texts ending at character 255", endAt255);
    Add("stretches belonging to no course", N(gaps) + " (" + N(gapChars) + " characters)");
    Add("last course text ends at the last pool character",
        lastEnd == total && total > 0 ? "yes" : "no");
    Add("pool characters other than printable ASCII and Ö ä ö ü ß", otherChars);
    Add("different course texts (the empty one included)", distinct.size());
    Add("courses with an empty text", CountWithList(emptyTexts));
    Add("course texts with \" Bus \"", bus);
    Add("course texts with \" Zug \"", zug);
    Add("course texts without exactly one mode word", notOneMode);
    Add("empty line designations", emptyDesignation);
    Add("designations ending in *", starred);
    Add("bus designations ending in *", starredBuses);
    Add("longest course text (characters)", longestText);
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
    // A multiset, because two identical edges may wait at once and each needs a counterpart of its
    // own.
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
      // Descent and ascent share one range, so the smallest and largest climb may come from
      // either.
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
        // Ordering the two huts puts both directions of a link under one key.
        ++hutLinks[{std::min(hut, other), std::max(hut, other)}];
        // An edge finds its counterpart among the edges seen before, or waits.
        const auto mirror = std::make_tuple(other, hut, std::size_t{e.distance},
                                            std::size_t{e.ascent}, std::size_t{e.descent});
        // The way back swaps descent and ascent: an edge from hut 3 to hut 7 with distance 52,
        // descent 300 and ascent 120 is matched by one from 7 to 3 with 52, 120 and 300. Erasing
        // through the iterator removes just one waiting edge, where erasing by value would remove
        // all equal ones.
        if (auto it = open.find(mirror); it != open.end()) {
          open.erase(it);
        } else {
          open.insert({hut, other, e.distance, e.descent, e.ascent});
        }
      } else {
        ++toStations;
        if (e.ascent > e.descent) ++climbing;
        ++edgesToStation[e.to.v];
        // A failed insert means this hut already has an edge to this station. The set keeps the
        // hut once, however many such edges follow.
        if (!hutStation.insert({hut, e.to.v}).second) doubleStationHuts.insert(hut);
        toAnyStation.insert(hut);
        if (Listed(e.to.v)) toListed.insert(hut);
      }
    }
    // What still waits after the last edge has found no counterpart in either order.
    unmatched = open.size();
    std::size_t minEdges = SIZE_MAX, maxEdges = 0;
    for (std::size_t k = 0; k < huts; ++k) {
      // Huts without edges are listed apart and kept out of the range, which would otherwise start
      // at 0.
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
      // One route between two huts normally appears as two edges, one each way, so two routes make
      // four.
      if (n >= 4) ++twoRoutes;
    }
    std::size_t deadEnds = 0, deadEndEdges = 0;
    for (const auto& [station, n] : edgesToStation) {
      // The bound is tested first because the other two conditions use the number to look up a
      // station.
      if (station < d_.stations.size() && !Listed(station) && !HasDepartures(station)) {
        ++deadEnds;
        deadEndEdges += n;
      }
    }
    Add("huts", huts);
    Add("walking edges", d_.hutEdges.size());
    Add("huts with edges", huts - idle.size());
    Add("huts without edges", CountWithList(idle));
    Add("edges per hut", Range(minEdges, maxEdges));
    Add("edges to stations", toStations);
    Add("edges to huts", toHuts);
    Add("edges to stations with more ascent than descent", climbing);
    Add("hut pairs joined", hutLinks.size());
    Add("hut pairs joined by two routes", twoRoutes);
    Add("hut-to-hut edges without a counterpart", unmatched);
    Add("huts with two edges to the same station", doubleStationHuts.size());
    Add("stations reached on foot", edgesToStation.size());
    Add("of them unlisted and without departures",
        N(deadEnds) + " (" + N(deadEndEdges) + " edges)");
    Add("huts with an edge to a listed station", toListed.size());
    Add("huts with an edge to any station", toAnyStation.size());
    Add("distances (tenths of a km)", Range(minDistance, maxDistance));
    Add("edges of distance 0: to stations / without climbs",
        N(zero) + ": " + N(zeroToStations) + " / " + N(zeroNoClimbs));
    Add("climbs (metres)", Range(minClimb, maxClimb));
    Add("hut names with other characters than letters, blank and & ( ) , - .",
        NamesWithOtherCharacters(d_.hutNames, U"Öäöüß", U" &(),-."));
    Add("first hut names", JoinNames(d_.hutNames, 0, 3));
    // With fewer than two huts, subtracting 2 would wrap around, so the list then starts at 0.
    Add("last hut names", JoinNames(d_.hutNames, huts >= 2 ? huts - 2 : 0, 2));
  }

  const Dataset& d_;
  std::vector<Figure> out_;
};

}  // namespace

// The providers run after the built-in figures and in the order given, so each is handed a list
// that already holds those.
std::vector<Figure> ComputeStats(const Dataset& d, std::span<const FigureProvider> extra) {
  std::vector<Figure> figures = Stats(d).Run();
  for (const auto& provide : extra) provide(d, figures);
  return figures;
}

// Reads one figure per line as name, tab and value, skipping blank lines and lines that start with
// #. The first faulty line throws a DataError with its source and line number, so no partial
// result is returned.
StatedFigures ParseStatedFigures(std::string_view text, std::string_view source) {
  StatedFigures out;
  std::set<std::string, std::less<>> seen;
  std::size_t lineNo = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline. Without the test, npos + 1 would wrap to 0, nothing would
    // be removed and the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    // Removed before the test for a blank line, so that an empty line with a Windows line ending
    // is skipped too.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto where = [&] { return std::string(source) + " line " + N(lineNo) + ": "; };
    // Only the first tab separates, so a value may contain further tabs or be empty.
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) throw DataError(where() + "no tab between name and value");
    const std::string_view name = line.substr(0, tab);
    if (name.empty()) throw DataError(where() + "empty figure name");
    // A repeated name is refused here because ApplyStated would let the later value silently
    // replace the earlier one.
    if (!seen.emplace(name).second)
      throw DataError(where() + "figure '" + std::string(name) + "' stated twice");
    out.emplace_back(std::string(name), std::string(line.substr(tab + 1)));
  }
  return out;
}

// Sets the stated value of each figure whose name matches exactly. Names without a figure are not
// an error here: they are returned in their stated order for the caller to deal with.
std::vector<std::string> ApplyStated(std::vector<Figure>& figures, const StatedFigures& stated) {
  std::vector<std::string> unknown;
  for (const auto& entry : stated) {
    // A structured binding cannot be captured by clang 14's lambdas.
    const std::string& name = entry.first;
    // If several figures share a name, only the first receives the value.
    const auto it = std::find_if(figures.begin(), figures.end(),
                                 [&](const Figure& f) { return f.name == name; });
    if (it == figures.end()) {
      unknown.push_back(name);
    } else {
      it->stated = entry.second;
    }
  }
  return unknown;
}

// Returns copies in the original order, so the result stays valid apart from the list it was taken
// from.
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
