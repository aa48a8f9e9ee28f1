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

// A box that paints one colour: the picture box until drawing surfaces exist, and shapes.
class ShapeWidget : public QWidget {
 public:
  ShapeWidget(QWidget* parent, bool line);
 protected:
  void paintEvent(QPaintEvent* event) override;
 private:
  bool line_;
};

}  // namespace vesko
