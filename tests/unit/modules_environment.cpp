// Every unit test runs with the built-in modules bound, as the interpreter runs scripts.
#include <gtest/gtest.h>

#include "app/modules.h"

namespace {

class ModulesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { vesko::BindAllModules(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ModulesEnvironment);

}  // namespace
