// pendlix-gen: writes the built-in data set's text form.
//   pendlix-gen [--summary] OUTPUT-DIR
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>

#include "data/check.hpp"
#include "data/text_form.hpp"
#include "tools/generator/hut_network.hpp"
#include "tools/generator/timetable_build.hpp"
#include "tools/generator/timetable_network.hpp"

namespace {

// Trains and buses are told apart by the word in the course text, with a space on both sides: "tgl
// Zug R4101" counts as Zug, while a text that starts with "Zug" would not.
void PrintSummary(const std::vector<pendlix::gen::GenCourse>& courses) {
  std::size_t records = 0, two = 0, zug = 0, bus = 0, zugRecords = 0;
  std::map<std::string, int> texts;
  for (const auto& c : courses) {
    ++texts[c.text];
    if (c.text.find(" Zug ") != std::string::npos) zugRecords += c.stops.size();
    records += c.stops.size();
    two += c.stops.size() == 2;
    zug += c.text.find(" Zug ") != std::string::npos;
    bus += c.text.find(" Bus ") != std::string::npos;
  }
  std::printf(
      "courses %zu records %zu two-stop %zu Zug %zu (records %zu) Bus %zu distinct texts %zu\n",
      courses.size(), records, two, zug, zugRecords, bus, texts.size());
}

}  // namespace

constexpr const char* kUsage =
    "usage: pendlix-gen [--summary] OUTPUT-DIR\n"
    "Writes the built-in data set's text form into OUTPUT-DIR.\n";

// Returns 0 on success or help, 2 for wrong arguments, and 1 when building, checking or writing
// fails. Arguments are read from left to right, so a wrong one before --help still gives 2.
int main(int argc, char** argv) {
  bool summary = false;
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--summary") == 0) {
      summary = true;
    } else if (argv[i][0] == '-' || out != nullptr) {
      // An unknown option must not become the name of an output folder.
      std::fputs(kUsage, stderr);
      return 2;
    } else {
      out = argv[i];
    }
  }
  if (out == nullptr) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    auto layout = pendlix::gen::BuildTimetableLayout();
    // The summary has to be printed here, because the layout is moved away two steps further on.
    if (summary) PrintSummary(layout.courses);
    pendlix::Dataset d;
    pendlix::gen::AssembleTimetable(std::move(layout), d);
    pendlix::gen::BuildHutNetwork(d);
    // Each failure is printed, not just the first, and a data set with failures is not written at
    // all.
    const auto failures = pendlix::CheckDataset(d);
    for (const auto& f : failures) std::fprintf(stderr, "pendlix-gen: %s\n", f.ToString().c_str());
    if (!failures.empty()) return 1;
    pendlix::WriteTextForm(d, out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pendlix-gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
