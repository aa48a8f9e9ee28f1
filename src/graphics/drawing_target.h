// The drawing target of the turtle and the drawing commands, and the drawing state of a run. A
// target is a window (its client area) or a picture box; both carry a Surface. The pen position
// and sizes are given to scripts in the target's coordinate unit and kept in pixels: a window's
// pen is its DrawPosition, where new objects appear too.
#pragma once
#include <QPointF>
#include <QPointer>
#include <QRgb>
#include <QSizeF>

#include "base/colours.h"
#include "graphics/surface.h"
#include "objects/script_object.h"

namespace vesko {

class ClientArea;

// The process-wide state of the turtle and the pen colour, set afresh at the start of each run.
struct GraphicsState {
  float heading = 90;  // degrees, counter-clockwise from +x: 90 points up
  bool penDown = true;
  Colour penColour = 0;
  bool iconFollowsHeading = true;
  bool jpegProgressive = false;
  int16_t jpegQuality = 0;  // 0: 50 when saving
  QPointer<ScriptWindow> run;  // the main window of the run this state belongs to
};
GraphicsState& Graphics();

class DrawingTarget {
 public:
  DrawingTarget() = default;
  explicit DrawingTarget(ScriptObject* object);

  // False when there is nothing to draw on (no target, the printer, a frame, a window gone).
  bool Valid() const { return area_ != nullptr; }
  ScriptObject* Object() const { return object_; }
  ScriptWindow* Window() const { return window_; }  // only when the target is a window
  ClientArea* Area() const { return area_; }
  Surface& Canvas() const;

  int Unit() const;
  int DrawMode() const;
  int DrawStyle() const;
  double ToPixels(double units) const;
  double ToUnits(double pixels) const;
  // The pen in the target's units, as single-precision numbers.
  QPointF Pen() const;
  void SetPen(float x, float y);
  // The inner size in the target's units.
  QSizeF InnerSize() const;
  // The main window, hidden at the start of a run, is shown once something is drawn on it.
  void ShowIfHidden() const;

 private:
  ScriptObject* object_ = nullptr;
  ScriptWindow* window_ = nullptr;
  ClientArea* area_ = nullptr;
};

// True when windows can exist: always in a run of ormica; not where a host runs the engine
// without the widget stack, where the drawing state answers as for no target at all.
bool DrawingAvailable();
// The current drawing target (ObjectState.drawingTarget).
DrawingTarget CurrentTarget();
// The current turtle, when there is one.
ScriptObject* CurrentTurtle();

// A colour value as the pixel colour to draw with.
QRgb PixelColour(Colour colour);
// A pixel as a colour value.
Colour ColourOfPixel(QRgb pixel);

// Let pending window events run.
void LetEventsRun();

}  // namespace vesko
