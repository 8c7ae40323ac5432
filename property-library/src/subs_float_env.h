// The caller's floating-point environment, kept apart from the library's
// work.  Every export holds one `FloatEnvironmentHold` for the whole call:
//
// - The caller's exception flags are as they were on entry when the export
//   returns: the library raises nothing.  Its searches meet invalid
//   operations, overflows and divisions by zero on their way (trial steps
//   beyond a model's range, NaN as the sign of a failed evaluation) and
//   handle them; none of them is the caller's business, and a refusal is
//   reported by status or phase code only.
// - The library works with every exception masked, so a caller that enabled
//   traps (feenableexcept) is not stopped inside it, and in round-to-nearest
//   without flush-to-zero or denormals-are-zero, so that its results do not
//   depend on the caller's rounding mode or its fast-math settings.
// - On exit the caller's control settings (traps, rounding) are back too.
//
// On x86-64 the library's arithmetic is all SSE (it uses no x87 instruction
// and no long double), so the hold keeps the SSE control and status register
// only: the portable fegetenv/fesetenv also save and load the x87
// environment, which costs far more than the cheapest calls.  It reads the
// register on entry and writes it there only where the caller's control
// settings are not the library's.  On exit it writes the caller's register
// back without reading it first: reading the flags waits for every
// operation before it to finish, and costs more than the write (timed with
// brimo_side_by_side against a build without the hold, on 100 ns calls: a
// read on exit 4-8 ns, the write 1-3 ns).
//
// Other targets use the portable form, which always sets the default
// environment on entry and the caller's on exit: it has no portable way to
// tell whether the caller's environment is already the library's (a flush-
// to-zero mode, for one, is not visible through <cfenv>).
#pragma once

#if defined(__x86_64__) && defined(__SSE2__)
#include <xmmintrin.h>
#else
#include <cfenv>
#endif

namespace brimo {

#if defined(__x86_64__) && defined(__SSE2__)

class FloatEnvironmentHold {
 public:
  FloatEnvironmentHold() : caller_(_mm_getcsr()) {
    // The caller's flags stay set while the library works (nothing in it
    // reads them); only a control setting other than the library's is
    // replaced.
    if ((caller_ & ~kFlags) != kLibraryControl) [[unlikely]]
      _mm_setcsr(kLibraryControl | (caller_ & kFlags));
  }
  // The flags the library raised are cleared again, the caller's own stay
  // set; control settings replaced on entry come back.
  ~FloatEnvironmentHold() { _mm_setcsr(caller_); }
  FloatEnvironmentHold(const FloatEnvironmentHold &) = delete;
  FloatEnvironmentHold &operator=(const FloatEnvironmentHold &) = delete;

 private:
  // MXCSR: bits 0-5 the exception flags; bits 7-12 the masks (all set),
  // 13-14 rounding (0, to nearest), 15 flush-to-zero and 6
  // denormals-are-zero (both off).
  static constexpr unsigned kFlags = 0x003Fu;
  static constexpr unsigned kLibraryControl = 0x1F80u;
  unsigned caller_;
};

#else

class FloatEnvironmentHold {
 public:
  FloatEnvironmentHold() {
    std::fegetenv(&caller_);
    std::fesetenv(FE_DFL_ENV);
  }
  ~FloatEnvironmentHold() { std::fesetenv(&caller_); }
  FloatEnvironmentHold(const FloatEnvironmentHold &) = delete;
  FloatEnvironmentHold &operator=(const FloatEnvironmentHold &) = delete;

 private:
  std::fenv_t caller_;
};

#endif

}  // namespace brimo
