// The near-critical grid of the round trips: (T, P) states at ratios of a
// fluid's critical temperature and pressure, from which job 1 gives the
// single-phase states whose P and v, h or s jobs 5, 6 and 7 are given.  The
// round-trip test checks them; brimo_compare compares two builds over them.
#pragma once

#include <vector>

namespace brimo_tools {

struct NearCriticalGrid {
  std::vector<double> pr, tr;  // P/Pc and T/Tc
};

// Below the critical pressure, up to a hair under it, over T/Tc 0.5..0.99:
// where the (P, v), (P, h) and (P, s) searches meet the top of the
// saturation line.  The multi-fluids' grid.
inline NearCriticalGrid NearCriticalBelow() {
  NearCriticalGrid g;
  g.pr = {0.90, 0.93, 0.95, 0.97, 0.98, 0.99, 0.995, 0.998, 0.999, 0.9993, 0.9995, 0.9997, 0.9998, 0.9999};
  for (int i = 0; i <= 14; ++i) g.tr.push_back(0.5 + 0.49 * i / 14.0);
  return g;
}

// The refrigerants' grid: the same, and far above Pc and Tc, where their
// vapour search must not start below the equation's co-volume.
inline NearCriticalGrid NearCriticalBelowAndFarAbove() {
  NearCriticalGrid g = NearCriticalBelow();
  for (double pr : {1.01, 1.5, 3.0, 6.0, 10.0, 15.0, 17.75, 18.0, 20.0, 25.0, 30.0, 35.0, 40.0})
    g.pr.push_back(pr);
  for (double tr : {1.01, 1.1, 1.3, 1.68, 2.0, 2.5, 3.0}) g.tr.push_back(tr);
  return g;
}

}  // namespace brimo_tools
