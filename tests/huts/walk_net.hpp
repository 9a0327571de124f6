// A small walking network built in code: a few named stations, unlisted
// station numbers, huts in list order and edges grouped by hut. Build() gives
// a Dataset with the name words and firstEdgeOfHut in their stored form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/dataset.hpp"

namespace pendlix::test {

class WalkNet {
 public:
  // A station whose name is listed; the list is put in name order by Build().
  StationNo Listed(std::uint16_t number, std::string name);
  // A station number without a name of its own.
  StationNo Unlisted(std::uint16_t number);
  // The next hut (hut k for the k-th call).
  NodeNo Hut(std::string name);
  // Edges must be added hut by hut in ascending hut order.
  EdgeNo Edge(NodeNo from, NodeNo to, std::uint16_t distance, std::uint16_t descent = 0,
              std::uint16_t ascent = 0);
  EdgeNo Edge(NodeNo from, StationNo to, std::uint16_t distance, std::uint16_t descent = 0,
              std::uint16_t ascent = 0) {
    return Edge(from, NodeNo{to.v}, distance, descent, ascent);
  }

  Dataset Build() const;

 private:
  struct Named {
    std::uint16_t number;
    std::string name;
  };
  std::vector<Named> listed_;
  std::uint16_t maxStation_ = 0;
  std::vector<std::string> huts_;
  std::vector<HutEdge> edges_;
};

}  // namespace pendlix::test
