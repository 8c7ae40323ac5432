#include "subs_units.h"

namespace brimo {

void tcnvrt(double &T, const int &from, const int &to) {
  double kelvin;
  switch (from) {
    case 1: kelvin = T + 273.15; break;
    case 2: kelvin = T; break;
    case 3: kelvin = (T - 32.0) / 1.8 + 273.15; break;
    case 4: kelvin = T / 1.8; break;
    default: return;
  }
  switch (to) {
    case 1: T = kelvin - 273.15; break;
    case 2: T = kelvin; break;
    case 3: T = (kelvin - 273.15) * 1.8 + 32.0; break;
    case 4: T = kelvin * 1.8; break;
    default: break;
  }
}

void xunit(double &P, double &v, double &u, double &h, double &s, const int &direction) {
  if (direction == 1) {
    P /= kPsiToMPa;
    v /= kFt3LbmToM3Kg;
    u /= kBtuLbmToKJKg;
    h /= kBtuLbmToKJKg;
    s /= kBtuLbmRToKJKgK;
  } else {
    P *= kPsiToMPa;
    v *= kFt3LbmToM3Kg;
    u *= kBtuLbmToKJKg;
    h *= kBtuLbmToKJKg;
    s *= kBtuLbmRToKJKgK;
  }
}

void tunits(char &letter, const int &code) {
  if (code >= 1 && code <= 4) letter = "CKFR"[code - 1];
}

}  // namespace brimo
