#pragma once

#include <QPixmap>

namespace pendlix {

// The 26 x 25 picture of the swap button: two framed white boxes, upper left
// and lower right, a red arrow down the left into the lower box and a blue
// arrow up the right into the upper box, on a grey face with a 3-D rim.
// Drawn in the 16 standard colours only.
QPixmap SwapPicture();

}  // namespace pendlix
