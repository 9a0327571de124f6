// Bounded reading of OpenStreetMap XML (.osm, .osm.gz, .osm.bz2).
//
// The XML parser holds a whole start tag, attribute values included, before
// it hands it on, so one huge value in a small compressed file would cost its
// whole size in memory and time. The guard stands between the file and the
// parser: it decompresses the file itself, watches the markup as it streams
// past and stops at the first byte over a bound, in constant memory.
//
// Bounds (all in bytes of the decompressed text):
// - one piece of markup, from "<" to its ">":            kMaxMarkupBytes
// - one attribute value: longer values are cut to          kMaxValueBytes
//   (at a character boundary, never inside an entity), the most the
//   OpenStreetMap object store takes; OpenStreetMap itself allows 255
//   characters, so only edited or hostile files have longer ones
// - children of one node, way or relation:                 kMaxChildren
// - nesting depth:                                         kMaxDepth
// - the decompressed file: kMaxExpansion times the compressed size plus
//   kExpansionAllowance
// A document type declaration (the only way to define entities) is refused.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pendlix::osm {

inline constexpr std::size_t kMaxMarkupBytes = 64 * 1024;
inline constexpr std::size_t kMaxValueBytes = 1024;
inline constexpr std::size_t kMaxChildren = 100'000;
inline constexpr int kMaxDepth = 32;
inline constexpr std::uint64_t kMaxExpansion = 100;
inline constexpr std::uint64_t kExpansionAllowance = 64ull << 20;

// The streaming check and filter over the decompressed text.
class XmlGuard {
 public:
  // Passes `in` on through `out` (values cut as above); false with Error()
  // set at the first byte over a bound.
  // Appends `in` to `out`, values cut as above; false with Error() set at
  // the first byte over a bound (what came before it is in `out`).
  bool Feed(std::string_view in, std::string& out);
  const std::string& Error() const { return error_; }
  std::size_t ValuesCut() const { return valuesCut_; }
  std::uint64_t Offset() const { return offset_; }

 private:
  bool Step(char c, std::string& out);
  bool Fail(std::string why);
  void CutValue();

  enum class State : std::uint8_t { kText, kOpen, kBang, kTag, kComment, kCData, kPi };
  State state_ = State::kText;
  char quote_ = 0;
  bool dropping_ = false, closing_ = false;
  char last_ = 0;  // the byte before, outside values
  std::size_t markup_ = 0, value_ = 0;
  std::string pending_;  // the current attribute value, held back until its end
  std::string bang_;     // what follows "<!", until it is known
  int depth_ = 0;
  std::size_t children_ = 0;
  std::uint64_t offset_ = 0;
  std::size_t valuesCut_ = 0;
  std::string error_;
};

// A decompressing, guarded copy of an XML file, streamed through a pipe that
// the map reader opens by its path (/dev/fd/N).
class GuardedXmlStream {
 public:
  // Starts the copy; throws DataError when the file cannot be opened.
  explicit GuardedXmlStream(const std::filesystem::path& file);
  ~GuardedXmlStream();
  GuardedXmlStream(const GuardedXmlStream&) = delete;
  GuardedXmlStream& operator=(const GuardedXmlStream&) = delete;

  // The path to open, once; call ReaderOpened after opening it.
  std::string ReaderPath() const;
  void ReaderOpened();
  // Waits for the copy to end (the reader must be closed or at its end) and
  // returns why it stopped early, if a bound or the file did.
  std::optional<std::string> Finish();
  // Share of the compressed file read, 0..1.
  double Fraction() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// True for the names the guard reads: .osm, .osm.gz, .osm.bz2 (and .xml).
bool IsXmlMapFile(const std::filesystem::path& file);

}  // namespace pendlix::osm
