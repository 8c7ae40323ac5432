#include "uExternalCalc.h"

#include <cfenv>

#include "brimo_tables.h"

namespace brimo {

void ClearMathFlags() { std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }

void CheckMathFlags() {
  int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (!raised) return;
  std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (raised & FE_INVALID) throw EInvalidOp();
  if (raised & FE_DIVBYZERO) throw EZeroDivide();
  throw EOverflow();
}

namespace {
// Runs one library call between clearing and checking the flags.
template <class F>
void Guarded(F&& call) {
  ClearMathFlags();
  call();
  CheckMathFlags();
}
}  // namespace

namespace lib {

void STEAMX(int32_t& job, int32_t& unit, double& P, double& v, double& T, double& u, double& h,
            double& s, double& x, int32_t& phase, int32_t& status) {
  Guarded([&] { ::STEAMX(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status); });
}

void FREONX(int32_t& fluid, int32_t& job, int32_t& unit, double& P, double& v, double& T,
            double& u, double& h, double& s, double& x, int32_t& phase, int32_t& status) {
  Guarded([&] { ::FREONX(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status); });
}

void ARPETX(int32_t& fluid, int32_t& job, int32_t& unit, double& P, double& v, double& T,
            double& u, double& h, double& s, double& x, int32_t& phase, int32_t& status) {
  Guarded([&] { ::ARPETX(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status); });
}

void CRITX(int32_t& model, int32_t& fluid, double& Pc, double& vc, double& Tc) {
  Guarded([&] { ::CRITX(&model, &fluid, &Pc, &vc, &Tc); });
}

void NGASX(int32_t& species, int32_t& input, int32_t& scale, double& T, double& u, double& h,
           double& s0, double& M, double& R, double& Pref, int32_t& status) {
  Guarded([&] { ::NGASX(&species, &input, &scale, &T, &u, &h, &s0, &M, &R, &Pref, &status); });
}

void AIRX(int32_t& input, int32_t& scale, int32_t& basis, double& T, double& u, double& h,
          double& s0, double& Pr, double& vr, double& M, double& R, int32_t& status) {
  Guarded([&] { ::AIRX(&input, &scale, &basis, &T, &u, &h, &s0, &Pr, &vr, &M, &R, &status); });
}

void PSYCHROX(int32_t& job, int32_t& unit, float& T, float& Twet, float& P, float& ht, float& w,
              float& phi, float& Tdew, float& omf, float& ha, float& sa, float& hv, float& sv,
              float& Yv, float& st, float& Pv, float& Pa, float& Rmix, float& v,
              int32_t& status) {
  Guarded([&] {
    ::PSYCHROX(&job, &unit, &T, &Twet, &P, &ht, &w, &phi, &Tdew, &omf, &ha, &sa, &hv, &sv, &Yv,
               &st, &Pv, &Pa, &Rmix, &v, &status);
  });
}

void ZMTP_EXPORT(double& Tr, double& Pr, double& omega, int32_t& phase, double o[12]) {
  Guarded([&] {
    ::ZMTP_EXPORT(&Tr, &Pr, &omega, &phase, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6],
                  &o[7], &o[8], &o[9], &o[10], &o[11]);
  });
}

void ZMTPX_EXPORT(int32_t& option, double& Tr, double& Pr, double& omega, double& x,
                  int32_t& phase, double o[32]) {
  Guarded([&] {
    ::ZMTPX_EXPORT(&option, &Tr, &Pr, &omega, &x, &phase, &o[0], &o[1], &o[2], &o[3], &o[4],
                   &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], &o[12], &o[13], &o[14],
                   &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21], &o[22], &o[23],
                   &o[24], &o[25], &o[26], &o[27], &o[28], &o[29], &o[30], &o[31]);
  });
}

void PROCESSX(int32_t& kind, int32_t& selector, int32_t& reserved, double& n, double& B,
              double& T1, double& v1, double& P1, double& u1, double& h1, double& s1, double& T2,
              double& v2, double& P2, double& u2, double& h2, double& s2, double& W, double& Q,
              double& Wflow, double& Qflow, double* Pp, double* vp, double* Tp, double* sp,
              int32_t& model, int32_t& fluid, int32_t& status) {
  Guarded([&] {
    ::PROCESSX(&kind, &selector, &reserved, &n, &B, &T1, &v1, &P1, &u1, &h1, &s1, &T2, &v2, &P2,
               &u2, &h2, &s2, &W, &Q, &Wflow, &Qflow, Pp, vp, Tp, sp, &model, &fluid, &status);
  });
}

}  // namespace lib
}  // namespace brimo
