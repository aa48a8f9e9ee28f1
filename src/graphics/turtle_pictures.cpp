// The 24 turtle pictures, drawn with QPainter.
#include "graphics/turtle_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace vesko {
namespace {

const QColor kShell(40, 90, 200), kShellDark(20, 50, 140), kSkin(90, 150, 235), kOutline(15, 35, 100);

// Head up, centred on the origin, in a 32 × 32 box.
void PaintTurtle(QPainter& painter) {
  painter.setPen(QPen(kOutline, 1));
  // Legs and tail first, so that the shell covers their roots.
  painter.setBrush(kSkin);
  for (const QPointF leg : {QPointF(-8, -6), QPointF(8, -6), QPointF(-8, 7), QPointF(8, 7)})
    painter.drawEllipse(leg, 3.2, 3.2);
  QPainterPath tail;
  tail.moveTo(-2, 10);
  tail.lineTo(0, 14.5);
  tail.lineTo(2, 10);
  tail.closeSubpath();
  painter.drawPath(tail);
  // The head.
  painter.drawEllipse(QPointF(0, -12), 3.6, 4.2);
  painter.setBrush(kOutline);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(-1.5, -13.2), 0.8, 0.8);
  painter.drawEllipse(QPointF(1.5, -13.2), 0.8, 0.8);
  // The shell and its plates.
  painter.setPen(QPen(kOutline, 1));
  painter.setBrush(kShell);
  painter.drawEllipse(QPointF(0, 0.5), 8.5, 10.5);
  painter.setPen(QPen(kShellDark, 1));
  painter.setBrush(Qt::NoBrush);
  QPainterPath plates;
  plates.addPolygon(QPolygonF({QPointF(0, -4.5), QPointF(3.5, -1.5), QPointF(3.5, 3), QPointF(0, 5.5),
                               QPointF(-3.5, 3), QPointF(-3.5, -1.5), QPointF(0, -4.5)}));
  for (const QLineF spoke : {QLineF(0, -4.5, 0, -9.5), QLineF(3.5, -1.5, 7.5, -4), QLineF(3.5, 3, 7.5, 5.5),
                             QLineF(0, 5.5, 0, 10.5), QLineF(-3.5, 3, -7.5, 5.5), QLineF(-3.5, -1.5, -7.5, -4)})
    plates.addPolygon(QPolygonF({spoke.p1(), spoke.p2()}));
  painter.drawPath(plates);
}

QImage MakePicture(int bearing) {
  QImage image(kTurtleSize, kTurtleSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(kTurtleSize / 2.0, kTurtleSize / 2.0);
  painter.rotate(bearing);
  PaintTurtle(painter);
  painter.end();
  return image;
}

}  // namespace

QPixmap TurtlePicture(int bearing) {
  // Kept as images: a pixmap must not outlive the application object, a static would.
  static std::array<QImage, 24> pictures;
  const int index = (((bearing / 15) % 24) + 24) % 24;
  if (pictures[index].isNull()) pictures[index] = MakePicture(index * 15);
  return QPixmap::fromImage(pictures[index]);
}

}  // namespace vesko
