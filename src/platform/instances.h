// Whether another process runs the same program file as this one.
#pragma once

namespace vesko {

bool AnotherInstanceRunning();

}  // namespace vesko
