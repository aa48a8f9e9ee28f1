// The top-level widget of a script window: an optional menu bar above a client area. It turns
// what the window system does to it (close button, resizing, activation) into calls of the
// window's script-side routines; it decides nothing itself.
#pragma once
#include <QColor>
#include <QPointer>
#include <QWidget>

class QMenuBar;
class QVBoxLayout;

namespace vesko {

class ScriptWindow;

// The client area: paints the window's background colour (drawing surfaces paint over it).
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent);
  void SetBackground(const QColor& colour);
  QColor Background() const { return background_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor background_ = Qt::white;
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
