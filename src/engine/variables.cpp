// Variable storage. Indexed access to array and dictionary elements comes with the language core.
#include "engine/variables.h"

namespace vesko {
namespace {
KeyedCollection* g_locals = nullptr;

xxCmdData* FindVariable(const QString& name) {
  const QString key = FoldKey(name);
  if (g_locals)
    if (xxCmdData* v = g_locals->FindFolded(key)) return v;
  return GlobalVariables().FindFolded(key);
}
}  // namespace

KeyedCollection& GlobalVariables() {
  static KeyedCollection globals;
  return globals;
}

KeyedCollection* LocalVariables() { return g_locals; }
void SetLocalVariables(KeyedCollection* locals) { g_locals = locals; }

QString GetVariableValue(const QString& name, bool& notFound, const QString& index) {
  Q_UNUSED(index);
  if (name.isEmpty()) {
    notFound = true;
    return QString();
  }
  const xxCmdData* v = FindVariable(name);
  if (!v) {
    notFound = true;
    return QString();
  }
  return v->Value;
}

void SetVariable(const QString& name, const QString& value) {
  if (xxCmdData* v = FindVariable(name)) {
    v->Value = value;
    return;
  }
  auto entry = std::make_unique<xxCmdData>();
  entry->Name = name;
  entry->Value = value;
  GlobalVariables().Add(name, std::move(entry));
}

}  // namespace vesko
