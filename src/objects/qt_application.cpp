// The one QApplication of the process, made on first use.
#include "objects/qt_application.h"

#include <QApplication>

namespace vesko {
namespace {

int* g_argc = nullptr;
char** g_argv = nullptr;
// Made on first use and deleted by ShutDownWidgetStack before the process ends: deleting it
// from a static destructor would run after parts of Qt are gone.
QApplication* g_app = nullptr;

}  // namespace

void SetApplicationArguments(int& argc, char** argv) {
  g_argc = &argc;
  g_argv = argv;
}

bool EnsureWidgetStack() {
  if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  static int noArguments = 0;
  g_app = g_argc ? new QApplication(*g_argc, g_argv) : new QApplication(noArguments, nullptr);
  return true;
}

void ShutDownWidgetStack() {
  delete g_app;
  g_app = nullptr;
}

}  // namespace vesko
