// The browser control (ブラウザ): what scripts ask of a web view, behind a small interface so that
// the engine showing pages can be exchanged. The one backend now is Qt's text browser, which
// shows HTML without running any script of the page; pages come from local files or over http
// and https through the network layer, and no other kind of address is ever opened.
#pragma once
#include <QString>
#include <QWidget>

#include "objects/script_object.h"

namespace vesko {

class BrowserView {
 public:
  virtual ~BrowserView() = default;
  // Opens a page: an http, https or file address, or a local path. Other addresses are refused.
  virtual void Navigate(const QString& address) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Reload() = 0;
  virtual void Stop() = 0;
  virtual void GoHome() = 0;
  virtual void GoSearch() = 0;
  virtual QString Address() const = 0;
  virtual QString Source() const = 0;  // the page's HTML as it arrived
  virtual QString Text() const = 0;    // the page's text
  virtual bool Busy() const = 0;
  bool Offline = false;  // pages over the network are not fetched
  bool Theatre = false;
};

// The browser interface of a control's widget, or none.
BrowserView* AsBrowser(QWidget* widget);
// A new browser widget of the text-browser backend.
QWidget* MakeBrowserWidget(QWidget* parent);

// What the browser events reported last, shared by all browsers.
QString& BrowserTitle();
QString& BrowserStatus();
QString& BrowserNewAddress();

// A verb that is no command, offered to the browser the statement names: 中止 stops, 更新
// reloads, 検索 opens the search page, ホーム the home page. False when the browser has no use for it.
bool RunBrowserVerb(ScriptObject& object, const QString& verb);

}  // namespace vesko
