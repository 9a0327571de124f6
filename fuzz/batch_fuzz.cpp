// `pendlix-cli batch`: command lines from a script or a pipe, each input run
// as a new session on the small fixture data set (fuzz_batch) or on the
// built-in one (fuzz_batch_builtin, PENDLIX_FUZZ_BUILTIN). Each line gets its
// answer closed by "%%", and what is written is UTF-8. The session is the
// same one reopened on its data set, which keeps its index; on the small set
// every input also runs in a session opened on a fresh copy, and both must
// answer alike.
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
#include "data/geometry.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

std::optional<pendlix::Dataset> g_data;
std::optional<pendlix::cli::Session> g_session;
#ifndef PENDLIX_FUZZ_BUILTIN
std::optional<pendlix::cli::Session> g_fresh;
#endif

// Runs `input` in `session`; aborts unless every command's answer is closed
// and all is UTF-8.
std::string Answers(pendlix::cli::Session& session, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  const int answered = pendlix::cli::RunBatchLines(session, in, out);
  std::string text = out.str();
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
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
#ifdef PENDLIX_FUZZ_BUILTIN
  g_data = pendlix::LoadBuiltinDataset();
#else
  g_data = pendlix::fuzz::FixtureDataset();
  g_fresh.emplace(*g_data, ",");
#endif
  // `route --gpx FILE` writes FILE wherever it points; the data sets fuzzed
  // here have no walk paths, so it never does. One with paths would let the
  // fuzzer write files anywhere.
  if (pendlix::HasWalkGeometry(*g_data)) {
    std::fprintf(stderr, "the fuzzed data set must not have walk paths (route --gpx)\n");
    std::abort();
  }
  g_session.emplace(*g_data, ",");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  g_session->Reopen();
  const std::string text = Answers(*g_session, input);
#ifndef PENDLIX_FUZZ_BUILTIN
  g_fresh->Reopen(*g_data);
  if (Answers(*g_fresh, input) != text) {
    std::fprintf(stderr, "a reopened session answers otherwise than a new one\n");
    std::abort();
  }
#endif
  return 0;
}
