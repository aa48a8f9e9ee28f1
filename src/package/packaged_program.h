// A packaged program's run: its attachment read from its own executable file, the attached
// files extracted into a private folder that is the run's temporary folder (テンポラリフォルダ)
// and removed when the run ends, and packed script files read in memory. A damaged attachment
// is reported on standard error (and in a message box with a display) and nothing runs.
#pragma once

namespace vesko {

// Installs the package host that start-up and 参照/実行 use.
void InstallPackageHost();

}  // namespace vesko
