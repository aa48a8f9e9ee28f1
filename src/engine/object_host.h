// The one seam between the engine and the windows layer. Everything a script reaches that needs
// windows (objects and their properties, window events, console actions on controls, pictures,
// the replace dialog) goes through this interface; the engine never includes a widget header.
// The default host knows no objects and has no events, so the engine and the library run and
// test without a display. The windows layer installs its own host at start-up.
#pragma once
#include <QString>
#include <memory>

namespace vesko {

class ObjectHost {
 public:
  virtual ~ObjectHost() = default;

  // The condition type test "オブジェクト": true when `name` names an object.
  virtual bool IsObject(const QString& /*name*/) { return false; }
  // A property read as a value (⟦ボタン1の名前⟧); false when `name` is no object's property.
  // Names without "の" are never asked.
  virtual bool GetProperty(const QString& /*name*/, const QString& /*arguments*/, QString& /*value*/) { return false; }
  // The assignment probe ⟦ボタン1の色は赤⟧: sets the property when `name` is one and returns true;
  // otherwise reports nothing and returns false, so the statement assigns a variable instead.
  virtual bool SetPropertyIfAny(const QString& /*name*/, const QString& /*valueText*/) { return false; }

  // A statement addressed to a plug-in object (⟦メールの送信⟧, or ダウンロード handing an ftp
  // address to ＦＴＰ): NotPlugin when `objectName` names none, else whether the plug-in took the
  // command (`verb` with the object's name and "の" already taken off).
  enum class PluginAnswer { NotPlugin, Declined, Handled };
  virtual PluginAnswer RunPluginCommand(const QString& /*objectName*/, const QString& /*verb*/,
                                        const QString& /*argument*/) {
    return PluginAnswer::NotPlugin;
  }

  // A statement whose verb is no command (⟦ブラウザ1を更新⟧): true when the object named by its
  // を argument took the verb.
  virtual bool RunObjectVerb(const QString& /*objectName*/, const QString& /*verb*/) { return false; }

  // Lets pending window events run (event procedures included). Called through PumpEvents.
  virtual void ProcessEvents() {}
  // True while something can still raise an event (an open window, a running timer): 待機 keeps
  // waiting for it.
  virtual bool HasEventSources() { return false; }
  // A console action line ("@クリック ボタン1"); false when the host does not know the action.
  virtual bool RunConsoleAction(const QString& /*line*/) { return false; }
  // The end of a top-level run: windows, menus, media and tray icons go away.
  virtual void EndRun() {}

  // Media: ⟦「…」をMCIに命令⟧ sends a media command string and answers its error number (0 for
  // success) with the reply in `reply`; 一時停止 of a device toggles it; while repeated playback
  // is on (EngineState::MediaRepeatOn) the executor asks before every statement whether the
  // repeated medium has ended and must start again.
  virtual int SendMediaCommand(const QString& /*command*/, QString& /*reply*/) { return -1; }
  virtual void PauseMedia(const QString& /*device*/) {}
  virtual void CheckMediaRepeat() {}

  // 保存 of a picture object to `path`; false when `name` is no picture.
  virtual bool SavePicture(const QString& /*name*/, const QString& /*path*/) { return false; }
  // ⟦テキスト1から「犬」を「猫」に置き換え⟧: the replace dialog over a text box; false when
  // `object` is no text box.
  virtual bool OpenReplaceDialog(const QString& /*object*/, const QString& /*search*/, const QString& /*replacement*/) {
    return false;
  }
};

// The host installed now (the default one until the windows layer installs its own).
ObjectHost& Host();
// Installs `host`; a null pointer restores the default.
void SetObjectHost(std::unique_ptr<ObjectHost> host);

// The one event pump of the engine: loops, waits and long operations call it freely; it asks the
// host at most every 10 ms, since a pass of the window system costs far more than a statement.
// `now` skips the throttle (待機, 休憩, a wait's sleep).
void PumpEvents(bool now = false);

// Console mode: one line of standard input while the script waits for events or a modal window
// is open. An action line ("@クリック ボタン1") is carried out and its consequences processed;
// other lines are ignored.
enum class ConsoleInput { Waiting, Served, Ended };
ConsoleInput ServeConsoleInput();
// Reports an action that could not be done: one line on standard error beginning with "@".
void ConsoleActionFailed(const QString& why);

}  // namespace vesko
