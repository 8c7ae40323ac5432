// Moist-air properties: an interactive console program built on the
// library's psychrometric solver, air table and steam saturation routines.
//
// The user picks a pair of given properties (job 1..8), types the two values
// and gets the state of the moist air at the current total pressure: dry-bulb,
// wet-bulb and dew-point temperatures, humidity ratio, relative humidity,
// vapour mole fraction, enthalpies and entropies of the mixture and its
// parts, partial pressures, volume and gas constant of the mixture.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "moair.h"

namespace {

constexpr int kMaxChoices = 10000;  // menu choices before the program ends
constexpr int kMaxAttempts = 100;   // unusable answers to one question before it ends

constexpr double kPsiToMPa = 0.006894757;
constexpr double kMissing = static_cast<double>(3.42132e20f);

bool readLine(std::string &line) { return static_cast<bool>(std::getline(std::cin, line)); }

// The first non-blank character of the next line, upper case; 0 at the end
// of the input.
char readAnswer() {
  std::string line;
  if (!readLine(line)) return 0;
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c)))
      return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ' ';
}

constexpr int kNotANumber = -1;

// Up to `count` numbers from the next line, separated by commas or blanks;
// `typed` receives the line without its outer blanks. Returns how many were
// read, or kNotANumber when a word of the line is not a number (letters are
// never read as 0 or as a default).
int readNumbers(double *values, int count, bool &endOfInput, std::string &typed) {
  std::string line;
  endOfInput = !readLine(line);
  typed.clear();
  if (endOfInput) return 0;
  const auto first = line.find_first_not_of(" \t\r");
  if (first != std::string::npos) typed = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
  for (char &c : line)
    if (c == ',') c = ' ';
  std::istringstream in(line);
  std::string word;
  int got = 0;
  while (in >> word) {
    char *end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') return kNotANumber;
    if (got < count) values[got++] = value;
  }
  return got;
}

int readNumbers(double *values, int count, bool &endOfInput) {
  std::string typed;
  return readNumbers(values, count, endOfInput, typed);
}

void explanations() {
  std::printf(
      "\n The state of moist air follows from two given properties at a total\n"
      " pressure (default 101.325 kPa):\n"
      "   T     dry-bulb temperature          (C or F)\n"
      "   Twet  wet-bulb (adiabatic saturation) temperature\n"
      "   Tdew  dew-point temperature\n"
      "   om    humidity ratio, kg (lbm) water per kg (lbm) dry air\n"
      "   Phi   relative humidity, percent\n"
      "   ht    enthalpy of the mixture per kg (lbm) dry air, kJ/kg (Btu/lbm)\n"
      "   Yh2o  mole fraction of the water vapour\n"
      "   ha, hv   enthalpy of the dry air and of the vapour\n"
      "   St, Sa, Sv   entropy of the mixture per kg dry air, of the dry air\n"
      "                and of the vapour, kJ/kg/K (Btu/lbm/R)\n"
      "   Pt, Pa, Pv   total pressure (MPa or psia), partial pressures of the\n"
      "                dry air and of the vapour (kPa or psia)\n"
      "   Vmix  volume of the mixture per kg (lbm) dry air, m3/kg (ft3/lbm)\n"
      "   Rmix  gas constant of the mixture per kg dry air\n"
      "   omf   liquid water beyond saturation per kg dry air\n"
      " Air enthalpies may be offset so that dry air at -20 C has h = 0, as on\n"
      " the psychrometric chart; otherwise they are those of the air table.\n\n");
}

void menu() {
  std::printf(
      "\n JOB  given properties\n"
      "  1   T, om        5   ht, om\n"
      "  2   T, Phi       6   ht, Phi\n"
      "  3   T, Twet      7   om, Phi\n"
      "  4   T, ht        8   T, Tdew\n"
      "  9   PTOT (show and change the total pressure)\n"
      "  0   QUIT\n"
      " Please select a JOB :\n");
}

