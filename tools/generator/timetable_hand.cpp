// The hand-made part of the timetable: every course that a pinned row names,
// the corridors that the worked examples travel (Westbahn and Südbahn out of
// Wien, the Mürz valley, Innsbruck's late departures, the Ötztal), and the
// few courses that pin record numbers in the departure chains.
#include <string>

#include "tools/generator/timetable_lines.hpp"

namespace pendlix::gen {
namespace {

using V = Validity;

// Adds a course that must stand at a given number and/or first record.
GenCourse& Pin(Network& net, GenCourse c, std::uint16_t number, std::uint16_t firstStop) {
  // Several callers pass 0 as the number and give only a first record, so 0 means here that the
  // number stays open, not course 0. The first record belongs to the first stop of the run. A
  // caller that needs a certain record at a later stop must subtract that stop's index, as the
  // Huben pins in AddTirol do.
  c.number = number;
  c.firstStop = firstStop;
  c.locked = true;
  // The callers in this file that keep this reference change the course at once, before anything
  // else is added. Keep it that way, so that no caller depends on the reference outliving a later
  // Add.
  return net.Add(std::move(c));
}

// Sets only the flag and leaves number and first record as Run made them, for courses whose times
// and text matter but whose place in the tables does not.
GenCourse& Locked(Network& net, GenCourse c) {
  c.locked = true;
  return net.Add(std::move(c));
}

// The flag at stop k stands for the leg from stop k to stop k + 1. The list must not be longer
// than the course's stops, since the index is not checked. Stops beyond the end of a shorter list
// keep the value they had, which is how the last stop, with no leg after it, can be left out.
void SetDaily(GenCourse& c, std::initializer_list<int> flags) {
  std::size_t k = 0;
  for (int f : flags) c.stops[k++].daily = static_cast<std::uint8_t>(f);
  c.dailyLocked = true;
}

// Writes the same flag to each leg. The last stop is skipped because no leg leaves it, and
// comparing k + 1 with the size keeps a course without stops from wrapping the unsigned count.
void AllDaily(GenCourse& c, int flag) {
  for (std::size_t k = 0; k + 1 < c.stops.size(); ++k)
    c.stops[k].daily = static_cast<std::uint8_t>(flag);
  c.dailyLocked = true;
}

// Westbahn: Wien - Salzburg - Kufstein - Innsbruck - Arlberg.
const Profile kRjxWest = {{"Wien HauptBf", 0},   {"Wien Meidling", 7, 1},
                          {"St. Pölten", 30, 1}, {"Linz", 84, 2},
                          {"Wels", 99, 1},       {"Salzburg", 142, 3},
                          {"Kufstein", 205, 1},  {"Wörgl", 215, 1},
                          {"Jenbach", 228, 1},   {"Innsbruck", 245, 2},
                          {"Ötztal", 282, 1},    {"Imst-Pitztal", 293, 1},
                          {"Landeck", 308, 1},   {"St. Anton am Arlberg", 331, 1},
                          {"Bludenz", 366, 1},   {"Feldkirch", 384, 2},
                          {"Dornbirn", 401, 1},  {"Bregenz", 412}};
// The early train stops at Telfs as well and runs on to Zürich.
const Profile kRjxWestEarly = {
    {"Wien HauptBf", 0},      {"Wien Meidling", 7, 1}, {"St. Pölten", 30, 1},
    {"Linz", 84, 2},          {"Wels", 99, 1},         {"Salzburg", 142, 3},
    {"Kufstein", 205, 1},     {"Wörgl", 215, 1},       {"Jenbach", 228, 1},
    {"Innsbruck", 245, 2},    {"Telfs", 265},          {"Ötztal", 282, 1},
    {"Imst-Pitztal", 293, 1}, {"Landeck", 308, 1},     {"St. Anton am Arlberg", 331, 1},
    {"Bludenz", 366, 1},      {"Feldkirch", 384, 2},   {"Buchs SG", 400, 3},
    {"Zürich", 480}};
// Südbahn: Wien - Bruck - Villach, and the Graz branch.
const Profile kRjVillach = {{"Wien HauptBf", 0},
                            {"Wien Meidling", 7},
                            {"Wiener Neustadt", 30, 1},
                            {"Mürzzuschlag", 80, 1},
                            {"Bruck a.d. Mur", 110, 2},
                            {"Leoben", 124, 1},
                            {"Knittelfeld", 147, 1},
                            {"Judenburg", 158, 1},
                            {"Friesach", 197, 1},
                            {"Klagenfurt", 232, 2},
                            {"Villach", 268}};
// Up to Bruck a.d. Mur the arrival offsets equal those of the Villach profile. Trains of the two
// lines therefore keep their distance on the shared part: 06:18 and 06:58 out of Wien are 40
// minutes apart at Bruck too.
const Profile kRjGraz = {{"Wien HauptBf", 0},        {"Wien Meidling", 7, 1},
                         {"Wiener Neustadt", 30, 1}, {"Mürzzuschlag", 80, 1},
                         {"Bruck a.d. Mur", 110, 2}, {"Graz", 145}};
// Regional trains of the Mürz and upper Mur valleys.
const Profile kMurRegional = {
    {"Mürzzuschlag", 0},  {"Langenwang", 5},    {"Krieglach", 10},      {"Mitterdorf-Veitsch", 13},
    {"Wartberg", 16},     {"Kindberg", 21},     {"Kapfenberg", 33},     {"Bruck a.d. Mur", 38, 2},
    {"Leoben", 52, 1},    {"St. Michael", 61},  {"Knittelfeld", 75, 1}, {"Zeltweg", 80},
    {"Judenburg", 87, 1}, {"Unzmarkt", 103, 1}, {"Neumarkt", 120, 1},   {"Friesach", 135}};

// Start times are in minutes and the offsets of a profile are added to them, so a run past
// midnight just counts on beyond 24:00. The days of running are given twice, once in the text and
// once as a Validity value. Both must be changed together, because nothing here derives one from
// the other.
void AddWestbahn(Network& net) {
  net.Rail(kRjxWestEarly);
  net.Rail(kRjxWest);
  Locked(net, Run(kRjxWestEarly, H(528), "tgl Zug RJX368*", V::PlainDaily, "RJX-W"));
  // Both bounds are stop indexes and the upper one is included: index 9 is Innsbruck, so the short
  // run has ten stops.
  const Profile toInnsbruck = Slice(kRjxWest, 0, 9);
  // With the early train and the next loop this gives a departure at 28 minutes past each hour
  // from 05:28 to 20:28. The two loops interleave, each with a step of 120 minutes, so moving one
  // start breaks the hourly pattern.
  for (int k = 0; k < 8; ++k) {  // odd hours 06:28 .. 20:28 to Innsbruck
    Locked(net, Run(toInnsbruck, H(628) + 120 * k,
                    "tgl Zug RJX" + std::to_string(660 + 2 * k) + "*", V::PlainDaily, "RJX-W"));
  }
  for (int k = 0; k < 7;
       ++k) {  // even hours 07:28 .. 17:28 to Bregenz, the last one to Innsbruck only
    // For k = 6 the start is 19:28. The full run of 412 minutes would reach Bregenz at 02:20, so
    // this train takes the short profile.
    Locked(net, Run(k == 6 ? toInnsbruck : kRjxWest, H(728) + 120 * k,
                    "tgl Zug RJX" + std::to_string(160 + 2 * k), V::PlainDaily, "RJX-W"));
  }
  // Eastbound: leave Wien Meidling at a quarter past.
  const Profile east = Reversed(kRjxWest);
  const Profile eastShort = Reversed(toInnsbruck);
  for (int k = 0; k < 7; ++k) {
    // Eastbound trains are fixed by their arrival, and the start is found by subtracting the
    // running time. Arriving at Wien HauptBf at 10:22 puts the departure from Wien Meidling, 7
    // minutes before the end, at 10:15. A changed running time moves the start and leaves the
    // arrival in place.
    const int arriveWien = H(1022) + 120 * k;
    Locked(net, Run(east, arriveWien - east.back().at, "tgl Zug RJX" + std::to_string(161 + 2 * k),
                    V::PlainDaily, "RJX-E"));
  }
  for (int k = 0; k < 8; ++k) {
    // These arrivals run from 09:22 to 23:22 in steps of two hours and fill the gaps between the
    // long runs, which arrive from 10:22 to 22:22.
    const int arriveWien = H(922) + 120 * k;
    Locked(net, Run(eastShort, arriveWien - eastShort.back().at,
                    "tgl Zug RJX" + std::to_string(661 + 2 * k), V::PlainDaily, "RJX-E"));
  }
  // REX to St. Pölten; the last train of the day runs late and reaches
  // St. Pölten after midnight.
  const Profile rex = {
      {"Wien HauptBf", 0}, {"Wien Meidling", 7}, {"Neulengbach", 30}, {"St. Pölten", 52}};
  net.Rail(rex);
  for (int k = 0; k < 17; ++k) {
    // The text limits the days to Mo-Sa, so the validity is OtherDays and not PlainDaily. The
    // starts run from 05:42 to 21:42.
    Locked(net, Run(rex, H(542) + 60 * k, "Mo-Sa Zug REX" + std::to_string(49 + 2 * k),
                    V::OtherDays, "REX-W"));
  }
  const Profile rexEast = Reversed(rex);
  for (int k = 0; k < 16; ++k) {
    Locked(net, Run(rexEast, H(558) + 60 * k, "Mo-Sa Zug REX" + std::to_string(52 + 2 * k),
                    V::OtherDays, "REX-E"));
  }
  // The start at 23:22 plus 58 minutes gives 00:20 at St. Pölten. Neulengbach, at 23:58, is the
  // last stop before midnight, so the day changes on the final leg.
  Locked(net,
         Run({{"Wien HauptBf", 0}, {"Wien Meidling", 7}, {"Neulengbach", 36}, {"St. Pölten", 58}},
             H(2322), "tgl Zug R2191", V::PlainDaily, "REX-W"));
  // The first trains between St. Pölten and Linz, with changes at Melk and Amstetten.
  const Profile p1 = {{"St. Pölten", 0}, {"Melk", 18}};
  const Profile p2 = {{"Melk", 0}, {"Pöchlarn", 6}, {"Ybbs a.d. Donau", 14}, {"Amstetten", 25}};
  const Profile p3 = {{"Amstetten", 0}, {"St. Valentin", 17}, {"Enns", 24}, {"Linz", 40}};
  for (const auto* p : {&p1, &p2, &p3}) net.Rail(*p);
  // The three starts are chosen to connect. The first train reaches Melk at 05:10 and the second
  // leaves at 05:15; that one reaches Amstetten at 05:40 and the third leaves at 05:48, arriving
  // in Linz at 06:28. Shifting one of them means checking both changes.
  Locked(net, Run(p1, H(452), "tgl Zug REX1601", V::PlainDaily, "WB-R1"));
  Locked(net, Run(p2, H(515), "tgl Zug R1611", V::PlainDaily, "WB-R2"));
  Locked(net, Run(p3, H(548), "tgl Zug R1621", V::PlainDaily, "WB-R3"));
  const Profile westRegional = {
      {"St. Pölten", 0},    {"Melk", 18, 1},      {"Pöchlarn", 25}, {"Ybbs a.d. Donau", 33},
      {"Amstetten", 44, 2}, {"St. Valentin", 63}, {"Enns", 70},     {"Linz", 86}};
  // Odd numbers go west from 07:00 to 20:00 and even numbers east from 05:30 to 18:30. The
  // westbound ones carry on from R1621 above.
  for (int k = 0; k < 14; ++k) {
    Locked(net, Run(westRegional, H(700) + 60 * k, "tgl Zug R" + std::to_string(1623 + 2 * k),
                    V::PlainDaily, "WB-R"));
    Locked(net, Run(Reversed(westRegional), H(530) + 60 * k,
                    "tgl Zug R" + std::to_string(1624 + 2 * k), V::PlainDaily, "WB-R"));
  }
  // Night trains.
  auto& en = Locked(net, Run({{"Wien HauptBf", 0},
                              {"Wien Meidling", 6, 1},
                              {"St. Pölten", 32, 2},
                              {"Amstetten", 58, 1},
                              {"Linz", 81, 5},
                              {"Wels", 101, 1},
                              {"Salzburg", 158, 10},
                              {"München", 258}},
                             H(2327), "tgl Zug EN40462", V::PlainDaily, "EN"));
  // This train stands at St. Pölten across midnight: it arrives 32 minutes after 23:27, at 23:59,
  // and leaves two minutes later at 00:01. Arrival and departure of one stop thus fall on
  // different days.
  AllDaily(en, 1);
  auto& nj446 = Locked(net, Run({{"Wien HauptBf", 0},
                                 {"Wien Meidling", 7, 1},
                                 {"St. Pölten", 35, 2},
                                 {"Linz", 100, 5},
                                 {"Salzburg", 190, 15},
                                 {"Kufstein", 285, 5},
                                 {"Wörgl", 303, 1},
                                 {"Jenbach", 320, 1},
                                 {"Innsbruck", 343, 27},
                                 {"Ötztal", 413, 2},
                                 {"Landeck", 445, 2},
                                 {"St. Anton am Arlberg", 475, 1},
                                 {"Bludenz", 515, 2},
                                 {"Feldkirch", 535, 5},
                                 {"Buchs SG", 555, 10},
                                 {"Zürich", 645}},
                                H(2255), "tgl Zug NJ446", V::PlainDaily, "NJ"));
  // Midnight falls between St. Pölten, reached at 23:30, and Linz, reached at 00:35. The long stay
  // at Innsbruck lasts from 04:38 to 05:05.
  AllDaily(nj446, 1);
  auto& nj447 = Locked(net, Run({{"Zürich", 0},
                                 {"Buchs SG", 75, 10},
                                 {"Feldkirch", 102, 3},
                                 {"Bludenz", 122, 2},
                                 {"St. Anton am Arlberg", 160, 1},
                                 {"Landeck", 188, 2},
                                 {"Ötztal", 215, 1},
                                 {"Innsbruck", 240, 4},
                                 {"Jenbach", 265, 1},
                                 {"Wörgl", 280, 1},
                                 {"Kufstein", 292, 3},
                                 {"Salzburg", 380, 10},
                                 {"Linz", 480, 3},
                                 {"St. Pölten", 550, 2},
                                 {"Wien Meidling", 610, 1},
                                 {"Wien HauptBf", 618}},
                                H(2040), "tgl Zug NJ447", V::PlainDaily, "NJ"));
  // Leaves Landeck at 23:50 and reaches Ötztal at 00:15 and Innsbruck at 00:40, so its call at
  // Innsbruck belongs to the small hours and not to the evening.
  AllDaily(nj447, 1);
  auto& nj491 = Locked(net, Run({{"Hamburg", 0},
                                 {"Passau", 550, 10},
                                 {"Wels", 615, 2},
                                 {"Linz", 633, 7},
                                 {"St. Pölten", 700, 2},
                                 {"Wien Meidling", 730, 1},
                                 {"Wien HauptBf", 738, 29},
                                 {"Bruck/Leitha", 795, 1},
                                 {"Hegyeshalom", 820, 5},
                                 {"Budapest", 927}},
                                H(2005), "tgl Zug NJ491", V::PlainDaily, "NJ"));
  // Wien HauptBf is an intermediate stop here, with arrival at 08:23 and departure at 08:52, so
  // this course also counts among the morning departures there towards Budapest.
  AllDaily(nj491, 1);
}

void AddSuedbahn(Network& net) {
  net.Rail(kRjVillach);
  net.Rail(kRjGraz);
  // Course 2 and the other Villach trains every two hours.
  Pin(net, Run(kRjVillach, H(1618), "tgl Zug RJ631", V::PlainDaily, "RJ-S"), 2, 4);
  // The series starts at 06:18, and k = 5 gives 06:18 plus 600 minutes, which is 16:18. Without
  // the skip, two trains would leave for Villach in the same minute.
  for (int k = 0; k < 7; ++k) {
    if (k == 5) continue;  // 16:18 is course 2
    Locked(net, Run(kRjVillach, H(618) + 120 * k, "tgl Zug RJ" + std::to_string(533 + 2 * k),
                    V::PlainDaily, "RJ-S"));
  }
  for (int k = 0; k < 8; ++k) {
    Locked(net, Run(kRjGraz, H(658) + 120 * k, "tgl Zug RJ" + std::to_string(553 + 2 * k),
                    V::PlainDaily, "RJ-S"));
  }
  const Profile villachNorth = Reversed(kRjVillach);
  const Profile grazNorth = Reversed(kRjGraz);
  // Northbound numbers are even and count down, from RJ630 at 06:13 to RJ618 at 18:13, while the
  // Graz trains in the next loop count up.
  for (int k = 0; k < 7; ++k) {
    Locked(net, Run(villachNorth, H(613) + 120 * k, "tgl Zug RJ" + std::to_string(630 - 2 * k),
                    V::PlainDaily, "RJ-N"));
  }
  for (int k = 0; k < 8; ++k) {
    Locked(net, Run(grazNorth, H(602) + 120 * k, "tgl Zug RJ" + std::to_string(552 + 2 * k),
                    V::PlainDaily, "RJ-N"));
  }
  // Regional trains to Wiener Neustadt and Payerbach.
  const Profile r23 = {{"Wien HauptBf", 0},
                       {"Wien Meidling", 7},
                       {"Mödling", 18},
                       {"Baden", 28},
                       {"Wiener Neustadt", 48}};
  net.Rail(r23);
  for (int k = 0; k < 33; ++k) {
    Locked(net, Run(r23, H(522) + 30 * k, "tgl Zug R" + std::to_string(2301 + 2 * k), V::PlainDaily,
                    "R23"));
  }
  for (int k = 0; k < 32; ++k) {
    Locked(net, Run(Reversed(r23), H(532) + 30 * k, "tgl Zug R" + std::to_string(2300 + 2 * k),
                    V::PlainDaily, "R23"));
  }
  // Leaves Wien HauptBf at 07:00, the same minute as the first Bus 169 further down. That shared
  // minute is why the bus is given a tie value.
  Locked(net, Run(r23, H(700), "Mo-Fr Zug REX2303", V::OtherDays, "R23"));
  const Profile rex25 = {{"Wien HauptBf", 0}, {"Wien Meidling", 7}, {"Wiener Neustadt", 32},
                         {"Neunkirchen", 44}, {"Gloggnitz", 55},    {"Payerbach-Reichenau", 63}};
  net.Rail(rex25);
  // Outbound starts run from 06:33 to 20:33 and inbound ones from 07:07 to 21:07, with odd and
  // even numbers in turn.
  for (int k = 0; k < 8; ++k) {
    Locked(net, Run(rex25, H(633) + 120 * k, "Mo-Fr Zug REX" + std::to_string(2511 + 2 * k),
                    V::OtherDays, "REX25"));
    Locked(net, Run(Reversed(rex25), H(707) + 120 * k,
                    "Mo-Fr Zug REX" + std::to_string(2512 + 2 * k), V::OtherDays, "REX25"));
  }
  // Mürz valley regionals; the daily part of their texts names the section.
  for (int k = 0; k < 8; ++k) {
    const int start = H(608) + 120 * k;
    const int number = 1705 + 2 * k;
    std::string text;
    if (number == 1707)
      text = "Mo-Sa;Bruck-Neumarkt tgl; Zug R1707";
    else if (number == 1709)
      text = "Mo-Fr;Bruck-Friesach tgl Zug R1709";
    else
      text = "tgl Zug R" + std::to_string(number);
    // Both special trains count as OtherDays because the whole run is not daily. The section that
    // is daily appears in the flags of the single legs, set right after this.
    auto& c =
        Locked(net, Run(kMurRegional, start, text,
                        number == 1707 || number == 1709 ? V::OtherDays : V::PlainDaily, "R17"));
    // Bruck a.d. Mur is stop 7 and Neumarkt stop 14. The flags from 7 to 13 cover the legs from
    // Bruck to Neumarkt, and the 0 at 14 leaves the leg on to Friesach out. Flags and section
    // names in the text must agree.
    if (number == 1707) SetDaily(c, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0});
    // Here the daily section goes on to Friesach, the last stop, so flag 14 is set as well. This
    // one value is the only difference from R1707.
    if (number == 1709) SetDaily(c, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1});
  }
  const Profile murNorth = Reversed(kMurRegional);
  for (int k = 0; k < 8; ++k) {
    Locked(net, Run(murNorth, H(515) + 120 * k, "tgl Zug R" + std::to_string(1704 + 2 * k),
                    V::PlainDaily, "R17"));
  }
  net.Rail(kMurRegional);
  // Airport, Bruck/Leitha, Budapest, Eisenstadt and Mariazell.
  const Profile s7 = {
      {"Wien HauptBf", 0}, {"Wien Simmering", 6}, {"Wien Flughafen (Airport VIE)", 16}};
  const Profile s60 = {{"Wien HauptBf", 0}, {"Wien Simmering", 6}, {"Bruck/Leitha", 33}};
  net.Rail(s7);
  net.Rail(s60);
  // The pinned departure is found by its time and not by its index: k = 22 gives 05:15 plus 660
  // minutes, which is 16:15. If the start or the step changes so that no train leaves at 16:15,
  // record 4121 is no longer pinned. The course is moved in exactly one of the two branches.
  for (int k = 0; k < 36; ++k) {
    auto c = Run(s7, H(515) + 30 * k, "tgl Zug S7", V::PlainDaily, "S7");
    if (H(515) + 30 * k == H(1615))
      Pin(net, std::move(c), 0, 4121);
    else
      Locked(net, std::move(c));
    Locked(net, Run(Reversed(s7), H(535) + 30 * k, "tgl Zug S7", V::PlainDaily, "S7"));
  }
  // At 04:10 this is the earliest start from Wien HauptBf among the courses made in this file.
  // Only its first record is pinned.
  Pin(net, Run(s60, H(410), "tgl Zug S60", V::PlainDaily, "S60"), 0, 7867);
  for (int k = 0; k < 17; ++k) {
    Locked(net, Run(s60, H(548) + 60 * k, "tgl Zug S60", V::PlainDaily, "S60"));
    Locked(net, Run(Reversed(s60), H(520) + 60 * k, "tgl Zug S60", V::PlainDaily, "S60"));
  }
  Locked(net, Run({{"Wien Meidling", 0},
                   {"Wien HauptBf", 7},
                   {"Wien Simmering", 13},
                   {"Wien Flughafen (Airport VIE)", 23}},
                  H(605), "tgl Zug RJ1021", V::PlainDaily, "RJ10"));
  const Profile budapest = {
      {"Wien HauptBf", 0}, {"Bruck/Leitha", 26, 1}, {"Hegyeshalom", 50, 2}, {"Budapest", 159}};
  net.Rail(budapest);
  // The two RJX61 courses have the same stops and times, and their texts cover adjoining date
  // ranges. One text belongs to one course, so each range needs its own.
  Locked(net, Run(budapest, H(640), "tgl bis 5.7.25 Zug RJX61", V::DailySeasonal, "RJX-H"));
  Locked(net, Run(budapest, H(640), "tgl ab 6.7.25 Zug RJX61", V::DailySeasonal, "RJX-H"));
  for (int k = 0; k < 6; ++k) {
    Locked(net, Run(budapest, H(840) + 120 * k, "tgl Zug RJX" + std::to_string(63 + 2 * k),
                    V::PlainDaily, "RJX-H"));
    Locked(net, Run(Reversed(budapest), H(618) + 120 * k,
                    "tgl Zug RJX" + std::to_string(62 + 2 * k), V::PlainDaily, "RJX-H"));
  }
  const Profile rex7 = {
      {"Wien HauptBf", 0}, {"Wien Simmering", 6}, {"Bruck/Leitha", 30}, {"Hegyeshalom", 55}};
  for (int start : {H(655), H(1555), H(1755)})
    Locked(net, Run(rex7, start, "Mo-Fr Zug REX7", V::OtherDays, "REX7"));
  const Profile bus990 = {{"Wien HauptBf", 0}, {"Eisenstadt", 55}};
  for (int start : {H(650), H(950), H(1250), H(1550), H(1750)}) {
    Locked(net, Run(bus990, start, "Mo-Fr Bus 990", V::OtherDays, "B990"));
    // The drive takes 55 minutes, so the return leaves 15 minutes after the bus arrives in
    // Eisenstadt.
    Locked(net, Run(Reversed(bus990), start + 70, "Mo-Fr Bus 990", V::OtherDays, "B990"));
  }
  const Profile bus169 = {{"Wien HauptBf", 0}, {"Kaumberg", 62}, {"Hainfeld", 76},
                          {"Lilienfeld", 92},  {"Türnitz", 112}, {"Mariazell", 165}};
  auto& b169 = Locked(net, Run(bus169, H(700), "tgl Bus 169", V::PlainDaily, "B169"));
  // The tie decides the order of departures in the same minute, and a higher value comes later.
  // REX2303 also leaves at 07:00, and the 5 puts the bus behind it.
  b169.stops.front().tie = 5;  // last of the departures at 07:00
  // The pins around course 2 fix a stretch of departures at Wien HauptBf: record 4121 at 16:15,
  // record 4 at 16:18 and record 479 at 16:20. Moving one of these starts changes their order.
  Pin(net, Run(bus169, H(1620), "Mo-Fr Bus 169", V::OtherDays, "B169"), 0, 479);
  Locked(net, Run(Reversed(bus169), H(1030), "tgl Bus 169", V::PlainDaily, "B169"));
  Locked(net, Run(Reversed(bus169), H(1800), "Mo-Fr Bus 169", V::OtherDays, "B169"));
  // Wien Meidling's own S-Bahn to Wiener Neustadt; the first one opens its chain.
  const Profile s2 = {
      {"Wien Meidling", 0}, {"Mödling", 11}, {"Baden", 21}, {"Wiener Neustadt", 41}};
  net.Rail(s2);
  Pin(net, Run(s2, H(405), "tgl Zug S2", V::PlainDaily, "S2"), 0, 10562);
  // Course 2 calls at Wien Meidling at 16:25 with record 5, between this departure at 16:23 and
  // the next pin at 16:28. In time order the records are 19934, 5 and 17330, so record numbers do
  // not follow the clock and must not be used to sort departures.
  Pin(net, Run(s2, H(1623), "Mo-Fr Zug S2", V::OtherDays, "S2"), 0, 19934);
  Pin(net, Run(s2, H(1628), "Mo-Fr Zug S2", V::OtherDays, "S2"), 0, 17330);
  for (int start : {H(723), H(753), H(1753)})
    Locked(net, Run(s2, start, "Mo-Fr Zug S2", V::OtherDays, "S2"));
  for (int k = 0; k < 36; ++k) {
    Locked(net, Run(s2, H(508) + 30 * k, "tgl Zug S2", V::PlainDaily, "S2"));
    Locked(net, Run(Reversed(s2), H(500) + 30 * k, "tgl Zug S2", V::PlainDaily, "S2"));
  }
  // Course 180, the night train from Rom.
  auto& rom = Pin(net,
                  Run({{"Rom", 0},
                       {"Tarvisio", 408, 20},
                       {"Villach", 461, 27},
                       {"Klagenfurt", 515, 3},
                       {"St. Veit a.d. Glan", 531, 1},
                       {"Friesach", 553, 1},
                       {"Judenburg", 591, 1},
                       {"Knittelfeld", 603, 1},
                       {"Leoben", 625, 1},
                       {"Bruck a.d. Mur", 638, 3},
                       {"Mürzzuschlag", 673, 1},
                       {"Wiener Neustadt", 728, 1},
                       {"Wien Meidling", 753, 1},
                       {"Wien HauptBf", 761}},
                      H(2017), "tgl Zug NJ40294", V::PlainDaily, "NJ"),
                  180, 888);
  // The first record is 888 at Rom, so Tarvisio, the second stop, has 889. The train stands there
  // from 03:05 to 03:25, which lies between the pinned starts at 02:50 and 05:40. Those three
  // departures have the records 4037, 889 and 13845.
  AllDaily(rom, 1);
  // Tarvisio: a night train starts here before the Rom train passes, and the
  // morning regionals after it.
  const Profile tarvis = {{"Tarvisio", 0}, {"Arnoldstein", 15}, {"Villach", 32}};
  Pin(net, Run(tarvis, H(250), "tgl Zug EN40237", V::PlainDaily, "TARV"), 0, 4037);
  Pin(net, Run(tarvis, H(540), "tgl Zug R4801", V::PlainDaily, "TARV"), 0, 13845);
  // Starts at k = 1 because the train at 05:40 is pinned above. The numbers go on from R4803
  // southern start to R4815, and the opposite direction begins at 08:30 with R4802.
  for (int k = 1; k < 8; ++k) {
    Locked(net, Run(tarvis, H(540) + 120 * k, "tgl Zug R" + std::to_string(4801 + 2 * k),
                    V::PlainDaily, "TARV"));
    Locked(net, Run(Reversed(tarvis), H(630) + 120 * k, "tgl Zug R" + std::to_string(4800 + 2 * k),
                    V::PlainDaily, "TARV"));
  }
  // Neulengbach, Hamburg and München are stops of the courses made in AddWestbahn, which has no
  // such call of its own. A station name must be spelled here exactly as in the profiles.
  net.Hand({"Wien HauptBf", "Wien Meidling", "Wien Simmering", "Wien Flughafen (Airport VIE)",
            "Rom", "Tarvisio", "Langenwang", "Krieglach", "Mitterdorf-Veitsch", "Wartberg",
            "Kindberg", "Neulengbach", "Hamburg", "München", "Budapest", "Hegyeshalom",
            "Bruck/Leitha"});
}

