// Variables: global and procedure-local collections of texts, looked up local first. Arrays
// and dictionaries are texts too and are addressed through an index text.
#pragma once
#include <QString>

#include "engine/registry.h"

namespace vesko {

KeyedCollection& GlobalVariables();
// The locals of the running procedure; null when none.
KeyedCollection* LocalVariables();
void SetLocalVariables(KeyedCollection* locals);

// Sets `notFound` when the name is no variable (leaves it unchanged otherwise).
QString GetVariableValue(const QString& name, bool& notFound, const QString& index);
void SetVariable(const QString& name, const QString& value);

}  // namespace vesko
