// The host callbacks of plug-ins.
#include "objects/plugin_host.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/procedures.h"

namespace vesko {
namespace {

QString FromUtf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Runs `work` and reports anything it throws, as a statement's handler would.
template <typename Work>
void Guarded(Work work) {
  try {
    work();
  } catch (...) {
    ReportEscapedFailure();
  }
}

const char* Evaluate(const char* text) {
  static QByteArray value;
  value.clear();
  Guarded([&] { value = EvaluateValue(FromUtf8(text)).toUtf8(); });
  return value.constData();
}

// The particle's text in the statement executing now: as its command bound it, or, for a
// particle the command does not know, bound afresh on a copy, so that the statement's own
// binding stays as its command made it.
const char* StatementArgument(const char* particle) {
  static QByteArray value;
  value.clear();
  Guarded([&] {
    const StatementRecord* current = State().CurrentStatement;
    const QString wanted = FromUtf8(particle);
    if (!current || wanted.isEmpty()) return;
    StatementRecord copy = *current;
    QStringList list{wanted};
    ReadMarkedParticles(copy, list);
    const bool unbound = list[0] == wanted || (wanted == u"に" && list[0] == u"へ");
    if (unbound) {
      list = QStringList{wanted};
      BindExtraParticles(copy, list);
    }
    value = list[0].toUtf8();
  });
  return value.constData();
}

int Report(int number, const char* text, const char* detail, int icon) {
  int answer = 0;
  Guarded([&] {
    const auto message = static_cast<Message>(number);
    answer = text ? ShowErrorText(FromUtf8(text), message, icon, FromUtf8(detail))
                  : ShowError(message, icon, FromUtf8(detail));
  });
  return answer;
}

int RunProcedure(const char* name) {
  bool ran = false;
  Guarded([&] { ran = RunEventProcedure(FromUtf8(name)); });
  return ran ? 1 : 0;
}

int Pump() {
  Guarded([] { PumpEvents(); });
  return State().StopRequested ? 1 : 0;
}

}  // namespace

const vesko_host& PluginHostTable() {
  static const vesko_host host = {VESKO_PLUGIN_API_VERSION, Evaluate, StatementArgument, Report, RunProcedure, Pump};
  return host;
}

}  // namespace vesko
