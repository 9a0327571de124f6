// `pendlix-cli batch`: command lines from a script or a pipe, run in a fresh
// session on the small fixture data set (fuzz_batch) or on the built-in one
// (fuzz_batch_builtin, PENDLIX_FUZZ_BUILTIN). Two targets, since a session on
// the built-in data set costs some ten times more to set up (its index) and
// would starve the fixture's inputs. Each line gets its answer closed by "%%", and what is
// written is UTF-8.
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

#if !defined(PENDLIX_FUZZ_BUILTIN) && !defined(PENDLIX_FUZZ_FIXTURE)
#error "PENDLIX_FUZZ_FIXTURE names the folder of the small data set"
#endif

namespace {

std::optional<pendlix::Dataset> g_data;
// One session for the whole run, reopened on a copy of the data set for each
// input: a new one would build its search's bucket queue again, which cost
// most of each input's time.
std::optional<pendlix::cli::Session> g_session;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
#ifdef PENDLIX_FUZZ_BUILTIN
  g_data = pendlix::LoadBuiltinDataset();
#else
  g_data = pendlix::ReadTextForm(PENDLIX_FUZZ_FIXTURE);
#endif
  g_session.emplace(*g_data, ",");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  g_session->Reopen(*g_data);
  std::istringstream in(input);
  std::ostringstream out;
  const int answered = pendlix::cli::RunBatchLines(*g_session, in, out);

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
