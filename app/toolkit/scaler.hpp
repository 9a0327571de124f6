// Scaling of a form laid out in fixed pixels: every control keeps its design
// place, size and font size, multiplied by one factor, so that the form keeps
// its proportions at any size.
#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

namespace pendlix::toolkit {

// The design rectangle multiplied by `scale`. Edges are rounded, not sizes, so
// that controls that touch at scale 1 still touch.
QRect ScaledRect(const QRect& design, double scale);

class DesignScaler {
 public:
  // Takes the widget's present geometry (relative to its parent) as its
  // design at scale 1, and its font when one was set on it. A widget without
  // a font of its own inherits its parent's, which the form scales itself.
  void Remember(QWidget* widget);
  // Gives the remembered `widget` the font `design` at scale 1, set on it at
  // the next Apply. For a control that lays out its whole text whenever its
  // font changes: it then never does so at the design's size as well.
  void SetDesignFont(const QWidget* widget, const QFont& design);
  // Places and sizes every remembered widget for `scale`, with the font sizes
  // in pixels of the fonts set on them scaled alike (at least 1).
  void Apply(double scale) const;

 private:
  struct Design {
    QPointer<QWidget> widget;
    QRect rect;
    std::optional<QFont> font;  // none: inherited
  };
  std::vector<Design> designs_;
};

}  // namespace pendlix::toolkit
