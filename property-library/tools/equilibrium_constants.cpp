// Equilibrium constants of eight dissociation reactions of ideal gases: an
// interactive console program built on the ideal-gas species model.
//
// ln K = -(dH - T dS) / (R T), with dH the sum over products minus reactants
// of nu (hf + h(T)) and dS likewise of nu s0(T); h(T) is the sensible
// enthalpy above 298.15 K and s0 the standard-state entropy of the species
// model, hf the heat of formation at 298.15 K.  SI results refer to
// 0.1 MPa, English results (F, R) to 1 atm.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "errors.h"
#include "ngas.h"
#include "file_size_signal.h"
#include "stream.h"
#include "subs_units.h"

namespace {

// Every dialogue loop ends after this many unusable answers, and the whole
// program after this many menu choices.
constexpr int kMaxAttempts = 100;
constexpr int kMaxChoices = 10000;

constexpr int kReactions = 8;

// Heats of formation at 298.15 K from the elements in their reference
// states, kJ/kmol, species 1..13 (13 graphite): M. W. Chase, Jr.,
// NIST-JANAF Thermochemical Tables, 4th ed., J. Phys. Chem. Ref. Data,
// Monograph 9 (1998), the data the species corrections are fitted to.
constexpr double kHeatOfFormation[13] = {
    0.0,       472683.0, 0.0,     249173.0, -393522.0, -110527.0, -241826.0,
    38987.0,   0.0,      217999.0, 90291.0, 33095.0,   0.0};

// Reactions as (species, stoichiometric coefficient) of up to two reactants
// and two products; species 0 marks an empty place.
struct Term {
  int species;
  double nu;
};
struct Reaction {
  Term reactants[2];
  Term products[2];
};
constexpr Reaction kReaction[kReactions] = {
    {{{9, 1}, {0, 0}}, {{10, 2}, {0, 0}}},  // H2 <=> 2H
    {{{3, 1}, {0, 0}}, {{4, 2}, {0, 0}}},   // O2 <=> 2O
    {{{1, 1}, {0, 0}}, {{2, 2}, {0, 0}}},   // N2 <=> 2N
    {{{7, 2}, {0, 0}}, {{9, 2}, {3, 1}}},   // 2H2O <=> 2H2 + O2
    {{{7, 2}, {0, 0}}, {{9, 1}, {8, 2}}},   // 2H2O <=> H2 + 2OH
    {{{5, 2}, {0, 0}}, {{6, 2}, {3, 1}}},   // 2CO2 <=> 2CO + O2
    {{{1, 1}, {3, 1}}, {{11, 2}, {0, 0}}},  // N2 + O2 <=> 2NO
    {{{1, 1}, {3, 2}}, {{12, 2}, {0, 0}}},  // N2 + 2O2 <=> 2NO2
};

// The reaction's text as the table shows it.  The formulas are written with
// the letter O throughout (water is H2O, nitrogen dioxide's reaction
// N2+2O2): a digit 0 in their place ("2H20", "N2+202") would name no
// substance.
void eqns(int reaction, std::string &text) {
  static const char *const kText[kReactions] = {
      "H2 <=> 2H",       "O2 <=> 2O",       "N2 <=> 2N",     "2H2O <=> 2H2+O2",
      "2H2O <=> H2+2OH", "2CO2 <=> 2CO+O2", "N2+O2 <=> 2NO", "N2+2O2 <=> 2NO2"};
  text = (reaction >= 1 && reaction <= kReactions) ? kText[reaction - 1] : "";
}

void names(int species, std::string &text) {
  static const char *const kName[14] = {"N2", "N",  "O2", "O", "CO2", "CO", "H2O",
                                        "OH", "H2", "H",  "NO", "NO2", "C", "CxHy"};
  text = (species >= 1 && species <= 14) ? kName[species - 1] : "";
}

bool english(int code) { return code == 3 || code == 4; }

// Reference-state texts (pressure, temperature) of the unit system.
void refs(std::string texts[2], int code) {
  texts[0] = english(code) ? "1 ATM" : "0.1 MPa";
  texts[1] = english(code) ? "77 F" : "25 C";
}

// Unit names: kind 1 temperature, 2 energy per mole, 3 entropy per mole.
void xunits(int kind, std::string &text, int code) {
  static const char *const kTemperature[4] = {"C", "K", "F", "R"};
  switch (kind) {
    case 1: text = (code >= 1 && code <= 4) ? kTemperature[code - 1] : "?"; break;
    case 2: text = english(code) ? "Btu/lbmol" : "kJ/kmol"; break;
    default: text = english(code) ? "Btu/lbmol/R" : "kJ/kmol/K"; break;
  }
}

// Heat of formation of species 1..13, in the unit system of the code.
void hfs(int species, int code, double &hf) {
  hf = (species >= 1 && species <= 13) ? kHeatOfFormation[species - 1] : 0.0;
  if (english(code)) hf /= 2.326;
}

// h and s0 of species 1..13 at T given in the code's scale; outside
// 100 K to 6000 K a warning and nothing else.
bool subst(int species, double T, double &h, double &s, int code) {
  double TK = T;
  brimo::tcnvrt(TK, code, 2);
  if (!(TK >= brimo::kNgasTmin && TK <= brimo::kNgasTmax)) {
    std::string name;
    names(species, name);
    std::printf(" *** WARNING FROM SUBROUTINE SUBST\n");
    std::printf(" *** %s AT T = %g K, OUTSIDE 100 K TO 6000 K\n", name.c_str(), TK);
    std::printf(" *** RETURN VALUES MAY BE MEANINGLESS !\n");
    return false;
  }
  brimo::nsubst(species, TK, h, s);
  if (english(code)) {
    double R = 0.0;
    brimo::rconst(1, R);
    s -= R * std::log(1.01325);  // datum 1 atm
    h /= 2.326;
    s /= 4.1868;
  }
  return true;
}

// ln K of reaction 1..8 at T in the code's scale.
bool keq(int reaction, double T, double &lnK, int code) {
  const Reaction &r = kReaction[reaction - 1];
  double dH = 0.0, dS = 0.0;
  auto add = [&](const Term &t, double sign) {
    if (t.species == 0) return true;
    double h = 0.0, s = 0.0, hf = 0.0;
    if (!subst(t.species, T, h, s, code)) return false;
    hfs(t.species, code, hf);
    dH += sign * t.nu * (hf + h);
    dS += sign * t.nu * s;
    return true;
  };
  for (const Term &t : r.products)
    if (!add(t, 1.0)) return false;
  for (const Term &t : r.reactants)
    if (!add(t, -1.0)) return false;
  double R = 0.0;
  brimo::rconst(code, R);
  double Tabs = T;  // K under the SI scales, R under the English ones
  brimo::tcnvrt(Tabs, code, english(code) ? 4 : 2);
  lnK = -(dH - Tabs * dS) / (R * Tabs);
  return true;
}

// One non-blank character of the input, upper case; 0 at the end of input.
char chread() {
  std::string line;
  if (!std::getline(std::cin, line)) return 0;
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c)))
      return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ' ';
}

