/*
 * Translates a Qt key event into a virtual-key code, by arithmetic for letters, digits and
 * function keys and by a table for the rest. Modifiers are not looked at, and a key outside these
 * gives 0.
 */
#include "app/toolkit/keys.hpp"

#include <QKeyEvent>

namespace pendlix::toolkit {

std::uint16_t VirtualKeyOf(const QKeyEvent& event) {
  const int k = event.key();
  // Letters and digits share their codes with ASCII in both numberings.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
    return static_cast<std::uint16_t>(k);
  }
  // Function keys run consecutively in both numberings: F6 is 112 + 5 = 117, which is kKeyF6.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) {
    return static_cast<std::uint16_t>(kKeyF1 + (k - Qt::Key_F1));
  }
  switch (k) {
    case Qt::Key_Backspace:
      return 8;
    // Qt reports Shift+Tab as a key of its own; a handler that needs the direction must ask the
    // modifiers.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kKeyEnter;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}

}  // namespace pendlix::toolkit
