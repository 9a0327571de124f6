// Times on the command line: "HH:MM" / "H:MM", or the digits a time field of
// the window holds ("0530", "530", "2400", "2401", "0": one to four digits,
// the last two the minutes). Like the field, no range
// check is made on hours or minutes; the searches apply their own rules to
// values above 2400.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pendlix::cli {

// The clock value (HHMM) of the text, or nullopt when it is neither form.
std::optional<std::uint16_t> ParseTimeArg(std::string_view text);

}  // namespace pendlix::cli