bool readLine(std::string &line) { return static_cast<bool>(std::getline(std::cin, line)); }

// The file the tables are printed to: its name, and whether the next table
// goes after what the file holds or replaces it (the first table printed to
// a new file or to one to be overwritten).
struct OutputFile {
  std::string name;
  bool append = false;
};

// Asks for the output file (at most 20 characters); an existing file may be
// renamed, appended to or overwritten.  Nothing is written yet: the file
// keeps what it holds until a table is printed to it.
bool openfl(OutputFile &file) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    std::printf(" enter the output file name (at most 20 characters) :\n");
    std::string line;
    if (!readLine(line)) return false;
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    if (first == std::string::npos) continue;
    const std::string name = line.substr(first, last - first + 1);
    if (name.size() > 20) {
      std::printf(" the name is longer than 20 characters\n");
      continue;
    }
    bool append = false;
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) {
      char choice = ' ';
      for (int ask = 0; ask < kMaxAttempts && choice != 'C' && choice != 'A' && choice != 'O';
           ++ask) {
        std::printf(" file %s exists:  C) change the name  A) append  O) overwrite\n",
                    name.c_str());
        choice = chread();
        if (choice == 0) return false;
      }
      if (choice == 'C') continue;
      if (choice != 'A' && choice != 'O') return false;
      append = choice == 'A';
    }
    file = {name, append};
    return true;
  }
  return false;
}

// What a table printed after the file's content is written after: the
// bytes of a regular file; nothing for a file that is not there (yet), a
// device or a pipe, which take the table as it comes.
std::string contentBefore(const std::string &name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return std::string();
  return brimo::ReadWholeFile(name);
}

