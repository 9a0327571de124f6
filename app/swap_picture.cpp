#include "app/swap_picture.hpp"

#include <QImage>
#include <QPainter>

namespace pendlix {
namespace {

// Colours of the 16-colour palette.
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

void Arrowhead(QImage& img, int tipX, int tipY, int direction, const QColor& c) {
  // A filled triangle of depth 3 whose tip points along `direction` (+1 right, -1 left).
  for (int d = 0; d < 4; ++d) {
    for (int y = tipY - d; y <= tipY + d; ++y) img.setPixelColor(tipX - direction * d, y, c);
  }
}

}  // namespace

QPixmap SwapPicture() {
  constexpr int kWidth = 26;
  constexpr int kHeight = 25;
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  img.fill(kSilver);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Raised rim: light on the top and left, dark on the bottom and right.
  p.setPen(kWhite);
  p.drawLine(0, 0, kWidth - 1, 0);
  p.drawLine(0, 0, 0, kHeight - 1);
  p.setPen(kGrey);
  p.drawLine(1, kHeight - 1, kWidth - 1, kHeight - 1);
  p.drawLine(kWidth - 1, 1, kWidth - 1, kHeight - 1);
  p.drawLine(2, kHeight - 2, kWidth - 2, kHeight - 2);
  p.drawLine(kWidth - 2, 2, kWidth - 2, kHeight - 2);
  // The two boxes.
  p.setPen(kBlack);
  p.setBrush(kWhite);
  p.drawRect(3, 3, 9, 7);
  p.drawRect(13, 14, 9, 7);
  // Red: down the left side, then right into the lower box.
  p.setPen(QPen(kRed, 1));
  p.drawLine(5, 11, 5, 17);
  p.drawLine(6, 17, 9, 17);
  p.setPen(QPen(kBlue, 1));
  // Blue: up the right side, then left into the upper box.
  p.drawLine(20, 13, 20, 6);
  p.drawLine(19, 6, 16, 6);
  p.end();
  Arrowhead(img, 12, 17, +1, kRed);
  Arrowhead(img, 13, 6, -1, kBlue);
  return QPixmap::fromImage(img);
}

}  // namespace pendlix
