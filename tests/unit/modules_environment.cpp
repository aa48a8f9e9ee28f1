// Every unit test runs as the interpreter runs scripts in a test: with the built-in modules
// bound, in console mode, windows offscreen, and power requests only written down.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "app/modules.h"

namespace {

class ModulesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("VESKO_CONSOLE", "1");
    qputenv("VESKO_POWER", "dry-run");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    vesko::BindAllModules();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ModulesEnvironment);

}  // namespace
