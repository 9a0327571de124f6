// `pendlix-cli batch`: command lines from a script or a pipe. The lines run
// in a fresh session on the small fixture data set, or on the built-in one
// when the input begins with the comment line "#builtin". Each line gets
// its answer closed by "%%", and what is written is UTF-8.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/batch.hpp"
#include "cli/session.hpp"
#include "data/builtin.hpp"
#include "data/cp1252.hpp"
#include "data/text_form.hpp"

#ifndef PENDLIX_FUZZ_FIXTURE
#error "PENDLIX_FUZZ_FIXTURE names the folder of the small data set"
#endif

namespace {

constexpr std::string_view kBuiltinSelector = "#builtin\n";

std::optional<pendlix::Dataset> g_fixture;
std::optional<pendlix::Dataset> g_builtin;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_fixture = pendlix::ReadTextForm(PENDLIX_FUZZ_FIXTURE);
  g_builtin = pendlix::LoadBuiltinDataset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const bool builtin = input.starts_with(kBuiltinSelector);
  pendlix::cli::Session session(builtin ? *g_builtin : *g_fixture, ",");
  std::istringstream in(input);
  std::ostringstream out;
  const int answered = pendlix::cli::RunBatchLines(session, in, out);

  const std::string text = out.str();
  if (!pendlix::Utf8Length(text)) {
    std::fprintf(stderr, "batch output is not UTF-8\n");
    std::abort();
  }
  std::size_t ends = 0;
  for (std::size_t at = text.find("%%\n"); at != std::string::npos;
       at = text.find("%%\n", at + 1)) {
    if (at == 0 || text[at - 1] == '\n') ++ends;
  }
  if (ends < static_cast<std::size_t>(answered)) {
    std::fprintf(stderr, "%d commands answered but only %zu closed by %%%%\n", answered, ends);
    std::abort();
  }
  return 0;
}
