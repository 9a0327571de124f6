// The data set the hut tests run on: the built-in one once it carries the hut
// network, until then the network as the generator builds it on the station
// catalogue (the same numbers and names, so the same walks).
#pragma once

#include "data/dataset.hpp"

namespace pendlix::test {

// True when the built-in data set holds the full hut network (905 huts).
bool BuiltinHasHutNetwork();

// A fresh copy of the data set described above.
Dataset HutNetworkDataset();

// The network as the generator builds it on the catalogue's station tables.
Dataset GeneratedHutNetwork();

}  // namespace pendlix::test
