// The one QApplication of the process, made on first use.
#include "objects/qt_application.h"

#include <QApplication>
#include <memory>

namespace vesko {
namespace {

int* g_argc = nullptr;
char** g_argv = nullptr;

}  // namespace

void SetApplicationArguments(int& argc, char** argv) {
  g_argc = &argc;
  g_argv = argv;
}

bool EnsureWidgetStack() {
  if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  static int noArguments = 0;
  // Lives until the process ends: widgets made by scripts belong to it.
  static std::unique_ptr<QApplication> app =
      g_argc ? std::make_unique<QApplication>(*g_argc, g_argv) : std::make_unique<QApplication>(noArguments, nullptr);
  return true;
}

}  // namespace vesko
