// Key codes as the handlers see them: 16-bit virtual-key codes (Enter 13,
// Tab 9, F6 117, letters as their capital ASCII code).
#pragma once

#include <cstdint>

class QKeyEvent;

namespace pendlix::toolkit {

inline constexpr std::uint16_t kKeyTab = 9;
inline constexpr std::uint16_t kKeyEnter = 13;
inline constexpr std::uint16_t kKeyF1 = 112;
inline constexpr std::uint16_t kKeyF6 = 117;

// 0 for keys that have no virtual-key code of their own here.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);

}  // namespace pendlix::toolkit
