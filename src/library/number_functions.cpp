// Numbers, dates and times.
#include "library/functions.h"

namespace vesko {

void BindNumberFunctions() {}

}  // namespace vesko
