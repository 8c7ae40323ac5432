// Job 1 of the refrigerant family above the critical temperature, over a
// dense grid in unit code 1: every whole degree C from Tc to Tc + 200 C, with
// P in 0.1 MPa steps from Pc to 3 Pc and 1 MPa steps on to 10 Pc.  At each
// (T, P) the isotherm's volumes with that pressure are found by a scan of
// ln v (each crossing refined by bisection), job 2 is asked for the state at
// each of them and at job 1's own volume, and job 1's answer is counted:
// the same state as one of job 2's, refused where job 2 has none (both),
// refused where job 2 has one, or wrong (answered where job 2 has none, or
// another state).  For the pairs both refuse, the reason is checked on the
// equation: the pressure at the gas branch's maximum (where the isotherm,
// walked down from the gas, first turns) lies below P, and the isotherm's
// other roots are counted by kind (dP/dT not positive; stable but cut off
// from the gas by an unstable stretch).  Prints the counts, per refrigerant
// the pairs job 1 alone refuses, and the span of the pairs both refuse.
// By hand: the grid has about 266,000 pairs and takes some ten seconds.
#include <cmath>
#include <cstdio>
#include <vector>

#include "brimo_tables.h"
#include "real_fluid_calls.h"
#include "subs_refrigerant.h"
#include "subs_units.h"

namespace {

using real_fluid::answered;
using real_fluid::State;

State freonx(int32_t ir, int32_t job, State in) { return real_fluid::freonx(ir, job, BRIMO_UNIT_SI_MASS, in); }

}  // namespace

int main() {
  long trips = 0, same = 0, both = 0, alone = 0, wrong = 0;
  long below_max = 0, roots_falling = 0, roots_cut_off = 0;
  long alone_per[brimo::kFreonCount + 1] = {};
  double tmin[brimo::kFreonCount + 1], tmax[brimo::kFreonCount + 1] = {};
  double pmin[brimo::kFreonCount + 1], pmax[brimo::kFreonCount + 1] = {};
  for (int ir = 1; ir <= brimo::kFreonCount; ++ir) tmin[ir] = pmin[ir] = HUGE_VAL;
  for (int ir = 1; ir <= brimo::kFreonCount; ++ir) {
    brimo::freond(ir);
    const auto r = brimo::fredat;
    const double TcC = (r.Tc - r.offset - 32.0) / 1.8;
    const double PcM = r.Pc * brimo::kPsiToMPa;
    std::vector<double> pressures;
    for (double P = std::ceil(PcM * 10.0) / 10.0; P <= 3.0 * PcM; P += 0.1) pressures.push_back(P);
    for (double P = std::ceil(3.0 * PcM); P <= 10.0 * PcM; P += 1.0) pressures.push_back(P);
    for (int dT = 0; dT <= 200; ++dT) {
      const double TC = std::ceil(TcC) + dT;
      const double TR = TC * 1.8 + 32.0 + r.offset;
      for (double P : pressures) {
        State in;
        in.T = TC;
        in.P = P;
        const State one = freonx(ir, BRIMO_JOB_TP, in);
        ++trips;
        const double Ppsia = P / brimo::kPsiToMPa;
        brimo::freond(ir);
        const std::vector<double> roots = real_fluid::freon_isotherm_volumes(ir, TR, Ppsia);
        std::vector<double> volumes;
        for (double v : roots) volumes.push_back(v * brimo::kFt3LbmToM3Kg);
        if (answered(one)) volumes.push_back(one.v);
        std::vector<State> twos;
        for (double v : volumes) {
          State g;
          g.T = TC;
          g.v = v;
          const State two = freonx(ir, BRIMO_JOB_TV, g);
          if (answered(two) && std::fabs(two.P - P) <= 1e-8 * P &&
              (two.phase == BRIMO_PHASE_DENSE || two.phase == BRIMO_PHASE_SUPERHEATED_VAPOUR))
            twos.push_back(two);
        }
        if (twos.empty()) {
          if (answered(one)) {
            ++wrong;
            continue;
          }
          ++both;
          tmin[ir] = std::fmin(tmin[ir], TR / r.Tc);
          tmax[ir] = std::fmax(tmax[ir], TR / r.Tc);
          pmin[ir] = std::fmin(pmin[ir], Ppsia / r.Pc);
          pmax[ir] = std::fmax(pmax[ir], Ppsia / r.Pc);
          brimo::freond(ir);
          double v = 100.0 * r.R * TR / Ppsia, top = 0.0;
          for (int k = 0; k < 20000 && v > r.bv; ++k, v *= 0.999) {
            double p, dPdT, d2, dPdv;
            brimo::fpvt(ir, p, v, TR, dPdT, d2, dPdv);
            if (!(dPdv < 0.0)) break;
            top = p;
          }
          if (top < Ppsia) ++below_max;
          for (double vr : roots) {
            double p, dPdT, d2, dPdv;
            brimo::fpvt(ir, p, vr, TR, dPdT, d2, dPdv);
            if (dPdv < 0.0 && !(dPdT > 0.0)) ++roots_falling;
            if (dPdv < 0.0 && dPdT > 0.0) ++roots_cut_off;
          }
          continue;
        }
        if (!answered(one)) {
          ++alone;
          ++alone_per[ir];
          continue;
        }
        bool found = false;
        for (const State &two : twos)
          found = found || (two.phase == one.phase && std::fabs(two.v - one.v) <= 1e-8 * two.v);
        ++(found ? same : wrong);
      }
    }
  }
  std::printf("job 1 above Tc: %ld pairs, %ld same as job 2, %ld refused by both, %ld refused by job 1 "
              "alone, %ld wrong\n", trips, same, both, alone, wrong);
  std::printf("refused by job 1 alone, per refrigerant:");
  for (int ir = 1; ir <= brimo::kFreonCount; ++ir) std::printf(" %d:%ld", ir, alone_per[ir]);
  std::printf("\nrefused by both: %ld with the gas branch's maximum below P; roots there with dP/dT <= 0: "
              "%ld, stable but cut off from the gas: %ld\n", below_max, roots_falling, roots_cut_off);
  for (int ir = 1; ir <= brimo::kFreonCount; ++ir)
    if (tmax[ir] > 0.0)
      std::printf("  refrigerant %d: T/Tc %.3f to %.3f, P/Pc %.2f to %.2f\n", ir, tmin[ir], tmax[ir],
                  pmin[ir], pmax[ir]);
  return 0;
}
