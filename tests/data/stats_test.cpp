/*
 * Checks the figures computed over a data set, compared as text, and the handling of values stated
 * for them. Figures form an ordered list, with those of the providers appended at the end. A
 * stated list is parsed, then laid over the figures by name, and after that the figures whose
 * value and statement disagree can be picked out; ApplyStated therefore has to run before
 * DifferingFigures can take the list into account.
 */
#include "data/stats.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/data_error.hpp"
#include "tests/data/fixtures.hpp"

namespace pendlix {
namespace {

// The map gives up the list's order, and of two figures with one name the later wins.
std::map<std::string, std::string> ValuesOf(const std::vector<Figure>& figures) {
  std::map<std::string, std::string> values;
  for (const auto& f : figures) values[f.name] = f.value;
  return values;
}

// A number in brackets can name the item: "1 (4)" is one station, number 4, and "1 (1)" is hut 1.
// The run-on of 34 is course 15 of the textpool fixture, with 1 character in row 2 and 34 in row
// 3.
TEST(Stats, FiguresOfTheFixtures) {
  const struct {
    const char* fixture;
    const char* figure;
    const char* value;
  } cases[] = {
      {"equal_departures", "listed stations", "4"},
      {"equal_departures", "unlisted stations with departures", "1 (4)"},
      {"equal_departures", "slots with nameIndex 0", "4"},
      {"equal_departures", "longest chain", "3 (Bad Ischl)"},
      {"equal_departures", "records in chains", "8"},
      {"equal_departures", "intermediate stops with equal arrival and departure", "3"},
      {"equal_departures", "courses daily on no ride", "2"},
      {"equal_departures", "first station names", "Abtenau, Bad Ischl, Gosau"},
      {"past_midnight", "courses past midnight", "1"},
      {"past_midnight", "stops straddling midnight", "1"},
      {"past_midnight", "longest course (minutes)", "205"},
      {"past_midnight", "longest single ride (minutes)", "134"},
      {"past_midnight", "clock values", "1 to 2359"},
      {"past_midnight", "stops per course", "2 to 4"},
      {"textpool", "stations with stop records but no departures", "1 (2)"},
      {"textpool", "texts running on into the next row", "2"},
      {"textpool", "longest run-on (characters)", "34"},
      {"textpool", "texts ending at character 255", "1"},
      {"textpool", "stretches belonging to no course", "1 (24 characters)"},
      {"textpool", "courses with an empty text", "1 (6)"},
      {"textpool", "text pool characters", "809"},
      {"textpool", "different course texts (the empty one included)", "15"},
      {"textpool", "last course text ends at the last pool character", "yes"},
      {"huts", "huts without edges", "1 (1)"},
      {"huts", "edges per hut", "2 to 4"},
      {"huts", "hut pairs joined", "3"},
      {"huts", "hut pairs joined by two routes", "1"},
      {"huts", "hut-to-hut edges without a counterpart", "0"},
      {"huts", "edges of distance 0: to stations / without climbs", "2: 2 / 1"},
      {"huts", "of them unlisted and without departures", "1 (1 edges)"},
      {"huts", "huts with an edge to a listed station", "3"},
      {"huts", "climbs (metres)", "0 to 2000"},
  };
  std::map<std::string, std::map<std::string, std::string>> byFixture;
  for (const auto& c : cases) {
    auto& values = byFixture[c.fixture];
    // An empty map means this fixture's figures are not computed yet; later rows for the same
    // fixture reuse them.
    if (values.empty()) values = ValuesOf(ComputeStats(test::LoadFixture(c.fixture)));
    // Tested before the lookup below, since operator[] would add a missing name with an empty
    // value.
    ASSERT_TRUE(values.count(c.figure)) << c.figure;
    EXPECT_EQ(values[c.figure], c.value) << c.fixture << ": " << c.figure;
  }
}

TEST(Stats, CounterpartsMustMirrorTheClimbs) {
  Dataset d = test::LoadFixture("huts");
  // Edge 3 and its way back no longer mirror each other, and each direction is counted by itself,
  // so the figure goes from 0 to 2.
  d.hutEdges[3].ascent = d.hutEdges[3].descent;  // Erichhütte back to Arthurhaus
  EXPECT_EQ(ValuesOf(ComputeStats(d))["hut-to-hut edges without a counterpart"], "2");
}

TEST(Stats, ProvidersStatedFiguresDifferencesAndFormat) {
  const FigureProvider providers[] = {[](const Dataset& d, std::vector<Figure>& out) {
    out.push_back({"huts counted again", std::to_string(d.hutNames.size()), "5"});
    out.push_back({"a figure without a stated value", "x", std::nullopt});
  }};
  auto figures = ComputeStats(test::LoadFixture("huts"), providers);
  ASSERT_GE(figures.size(), 2u);
  EXPECT_EQ(FormatFigure(figures.front()), "station slots: 5");
  // The text mixes a comment, a blank line, a line ending in CR LF and a last line without a
  // newline; 638 must come out without the carriage return.
  const auto stated = ParseStatedFigures(
      "# stated\n\nstation slots\t638\r\nhut-to-hut edges without a counterpart\t0\n"
      "no such figure\t1",
      "list");
  EXPECT_EQ(ApplyStated(figures, stated), std::vector<std::string>{"no such figure"});
  EXPECT_EQ(FormatFigure(figures[figures.size() - 2]), "huts counted again: 5 (stated: 5)");
  EXPECT_EQ(FormatFigure(figures.back()), "a figure without a stated value: x");
  EXPECT_EQ(FormatFigure(figures.front()), "station slots: 5 (stated: 638)");

  const auto differing = DifferingFigures(figures);
  // Dereferencing relies on each returned figure having a stated value.
  for (const auto& f : differing) EXPECT_NE(f.value, *f.stated) << f.name;
  const auto names = ValuesOf(differing);
  EXPECT_TRUE(names.count("station slots"));
  EXPECT_FALSE(names.count("huts counted again"));
  EXPECT_FALSE(names.count("a figure without a stated value"));
  EXPECT_FALSE(names.count("hut-to-hut edges without a counterpart"));
  EXPECT_FALSE(names.count("listed stations"));  // stated nowhere
}

TEST(Stats, MalformedStatedFiguresAreRefusedWithTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"a\t1\nb 2\n", "list line 2: no tab between name and value"},
      {"# note\n\t1\n", "list line 2: empty figure name"},
      {"a\t1\na\t1\n", "list line 2: figure 'a' stated twice"},
  };
  for (const auto& c : cases) {
    try {
      ParseStatedFigures(c.text, "list");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace pendlix
