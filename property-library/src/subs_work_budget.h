// The work of one call of an export, bounded.  Every evaluation of an
// equation of state spends its cost from the calling thread's budget, which
// the export's entry opens for the whole call (one budget object per call).
// Once the budget is spent the evaluations give NaN, which every solver
// takes as a failed step, so the search stops at once; and the entry refuses
// the call: a result is never reported from a call that ran out, whatever
// its solvers made of the values they last saw.  Entries nested in another
// (the process calculator calling the property models) share the outermost
// budget.  Costs and sizes are counts in units of about 0.1 microsecond of
// this machine's time, fixed in the code, so that a call's result never
// depends on the machine or its load.
#pragma once

#include <cstdint>

namespace brimo {

// The calling thread's budget (subs_work_budget.cpp).
struct WorkBudgetState {
  bool open;
  int64_t left;
};
extern constinit thread_local WorkBudgetState g_work_budget;

class WorkBudget {
 public:
  // Opens a budget of `units` on this thread unless one is open.
  explicit WorkBudget(int64_t units);
  ~WorkBudget();
  WorkBudget(const WorkBudget &) = delete;
  WorkBudget &operator=(const WorkBudget &) = delete;

  // True when the budget open on this thread has run out.
  static bool exhausted() { return g_work_budget.open && g_work_budget.left < 0; }
  // Spends `units`: false when they were not left (always true when no
  // budget is open, as for the library's internal callers).  Inline: the
  // evaluations of the cheapest equations take a few tens of nanoseconds.
  static bool spend(int64_t units) {
    if (!g_work_budget.open) return true;
    g_work_budget.left -= units;
    return g_work_budget.left >= 0;
  }

 private:
  bool opened_;
};

// Work that does not belong to the current call (a per-thread cache built
// by whichever call first needs it) runs unbudgeted: the thread's budget is
// closed for the suspension's lifetime and restored, unspent, after it.
class WorkBudgetSuspension {
 public:
  WorkBudgetSuspension() : held_(g_work_budget) { g_work_budget.open = false; }
  ~WorkBudgetSuspension() { g_work_budget = held_; }
  WorkBudgetSuspension(const WorkBudgetSuspension &) = delete;
  WorkBudgetSuspension &operator=(const WorkBudgetSuspension &) = delete;

 private:
  WorkBudgetState held_;
};

}  // namespace brimo
