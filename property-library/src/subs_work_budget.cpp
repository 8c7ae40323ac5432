#include "subs_work_budget.h"

namespace brimo {

constinit thread_local WorkBudgetState g_work_budget{false, 0};

WorkBudget::WorkBudget(int64_t units) : opened_(!g_work_budget.open) {
  if (opened_) g_work_budget = {true, units};
}

WorkBudget::~WorkBudget() {
  if (opened_) g_work_budget = {false, 0};
}

}  // namespace brimo
