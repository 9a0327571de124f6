#pragma once

#include <stdexcept>
#include <string>

namespace pendlix {

// Thrown only at load and parse boundaries; the message names the file (and
// line or table entry) and what is wrong with it.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pendlix