std::string number(double value, const char *format) {
  if (value == kMissing || !std::isfinite(value)) return "         -";
  char text[40];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void pmain() {
  std::printf(" MOIST AIR PROPERTIES\n");
  std::printf(" Do you want explanations ? (Y or N)\n");
  const char explain = readAnswer();
  if (explain == 0) return;
  if (explain == 'Y') explanations();

  std::printf(" Do you want air enthalpies offset as h - h(-20C) to match the\n"
              " psychrometric chart ? (Y or N)\n");
  const char offsetAnswer = readAnswer();
  if (offsetAnswer == 0) return;
  const double offset = offsetAnswer == 'N' ? 0.0 : brimo::hair(-20.0);

  double unitValue = 0.0;
  bool end = false;
  for (int attempt = 0; attempt < kMaxAttempts && unitValue == 0.0; ++attempt) {
    std::printf(" Do you want SI units (IUNIT=1) or english (IUNIT=2)\n");
    double value = 0.0;
    const int got = readNumbers(&value, 1, end);
    if (end) return;
    if (got == 1 && (value == 1.0 || value == 2.0))
      unitValue = value;
    else
      std::printf(" Please answer 1 (SI) or 2 (english)\n");
  }
  if (unitValue == 0.0) return;
  const bool english = unitValue == 2.0;
  const char *tUnit = english ? "F" : "C";
  const char *hUnit = english ? "Btu/lbm" : "kJ/kg";
  const char *sUnit = english ? "Btu/lbm/R" : "kJ/kg/K";

  double Ptot = 0.101325;  // MPa
  for (int choice = 0; choice < kMaxChoices; ++choice) {
    menu();
    double jobValue = 0.0;
    std::string typed;
    const int got = readNumbers(&jobValue, 1, end, typed);
    if (end) return;
    if (got == 0) continue;  // an empty line shows the menu again
    if (got == kNotANumber) {
      std::printf(" Please redo JOB not valid was = %s\n", typed.c_str());
      continue;
    }
    const int job = static_cast<int>(jobValue);
    if (job == 0) return;
    if (job == 9) {
      std::printf(" Total pressure is %.6g %s; new value :\n",
                  english ? Ptot / kPsiToMPa : Ptot, english ? "psia" : "MPa");
      double value = 0.0;
      if (readNumbers(&value, 1, end) == 1 && value > 0.0 && std::isfinite(value)) {
        Ptot = english ? value * kPsiToMPa : value;
      } else if (end) {
        return;
      } else {
        std::printf(" The total pressure must be greater than zero\n");
      }
      continue;
    }
    if (job < 0 || job > 9 || jobValue != job) {
      std::printf(" Please redo JOB not valid was = %g\n", jobValue);
      continue;
    }
    std::printf(" Please input the two properties as P1,P2 :\n");
    double in[2] = {0.0, 0.0};
    if (readNumbers(in, 2, end) != 2) {
      if (end) return;
      std::printf(" Two values are needed\n");
      continue;
    }

    // The given pair into the solver's variables and units.
    double T = 0, ht = 0, w = 0, phi = 0, Twet = 0, Tdew = 0, omf = 0;
    auto temperature = [&](double t) { return english ? (t - 32.0) / 1.8 : t; };
    auto enthalpy = [&](double h) { return (english ? h * 2.326 : h) + offset; };
    switch (job) {
      case 1: T = temperature(in[0]); w = in[1]; break;
      case 2: T = temperature(in[0]); phi = in[1] / 100.0; break;
      case 3: T = temperature(in[0]); Twet = temperature(in[1]); break;
      case 4: T = temperature(in[0]); ht = enthalpy(in[1]); break;
      case 5: ht = enthalpy(in[0]); w = in[1]; break;
      case 6: ht = enthalpy(in[0]); phi = in[1] / 100.0; break;
      case 7: w = in[0]; phi = in[1] / 100.0; break;
      default: T = temperature(in[0]); Tdew = temperature(in[1]); break;
    }
    bool finite = std::isfinite(in[0]) && std::isfinite(in[1]);
    int status = 4;
    if (finite) {
      brimo::MOISTP[0] = Ptot;
      brimo::moistn(job, T, ht, w, phi, Twet, Tdew, omf, status);
    }
    if (status > 2) {
      std::printf(" Error in input JOB= %d  P1= %g  P2= %g\n", job, in[0], in[1]);
      continue;
    }

    // The outputs, as the psychrometric driver forms them.
    brimo::MoistReport r = brimo::moist_report(T, ht, w, phi, Twet, Tdew, omf, offset,
                                               english, status == 0);
    if (status == 2) {
      std::printf(" The state lies beyond saturation: the wet bulb is not computed\n");
      r.Twet = kMissing;
    }
    std::printf("\n T    = %s %-9s Twet = %s %-9s Tdew = %s %s\n",
                number(r.T, "%10.4f").c_str(), tUnit, number(r.Twet, "%10.4f").c_str(), tUnit,
                number(r.Tdew, "%10.4f").c_str(), tUnit);
    std::printf(" om   = %s %-9s Phi  = %s %-9s Yh2o = %s\n", number(r.w, "%10.7f").c_str(),
                "", number(r.phi, "%10.4f").c_str(), "%",
                number(r.Yv, "%10.7f").c_str());
    std::printf(" ht   = %s %-9s ha   = %s %-9s hv   = %s %s\n",
                number(r.ht, "%10.4f").c_str(), hUnit, number(r.ha, "%10.4f").c_str(), hUnit,
                number(r.hv, "%10.4f").c_str(), hUnit);
    std::printf(" St   = %s %-9s Sa   = %s %-9s Sv   = %s %s\n",
                number(r.st, "%10.6f").c_str(), sUnit, number(r.sa, "%10.6f").c_str(), sUnit,
                number(r.sv, "%10.6f").c_str(), sUnit);
    std::printf(" Pt   = %s %-9s Pa   = %s %-9s Pv   = %s %s\n",
                number(r.Pt, "%10.6f").c_str(), english ? "psia" : "MPa",
                number(r.Pa, "%10.5f").c_str(), english ? "psia" : "kPa",
                number(r.Pv, "%10.5f").c_str(), english ? "psia" : "kPa");
    std::printf(" Vmix = %s %-9s Rmix = %s %-9s omf  = %s\n", number(r.v, "%10.6f").c_str(),
                english ? "ft3/lbm" : "m3/kg", number(r.Rmix, "%10.6f").c_str(), sUnit,
                number(r.omf, "%10.7f").c_str());
  }
}

}  // namespace

int main() {
  pmain();
  return 0;
}