void AddTirol(Network& net) {
  // Late departures from Innsbruck are all made here.
  const Profile s4 = {{"Innsbruck", 0},   {"Hall i.T", 8},    {"Wattens", 15},
                      {"Schwaz", 24},     {"Jenbach", 32, 1}, {"Brixlegg", 41},
                      {"Rattenberg", 44}, {"Wörgl", 58, 1},   {"Kufstein", 73}};
  net.Rail(s4);
  // The last of the 19 trains leaves at 23:35. It is at Schwaz at 23:59 and at Jenbach at 00:07,
  // so it passes midnight between these two stops.
  for (int k = 0; k < 19; ++k)
    Locked(net, Run(s4, H(535) + 60 * k, "tgl Zug S4", V::PlainDaily, "S4"));
  for (int k = 0; k < 17; ++k)
    Locked(net, Run(Reversed(s4), H(510) + 60 * k, "tgl Zug S4", V::PlainDaily, "S4"));
  const Profile karwendel = {{"Innsbruck", 0},      {"Reith bei Seefeld", 36},
                             {"Seefeld", 40, 1},    {"Scharnitz", 49, 1},
                             {"Mittenwald", 57, 2}, {"Garmisch-Partenkirchen", 82}};
  net.Rail(karwendel);
  for (int k = 0; k < 16; ++k) {
    Locked(net, Run(karwendel, H(608) + 60 * k, "tgl Zug R" + std::to_string(5406 + 2 * k),
                    V::PlainDaily, "R54"));
    Locked(net, Run(Reversed(karwendel), H(545) + 60 * k,
                    "tgl Zug R" + std::to_string(5405 + 2 * k), V::PlainDaily, "R54"));
  }
  // Index 3 is Scharnitz, and the upper bound is included. The last short run leaves at 23:08 and
  // ends there at 23:57, whereas the full run to Garmisch-Partenkirchen would end at 00:30.
  const Profile toScharnitz = Slice(karwendel, 0, 3);
  Locked(net, Run(toScharnitz, H(2208), "tgl Zug R5434", V::PlainDaily, "R54"));
  Locked(net, Run(toScharnitz, H(2308), "tgl Zug R5436", V::PlainDaily, "R54"));
  const Profile s5 = {{"Innsbruck", 0}, {"Kematen", 8},  {"Telfs", 20}, {"Stams", 27},
                      {"Silz", 32},     {"Haiming", 37}, {"Ötztal", 42}};
  net.Rail(s5);
  for (int k = 0; k < 17; ++k) {
    Locked(net, Run(s5, H(543) + 60 * k, "tgl Zug S5", V::PlainDaily, "S5"));
    Locked(net, Run(Reversed(s5), H(505) + 60 * k, "tgl Zug S5", V::PlainDaily, "S5"));
  }
  const Profile b350 = {
      {"Innsbruck", 0}, {"Kematen", 15}, {"Telfs", 35}, {"Mieming", 56}, {"Nassereith", 84}};
  // For k = 17 the start is 23:05, with Telfs at 23:40, Mieming at 00:01 and Nassereith at 00:29.
  // The opposite direction has one course fewer, so this last bus has no counterpart.
  for (int k = 0; k < 18; ++k) {  // the last one reaches Nassereith after midnight
    Locked(net, Run(b350, H(605) + 60 * k, "Mo-Sa Bus 350", V::OtherDays, "B350"));
    if (k < 17)
      Locked(net, Run(Reversed(b350), H(540) + 60 * k, "Mo-Sa Bus 350", V::OtherDays, "B350"));
  }
  const Profile b404 = {{"Innsbruck", 0}, {"Götzens", 18}, {"Axams", 28}, {"Grinzens", 38}};
  for (int k = 0; k < 16; ++k) {
    Locked(net, Run(b404, H(605) + 60 * k, "tgl Bus 404", V::PlainDaily, "B404"));
    Locked(net, Run(Reversed(b404), H(550) + 60 * k, "tgl Bus 404", V::PlainDaily, "B404"));
  }
  // The value stands for 00:05, at the very beginning of the day. It is not written as a time
  // beyond 24:00, unlike the later stops of runs that cross midnight.
  Locked(net, Run(b404, H(5), "tgl Bus 404", V::PlainDaily, "B404"));
  auto& nj465 = Locked(net, Run({{"Zürich", 0},
                                 {"Buchs SG", 78, 7},
                                 {"Feldkirch", 102, 3},
                                 {"Bludenz", 122, 2},
                                 {"Landeck", 190, 2},
                                 {"Innsbruck", 270, 6},
                                 {"Wörgl", 310, 1},
                                 {"Salzburg", 390, 10},
                                 {"Bischofshofen", 448, 2},
                                 {"Selzthal", 520, 2},
                                 {"Leoben", 575, 3},
                                 {"Bruck a.d. Mur", 590, 2},
                                 {"Graz", 638}},
                                H(2020), "tgl Zug NJ465", V::PlainDaily, "NJ"));
  // Reaches Innsbruck at 00:50 and leaves at 00:56, so it is one of the late departures there that
  // worked examples can meet.
  AllDaily(nj465, 1);
  // Ötztal: the valley bus and its branches.
  const Profile b320 = {{"Ötztal", 0}, {"Oetz", 12},   {"Umhausen", 23},     {"Längenfeld", 37},
                        {"Huben", 45}, {"Sölden", 62}, {"Zwieselstein", 70}, {"Obergurgl", 85}};
  // The first bus is a little faster and reaches Huben 43 minutes after 06:35, at 07:18 instead of
  // 07:20. Huben is stop 4, so the pin below takes 4 from 4553, the record that must stand at
  // Huben.
  const Profile b320Early = {{"Ötztal", 0},        {"Oetz", 11},     {"Umhausen", 22},
                             {"Längenfeld", 36},   {"Huben", 43},    {"Sölden", 60},
                             {"Zwieselstein", 68}, {"Obergurgl", 82}};
  // Huben (station 2): its chain begins with two buses at 06:40, the school
  // bus first, and goes on with the first bus up the valley.
  Pin(net, Run(b320Early, H(635), "tgl Bus 320", V::PlainDaily, "B320"), 0, 4553 - 4);
  for (int k = 1; k < 14; ++k)
    Locked(net, Run(b320, H(635) + 60 * k, "tgl Bus 320", V::PlainDaily, "B320"));
  const Profile b320Down = Reversed(b320);
  // In the downhill direction Huben is stop 3, hence 8662 less 3. The bus leaves Obergurgl at
  // 06:00 and needs 40 minutes, which gives the 06:40 at Huben. Adding or removing a stop above
  // Huben would shift the record that is meant to land there.
  auto& first =
      Pin(net, Run(b320Down, H(600), "tgl Bus 320", V::PlainDaily, "B320"), 1926, 8662 - 3);
  AllDaily(first, 1);
  for (int k = 1; k < 14; ++k)
    Locked(net, Run(b320Down, H(600) + 60 * k, "tgl Bus 320", V::PlainDaily, "B320"));
  // Huben is stop 1 and is reached 17 minutes after 06:23, also at 06:40. The chain at Huben thus
  // begins with the records 10965, 8662 and 4553.
  auto& school = Pin(net,
                     Run({{"Sölden", 0}, {"Huben", 17}, {"Längenfeld", 25}}, H(623),
                         "Mo-Fr Bus 3201", V::OtherDays, "B3201"),
                     2524, 10965 - 1);
  // Puts the school bus ahead of the bus from Obergurgl in the shared minute 06:40. The other bus
  // has no tie set here, so without this line the pinned order would be left to other rules.
  school.stops[1].tie = -1;
  AllDaily(school, 0);
  const Profile vent = {{"Vent", 0}, {"Zwieselstein", 15}, {"Sölden", 25}};
  // The bus from Vent is in Sölden at 08:05 and the first one back leaves at 08:10, so both loops
  // must keep the same two-hour step.
  for (int k = 0; k < 6; ++k)
    Locked(net, Run(vent, H(740) + 120 * k, "tgl Bus 322", V::PlainDaily, "B322"));
  for (int k = 0; k < 6; ++k)
    Locked(net, Run(Reversed(vent), H(810) + 120 * k, "tgl Bus 322", V::PlainDaily, "B322"));
  // The branch to Gries leaves Längenfeld at 07:15, shortly after the first valley bus arrives at
  // 07:11. From 09:15 on the wait is three minutes, because the later buses take one minute longer
  // to get there.
  for (int k = 0; k < 6; ++k) {
    Locked(net, Run({{"Längenfeld", 0}, {"Gries i.Ö", 14}}, H(715) + 120 * k, "tgl Bus 321",
                    V::PlainDaily, "B321"));
    Locked(net, Run({{"Gries i.Ö", 0}, {"Längenfeld", 14}}, H(735) + 120 * k, "tgl Bus 321",
                    V::PlainDaily, "B321"));
    Locked(net, Run({{"Umhausen", 0}, {"Niederthai", 15}}, H(705) + 120 * k, "tgl Bus 323",
                    V::PlainDaily, "B323"));
    Locked(net, Run({{"Niederthai", 0}, {"Umhausen", 15}}, H(725) + 120 * k, "tgl Bus 323",
                    V::PlainDaily, "B323"));
    Locked(net, Run({{"Zwieselstein", 0}, {"Hochgurgl", 12}}, H(820) + 120 * k,
                    "tgl 28.6.-14.9.25 Bus 324", V::DailySeasonal, "B324"));
    Locked(net, Run({{"Hochgurgl", 0}, {"Zwieselstein", 12}}, H(840) + 120 * k,
                    "tgl 28.6.-14.9.25 Bus 324", V::DailySeasonal, "B324"));
  }
  // The unnamed stop in the Zillergrund: two courses call there.
  Pin(net,
      Run({{"#563", 0}, {"Ginzling", 15}, {"Mayrhofen", 35}}, H(610), "Mo-Fr Bus 4102",
          V::OtherDays, "B4102"),
      0, 19050);
  // Calls at the unnamed stop at 14:05 as its second stop. The other course starts there at 06:10,
  // and only that one has a pinned record.
  Locked(net, Run({{"Breitlahner", 0}, {"#563", 5}, {"Ginzling", 15}, {"Mayrhofen", 35}}, H(1400),
                  "Sa/So/Ft Bus 4102", V::OtherDays, "B4102"));
  net.Hand({"Innsbruck", "Ötztal",  "Oetz",       "Umhausen",     "Niederthai", "Längenfeld",
            "Gries i.Ö", "Huben",   "Sölden",     "Zwieselstein", "Obergurgl",  "Hochgurgl",
            "Vent",      "Mieming", "Nassereith", "Götzens",      "Axams",      "Grinzens",
            "Telfs",     "Kematen", "Stams",      "Silz",         "Haiming"});
}

