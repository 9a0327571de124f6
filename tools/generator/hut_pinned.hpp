// The pinned part of the hut network: the huts whose edges are fixed by hand
// so that the walks everybody knows (Ackerlhütte to Kufstein, Gößnitzkopf-Biwak
// to Kals, ...) come out exactly, and the list positions that are fixed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pendlix::gen {

// One edge of a pinned hut, in the hut's edge order. `to` is a hut name, a
// station name, or "#n" for the unnamed station number n.
struct PinnedEdge {
  std::string_view from;
  std::string_view to;
  std::uint16_t distance;  // tenths of a kilometre
  std::uint16_t descent;   // metres, walking from `to` up to `from`
  std::uint16_t ascent;
};

// A pinned hut: `closed` huts get no further edges; the others keep their
// pinned edges first and get more from the network generator.
struct PinnedHut {
  std::string_view name;
  bool closed;
  int degree;  // total number of edges, 0 = left to the generator
};

struct PinnedPosition {
  std::uint16_t position;
  std::string_view name;
};

std::span<const PinnedHut> PinnedHuts();
std::span<const PinnedEdge> PinnedEdges();
std::span<const PinnedPosition> PinnedPositions();

}  // namespace pendlix::gen
