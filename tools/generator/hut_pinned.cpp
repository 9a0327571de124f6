/*
 * Holds fixed parts of the hut network as compile-time tables and hands them out as read-only
 * views. One table ties hut names to list positions, one sets limits on a hut's edges, and one
 * gives the walking edges themselves. The tables refer to each other only through the spelling of
 * the hut name, so a renamed hut has to change in each table and on both ends of its edges.
 * Nothing here is computed or modified at run time, so callers may ask for the views in any order
 * and get the same rows in the same sequence.
 */
#include "tools/generator/hut_pinned.hpp"

#include <array>

namespace pendlix::gen {
namespace {

// Positions count from zero, so in a list of 905 names Zwieselstein Talhütte at 904 is the last.
// The rows rise strictly and no position or name occurs twice. The gaps belong to other names:
// between Admonter Haus at 4 and Arthurhaus at 39 there are 34 slots, 5 to 38. Adding or dropping
// a name in such a gap shifts what follows it, so the number of names between two rows must stay
// the same. The 17 is written out by hand: a surplus row fails to compile, but a missing one
// leaves a value-initialised entry at the end.
constexpr std::array<PinnedPosition, 17> kPositions{{
    {0, "Ackerlhütte"},
    {1, "Adamekhütte"},
    {2, "Adlerhorst"},
    {3, "Adlerhorst (Riezlern)"},
    {4, "Admonter Haus"},
    {39, "Arthurhaus"},
    {207, "Fritz-Pflaum-Hütte"},
    {222, "Gaudeamushütte"},
    {362, "Hofpürglhütte"},
    {534, "Neubergerhütte"},
    {573, "Patscherkofelhütte NF"},
    {672, "Saloberalm"},
    {900, "Zittelhaus"},
    {901, "Zollnersee Hütte"},
    {902, "Zunig Alm"},
    {903, "Zupalseehütte"},
    {904, "Zwieselstein Talhütte"},
}};

// closed: no edges beyond those below. degree: the total the hut must reach.
constexpr PinnedHut kHuts[] = {
    // Wilder Kaiser: Ackerlhütte reaches Kufstein and St. Johann at 40 through
    // Gaudeamushütte, Kirchdorf at 240 through Stripsenjochhaus.
    {"Ackerlhütte", true, 0},
    {"Gaudeamushütte", true, 0},
    {"Fritz-Pflaum-Hütte", true, 0},
    {"Stripsenjochhaus", true, 0},
    // Schneeberg: Almreserlhaus expands huts at 0, 5, 10, 45 and 65.
    {"Almreserlhaus", true, 0},
    {"Edelweißhütte", true, 0},
    {"Fischerhütte", true, 0},
    {"Mamauwiese BergGh", true, 0},
    {"Waldeggerhaus", true, 0},
    // Hochkönig: Arthurhaus stands at its bus stop.
    {"Arthurhaus", true, 0},
    {"Mitterfeldalm", true, 0},
    // Lammertal.
    {"Gsengalmhütte", true, 0},
    // No walk leads anywhere from these.
    {"Neubergerhütte", true, 0},
    {"Patscherkofelhütte NF", true, 0},
    {"Saloberalm", true, 0},
    // Glockner and Schober group: the seven legs from Kals/Gh Taurer.
    {"Gößnitzkopf-Biwak", true, 0},
    {"Elberfelder Hütte", true, 0},
    {"Glorer Hütte", true, 0},
    {"Salmhütte", true, 0},
    {"Stüdlhütte", true, 0},
    {"Lucknerhütte", true, 0},
    {"Lucknerhaus", true, 0},
    // Tux Alps: Weidener Hütte lies 26 km from the nearest station.
    {"Weidener Hütte", true, 0},
    {"Nafingalm", true, 0},
    {"Lizumer Hütte", true, 0},
    {"Tulfeinalm", true, 0},
    {"Glungezerhütte", true, 0},
    {"Meißner Haus", true, 0},
    {"Voldertalhütte", true, 0},
    {"Mölsalm", true, 0},
    {"Zirbenalm", true, 0},
    {"Rastkogelhütte", true, 0},
    {"Loassattel Hütte", true, 0},
    {"Kellerjochhütte", true, 0},
    {"Proxenalm", true, 0},
    // Open huts with some edges fixed.
    {"Adamekhütte", false, 4},
    {"Hofpürglhütte", false, 0},
    {"Adlerhorst", false, 1},
    {"Zwieselstein Talhütte", false, 7},
    {"Gablonzer Hütte", false, 0},
    {"Wutzlhofer Gh", false, 0},
    {"Oberseehütte", false, 0},
    {"Erlanger Hütte", false, 0},
    {"Ludwigsburger Hütte", false, 0},
    {"Hochjochhospiz", false, 0},
    {"Rudolfshütte", false, 0},
    {"St. Pöltner Hütte", false, 0},
    {"Lindauer Hütte", false, 0},
    {"Tilisunahütte", false, 0},
};

// Distances count tenths of a kilometre: Weidener Hütte reaches Ramsberg-Hippach by 90 + 60 + 110
// = 260, the 26 km noted above. Each edge between two huts is listed from both ends with descent
// and ascent swapped, so 100/295 from Ackerlhütte is 295/100 from Gaudeamushütte; change both rows
// together. Station edges start at the hut and have no return row. Distance 0 is a real value,
// even with a climb of 1965 to Kufstein. Rows may repeat exactly, as for Gablonzer Hütte, so
// removing duplicates would lose an edge. The array size is deduced, which is why each row spells
// out PinnedEdge.
constexpr std::array kEdges{
    // from, to, distance, descent, ascent (climbs walking from `to` up to `from`)
    PinnedEdge{"Ackerlhütte", "Gaudeamushütte", 40, 100, 295},
    PinnedEdge{"Ackerlhütte", "Fritz-Pflaum-Hütte", 50, 905, 500},
    PinnedEdge{"Gaudeamushütte", "Ackerlhütte", 40, 295, 100},
    PinnedEdge{"Gaudeamushütte", "Kufstein", 0, 1200, 1965},
    PinnedEdge{"Gaudeamushütte", "St. Johann i.T", 0, 640, 1420},
    PinnedEdge{"Gaudeamushütte", "Ellmau", 25, 0, 450},
    PinnedEdge{"Fritz-Pflaum-Hütte", "Ackerlhütte", 50, 500, 905},
    PinnedEdge{"Fritz-Pflaum-Hütte", "Stripsenjochhaus", 50, 300, 585},
    PinnedEdge{"Stripsenjochhaus", "Fritz-Pflaum-Hütte", 50, 585, 300},
    PinnedEdge{"Stripsenjochhaus", "Kirchdorf i.T", 140, 0, 940},
    PinnedEdge{"Stripsenjochhaus", "Kufstein", 150, 250, 1150},

    PinnedEdge{"Almreserlhaus", "Losenheim", 20, 0, 380},
    PinnedEdge{"Almreserlhaus", "Edelweißhütte", 5, 40, 90},
    PinnedEdge{"Almreserlhaus", "Fischerhütte", 10, 260, 0},
    PinnedEdge{"Edelweißhütte", "Almreserlhaus", 5, 90, 40},
    PinnedEdge{"Edelweißhütte", "Losenheim", 30, 0, 370},
    PinnedEdge{"Edelweißhütte", "Mamauwiese BergGh", 40, 150, 390},
    PinnedEdge{"Fischerhütte", "Almreserlhaus", 10, 0, 260},
    PinnedEdge{"Fischerhütte", "Losenheim", 40, 0, 1180},
    PinnedEdge{"Mamauwiese BergGh", "Edelweißhütte", 40, 390, 150},
    PinnedEdge{"Mamauwiese BergGh", "Puchberg am Schneeberg", 70, 50, 180},
    PinnedEdge{"Mamauwiese BergGh", "Schwarzau i.Geb", 180, 320, 560},
    PinnedEdge{"Mamauwiese BergGh", "Waldeggerhaus", 20, 70, 200},
    PinnedEdge{"Waldeggerhaus", "Mamauwiese BergGh", 20, 200, 70},

    PinnedEdge{"Arthurhaus", "Mitterfeldalm", 25, 60, 140},
    PinnedEdge{"Arthurhaus", "Arthurhaus HSt", 0, 0, 0},
    PinnedEdge{"Arthurhaus", "Werfen", 120, 0, 955},
    PinnedEdge{"Mitterfeldalm", "Arthurhaus", 25, 140, 60},
    PinnedEdge{"Mitterfeldalm", "Mühlbach am Hochkönig", 45, 0, 820},

    PinnedEdge{"Gsengalmhütte", "Abtenau", 70, 40, 610},
    PinnedEdge{"Gsengalmhütte", "Annaberg", 95, 60, 700},
    PinnedEdge{"Gsengalmhütte", "Lungötz", 120, 80, 690},

    PinnedEdge{"Saloberalm", "#274", 40, 0, 265},

    PinnedEdge{"Gößnitzkopf-Biwak", "Elberfelder Hütte", 35, 0, 460},
    PinnedEdge{"Elberfelder Hütte", "Gößnitzkopf-Biwak", 35, 460, 0},
    PinnedEdge{"Elberfelder Hütte", "Heiligenblut", 150, 200, 1250},
    PinnedEdge{"Elberfelder Hütte", "Glorer Hütte", 50, 600, 0},
    PinnedEdge{"Elberfelder Hütte", "Mörtschach", 160, 100, 1450},
    PinnedEdge{"Elberfelder Hütte", "Winklern", 230, 180, 1390},
    PinnedEdge{"Glorer Hütte", "Elberfelder Hütte", 50, 0, 600},
    PinnedEdge{"Glorer Hütte", "Salmhütte", 30, 570, 705},
    PinnedEdge{"Glorer Hütte", "Heiligenblut", 115, 0, 1400},
    PinnedEdge{"Glorer Hütte", "Döllach", 200, 60, 1660},
    PinnedEdge{"Salmhütte", "Glorer Hütte", 30, 705, 570},
    PinnedEdge{"Salmhütte", "Stüdlhütte", 40, 760, 600},
    PinnedEdge{"Salmhütte", "Kaiser Franz Josefs Höhe", 80, 130, 400},
    PinnedEdge{"Stüdlhütte", "Salmhütte", 40, 600, 760},
    PinnedEdge{"Stüdlhütte", "Lucknerhütte", 20, 0, 560},
    PinnedEdge{"Stüdlhütte", "Matrei i.O", 220, 90, 1900},
    PinnedEdge{"Stüdlhütte", "Kals", 140, 0, 1500},
    PinnedEdge{"Lucknerhütte", "Stüdlhütte", 20, 560, 0},
    PinnedEdge{"Lucknerhütte", "Lucknerhaus", 20, 10, 330},
    PinnedEdge{"Lucknerhütte", "Lienz", 250, 150, 1700},
    PinnedEdge{"Lucknerhaus", "Lucknerhütte", 20, 330, 10},
    PinnedEdge{"Lucknerhaus", "Kals/Gh Taurer", 160, 170, 760},

    PinnedEdge{"Weidener Hütte", "Nafingalm", 30, 40, 190},
    PinnedEdge{"Weidener Hütte", "Rastkogelhütte", 90, 400, 140},
    PinnedEdge{"Nafingalm", "Weidener Hütte", 30, 190, 40},
    PinnedEdge{"Nafingalm", "Lizumer Hütte", 70, 400, 80},
    PinnedEdge{"Nafingalm", "Weerberg", 235, 80, 900},
    PinnedEdge{"Lizumer Hütte", "Nafingalm", 70, 80, 400},
    PinnedEdge{"Lizumer Hütte", "Tulfeinalm", 90, 350, 330},
    PinnedEdge{"Lizumer Hütte", "Voldertalhütte", 110, 100, 740},
    PinnedEdge{"Lizumer Hütte", "Mölsalm", 40, 120, 130},
    PinnedEdge{"Lizumer Hütte", "Zirbenalm", 20, 30, 250},
    PinnedEdge{"Tulfeinalm", "Lizumer Hütte", 90, 330, 350},
    PinnedEdge{"Tulfeinalm", "Glungezerhütte", 40, 580, 0},
    // The longest walk of any route: from Hall over the Glungezer ridge.
    PinnedEdge{"Tulfeinalm", "Hall i.T", 430, 2655, 3520},
    PinnedEdge{"Glungezerhütte", "Tulfeinalm", 40, 0, 580},
    PinnedEdge{"Glungezerhütte", "Meißner Haus", 150, 0, 890},
    PinnedEdge{"Glungezerhütte", "Igls", 180, 20, 1760},
    PinnedEdge{"Meißner Haus", "Glungezerhütte", 150, 890, 0},
    PinnedEdge{"Meißner Haus", "Igls", 80, 30, 880},
    PinnedEdge{"Voldertalhütte", "Lizumer Hütte", 110, 740, 100},
    PinnedEdge{"Voldertalhütte", "Wattens", 60, 0, 820},
    PinnedEdge{"Mölsalm", "Lizumer Hütte", 40, 130, 120},
    PinnedEdge{"Mölsalm", "Kolsass", 150, 35, 1500},
    PinnedEdge{"Mölsalm", "Weer", 160, 25, 1480},
    PinnedEdge{"Zirbenalm", "Lizumer Hütte", 20, 250, 30},
    PinnedEdge{"Zirbenalm", "Wattens", 200, 50, 1290},
    PinnedEdge{"Rastkogelhütte", "Weidener Hütte", 90, 140, 400},
    PinnedEdge{"Rastkogelhütte", "Loassattel Hütte", 60, 40, 480},
    PinnedEdge{"Rastkogelhütte", "Lanersbach", 190, 70, 900},
    PinnedEdge{"Rastkogelhütte", "Mayrhofen", 210, 70, 1560},
    PinnedEdge{"Loassattel Hütte", "Rastkogelhütte", 60, 480, 40},
    PinnedEdge{"Loassattel Hütte", "Kellerjochhütte", 80, 600, 40},
    PinnedEdge{"Loassattel Hütte", "Ramsberg-Hippach", 110, 0, 1075},
    PinnedEdge{"Loassattel Hütte", "Zell am Ziller", 130, 85, 1180},
    PinnedEdge{"Kellerjochhütte", "Loassattel Hütte", 80, 40, 600},
    PinnedEdge{"Kellerjochhütte", "Proxenalm", 80, 0, 840},
    PinnedEdge{"Kellerjochhütte", "Fügen", 90, 10, 1700},
    PinnedEdge{"Proxenalm", "Kellerjochhütte", 80, 840, 0},
    PinnedEdge{"Proxenalm", "Fügen", 80, 15, 870},
    PinnedEdge{"Proxenalm", "Schwaz", 90, 20, 900},

    PinnedEdge{"Adamekhütte", "Hofpürglhütte", 90, 100, 590},
    PinnedEdge{"Adamekhütte", "Gosausee", 110, 0, 1255},
    PinnedEdge{"Hofpürglhütte", "Adamekhütte", 90, 590, 100},
    // The only huts with two edges to one station.
    PinnedEdge{"Gablonzer Hütte", "Gosausee", 45, 0, 370},
    PinnedEdge{"Gablonzer Hütte", "Gosausee", 45, 0, 370},
    PinnedEdge{"Wutzlhofer Gh", "Mönichkirchen", 30, 20, 180},
    PinnedEdge{"Wutzlhofer Gh", "Mönichkirchen", 45, 130, 290},
    PinnedEdge{"Oberseehütte", "Altaussee", 0, 150, 320},
    // Two routes each way between these huts.
    PinnedEdge{"Erlanger Hütte", "Ludwigsburger Hütte", 95, 800, 650},
    PinnedEdge{"Erlanger Hütte", "Ludwigsburger Hütte", 120, 900, 750},
    PinnedEdge{"Ludwigsburger Hütte", "Erlanger Hütte", 95, 650, 800},
    PinnedEdge{"Ludwigsburger Hütte", "Erlanger Hütte", 120, 750, 900},
    PinnedEdge{"Rudolfshütte", "St. Pöltner Hütte", 60, 300, 420},
    PinnedEdge{"Rudolfshütte", "St. Pöltner Hütte", 85, 410, 530},
    PinnedEdge{"St. Pöltner Hütte", "Rudolfshütte", 60, 420, 300},
    PinnedEdge{"St. Pöltner Hütte", "Rudolfshütte", 85, 530, 410},
    PinnedEdge{"Lindauer Hütte", "Tilisunahütte", 70, 350, 280},
    PinnedEdge{"Lindauer Hütte", "Tilisunahütte", 95, 480, 410},
    PinnedEdge{"Tilisunahütte", "Lindauer Hütte", 70, 280, 350},
    PinnedEdge{"Tilisunahütte", "Lindauer Hütte", 95, 410, 480},
    // The longest edge and the largest climb: to a stop that nothing serves.
    PinnedEdge{"Hochjochhospiz", "#14", 580, 1290, 4355},
};

}  // namespace

// The view points at static storage, so it stays valid for the whole program and copies nothing. A
// degree of 0 sets no total: Ackerlhütte has 0 and still has two edges. A closed hut without rows
// in the edge table, such as Neubergerhütte, ends up with no edges at all. For an open hut a
// nonzero degree counts the fixed edges too: Adamekhütte must reach 4 and has two fixed, so two
// remain to be found, while Adlerhorst has none fixed and needs 1.
std::span<const PinnedHut> PinnedHuts() {
  return kHuts;
}
// Rows come in table order, with the edges of one starting hut next to each other. Several totals
// depend on whole chains, so a changed leg moves more than its own pair. From Almreserlhaus,
// Edelweißhütte lies at 5, Mamauwiese BergGh at 5 + 40 = 45 and Waldeggerhaus at 45 + 20 = 65, the
// values noted in the hut table. Likewise Ackerlhütte reaches Kirchdorf i.T at 50 + 50 + 140 =
// 240. Check such sums again after editing a distance or adding a shortcut.
std::span<const PinnedEdge> PinnedEdges() {
  return kEdges;
}
// The view covers only the names whose place is fixed, not the full list. It also does not match
// the hut table row for row: Admonter Haus has a position but no entry there, while
// Stripsenjochhaus has an entry and edges but no position here. Code that joins the two by name
// must therefore expect a missing partner on either side.
std::span<const PinnedPosition> PinnedPositions() {
  return kPositions;
}

}  // namespace pendlix::gen
