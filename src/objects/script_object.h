// The script's view of a window or control: its kind, index and names, and the widget that
// carries it on screen. Script objects are QObjects owned by their window, so every reference
// kept elsewhere is a QPointer: an object that went away reads as none, never as a dangling
// pointer. The script-side state lives here; the widgets only draw and report input.
#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "base/colours.h"
#include "objects/control_settings.h"
#include "objects/menu_record.h"
#include "objects/object_kinds.h"


namespace vesko {

class PluginInstance;
class ScriptWindow;
class WindowFrame;

class ScriptObject : public QObject {
 public:
  ScriptObject(ObjectKind kind, int index, ScriptWindow* window);
  ~ScriptObject() override;

  ObjectKind Kind() const { return kind_; }
  int Index() const { return index_; }
  // The window the object lives in (itself for a window).
  ScriptWindow* Window() const { return window_; }
  bool IsWindow() const { return kind_ == ObjectKind::Window; }
  // The widget that shows the object; none for timers, plug-in wrappers and pseudo objects.
  QWidget* Widget() const { return widget_; }
  void SetWidget(QWidget* widget) { widget_ = widget; }
  QTimer* Timer() const { return timer_; }
  void SetTimer(QTimer* timer) { timer_ = timer; }

  // Rich kinds: the component name (ExLV3). Plug-in wrappers: VeskObName, the script's name.
  QString ComponentName;
  QString VeskObName;
  // Plug-in wrappers: the plug-in's own object (none for an empty 拡張オブジェクト), and the
  // host picture a control-type plug-in draws into.
  std::shared_ptr<PluginInstance> WrappedObject;
  QPointer<ScriptObject> ExtPic;
  // Index 0 of a standard kind: the window's hidden template.
  bool IsTemplate() const { return index_ == 0 && !IsWindow(); }
  // What the script set that the widget does not keep as written (colours, descriptions …).
  ControlSettings Settings;

 private:
  ObjectKind kind_;
  int index_;
  ScriptWindow* window_;
  QPointer<QWidget> widget_;
  QPointer<QTimer> timer_;
};

// A script window: a container of named objects, a drawing surface and a source of events. The
// main window has an empty Tag and WindowType.
class ScriptWindow : public ScriptObject {
 public:
  explicit ScriptWindow(int kind);
  ~ScriptWindow() override;

  WindowFrame* Frame() const { return frame_; }
  // The client area: objects are its children, and inner sizes are its size.
  QWidget* Client() const;

  QString Tag;         // the window's name (ウィンドウ2, or the name given with として)
  QString WindowType;  // the kind word it was made with
  int KindNumber = 0;  // 0 標準 … 5 フルスクリーン (the property 種類)
  int InitialState = 0;  // 0 標準, 1 中央, 2 最大化, 3 最小化: applied at every show
  bool Topmost = false;
  // The frame as last set; kept for read-back where the window manager does not honour it.
  bool MinButton = true, MaxButton = true, SystemMenu = true, TaskbarButton = true;
  int State = 0;  // 0 normal, 1 minimised, 2 maximised
  double Transparency = 0;  // percent, as set
  bool RegionCut = false;   // the outline follows the drawing (変形)
  QString IconDescription;
  Colour Background = RgbColour(255, 255, 255);
  // 座標: 0 pixels, 1 points, 2 millimetres, 3 centimetres.
  int CoordinateUnit = 0;
  bool KeepsDrawing = true;
  bool PositionLocked = false;
  int DrawMode = 13;
  int DrawStyle = 0;

  // The window's objects by folded name (several names may reach one object), and the name each
  // object was registered under last, in full-width form.
  QHash<QString, QPointer<ScriptObject>> CollObj;
  QHash<const ScriptObject*, QString> CollObAlias;
  // The property bag: the rich-kind counters and what the script keeps on the window.
  QVariantHash Prop;
  // The members of each standard kind by index (0 the template), and the rich components.
  std::map<ObjectKind, std::map<int, QPointer<ScriptObject>>> Members;

  // The menus and entries of its menu bar, in the order they were made.
  std::vector<MenuRecord> MenuInfo;

  // Where the next object appears and drawing goes on, in pixels of the client area.
  QPointF DrawPosition;
  bool Closing = false;
  // A "でマウスが動く" procedure of one of its controls runs: further moves are dropped.
  bool MouseMoveRunning = false;

 private:
  WindowFrame* frame_;
};

// The object as a window, or none when it is no window.
ScriptWindow* AsWindow(ScriptObject* object);

}  // namespace vesko
