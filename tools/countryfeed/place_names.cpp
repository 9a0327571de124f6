/*
 * Makes synthetic German-like names by joining words drawn from fixed lists. The makers of town
 * and street names draw, test and retry until a name is short enough and new, so rejected tries
 * use up random draws too, and changing a list, a chance or the order of draws changes the names a
 * seed leads to. Uniqueness rests on two sets: the one inside NameMaker for towns, and one that
 * the caller passes in and keeps for each city's streets. Village stop words use no randomness,
 * just an index into their list.
 */
#include "tools/countryfeed/place_names.hpp"

#include <array>

namespace pendlix::countryfeed {
namespace {

// Stems start with an ASCII letter, so that capitalising the first byte is enough.
constexpr std::array<std::string_view, 84> kStems = {
    "stein", "wald",  "berg",   "bach",   "feld",  "hof",    "kirch", "brunn",  "moos",
    "reit",  "grub",  "eck",    "holz",   "hart",  "lind",   "asch",  "eben",   "fisch",
    "mühl",  "salz",  "schwarz", "weiß",  "rot",   "hasel",  "buch",  "eich",   "tann",
    "wolfs", "ham",   "alten",  "lang",   "kalt",  "stock",  "hirsch", "fuchs", "bären",
    "adler", "rosen", "sonn",   "wind",   "kapf",  "pich",   "gries", "sand",   "kies",
    "leit",  "grün",  "furt",   "lerch",  "fels",  "brand",  "hag",   "mar",    "rein",
    "seeb",  "tauf",  "wart",   "zirl",   "gams",  "geiß",   "hall",  "kogl",   "loip",
    "perg",  "ramsau", "schön", "spital", "trag",  "vils",   "wies",  "zell",   "aich",
    "edel",  "gold",  "heil",   "irr",    "katz",  "lembach", "nuß",  "pfaff",  "rauch",
    "sieg",  "uttend", "weng"};
// Several of these are stems as well ("bach", "berg", "wald"), which is why Town() compares the
// two draws. They stay in lower case because they are glued to the end of a word.
constexpr std::array<std::string_view, 30> kEndings = {
    "dorf",  "bach",   "berg",    "au",     "feld",   "hofen",  "kirchen", "brunn",
    "stätten", "egg",  "reith",   "thal",   "wang",   "ing",    "ham",     "stein",
    "wies",  "schlag", "statt",   "zell",   "heim",   "ried",   "hausen",  "leiten",
    "graben", "wald",  "eck",     "mühl",   "kirch",  "haus"};
// Glued on before the first letter is raised, so they are in lower case and start with an ASCII
// letter, as the stems do: "ober" + "stein" + "dorf" becomes "Obersteindorf".
constexpr std::array<std::string_view, 12> kGluedPrefixes = {
    "ober", "unter", "hinter", "vorder", "groß", "klein", "alt", "neu", "mitter", "hoch",
    "nieder", "außer"};
// The trailing space belongs to the entry, since Town() puts nothing between it and the name. The
// name behind it has its capital by then: "Bad Steindorf".
constexpr std::array<std::string_view, 3> kWordPrefixes = {"St. ", "Bad ", "Maria "};
constexpr std::array<std::string_view, 10> kQualifiers = {
    " am See",   " im Tal",   " an der Mur", " an der Drau", " am Inn",
    " an der Enns", " am Kamp", " im Gebirge", " an der Ybbs", " am Wagram"};

// Already capitalised, unlike the town stems, because Street() joins stem and ending without
// calling Capitalised().
constexpr std::array<std::string_view, 64> kStreetStems = {
    "Mozart",  "Schiller", "Goethe",   "Haydn",    "Schubert", "Grillparzer", "Rosegger",
    "Stifter", "Kepler",   "Lessing",  "Herder",   "Raimund",  "Nestroy",     "Bruckner",
    "Mahler",  "Lehár",    "Kaiser",   "Radetzky", "Hofer",    "Linden",      "Birken",
    "Eichen",  "Ahorn",    "Kastanien", "Rosen",   "Tulpen",   "Flieder",     "Wiesen",
    "Feld",    "Wald",     "Berg",     "Bach",     "Mühl",     "Kirchen",     "Schul",
    "Garten",  "Park",     "Markt",    "Brunnen",  "Anger",    "Hügel",       "Sonnen",
    "Au",      "Bahnhof",  "Post",     "Rathaus",  "Kloster",  "Schloss",     "Burg",
    "Stadion", "Spital",   "Ring",     "Fabrik",   "Ziegel",   "Hafen",       "Brücken",
    "Heide",   "Weiden",   "Reb",      "Obstgarten", "Stern",  "Land",        "Dom",
    "Teich"};
constexpr std::array<std::string_view, 10> kStreetEndings = {
    "gasse", "straße", "weg", "platz", "allee", "ring", "zeile", "gürtel", "kai", "steig"};
constexpr std::array<std::string_view, 18> kSpecialPlaces = {
    "Hauptplatz", "Rathaus",      "Krankenhaus", "Universität",   "Friedhof",  "Stadion",
    "Messe",      "Schulzentrum", "Hallenbad",   "Einkaufszentrum", "Landesklinikum",
    "Stadtpark",  "Dom",          "Kaserne",     "Busterminal",   "Gewerbepark", "Zentrum",
    "Volksgarten"};
// The leading space separates the quarter from the street name, and it counts towards the length
// limit.
constexpr std::array<std::string_view, 5> kQuarters = {" Nord", " Süd", " West", " Ost",
                                                       " Mitte"};

// The position in this list is the word's index for VillageStopWord(), so reordering it renames
// village stops.
constexpr std::array<std::string_view, 24> kVillageStopWords = {
    "Ortsmitte", "Kirche",    "Gemeindeamt", "Schule",     "Gasthof Post", "Feuerwehr",
    "Dorfplatz", "Brücke",    "Sägewerk",    "Lagerhaus",  "Friedhof",     "Siedlung",
    "Ortsende",  "Ortsanfang", "Kapelle",    "Sportplatz", "Gasthof Krone", "Mühle",
    "Bauhof",    "Raika",     "Wegkreuz",    "Kreuzung",   "Tankstelle",   "Wirt"};

// The list must not be empty, and Below(n) has to stay within 0 to n - 1, as the index is not
// checked. The view returned points into a string literal and so stays valid for the whole run.
template <class Array>
std::string_view Pick(CountryRandom& rng, const Array& a) {
  return a[static_cast<std::size_t>(rng.Below(static_cast<int>(a.size())))];
}

// Changes a first byte from 'a' to 'z' and nothing else. A word starting with an umlaut would come
// back in lower case, since its first UTF-8 byte lies outside that range.
std::string Capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

}  // namespace

std::size_t Utf8Chars(std::string_view utf8) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, and each character has exactly one byte that
  // is not of that form. "Mühle" is 6 bytes: the 0xC3 of "ü" counts, its 0xBC does not, which
  // gives 5.
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The loop has no limit on tries, so maxChars must leave room for names not yet given. The
// shortest the lists can form has 5 characters, such as "Rotau".
std::string NameMaker::Town(CountryRandom& rng, std::size_t maxChars, bool plain) {
  while (true) {
    std::string body;
    if (rng.Chance(0.3)) body += Pick(rng, kGluedPrefixes);
    const std::string_view stem = Pick(rng, kStems);
    const std::string_view ending = Pick(rng, kEndings);
    // Avoids doubles like "Bachbach", and long words behind a glued prefix. The limit of 5 is in
    // bytes, not characters: "mühl" (5 bytes) may follow a prefix, "schön" (6 bytes) may not. A
    // rejected try starts again with a new prefix draw.
    if (stem == ending || (!body.empty() && stem.size() > 5)) continue;
    body += stem;
    body += ending;
    std::string name = Capitalised(body);
    if (!plain) {
      // The second chance is drawn only when the first fails, so a name never gets both a word in
      // front and a qualifier behind.
      if (rng.Chance(0.08)) name = std::string(Pick(rng, kWordPrefixes)) + name;
      else if (rng.Chance(0.04)) name += Pick(rng, kQualifiers);
    }
    // Tested with the additions in place and before the insert, so that a name too long to use is
    // not recorded as taken.
    if (Utf8Chars(name) > maxChars) continue;
    // The insert is both the test and the record: second is true only if the name was not in the
    // set yet.
    if (towns_.insert(name).second) return name;
  }
}

std::string NameMaker::Street(CountryRandom& rng, std::set<std::string>& taken,
                              std::size_t maxChars) {
  // Tries 0 to 20 use plain names; from the 22nd on each name gets a quarter. Tries that were too
  // long count as well as duplicates. The plain supply is 640 pairs of stem and ending plus 18
  // special places, and the length limit cuts it further. As in Town(), the loop ends only with a
  // fitting new name.
  for (int attempt = 0;; ++attempt) {
    std::string name;
    if (rng.Chance(0.1)) {
      name = Pick(rng, kSpecialPlaces);
    } else {
      // Both views are turned into strings first because two string_views cannot be joined with +.
      name = std::string(Pick(rng, kStreetStems)) + std::string(Pick(rng, kStreetEndings));
    }
    // A crowded city runs out of plain names: then quarters tell them apart.
    if (attempt > 20) name += Pick(rng, kQuarters);
    if (Utf8Chars(name) > maxChars) continue;
    if (taken.insert(name).second) return name;
  }
}

// The index wraps round: with 24 words, k = 24 gives "Ortsmitte" again, so a village with more
// stops than words needs something else to tell them apart.
std::string_view NameMaker::VillageStopWord(std::size_t k) {
  return kVillageStopWords[k % kVillageStopWords.size()];
}

std::size_t NameMaker::VillageStopWords() { return kVillageStopWords.size(); }

}  // namespace pendlix::countryfeed
