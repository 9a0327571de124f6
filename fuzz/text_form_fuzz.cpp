// The text form of a data set (`pendlix-data compile`, `--data FOLDER`). The
// files (TextFormFileNames: the seven tables, the description and calendar,
// the sites and walks, the members of joined stations) come as one input, each one opened by a line "== NAME", e.g.
//   == stations.tsv
//   station<TAB>firstDeparture<TAB>nameIndex<TAB>stationOfName
//   0<TAB>0<TAB>0<TAB>0
//   == station_names.txt
//   ...
// Lines before the first such line are ignored; a file named twice keeps its
// last content; a file not named is absent. The files are written to a
// private folder and read through the public reader, which is what users run.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/binary_form.hpp"
#include "data/check.hpp"
#include "data/data_error.hpp"
#include "data/text_form.hpp"
#include "fuzz/fuzz_support.hpp"
#include "fuzz/search_probe.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeaderPrefix = "== ";

fs::path g_dir;

// The content of each file, split out of `input`.
std::vector<std::optional<std::string>> Split(std::string_view input) {
  const auto& kFiles = pendlix::TextFormFileNames();
  std::vector<std::optional<std::string>> files(kFiles.size());
  std::optional<std::size_t> current;
  std::size_t pos = 0;
  while (pos < input.size()) {
    std::size_t end = input.find('\n', pos);
    end = end == std::string_view::npos ? input.size() : end + 1;
    const std::string_view line = input.substr(pos, end - pos);
    bool header = false;
    if (line.starts_with(kHeaderPrefix)) {
      std::string_view name = line.substr(kHeaderPrefix.size());
      if (name.ends_with('\n')) name.remove_suffix(1);
      for (std::size_t i = 0; i < kFiles.size(); ++i) {
        if (name == kFiles[i]) {
          current = i;
          files[i].emplace();
          header = true;
        }
      }
    }
    if (!header && current) files[*current]->append(line);
    pos = end;
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = pendlix::fuzz::MakeScratchFolder("text");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  const auto files = Split({reinterpret_cast<const char*>(data), size});
  const auto& kFiles = TextFormFileNames();
  for (std::size_t i = 0; i < kFiles.size(); ++i) {
    const fs::path path = g_dir / kFiles[i];
    if (files[i]) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << *files[i];
    } else {
      std::error_code ec;
      fs::remove(path, ec);
    }
  }
  Dataset d;
  try {
    d = ReadTextForm(g_dir);
  } catch (const DataError&) {
    return 0;
  }
  if (!CheckDataset(d).empty()) return 0;
  // A checked data set compiles to the binary form and loads from it.
  try {
    (void)DecodeBinary(EncodeBinary(d), "compiled.pdx");
  } catch (const DataError& e) {
    std::fprintf(stderr, "a checked text form does not compile and load: %s\n", e.what());
    std::abort();
  }
  fuzz::ProbeSearches(std::move(d));
  return 0;
}
