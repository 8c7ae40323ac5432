// The two states of examples/brimo_ctypes_example.py, computed by a program
// linked to the shared library and printed as the example prints them.
#include <cstdint>
#include <cstdio>

#include "brimo_tables.h"

namespace {

void describe(const char *name, double P, double v, double T, double h, double s, double x,
              int32_t phase, int32_t status) {
  std::printf("%s: P %.17g MPa, v %.17g m3/kg, T %.17g C, h %.17g kJ/kg, s %.17g kJ/(kg K), "
              "x %.17g, phase %d, status %d\n",
              name, P, v, T, h, s, x, phase, status);
}

}  // namespace

int main() {
  {
    int32_t job = BRIMO_JOB_TP, unit = BRIMO_UNIT_SI_MASS, phase = 0, status = -1;
    double P = 5.0, v = 0, T = 150.0, u = 0, h = 0, s = 0, x = 0;
    STEAMX(&job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
    describe("water 150 C, 5 MPa", P, v, T, h, s, x, phase, status);
  }
  {
    int32_t fluid = 2, job = BRIMO_JOB_PX, unit = BRIMO_UNIT_SI_MASS, phase = 0, status = -1;
    double P = 0.5, v = 0, T = 0, u = 0, h = 0, s = 0, x = 1.0;
    FREONX(&fluid, &job, &unit, &P, &v, &T, &u, &h, &s, &x, &phase, &status);
    describe("R-12 saturated vapour, 0.5 MPa", P, v, T, h, s, x, phase, status);
  }
  return 0;
}
