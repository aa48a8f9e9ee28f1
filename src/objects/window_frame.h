// The top-level widget of a script window: an optional menu bar above a client area. It turns
// what the window system does to it (close button, resizing, activation) into calls of the
// window's script-side routines; it decides nothing itself.
#pragma once
#include <QColor>
#include <QPointer>
#include <QWidget>

#include "graphics/surface.h"

class QMenuBar;
class QVBoxLayout;

namespace vesko {

class ScriptWindow;

// The client area of a window, and the widget of a picture box: it shows its persistent drawing
// (which holds the background colour and picture too). Changes of the drawing are repainted
// together at the next pass of the event loop, however many commands drew meanwhile.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent);
  // The background colour erases the drawing.
  void SetBackground(const QColor& colour);
  QColor Background() const { return surface_.Background(); }
  Surface& Drawing() { return surface_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void DrawingChanged(const QRect& rect);

  Surface surface_;
  QRect pending_;  // changed since the last repaint request ran
  bool repaintPosted_ = false;
};

class WindowFrame : public QWidget {
 public:
  explicit WindowFrame(ScriptWindow* window);

  ClientArea* Client() const { return client_; }
  // The menu bar, made on first use.
  QMenuBar* MenuBar();
  bool HasMenuBar() const { return menuBar_ != nullptr; }
  // Height taken by the menu bar above the client area (0 without one).
  int MenuHeight() const;
  // Sets the outer size so that the client area gets `width` × `height`.
  void SetInnerSize(int width, int height);
  // True while the script itself closes the window: the keep-open switch does not apply.
  bool ClosingByProgram = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QPointer<ScriptWindow> window_;
  QVBoxLayout* layout_;
  ClientArea* client_;
  QMenuBar* menuBar_ = nullptr;
};

}  // namespace vesko
