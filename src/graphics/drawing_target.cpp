// The drawing target and the drawing state of a run.
#include "graphics/drawing_target.h"

#include "dialogs/printing.h"
#include "engine/object_host.h"
#include "objects/object_state.h"
#include "objects/qt_application.h"
#include "objects/script_windows.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// A single state for the whole process; Graphics() returns this same object and resets it when the
// run changes, so references to it stay valid across runs.
GraphicsState g_graphics;

// Pixels per unit: points, millimetres and centimetres at 96 pixels per inch.
double PixelsPerUnit(int unit) {
  // Unit codes 1, 2 and 3 scale points, millimetres and centimetres; for example 72 points × 96/72
  // = 96 pixels, and 1 cm ≈ 37.8 pixels. Any other code, including 0, means pixels.
  switch (unit) {
    case 1: return 96.0 / 72.0;
    case 2: return 96.0 / 25.4;
    case 3: return 96.0 / 2.54;
    default: return 1.0;
  }
}

}  // namespace

// EnsureWidgetStack is called only when ObjectsStarted() is false.
bool DrawingAvailable() { return ObjectsStarted() || EnsureWidgetStack(); }

GraphicsState& Graphics() {
  // Without drawing, the same defaults are handed back and never tied to a run.
  if (!DrawingAvailable()) return g_graphics;
  // The state belongs to the run whose main window it saw: a new run starts from the defaults.
  ObjectState& objects = Objects();
  // QPointer clears `run` when that window is destroyed, so a deleted main window also resets the
  // state to defaults.
  if (!g_graphics.run || g_graphics.run != objects.mainWindow) {
    g_graphics = GraphicsState();
    g_graphics.run = objects.mainWindow;
  }
  return g_graphics;
}

// area_ stays null for a null object, a closing window or a widget that is not a ClientArea, and
// Valid() then reports false.
DrawingTarget::DrawingTarget(ScriptObject* object) : object_(object) {
  if (!object) return;
  window_ = AsWindow(object);
  if (window_) {
    if (!window_->Closing) area_ = window_->Frame()->Client();
  } else if (object->Kind() == ObjectKind::Printer) {
    area_ = PrinterPage();
  } else {
    area_ = dynamic_cast<ClientArea*>(object->Widget());
  }
}

// Requires Valid(), because area_ is dereferenced without a check.
Surface& DrawingTarget::Canvas() const { return area_->Drawing(); }

// A picture box draws with the unit, mode and style its properties (座標, 描画モード, 描画スタイル) set.
int DrawingTarget::Unit() const { return window_ ? window_->CoordinateUnit : object_->Settings.Unit; }
// A window keeps these in its own fields; any other target reads them from its Settings.
int DrawingTarget::DrawMode() const { return window_ ? window_->DrawMode : object_->Settings.DrawMode; }
int DrawingTarget::DrawStyle() const { return window_ ? window_->DrawStyle : object_->Settings.DrawStyle; }

// With unit 2 (millimetres), 10 units become 10 × 96/25.4 ≈ 37.8 pixels; ToUnits divides by the
// same factor.
double DrawingTarget::ToPixels(double units) const { return units * PixelsPerUnit(Unit()); }
double DrawingTarget::ToUnits(double pixels) const { return pixels / PixelsPerUnit(Unit()); }

QPointF DrawingTarget::Pen() const {
  // Both sources hold pixels, which are converted to units and narrowed to float.
  const QPointF pixels = window_ ? window_->DrawPosition : Canvas().Position;
  return QPointF(static_cast<float>(ToUnits(pixels.x())), static_cast<float>(ToUnits(pixels.y())));
}

// The inverse of Pen(): the coordinates arrive in units and are stored in pixels.
void DrawingTarget::SetPen(float x, float y) {
  const QPointF pixels(ToPixels(x), ToPixels(y));
  if (window_) window_->DrawPosition = pixels;
  else Canvas().Position = pixels;
}

QSizeF DrawingTarget::InnerSize() const {
  // Uses the widget's size, not the size of the surface's image.
  const QSize size = area_->size();
  return QSizeF(ToUnits(size.width()), ToUnits(size.height()));
}

void DrawingTarget::ShowIfHidden() const {
  // Only the main window is affected, and only while its frame is hidden.
  if (window_ && window_ == Objects().mainWindow && window_->Frame()->isHidden()) ShowScriptWindow(*window_, false, false);
}

// A default DrawingTarget is invalid, so callers can test Valid() in both cases.
DrawingTarget CurrentTarget() { return DrawingAvailable() ? DrawingTarget(Objects().drawingTarget) : DrawingTarget(); }

// data() yields null once the turtle object has been destroyed.
ScriptObject* CurrentTurtle() { return DrawingAvailable() ? Objects().currentTurtle.data() : nullptr; }

QRgb PixelColour(Colour colour) {
  const Colour rgb = RgbOf(colour);
  // Red is taken from the low byte and blue from bits 16–23, so 0xFF0000 becomes pure blue.
  return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The inverse of PixelColour, through RgbColour.
Colour ColourOfPixel(QRgb pixel) { return RgbColour(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

void LetEventsRun() { PumpEvents(); }

}  // namespace vesko