// Courses whose numbers, first records or texts are pinned, and texts that
// the description of the pool quotes.
void AddPinnedOthers(Network& net) {
  // Three stops fill the records 1 to 3, which is why course 2 begins at record 4. Its text has 13
  // characters, so the text of course 2 begins at pool offset 13. Another stop or a longer text
  // here would collide with those pins.
  Pin(net,
      Run({{"Spital am Pyhrn", 0}, {"Windischgarsten", 12}, {"Vorderstoder", 30}}, H(650),
          "Mo-Fr Bus 952", V::OtherDays, "B952"),
      1, 1);
  // The text has 11 characters and begins at offset 249. Six of them fit into the first row of
  // 255, and the other five continue in the next row.
  Pin(net,
      Run({{"Selzthal", 0}, {"Admont", 12}, {"Gstatterboden", 27}, {"Hieflau", 38}}, H(605),
          "tgl Zug R98", V::PlainDaily, "R98"),
      20, 76);
  // The text of 35 characters is pinned at offset 509, the last place of the second row. One
  // character stands there and 34 run on into the third row, within the limit of 64.
  Pin(net,
      Run({{"Payerbach-Reichenau", 0}, {"Hirschwang", 12}, {"Raxseilbahn", 15}}, H(710),
          "Mo-Fr bis 11.4., ab 2.11.25 Bus 341", V::OtherDays, "B341"),
      36, 129);
  auto& rax = Locked(
      net,
      Run({{"Gloggnitz", 0}, {"Payerbach-Reichenau", 9}, {"Hirschwang", 21}, {"Raxseilbahn", 24}},
          H(905), "Mo-Fr;Payerbach-Raxseilbahn tgl Bus 341", V::OtherDays, "B341"));
  // Payerbach-Reichenau is stop 1, so the legs from there to Raxseilbahn are daily and the one
  // from Gloggnitz is not. The last stop gets no flag.
  SetDaily(rax, {0, 1, 1});
  // Offset 11719 is row 45, start 245. The 11 characters of this text end exactly on the row's
  // 255th place, so it is one of the 16 texts that end with a row.
  Pin(net,
      Run({{"Bad Ischl", 0}, {"Strobl", 14}, {"St. Gilgen", 30}}, H(815), "tgl Bus 590",
          V::PlainDaily, "B590"),
      709, 3547);
  // This course has stops and therefore records, unlike course 93, which must have none. V::Empty
  // concerns only its validity.
  auto& empty =
      Pin(net, Run({{"Lienz", 0}, {"Matrei i.O", 35}}, H(715), "", V::Empty, "B-"), 815, 4143);
  AllDaily(empty, 0);
  // The highest course number takes the last two records, 21410 and 21411. Its 21 characters from
  // offset 88607 on end the pool at 88628, so a text of another length would miss the total.
  Pin(net,
      Run({{"Kitzbühel", 0}, {"Jochberg", 20}}, H(1305), "Mo-Fr Schultage Bus 7", V::OtherDays,
          "B7"),
      5231, 21410);
  // Only the first record is pinned here and in the next course, so their numbers stay open.
  Pin(net, Run({{"Abtenau", 0}, {"Golling", 30}}, H(510), "Mo-Fr Bus 470", V::OtherDays, "B470"), 0,
      14524);
  Pin(net,
      Run({{"Mönichkirchen", 0}, {"Aspang", 15}}, H(505), "Mo-Fr Bus 1151", V::OtherDays, "B1151"),
      0, 18861);
  // Texts quoted as examples of the pool's forms.
  Locked(net, Run({{"St. Pölten", 0},
                   {"Ober-Grafendorf", 18},
                   {"Kirchberg a.d. Pielach", 45},
                   {"Laubenbachmühle", 60, 2},
                   {"Puchenstuben", 85},
                   {"Wienerbruck", 105},
                   {"Mitterbach", 118},
                   {"Mariazell", 130}},
                  H(830),
                  "tgl (Laubenbachmühle-Mariazell Sa/So/Ft nicht 23.12.-30.4.,3.11-21.11.) Zug R56",
                  V::DailySeasonal, "R56"));
  Locked(net, Run({{"Salzburg", 0}, {"Attnang-Puchheim", 44}, {"Wels", 62}, {"Linz", 80}}, H(1012),
                  "tgl Zug IC310*", V::PlainDaily, "IC"));
  Locked(net, Run({{"Ferleiten", 0}, {"Fuscher Törl", 30}, {"Kaiser Franz Josefs Höhe", 55}},
                  H(915), "tgl 17.5.-12.10.25 Bus 121", V::DailySeasonal, "B121"));
  Locked(net, Run({{"Kaiser Franz Josefs Höhe", 0}, {"Fuscher Törl", 25}, {"Ferleiten", 55}},
                  H(1530), "tgl 17.5.-12.10.25 Bus 121", V::DailySeasonal, "B121"));
  // The text begins like that of a daily course but is limited to a season, which makes it
  // DailySeasonal and not PlainDaily.
  Locked(net, Run({{"Hallstatt", 0}, {"Obertraun", 12}}, H(1010), "tgl Sommerferien Bus 945",
                  V::DailySeasonal, "B945"));
  Locked(net, Run({{"Schladming", 0}, {"Rohrmoos", 15}, {"Pichl", 25}}, H(1210),
                  "Mo-Fr (schulfrei);Sa/So/Ft Bus 560", V::OtherDays, "B560"));
}

