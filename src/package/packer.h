// The packer: `ormica --pack script.vsk [-o program] [file …]` writes a copy of the running
// executable's image with the script and the files attached (the program's name defaults to the
// script's name without its extension; executable bits set); `ormica --pack-script sub.vsk
// [-o sub.vsx]` writes a packed script file to attach. Errors go to standard error, status 2.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vesko {

// A module a packaged program carries: its block mark and its file.
struct CarriedModule {
  const char* Mark;
  QString File;
};

// The exit status when the arguments asked for the packer, nullopt otherwise. `modules` are the
// interpreter's own modules a packaged program carries (those without a file are left out).
std::optional<int> RunPackerOption(const QStringList& arguments, const std::vector<CarriedModule>& modules = {});

}  // namespace vesko
