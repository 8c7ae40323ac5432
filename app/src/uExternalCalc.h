// The program's one binding to the property library. Every call clears the
// floating-point exception flags first and raises EMathError (one of its
// three kinds) when the call left an invalid operation, a division by zero
// or an overflow flagged: the library returns normally, and the dialogs
// turn the exception into their messages.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace brimo {

class EMathError : public std::runtime_error {
 public:
  explicit EMathError(const std::string& msg) : std::runtime_error(msg) {}
};
class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};
class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};
class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// Clears the flags that the binding watches.
void ClearMathFlags();
// Raises the exception of the first flag set (invalid, division, overflow).
void CheckMathFlags();

namespace lib {
void STEAMX(int32_t& job, int32_t& unit, double& P, double& v, double& T, double& u, double& h,
            double& s, double& x, int32_t& phase, int32_t& status);
void FREONX(int32_t& fluid, int32_t& job, int32_t& unit, double& P, double& v, double& T,
            double& u, double& h, double& s, double& x, int32_t& phase, int32_t& status);
void ARPETX(int32_t& fluid, int32_t& job, int32_t& unit, double& P, double& v, double& T,
            double& u, double& h, double& s, double& x, int32_t& phase, int32_t& status);
void CRITX(int32_t& model, int32_t& fluid, double& Pc, double& vc, double& Tc);
void NGASX(int32_t& species, int32_t& input, int32_t& scale, double& T, double& u, double& h,
           double& s0, double& M, double& R, double& Pref, int32_t& status);
void AIRX(int32_t& input, int32_t& scale, int32_t& basis, double& T, double& u, double& h,
          double& s0, double& Pr, double& vr, double& M, double& R, int32_t& status);
void PSYCHROX(int32_t& job, int32_t& unit, float& T, float& Twet, float& P, float& ht, float& w,
              float& phi, float& Tdew, float& omf, float& ha, float& sa, float& hv, float& sv,
              float& Yv, float& st, float& Pv, float& Pa, float& Rmix, float& v,
              int32_t& status);
// Z, DH, DS, FP of the fluid, of the simple fluid and the deviation terms.
void ZMTP_EXPORT(double& Tr, double& Pr, double& omega, int32_t& phase, double out[12]);
// The 32 results in the export's order (mixture, liquid, difference, vapour,
// liquid simple fluid, liquid deviation, vapour simple fluid, vapour
// deviation; Z, DH, DS, FP each).
void ZMTPX_EXPORT(int32_t& option, double& Tr, double& Pr, double& omega, double& x,
                  int32_t& phase, double out[32]);
// Pp, vp, Tp, sp hold 50 points each.
void PROCESSX(int32_t& kind, int32_t& selector, int32_t& reserved, double& n, double& B,
              double& T1, double& v1, double& P1, double& u1, double& h1, double& s1, double& T2,
              double& v2, double& P2, double& u2, double& h2, double& s2, double& W, double& Q,
              double& Wflow, double& Qflow, double* Pp, double* vp, double* Tp, double* sp,
              int32_t& model, int32_t& fluid, int32_t& status);
}  // namespace lib

}  // namespace brimo
