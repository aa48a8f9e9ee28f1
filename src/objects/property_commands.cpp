// The command 変え (⟦ボタン1の色を赤に変える⟧: the を argument names the property, the に argument
// gives its value), and the pseudo object 呼び出し元, whose items belong to the host program that
// embeds the engine.
#include "engine/engine_state.h"
#include "engine/registry.h"
#include "engine/vesk.h"
#include "objects/property_access.h"

namespace vesko {
namespace {

void CmdChange(StatementRecord& record, ExecContext&) { SetProperty(record.Operand, record.Target); }

// Without a host the engine's own answers hold: an empty text, and a set that changes nothing.
bool CallerProperty(PropertyMode mode, const QString&, const PropertyItem& item, QString& result) {
  Vesk* engine = State().Engine;
  if (!engine) return false;
  if (mode == PropertyMode::Get) result = engine->RaiseHostGet(item.Item);
  else engine->RaiseHostLet(item.RawValue, item.Item);
  return true;
}

const CommandBinding kCommands[] = {
    {u"変え", CmdChange},
};

}  // namespace

void BindPropertyCommands() {
  BindCommands(kCommands);
  RegisterPseudoObject({QStringLiteral("呼び出し元")}, CallerProperty);
}

}  // namespace vesko