// Late courses that run past midnight, away from the corridors of the worked
// examples; two of them stand at a station across midnight.
void AddNightCourses(Network& net) {
  struct Night {
    Profile p;
    int start;
    const char* text;
    Validity v;
  };
  // Each run starts before midnight and ends after it. The two that stand across it are the train
  // from Bregenz, in Feldkirch from 23:58 to 00:02, and the one from Villach to Greifenburg, in
  // Spittal-Millstättersee from 23:58 to 00:03. The others pass midnight between two stops, so a
  // changed start or offset can easily lose the case a row provides.
  const std::vector<Night> nights = {
      {{{"Villach", 0}, {"Velden", 12}, {"Pörtschach", 19}, {"Klagenfurt", 31}},
       H(2340),
       "Fr/Sa Zug S1",
       V::OtherDays},
      {{{"Graz", 0}, {"Wildon", 17}, {"Leibnitz", 33}}, H(2352), "Fr/Sa Zug S5", V::OtherDays},
      {{{"Bregenz", 0}, {"Dornbirn", 13}, {"Feldkirch", 23, 4}, {"Bludenz", 45}},
       H(2335),
       "tgl Zug R5199",
       V::PlainDaily},
      {{{"Salzburg", 0}, {"Freilassing", 10}, {"Bad Reichenhall", 24}},
       H(2351),
       "Fr/Sa Zug S4",
       V::OtherDays},
      {{{"Kitzbühel", 0}, {"Kirchberg i.T", 12}, {"Brixen i.T", 23}},
       H(2345),
       "Fr/Sa Bus N1",
       V::OtherDays},
      {{{"Schladming", 0}, {"Rohrmoos", 12}, {"Haus", 26}}, H(2352), "Fr/Sa Bus N2", V::OtherDays},
      {{{"Ischgl", 0}, {"Kappl", 14}, {"See", 25}}, H(2355), "Fr/Sa Bus N3", V::OtherDays},
      {{{"Mayrhofen", 0}, {"Ramsberg-Hippach", 9}, {"Zell am Ziller", 21}},
       H(2344),
       "Fr/Sa Bus N4",
       V::OtherDays},
      {{{"Lech", 0}, {"Zürs", 9}, {"Stuben", 22}, {"St. Anton am Arlberg", 38}},
       H(2350),
       "Fr/Sa Bus N5",
       V::OtherDays},
      {{{"Saalbach", 0}, {"Maishofen", 19}, {"Zell am See", 31}},
       H(2345),
       "Fr/Sa Bus N6",
       V::OtherDays},
      {{{"Bad Gastein", 0}, {"Bad Hofgastein", 11}, {"Dorfgastein", 23}},
       H(2353),
       "Fr/Sa Bus N7",
       V::OtherDays},
      {{{"Salzburg", 0}, {"Hallein", 17}, {"Golling", 29}, {"Werfen", 43}, {"Bischofshofen", 61}},
       H(2318),
       "tgl Zug R4199",
       V::PlainDaily},
      {{{"Leoben", 0}, {"Trofaiach", 14}, {"Vordernberg", 29}},
       H(2352),
       "Fr/Sa Bus N9",
       V::OtherDays},
      {{{"Villach", 0}, {"Spittal-Millstättersee", 28, 5}, {"Greifenburg", 55}},
       H(2330),
       "tgl Zug R4599",
       V::PlainDaily},
      {{{"Seefeld", 0}, {"Leutasch", 13}}, H(2353), "Fr/Sa Bus N10", V::OtherDays},
      {{{"Klagenfurt", 0}, {"St. Veit a.d. Glan", 19}}, H(2348), "Fr/Sa Zug S1", V::OtherDays},
  };
  for (const auto& n : nights) Locked(net, Run(n.p, n.start, n.text, n.v, "NIGHT"));
  // The longest regional run: the whole Giselabahn and on over the Tauern.
  Locked(net,
         Run(TimedProfile({"Wörgl",       "Kirchbichl",          "Hopfgarten",  "Westendorf",
                           "Brixen i.T",  "Kirchberg i.T",       "Kitzbühel",   "St. Johann i.T",
                           "Fieberbrunn", "Hochfilzen",          "Leogang",     "Saalfelden",
                           "Maishofen",   "Zell am See",         "Bruck-Fusch", "Taxenbach",
                           "Lend",        "Schwarzach-St. Veit", "Dorfgastein", "Bad Hofgastein",
                           "Bad Gastein", "Böckstein",           "Mallnitz",    "Obervellach",
                           "Kolbnitz"},
                          60, 1),
             H(605), "tgl Zug R5299", V::PlainDaily, "R5299"));
}

}  // namespace

// The courses go into the network, while the layout gets only the two lists of pins. Its courses
// and seed are not touched here. The assignments replace whatever the lists held before.
void AddHandCourses(Network& net, TimetableLayout& layout) {
  // This is a list with the single course number 93, not 93 entries. Of the 5232 numbers, 150 have
  // no stop records, and this is the only one of them fixed here.
  layout.empties = {93};
  // Each pair is a course number and a 0-based character offset. Course 2 is pinned in AddSuedbahn
  // and the others in AddPinnedOthers, so a number changed there must be changed here too. An
  // offset splits into row and start: 88607 is 347 times 255 plus 122, which is row 347, the last
  // of the 348 rows, start 123.
  layout.pinnedTexts = {{1, 0}, {2, 13}, {20, 249}, {36, 509}, {709, 11719}, {5231, 88607}};
  AddWestbahn(net);
  AddSuedbahn(net);
  AddTirol(net);
  AddPinnedOthers(net);
  AddNightCourses(net);
}

}  // namespace pendlix::gen
