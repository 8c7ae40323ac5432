#include "subs_work_budget.h"

namespace brimo {

namespace {
struct Budget {
  bool open;
  int64_t left;
};
constinit thread_local Budget g_budget{false, 0};
}  // namespace

WorkBudget::WorkBudget(int64_t units) : opened_(!g_budget.open) {
  if (opened_) g_budget = {true, units};
}

WorkBudget::~WorkBudget() {
  if (opened_) g_budget = {false, 0};
}

bool WorkBudget::exhausted() { return g_budget.open && g_budget.left < 0; }

bool WorkBudget::spend(int64_t units) {
  if (!g_budget.open) return true;
  g_budget.left -= units;
  return g_budget.left >= 0;
}

}  // namespace brimo