// Prints the table into the file, all or nothing: a failure (a full disk,
// a file-size limit, a folder that is not there) is said with its reason,
// and the file keeps its earlier content byte for byte.
bool printTable(OutputFile &file, const std::string &text) {
  try {
    brimo::WriteWholeFile(file.name, (file.append ? contentBefore(file.name) : "") + text);
  } catch (const brimo::EFileError &e) {
    std::printf(" the table was not written: %s\n", e.what());
    return false;
  }
  file.append = true;  // the next table goes after this one
  std::printf(" table written to %s\n", file.name.c_str());
  return true;
}

// The table at T (in the code's scale), as text.
std::string table(double T, int code) {
  std::string ref[2], unit, text;
  refs(ref, code);
  xunits(1, unit, code);
  char line[160];
  std::string out;
  std::snprintf(line, sizeof line,
                "\n EQUILIBRIUM CONSTANTS  (ideal gases, reference state %s)\n",
                ref[0].c_str());
  out += line;
  std::snprintf(line, sizeof line, " T = %.2f %s\n", T, unit.c_str());
  out += line;
  out += " REACTION                     K          LN K\n";
  for (int i = 1; i <= kReactions; ++i) {
    eqns(i, text);
    double lnK = 0.0;
    if (keq(i, T, lnK, code)) {
      std::snprintf(line, sizeof line, " %-20s %12.4E %12.4f\n", text.c_str(), std::exp(lnK),
                    lnK);
    } else {
      std::snprintf(line, sizeof line, " %-20s %12s %12s\n", text.c_str(), "-", "-");
    }
    out += line;
  }
  return out;
}

void tm17() {
  OutputFile file;
  bool chosen = false;
  int code = 2;  // K
  double T = 3000.0;
  for (int choiceCount = 0; choiceCount < kMaxChoices; ++choiceCount) {
    std::string unit;
    xunits(1, unit, code);
    std::printf("%s", table(T, code).c_str());
    std::printf(" TEMPERATURE = %.2f %s\n", T, unit.c_str());
    std::printf(" T) change temperature  U) change units\n");
    std::printf(" P) print the results\n");
    std::printf(" X) end of job\n");
    std::fflush(stdout);
    const char choice = chread();
    if (choice == 0 || choice == 'X') return;
    if (choice == 'U') {
      int newCode = 0;
      for (int attempt = 0; attempt < kMaxAttempts && newCode == 0; ++attempt) {
        std::printf(" enter temperature unit (C/K/F/R)\n");
        const char c = chread();
        if (c == 0) return;
        const std::string letters = "CKFR";
        const auto at = letters.find(c);
        if (c != ' ' && at != std::string::npos)
          newCode = static_cast<int>(at) + 1;
        else
          std::printf(" the unit must be C, K, F or R\n");
      }
      if (newCode == 0) return;
      brimo::tcnvrt(T, code, newCode);
      code = newCode;
    } else if (choice == 'T') {
      double lo = brimo::kNgasTmin, hi = brimo::kNgasTmax;
      brimo::tcnvrt(lo, 2, code);
      brimo::tcnvrt(hi, 2, code);
      bool read = false;
      for (int attempt = 0; attempt < kMaxAttempts && !read; ++attempt) {
        std::printf(" enter temperature (%.2f to %.2f %s)\n", lo, hi, unit.c_str());
        std::string line;
        if (!readLine(line)) return;
        const auto first = line.find_first_not_of(" \t\r");
        const std::string typed =
            first == std::string::npos
                ? std::string()
                : line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        char *end = nullptr;
        const double value = std::strtod(typed.c_str(), &end);
        if (typed.empty() || end == typed.c_str() || *end != '\0') {
          std::printf(" '%s' is not a temperature\n", typed.c_str());
        } else if (!(value >= lo - 1e-9 && value <= hi + 1e-9)) {
          std::printf(" %g %s is outside the range of the tables\n", value, unit.c_str());
        } else {
          T = value;
          read = true;
        }
      }
      if (!read) return;
    } else if (choice == 'P') {
      if (!chosen) chosen = openfl(file);
      // After a failure the next P asks for the file again, so that another
      // name or place can be given.
      if (chosen) chosen = printTable(file, table(T, code));
    }
  }
}

}  // namespace

int main() {
  brimo::IgnoreFileSizeSignal();
  tm17();
  return 0;
}
