// Vesko's own modules (the widget layer, video playback) are files of their own, loaded on first
// use. They are looked for next to the running executable (a build tree, a folder install), in
// the library folder of its prefix, in the folder they were installed to, then in the build
// folder they were made in; a module carries the identifier of its build and refuses to start
// with an executable of another.
#pragma once
#include <QString>
#include <QStringList>

namespace vesko {

// The files named `fileName` that may hold the module, in the order they are tried.
QStringList OwnModuleCandidates(const QString& fileName);
// The first candidate that exists; empty when there is none.
QString FindOwnModule(const QString& fileName);
// The identifier both sides of a module compare.
const char* BuildIdentifier();

}  // namespace vesko
