// The "Suchen" operation: input checks, earliest-arrival search, then the
// itinerary text appended to the result box and the closing "------".
#pragma once

#include <string_view>

#include "search/front_end.hpp"
#include "search/search_state.hpp"

namespace pendlix {

inline constexpr std::string_view kNoStartMessage = "Ungültige Eingabe: Startort!";
inline constexpr std::string_view kNoDestinationMessage = "Ungültige Eingabe: Zielort!";
inline constexpr std::string_view kSameStationMessage = "Ungültige Eingabe: Startort=Zielort!";
inline constexpr std::string_view kNoConnectionMessage = "Es existiert keine (weitere) Verbindung!";
inline constexpr std::string_view kResultEndLine = "------";

// Reads its inputs from `ui`, searches with `state` (whose struck marks and
// last departure shown carry over between calls) and reports through `ui`.
void FindConnection(SearchState& state, ConnectionFrontEnd& ui);

}  // namespace pendlix
