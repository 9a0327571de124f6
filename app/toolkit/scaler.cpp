/*
 * Scales from remembered design values: Apply starts from the stored rectangles and fonts, not the
 * widgets' present state, so repeated resizing adds up no rounding errors.
 */
#include "app/toolkit/scaler.hpp"

#include <algorithm>
#include <cmath>

namespace pendlix::toolkit {
namespace {

int Scaled(int design, double scale) {
  return static_cast<int>(std::lround(design * scale));
}

}  // namespace

QRect ScaledRect(const QRect& design, double scale) {
  const int left = Scaled(design.left(), scale);
  const int top = Scaled(design.top(), scale);
  // Not right(), which is one less in QRect. At scale 1.5, x 1 with width 1 gets edges 2 and 3; a
  // neighbour at 2 starts at 3.
  const int right = Scaled(design.left() + design.width(), scale);
  const int bottom = Scaled(design.top() + design.height(), scale);
  return {left, top, right - left, bottom - top};
}

void DesignScaler::Remember(QWidget* widget) {
  std::optional<QFont> font;
  if (widget->testAttribute(Qt::WA_SetFont)) font = widget->font();
  designs_.push_back({widget, widget->geometry(), font});
}

void DesignScaler::SetDesignFont(const QWidget* widget, const QFont& design) {
  for (Design& d : designs_) {
    if (d.widget == widget) d.font = design;
  }
}

void DesignScaler::Apply(double scale) const {
  for (const Design& d : designs_) {
    if (d.widget == nullptr) continue;
    d.widget->setGeometry(ScaledRect(d.rect, scale));
    if (!d.font) continue;
    QFont font = *d.font;
    // pixelSize() is -1 for a font set in points; such a font keeps its size.
    if (font.pixelSize() > 0) font.setPixelSize(std::max(1, Scaled(font.pixelSize(), scale)));
    d.widget->setFont(font);
  }
}

}  // namespace pendlix::toolkit
