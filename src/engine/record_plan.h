// Reading a record's plan as the handler's own plan type. A statement runs its handler on every
// pass, so the check is an exact type comparison rather than a dynamic_cast's hierarchy walk;
// plan types are final, so the two agree.
#pragma once
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/statement.h"

namespace vesko {

template <class Plan>
Plan* PlanAs(const std::shared_ptr<RecordPlan>& plan) {
  static_assert(std::is_final_v<Plan>, "plan types are final");
  if (!plan) return nullptr;
  const RecordPlan& held = *plan;
  return typeid(held) == typeid(Plan) ? static_cast<Plan*>(plan.get()) : nullptr;
}

}  // namespace vesko
