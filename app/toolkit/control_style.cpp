/*
 * Enlarges the parts of controls that the style sizes in pixels, through a proxy style set on the
 * application. ScaleControlParts installs that style and stores the factor in it; the metric,
 * layout and paint overrides read the factor at each call, so a change needs only new layouts and
 * a repaint. One function-local pointer is how both free functions find the style.
 */
#include "app/toolkit/control_style.hpp"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionComplex>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace pendlix::toolkit {
namespace {

class ScalingStyle final : public QProxyStyle {
 public:
  ScalingStyle() : QProxyStyle(nullptr) {}
  double scale = 1.0;

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
      case PM_ScrollBarExtent:
      case PM_ScrollBarSliderMin:
        return Scaled(base);
      default:
        return base;
    }
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl sub, const QWidget* widget) const override {
    QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control != CC_ComboBox || scale <= 1.0) return r;
    // The arrow button grows to the left, the field gives up as much.
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    // An arrow 20 wide at scale 1.5 grows by 10, but in a box 24 wide the cap of a third holds it
    // to 8.
    const int grow = std::min(Scaled(arrow.width()) - arrow.width(), option->rect.width() / 3);
    if (sub == SC_ComboBoxArrow) r.setLeft(r.left() - grow);
    if (sub == SC_ComboBoxEditField) r.setRight(r.right() - grow);
    return r;
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ComboBox || scale <= 1.0 || !(option->subControls & SC_ComboBoxArrow)) {
      return;
    }
    // The base style draws its arrow at a fixed size; a larger one over it.
    const QRect button = subControlRect(control, option, SC_ComboBoxArrow, widget);
    // The triangle is `side` wide and half as high: a 30 by 20 button gives min(15, 7), so 7, and
    // the height decides.
    const double side = std::min(button.width() * 0.5, button.height() * 0.35);
    const QPointF centre = QRectF(button).center();
    QPainterPath arrow;
    arrow.moveTo(centre.x() - side / 2, centre.y() - side / 4);
    arrow.lineTo(centre.x() + side / 2, centre.y() - side / 4);
    arrow.lineTo(centre.x(), centre.y() + side / 4);
    arrow.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(option->palette.color((option->state & State_Enabled) ? QPalette::Active
                                                                              : QPalette::Disabled,
                                            QPalette::ButtonText));
    painter->drawPath(arrow);
    painter->restore();
  }

 private:
  // Rounds to the nearest pixel, halves upward for sizes: 13 at 1.5 is 19.5 and becomes 20.
  int Scaled(int base) const { return static_cast<int>(std::lround(base * scale)); }
};

// QPointer turns null when the style is destroyed, as QApplication does with its old style when
// another is set, so no dangling pointer is read.
QPointer<ScalingStyle>& Installed() {
  static QPointer<ScalingStyle> style;
  return style;
}

}  // namespace

void ScaleControlParts(double scale) {
  scale = std::max(1.0, scale);
  QPointer<ScalingStyle>& style = Installed();
  if (style.isNull() || QApplication::style() != style.data()) {
    style = new ScalingStyle;  // the application takes it over
    QApplication::setStyle(style.data());
  }
  // A newly made style starts at 1.0, so a first call with a factor of 1 or less installs it and
  // ends here.
  if (style->scale == scale) return;
  style->scale = scale;
  // A scroll area lays its scroll bars out by their size hints, which its
  // layouts keep until told they changed.
  for (QWidget* w : QApplication::allWidgets()) {
    if (qobject_cast<QScrollBar*>(w) != nullptr) w->updateGeometry();
  }
  for (QWidget* w : QApplication::topLevelWidgets()) w->update();
}

// A style that exists but is no longer the application's counts as not installed, hence 1.
double ControlPartScale() {
  const QPointer<ScalingStyle>& style = Installed();
  return style.isNull() || QApplication::style() != style.data() ? 1.0 : style->scale;
}

}  // namespace pendlix::toolkit
