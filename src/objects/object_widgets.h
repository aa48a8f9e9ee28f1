// The widgets that carry the standard and rich kinds on screen, with their default sizes and
// settings. A member of a standard kind copies the settings of its template.
#pragma once
#include <QWidget>

#include "objects/object_kinds.h"

namespace vesko {

// A new widget of `kind` in `parent`, hidden, with its default size and settings; none for
// kinds without a widget (timers, plug-in wrappers).
QWidget* MakeKindWidget(ObjectKind kind, QWidget* parent);
// Copies what a script can set on a template to a new member (size, caption, text, font,
// colours, enabled state, tip).
void CopyTemplateSettings(const QWidget& from, QWidget& to);

// How a shape or line is drawn; the shape's property items fill it in.
struct ShapeLook {
  int Shape = 0;  // 0 rectangle, 1 square, 2 ellipse, 3 circle, 4 rounded rectangle, 5 rounded square
  int BorderWidth = 1;
  Qt::PenStyle BorderStyle = Qt::SolidLine;  // Qt::NoPen: no border
  QColor Border = Qt::black;
  QColor Back;  // invalid: the back is not painted
  QColor Fill;  // invalid: the inside is not filled
};

// A shape (or a vertical line) drawn from its look.
class ShapeWidget : public QWidget {
 public:
  ShapeWidget(QWidget* parent, bool line);
  void SetLook(const ShapeLook& look);
  const ShapeLook& Look() const { return look_; }
 protected:
  void paintEvent(QPaintEvent* event) override;
 private:
  bool line_;
  ShapeLook look_;
};

}  // namespace vesko
