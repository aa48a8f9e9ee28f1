// The engine object: the facade through which start-up, a host (an editor embedding the engine)
// and the engine's own commands start runs, stop and pause them and query the engine. All engine
// objects share the one process-wide EngineState; a host listens to the three host events.
#pragma once
#include <QString>
#include <QVariant>
#include <vector>

namespace vesko {

// A host that embeds the engine answers these; without one the defaults hold.
class HostListener {
 public:
  virtual ~HostListener() = default;
  virtual QString HostGet(const QString& item) = 0;
  // Returns true when the host cancels.
  virtual bool HostLet(const QString& value, double number, const QString& item) = 0;
  virtual bool HostCommand(const QString& text, const QString& name) = 0;
};

class Vesk {
 public:
  Vesk();  // CreateEngine

  void Run(const QString& program, int32_t flag, const QString& fileName, bool preserve);
  // Returns false when the script file could not be read (an empty program ran instead).
  bool RunFile(const QString& fileName, int32_t flag, bool preserve);
  void RunComnd(const QString& statement);
  QVariant GetSetInfo(const QString& kind, const QString& content);
  void SetStopLine(const std::vector<bool>& stopLines);
  void DoStop();
  void DoPause();
  int16_t GetStatus() const;
  int16_t GetErrLine() const;
  QString GetErrWord() const;
  QString GetFunc(const QString& text);
  QString GetObjName(const QVariant& object) const;
  void SetObj(const QVariant& object);
  void SetDebugObj(const QVariant& object);
  void ErrMessage(const QString& message, int number, int icon, const QString& detail);
  QString GetForEditor(int16_t flag) const;

  void SetHostListener(HostListener* listener) { host_ = listener; }
  // The host events; each returns the engine's reading of the host's answer.
  QString RaiseHostGet(const QString& item);
  bool RaiseHostLet(const QString& value, const QString& item);
  bool RaiseHostCommand(const QString& name, const QString& text);

  // The number start-up hands to Run; derived from the date, not acted upon.
  static int32_t CallerNumber();

  static constexpr const char* kRevision = "0";

 private:
  HostListener* host_ = nullptr;
};

void ResetEngine();
void EndRunCleanup();

// Reads a text as a boolean of the language ("True"/"False", -1/0, any non-zero number).
bool ReadBoolean(const QString& text);

}  // namespace vesko
