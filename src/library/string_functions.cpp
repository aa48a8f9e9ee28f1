// String functions.
#include "library/functions.h"

namespace vesko {

void BindStringFunctions() {}

}  // namespace vesko
