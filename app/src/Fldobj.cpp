#include "Fldobj.h"

#include <cmath>

#include "Abstable.h"
#include "Fluidprop.h"
#include "UnitConv.h"
#include "brimo_codes.h"
#include "uExternalCalc.h"

namespace brimo {

const char* const RegionNames[10] = {
    "Inappropriate Data Input", "Dense Fluid (P>PC)", "Compressed Liquid",
    "Saturated Liquid",         "Liquid Vapor Mixture", "Saturated Vapor",
    "Superheated Vapor",        "Compressed Solid",   "Saturated Solid",
    "Solid Vapor Mixture"};

TStateRec::TStateRec()
    : P(MissingValue), v(MissingValue), T(MissingValue), u(MissingValue), h(MissingValue),
      s(MissingValue), x(MissingValue) {}

TSatStateRec::TSatStateRec()
    : Psat(MissingValue), Tsat(MissingValue), hf(MissingValue), hg(MissingValue),
      sf(MissingValue), sg(MissingValue), vf(MissingValue), vg(MissingValue), uf(MissingValue),
      ug(MissingValue), hmix(MissingValue), smix(MissingValue), vmix(MissingValue),
      umix(MissingValue), x(MissingValue) {}

void TFluidObj::SelectSubstance(int index) {
  if (index != SubstanceIndex()) HasResult = 0;
}

std::string TFluidObj::RowTitle() {
  std::string name;
  SubstanceName(name);
  return std::to_string(ResultCount) + ". " + name;
}

void TFluidObj::WriteUnitsRowIfDue(TtsGrid& results) {
  AddUnitsRowWhenDue(results,
                     {"", UnitLabel(0), UnitLabel(1), UnitLabel(2), UnitLabel(3), UnitLabel(3),
                      UnitLabel(4)},
                     CurrentUnits);
}

// A missing value (MissingValue, or the NaN of a saturation capped at the
// critical temperature) is an empty cell here as in every label: "3.421E20"
// or "-NAN" would be read, copied and exported as a value.
void TFluidObj::WriteResultRowCommon(TtsGrid& results) {
  ++ResultCount;
  const TStateRec& st = State;
  bool showX = st.Phase >= 3 && st.Phase <= 5;
  int ph = (st.Phase >= 0 && st.Phase <= 9) ? st.Phase : 0;
  AddResultRow(results,
               {RowTitle(), FormatValue(st.T), FormatValue(st.P), FormatValue(st.v),
                FormatValue(st.u), FormatValue(st.h), FormatValue(st.s),
                showX ? FormatValue(st.x) : std::string(), RegionNames[ph]},
               kResultRowFlag);
}

void TFluidObj::WriteSaturationRowsCommon(TtsGrid& results, bool withMixture) {
  const TSatStateRec& ss = SatState;
  // The first row is the saturated liquid, except for water below its
  // triple point, where the line is the sublimation line and the row is the
  // saturated solid (its mixture then the solid and vapour): each row is
  // labelled by its state's phase code, as a result row is.
  const bool solid = ss.PhaseF == BRIMO_PHASE_SATURATED_SOLID;
  ++ResultCount;
  AddResultRow(results,
               {RowTitle(), FormatValue(ss.Tsat), FormatValue(ss.Psat), FormatValue(ss.vf),
                FormatValue(ss.uf), FormatValue(ss.hf), FormatValue(ss.sf), "0",
                RegionNames[solid ? BRIMO_PHASE_SATURATED_SOLID : BRIMO_PHASE_SATURATED_LIQUID]},
               kResultRowFlag);
  if (withMixture) {
    ++ResultCount;
    AddResultRow(results,
                 {RowTitle(), FormatValue(ss.Tsat), FormatValue(ss.Psat),
                  FormatValue(ss.vmix), FormatValue(ss.umix), FormatValue(ss.hmix),
                  FormatValue(ss.smix), FormatValue(ss.x),
                  RegionNames[solid ? BRIMO_PHASE_SOLID_VAPOUR : BRIMO_PHASE_LIQUID_VAPOUR]},
                 kResultRowFlag);
  }
  ++ResultCount;
  AddResultRow(results,
               {RowTitle(), FormatValue(ss.Tsat), FormatValue(ss.Psat), FormatValue(ss.vg),
                FormatValue(ss.ug), FormatValue(ss.hg), FormatValue(ss.sg), "1",
                RegionNames[BRIMO_PHASE_SATURATED_VAPOUR]},
               kResultRowFlag);
}

namespace {
// The status of a pair the multi-fluid routine refused: its family's own
// code for refused input, which it does not pass on.
constexpr int32_t kMultiFluidRefused = 1;

// Molar volume and molar density are reciprocals; a missing, zero or
// non-finite value is left as it is.
void Invert(double& v) {
  if (IsMissing(v) || v == 0 || !std::isfinite(v)) return;
  v = 1.0 / v;
}
}  // namespace

void TFluidObj::CallLibrary(int fluid, bool arpet, TStateRec& st, int32_t& status) {
  st.Units = CurrentUnits;
  int32_t unit = st.Units;
  bool perMoleDensity = (fluid == 0 || arpet) && (unit == 2 || unit == 4);
  if (perMoleDensity) Invert(st.v);
  struct Restore {  // the record always leaves with a molar volume
    bool on;
    double& v;
    ~Restore() {
      if (on) Invert(v);
    }
  } restore{perMoleDensity, st.v};
  int32_t job = st.Job;
  const double givenT = st.T;
  if (fluid == 0) {
    lib::STEAMX(job, unit, st.P, st.v, st.T, st.u, st.h, st.s, st.x, st.Phase, status);
  } else {
    int32_t f = fluid;
    if (arpet) {
      lib::ARPETX(f, job, unit, st.P, st.v, st.T, st.u, st.h, st.s, st.x, st.Phase, status);
      // The multi-fluid routine reports success on every call: a pair it
      // refuses shows only by the phase code 0, every value left as it came
      // in (the dialog's fields, the state before). It is reported here with
      // a failing status, as the other two routines report their refusals,
      // so that no caller takes that record for a result: no row, no labels,
      // no marker.
      if (status == 0 && st.Phase == BRIMO_PHASE_NONE) status = kMultiFluidRefused;
    } else {
      lib::FREONX(f, job, unit, st.P, st.v, st.T, st.u, st.h, st.s, st.x, st.Phase, status);
    }
  }
  // The library solves in kelvin: a temperature given in another scale
  // comes back through two conversions (0 F as 1.066e-14), and where it is
  // that temperature the record keeps it as typed. A temperature outside
  // the model's range comes back as the bound the library held it to (with
  // success): the record shows that one, the temperature the properties
  // belong to.
  if (status == 0 && TemperatureGiven(job) && SameTemperature(st.T, givenT, unit))
    st.T = givenT;
}

void UpdateStateUnits(TFluidObj& obj) {
  TStateRec& st = obj.State;
  int cur = CurrentUnits;
  if (st.Units == cur) return;
  long double M = obj.MolecularWeight();
  ConvertState(st.P, st.v, st.u, M, cur, st.Units, st.s, st.h);
  ConvertTemperature(st.T, st.Units, cur);
  st.Units = cur;
}

void UpdateSaturationUnits(TFluidObj& obj) {
  TSatStateRec& ss = obj.SatState;
  if (ss.Units == CurrentUnits) return;
  ConvertSatState(ss, obj.MolecularWeight(), CurrentUnits);
}

void ConvertSatState(TSatStateRec& ss, long double M, int cur) {
  int from = ss.Units;
  ConvertTemperature(ss.Tsat, from, cur);
  ConvertPressure(ss.Psat, from, cur);
  double scratch = 0;  // the pressure of the groups is Psat, converted once
  ConvertState(scratch, ss.vf, ss.uf, M, cur, from, ss.sf, ss.hf);
  ConvertState(scratch, ss.vg, ss.ug, M, cur, from, ss.sg, ss.hg);
  ConvertState(scratch, ss.vmix, ss.umix, M, cur, from, ss.smix, ss.hmix);
  ss.Units = uint8_t(cur);
}

}  // namespace brimo
