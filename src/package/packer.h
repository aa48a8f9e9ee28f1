// The packer: `ormica --pack script.vsk [-o program] [file …]` writes a copy of the running
// executable's image with the script and the files attached (the program's name defaults to the
// script's name without its extension; executable bits set); `ormica --pack-script sub.vsk
// [-o sub.vsx]` writes a packed script file to attach. Errors go to standard error, status 2.
#pragma once
#include <QStringList>
#include <optional>

namespace vesko {

// The exit status when the arguments asked for the packer, nullopt otherwise.
std::optional<int> RunPackerOption(const QStringList& arguments);

}  // namespace vesko
