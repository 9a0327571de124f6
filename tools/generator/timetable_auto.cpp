// The generated part of the timetable: regional trains on the corridors that
// the hand-made courses leave free, a few late courses, and the valley bus
// lines that join every other station to its nearest railway station.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/generator/station_catalogue.hpp"
#include "tools/generator/timetable_lines.hpp"

namespace pendlix::gen {
namespace {

// A line's designation, "S5" or "REX12". Appended, not added: g++ 12 at -O3
// warns falsely (-Wrestrict) about a short string + std::to_string.
std::string Designation(std::string_view kind, int number) {
  std::string d(kind);
  d += std::to_string(number);
  return d;
}

using V = Validity;

// One row describes both directions: the names stand in the order of the outward run, and
// AddCorridors derives the way back. The number is counted up from run to run except for kind "S",
// where it names the line and stays the same.
struct Corridor {
  std::vector<std::string_view> names;
  double kmh;
  int headway;       // minutes between runs in each direction
  int first;         // first departure, minutes
  int last;          // no run starts later
  const char* kind;  // "R", "S", "REX"
  int number;        // first train number
};

// Apart from "S" rows, a corridor with n runs each way uses up 2n train numbers, so rows of the
// same kind need gaps at least that wide. Fifteen runs from 7301 end at 7330, short of the row
// that starts at 7351.
const std::vector<Corridor>& Corridors() {
  static const std::vector<Corridor> kCorridors = {
      {{"Salzburg", "Hallein", "Kuchl", "Golling", "Werfen", "Pfarrwerfen", "Bischofshofen",
        "St. Johann i.P", "Schwarzach-St. Veit", "Dorfgastein", "Bad Hofgastein", "Bad Gastein",
        "Böckstein", "Mallnitz", "Obervellach", "Kolbnitz", "Spittal-Millstättersee", "Villach"},
       62,
       60,
       H(530),
       H(1930),
       "R",
       4101},
      {{"Wörgl", "Kirchbichl", "Hopfgarten", "Westendorf", "Brixen i.T", "Kirchberg i.T",
        "Kitzbühel", "St. Johann i.T", "Fieberbrunn", "Hochfilzen", "Leogang", "Saalfelden",
        "Maishofen", "Zell am See", "Bruck-Fusch", "Taxenbach", "Lend", "Schwarzach-St. Veit"},
       58,
       60,
       H(520),
       H(1920),
       "R",
       5201},
      {{"Bischofshofen", "Hüttau", "Eben i.P", "Altenmarkt i.P", "Radstadt", "Mandling",
        "Schladming", "Haus", "Gröbming", "Öblarn", "Stainach-Irdning", "Liezen", "Selzthal"},
       60,
       60,
       H(540),
       H(1940),
       "R",
       3401},
      {{"Attnang-Puchheim", "Gmunden", "Traunkirchen", "Ebensee", "Bad Ischl", "Bad Goisern",
        "Hallstatt", "Obertraun", "Bad Aussee", "Bad Mitterndorf", "Tauplitz", "Stainach-Irdning"},
       52,
       60,
       H(550),
       H(1950),
       "R",
       3501},
      {{"Linz", "Kirchdorf a.d. Krems", "Klaus", "Windischgarsten", "Spital am Pyhrn", "Ardning",
        "Selzthal"},
       60,
       60,
       H(535),
       H(1935),
       "R",
       3601},
      {{"Selzthal", "Admont", "Gstatterboden", "Hieflau", "Weyer", "Kleinreifling", "Großraming",
        "Steyr"},
       55,
       60,
       H(610),
       H(1810),
       "R",
       3701},
      {{"Selzthal", "Rottenmann", "Trieben", "Gaishorn", "Wald am Schoberpass", "Kalwang",
        "Mautern", "St. Michael", "Leoben"},
       62,
       60,
       H(545),
       H(1945),
       "R",
       3801},
      {{"Unzmarkt", "Scheifling", "Murau", "Stadl a.d. Mur", "Tamsweg"},
       40,
       60,
       H(620),
       H(1820),
       "R",
       3901},
      {{"Bruck a.d. Mur", "Mixnitz", "Frohnleiten", "Graz"}, 65, 60, H(525), H(2025), "S", 1},
      {{"Graz", "Wildon", "Leibnitz", "Maribor"}, 65, 60, H(520), H(2020), "S", 5},
      {{"Graz", "Voitsberg", "Köflach"}, 45, 60, H(530), H(2030), "S", 7},
      {{"Graz", "Weiz"}, 45, 60, H(540), H(2040), "S", 31},
      {{"Graz", "Hartberg", "Friedberg", "Aspang", "Wiener Neustadt"},
       50,
       60,
       H(600),
       H(1800),
       "R",
       2901},
      {{"Villach", "Velden", "Pörtschach", "Klagenfurt", "St. Veit a.d. Glan"},
       65,
       60,
       H(525),
       H(2025),
       "S",
       1},
      {{"Arnoldstein", "Hermagor", "Kötschach-Mauthen"}, 45, 60, H(600), H(1800), "R", 4401},
      {{"Villach", "Spittal-Millstättersee", "Greifenburg", "Dellach", "Oberdrauburg", "Lienz",
        "Sillian"},
       60,
       120,
       H(535),
       H(1935),
       "R",
       4501},
      {{"Klagenfurt", "Bleiburg", "Wolfsberg"}, 55, 60, H(600), H(1900), "R", 4601},
      {{"Villach", "Jesenice", "Ljubljana"}, 60, 240, H(700), H(1900), "R", 4701},
      {{"Innsbruck", "Patsch", "Matrei am Brenner", "Steinach am Brenner", "Gries am Brenner",
        "Brenner", "Bozen"},
       55,
       120,
       H(550),
       H(1950),
       "R",
       5301},
      {{"Garmisch-Partenkirchen", "Ehrwald", "Lermoos", "Bichlbach", "Heiterwang", "Reutte",
        "Vils"},
       45,
       120,
       H(610),
       H(1910),
       "R",
       5501},
      {{"Imst-Pitztal", "Landeck", "Pians", "Strengen", "Flirsch", "Pettneu",
        "St. Anton am Arlberg", "Langen am Arlberg", "Klösterle", "Dalaas", "Bludenz", "Nenzing",
        "Feldkirch", "Dornbirn", "Bregenz", "Lindau"},
       60,
       60,
       H(530),
       H(1930),
       "R",
       5601},
      {{"Jenbach", "Fügen", "Uderns", "Ried i.Z", "Kaltenbach", "Aschau i.Z", "Zell am Ziller",
        "Ramsberg-Hippach", "Mayrhofen"},
       38,
       60,
       H(600),
       H(2000),
       "R",
       1},
      {{"Innsbruck", "Mutters", "Telfes", "Fulpmes"}, 30, 60, H(610), H(2010), "R", 101},
      {{"Salzburg", "Freilassing", "Rosenheim", "Kufstein"}, 70, 60, H(540), H(1940), "R", 5801},
      {{"Salzburg", "Freilassing", "Bad Reichenhall", "Berchtesgaden"},
       45,
       60,
       H(600),
       H(2000),
       "R",
       5901},
      {{"Bludenz", "Schruns"}, 40, 60, H(600), H(2000), "R", 6001},
      {{"Feldkirch", "Buchs SG"}, 50, 60, H(610), H(2010), "R", 6101},
      {{"St. Pölten", "Traisen", "Lilienfeld"}, 45, 60, H(600), H(2000), "R", 7001},
      {{"Pöchlarn", "Scheibbs", "Gaming"}, 40, 60, H(610), H(1910), "R", 7101},
      {{"Amstetten", "Waidhofen a.d. Ybbs"}, 45, 60, H(620), H(1920), "R", 7201},
      {{"Wiener Neustadt", "Grünbach am Schneeberg", "Puchberg am Schneeberg"},
       40,
       60,
       H(600),
       H(2000),
       "R",
       7301},
      {{"Puchberg am Schneeberg", "Hochschneeberg"}, 12, 60, H(900), H(1600), "R", 7351},
      {{"Wiener Neustadt", "Pernitz", "Gutenstein"}, 40, 60, H(610), H(1910), "R", 7401},
      {{"Payerbach-Reichenau", "Klamm-Schottwien", "Breitenstein", "Semmering", "Mürzzuschlag"},
       35,
       120,
       H(615),
       H(1915),
       "R",
       2601},
      {{"Wien Floridsdorf", "Tulln", "Krems a.d. Donau"}, 60, 60, H(530), H(2030), "R", 2101},
      {{"St. Pölten", "Krems a.d. Donau"}, 55, 60, H(600), H(2000), "R", 7501},
      {{"Wiener Neustadt", "Eisenstadt", "Neusiedl am See"}, 50, 60, H(600), H(2000), "R", 7601},
      {{"Wels", "Passau"}, 70, 60, H(600), H(2000), "R", 5001},
      {{"Linz", "Wels", "Attnang-Puchheim", "Vöcklabruck", "Salzburg"},
       70,
       60,
       H(610),
       H(2010),
       "R",
       5101},
      {{"Leoben", "Trofaiach", "Vordernberg"}, 40, 60, H(620), H(1920), "R", 7701},
      {{"Hieflau", "Eisenerz"}, 40, 60, H(630), H(1830), "R", 7801},
      {{"München", "Rosenheim", "Salzburg"}, 80, 120, H(630), H(1830), "R", 7901},
  };
  return kCorridors;
}

// Times each corridor once, reverses that profile for the way back, and adds runs in pairs.
// Outward trains take c.number, c.number + 2 and so on, and the return trains the numbers between:
// 4101 out, 4102 back, 4103 out. The key is built from the first number, so all runs of a corridor
// share it.
void AddCorridors(Network& net) {
  for (const auto& c : Corridors()) {
    const Profile p = TimedProfile(c.names, c.kmh, 1);
    net.Rail(p);
    const Profile back = Reversed(p);
    int number = c.number;
    const std::string key = Designation(c.kind, c.number);
    for (int start = c.first; start <= c.last; start += c.headway) {
      // The string_view makes this a comparison of text; two plain char pointers would be compared
      // by address.
      const bool sBahn = std::string_view(c.kind) == "S";
      const std::string desig =
          sBahn ? Designation("S", c.number) : Designation(c.kind, number);
      net.Add(Run(p, start, "tgl Zug " + desig, V::PlainDaily, key));
      const std::string desigBack =
          sBahn ? desig : Designation(c.kind, number + 1);
      // The return train starts half a headway after the outward one, 30 minutes for a headway of
      // 60. This also holds for the pair at c.last, so the last return starts later than c.last.
      net.Add(Run(back, start + c.headway / 2, "tgl Zug " + desigBack, V::PlainDaily, key));
      number += 2;
    }
  }
}

// Finds the row by station number with a linear scan. The bus lines pass in numbers they took from
// this same catalogue, so the exception guards against a number from elsewhere.
const CatalogueStation& Row(std::uint16_t station) {
  for (const auto& s : StationCatalogue()) {
    if (s.station == station) return s;
  }
  throw std::runtime_error("station " + std::to_string(station) + " is not listed");
}

// Names are compared exactly, so a station spelled differently in the catalogue would no longer
// match and would enter the bus network. The list holds rail stations such as Rosenheim too, which
// keeps them from becoming hubs.
bool Foreign(const CatalogueStation& s) {
  static const std::vector<std::string_view> kFar = {"Rom",       "Hamburg",   "Budapest", "Zürich",
                                                     "Ljubljana", "München",   "Maribor",  "Bozen",
                                                     "Passau",    "Rosenheim", "Lindau"};
  return std::find(kFar.begin(), kFar.end(), std::string_view(s.name)) != kFar.end();
}

// First bus number of a region; AddBusLines counts up from it. The distance to the next higher
// base is the room a region has: Zillertal has 40 numbers, 4100 to 4139, before Innsbruck begins
// at 4140. A region that is not in the table starts at 900.
int BusBase(std::string_view region) {
  static const std::map<std::string_view, int> kBase = {
      {"Kaiser", 4000},       {"Inntal", 4080},  {"Zillertal", 4100}, {"Innsbruck", 4140},
      {"Oetztal", 4200},      {"Arlberg", 4240}, {"Vorarlberg", 70},  {"Pinzgau", 600},
      {"Salzkammergut", 500}, {"Ost", 1100},     {"Kaernten", 5100}};
  auto it = kBase.find(region);
  return it == kBase.end() ? 900 : it->second;
}

// Valley bus lines: every listed station that no railway serves is joined to
// its nearest railway station by lines that run up the valley and back.
void AddBusLines(Network& net, std::mt19937_64& rng) {
  std::vector<std::uint16_t> hubs, remotes;
  for (const auto& s : StationCatalogue()) {
    // Stations served by hand and far ones drop out on both sides: they get no bus line, and no
    // line is drawn to them as a hub.
    if (net.handServed.count(s.station) || Foreign(s)) continue;
    (net.railStations.count(s.station) ? hubs : remotes).push_back(s.station);
  }
  std::map<std::uint16_t, std::vector<std::uint16_t>> byHub;
  for (auto r : remotes) {
    // 0 means no hub found yet; catalogue station numbers start at 1. Between equally near hubs
    // the first in catalogue order wins.
    std::uint16_t best = 0;
    double bestKm = 1e9;
    for (auto h : hubs) {
      const double km = Kilometres(r, h);
      if (km < bestKm) bestKm = km, best = h;
    }
    byHub[best].push_back(r);
  }
  // Counted per region and not per hub, so that two hubs in one region do not hand out the same
  // line number.
  std::map<std::string, int> nextNumber;
  for (auto& [hub, list] : byHub) {
    // A copy for the lambda: clang 14 does not capture structured bindings.
    const auto centre = hub;
    // The farthest station comes first, so each line starts at the head of the valley and is built
    // inwards.
    std::sort(list.begin(), list.end(),
              [&](auto a, auto b) { return Kilometres(a, centre) > Kilometres(b, centre); });
    std::vector<bool> used(list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (used[i]) continue;
      used[i] = true;
      std::vector<std::uint16_t> line{list[i]};
      // Extends the line to the nearest unused station that is closer to the hub than the line's
      // end and less than 34 km from that end. From an end 40 km out, a station 9 km away and 35
      // km from the hub is taken before one 15 km away and 28 km from the hub. The distance to the
      // hub shrinks with each step, so the line never turns back outwards. Stations passed over
      // start a line of their own later, which leaves each one on exactly one line.
      while (line.size() < 11) {
        std::size_t pick = list.size();
        double pickKm = 34;
        for (std::size_t j = 0; j < list.size(); ++j) {
          if (used[j] || Kilometres(list[j], hub) >= Kilometres(line.back(), hub)) continue;
          const double km = Kilometres(line.back(), list[j]);
          if (km < pickKm) pickKm = km, pick = j;
        }
        if (pick == list.size()) break;
        used[pick] = true;
        line.push_back(list[pick]);
      }
      line.push_back(hub);
      std::reverse(line.begin(), line.end());  // hub first, up the valley
      // Over the pass to the next railway station when one is near the top.
      {
        // After the reversal line.back() is the station farthest from the hub, so the other hub is
        // looked for within 30 km of the valley head.
        std::uint16_t other = 0;
        double otherKm = 30;
        for (auto h : hubs) {
          if (h == hub || std::find(line.begin(), line.end(), h) != line.end()) continue;
          const double km = Kilometres(line.back(), h);
          if (km < otherKm) otherKm = km, other = h;
        }
        // Lines with two or more valley stations always go on to the other hub, those with a
        // single one in 35 of 100 cases. The random number is drawn only for the latter, so a
        // change in the stations also shifts the later draws.
        if (other != 0 && (line.size() > 2 || rng() % 100 < 35)) line.push_back(other);
      }
      std::vector<std::string_view> names;
      for (auto s : line) names.push_back(Row(s).name);
      const Profile up = TimedProfile(names, 32, 0);
      const Profile down = Reversed(up);
      const auto region = std::string(Row(hub).region);
      const int number = BusBase(region) + nextNumber[region]++;
      const std::string key = Designation("B", number);
      // A hub with a single station gets 6 to 9 runs each way; longer lines get more with their
      // length, 11 to 15 for five stops.
      const int runs = line.size() == 2
                           ? 6 + static_cast<int>(rng() % 4)
                           : 6 + static_cast<int>(line.size()) + static_cast<int>(rng() % 5);
      const int first = H(600) + static_cast<int>(rng() % 60);
      // Chosen so that the last run up the valley arrives at H(2000). If first is 370, the ride
      // takes 70 minutes and H(2000) is 1200, span is 760.
      const int span = H(2000) - first - up.back().at;
      for (int k = 0; k < runs; ++k) {
        // Spreads the runs evenly from first to first + span: a span of 760 and 11 runs give a
        // start every 76 minutes. Multiplying before dividing keeps rounding losses from adding
        // up, so the last run starts exactly at first + span.
        const int start = first + span * k / std::max(1, runs - 1);
        net.Add(Run(up, start, "tgl Bus " + std::to_string(number), V::PlainDaily, key));
        // The bus turns round after 10 minutes at the far end, so the last one down leaves 10
        // minutes after H(2000).
        net.Add(Run(down, start + up.back().at + 10, "tgl Bus " + std::to_string(number),
                    V::PlainDaily, key));
      }
    }
  }
}

}  // namespace

// The corridors must come first, because AddBusLines reads net.railStations to split the stations
// into hubs and those that need a bus. Only the bus lines use the seed; the corridors are the same
// for any seed.
void AddAutoCourses(Network& net, std::uint64_t seed) {
  // The C++ standard fixes this engine's output, and the bus code reduces it with % instead of a
  // library distribution, whose results may differ between platforms.
  std::mt19937_64 rng(seed);
  AddCorridors(net);
  AddBusLines(net, rng);
}

}  // namespace pendlix::gen
