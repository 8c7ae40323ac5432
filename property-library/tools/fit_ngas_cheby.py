#!/usr/bin/env python3
"""Fits the Chebyshev corrections of the ideal-gas species model.

For every species, property (h, s0) and temperature range the correction is
the ordinary least-squares fit, with six Chebyshev polynomials T0..T5 of
x = (2T - lo - hi)/(hi - lo), of the JANAF table minus the statistical
formula (translation, rigid rotation, harmonic vibration, electronic levels).
Reference: M. W. Chase, Jr., NIST-JANAF Thermochemical Tables, 4th ed.,
J. Phys. Chem. Ref. Data, Monograph 9, 1998 (1 bar standard state).

Usage: fit_ngas_cheby.py <janaf-tables.json> <output .cpp>
Standard library only.  The rows that were fitted long ago and printed with
the model (N2 low-range h and s0, graphite high-range h) are kept as they are.
"""
import json
import math
import sys

R = 8.3144125

# a, [(theta, multiplicity)], g0, [(g, theta)], H0, C
SPECIES = [
    (3.5, [(3392, 1)], None, [], 8677, 3.0981),                        # N2
    (2.5, [], 4, [(10, 27666)], 6197, 2.8076),                         # N
    (3.5, [(2273.6, 1)], 3, [(2, 11340.5), (1, 18878)], 8686, 3.6213),  # O2
    (2.5, [], 5, [(3, 228.05), (1, 325.89), (5, 22830)], 6726, 3.0071),  # O
    (3.5, [(1932, 1), (960, 2), (3380, 1)], None, [], 9366, 5.4062),   # CO2
    (3.5, [(3121, 1)], None, [], 8677, 3.8247),                        # CO
    (4.0, [(5261.8, 1), (2294.3, 1), (5403.8, 1)], None, [], 9924, -0.10438),  # H2O
    (3.5, [(5374, 1)], 2, [(2, 201)], 9240, 0.7955),                   # OH
    (3.5, [(6338, 1)], None, [], 8676, -4.2648),                       # H2
    (2.5, [], 2, [(8, 118353)], 6197, -1.1453),                        # H
    (3.5, [(2738.9, 1)], 2, [(2, 174.2)], 9197, 4.0543),               # NO
    (4.0, [(1953.6, 1), (1088.4, 1), (2396.3, 1)], None, [], 10187, 5.927),  # NO2
    None,                                                              # C (graphite)
]
NAMES = ["N2", "N", "O2", "O", "CO2", "CO", "H2O", "OH", "H2", "H", "NO", "NO2", "C"]
S_BREAK = [1500, 3000, 2000, 1000, 2500, 2500, 2000, 2000, 500, 2500, 1000, 500, 1500]
H_BREAK = [1500, 3000, 3000, 1000, 2500, 3000, 2000, 2500, 500, 2500, 1000, 500, 1500]
TMIN, TMAX = 100.0, 6000.0

# (species index, table) -> coefficients kept fixed rather than refitted.
KEPT = {
    (0, "CH1I"): [53.4271, 75.8534, 22.0535, -0.81211, -0.765746, 0.682597],
    (0, "CS1I"): [0.10865, 0.0841939, 0.0122252, -0.00453467, -3.80972e-05, 0.00101069],
    (12, "CH2I"): [83268.2, 61683.5, 1548.69, -89.8528, 28.3413, -9.17655],
}


def statistical(i, T):
    sp = SPECIES[i]
    if sp is None:
        return 0.0, 0.0
    a, vib, g0, levels, H0, C = sp
    ue = se = 0.0
    if g0 is not None:
        ze = g0 + sum(g * math.exp(-th / T) for g, th in levels)
        ue = sum(g * (th / T) * math.exp(-th / T) for g, th in levels) / ze
        se = math.log(ze) + ue
    uv = sv = 0.0
    for th, d in vib:
        x = th / T
        uv += d * x / math.expm1(x)
        sv -= d * math.log(-math.expm1(-x))
    sv += uv
    h = R * T * (a + uv + ue) - H0
    s = R * (a * math.log(T) + C + sv + se)
    return h, s


def cheb(T, lo, hi):
    x = (2.0 * T - lo - hi) / (hi - lo)
    t = [1.0, x]
    for _ in range(4):
        t.append(2.0 * x * t[-1] - t[-2])
    return t


def lstsq(rows, ys):
    """Householder QR least squares (6 unknowns)."""
    m, n = len(rows), len(rows[0])
    A = [list(r) + [y] for r, y in zip(rows, ys)]
    for k in range(n):
        norm = math.sqrt(sum(A[i][k] ** 2 for i in range(k, m)))
        alpha = -norm if A[k][k] > 0 else norm
        v = [0.0] * m
        for i in range(k, m):
            v[i] = A[i][k]
        v[k] -= alpha
        vv = sum(v[i] ** 2 for i in range(k, m))
        if vv == 0.0:
            continue
        for j in range(k, n + 1):
            f = 2.0 * sum(v[i] * A[i][j] for i in range(k, m)) / vv
            for i in range(k, m):
                A[i][j] -= f * v[i]
    c = [0.0] * n
    for k in reversed(range(n)):
        c[k] = (A[k][n] - sum(A[k][j] * c[j] for j in range(k + 1, n))) / A[k][k]
    return c


def main():
    data = json.load(open(sys.argv[1]))
    rows_by_species = {s["species_number"]: s["rows"] for s in data["species"]
                       if s.get("species_number")}
    tables = {t: [] for t in ("CS1I", "CS2I", "CH1I", "CH2I")}
    resid = []
    for i in range(13):
        rows = rows_by_species[i + 1]
        res_i = []
        for name, prop, lo, hi in (("CH1I", "h", TMIN, H_BREAK[i]),
                                   ("CH2I", "h", H_BREAK[i], TMAX),
                                   ("CS1I", "s", TMIN, S_BREAK[i]),
                                   ("CS2I", "s", S_BREAK[i], TMAX)):
            pts = [r for r in rows if lo <= r[0] <= hi]
            basis, ys = [], []
            for r in pts:
                T = r[0]
                hst, sst = statistical(i, T)
                ref = 1000.0 * r[3] if prop == "h" else r[2]
                ys.append(ref - (hst if prop == "h" else sst))
                basis.append(cheb(T, lo, hi))
            coef = KEPT.get((i, name)) or lstsq(basis, ys)
            worst = max(abs(sum(c * b for c, b in zip(coef, bs)) - y)
                        for bs, y in zip(basis, ys))
            tables[name].append(coef)
            res_i.append(worst)
        resid.append(res_i)

    out = open(sys.argv[2], "w")
    w = out.write
    w("// Generated by tools/fit_ngas_cheby.py from the NIST-JANAF tables\n"
      "// (M. W. Chase, Jr., NIST-JANAF Thermochemical Tables, 4th ed., J. Phys.\n"
      "// Chem. Ref. Data, Monograph 9, 1998).  Do not edit; rerun the script.\n"
      "// Each row: six Chebyshev coefficients of the correction that brings the\n"
      "// statistical formula onto the tables (kJ/kmol for h, kJ/(kmol K) for s0).\n"
      "#include \"ngas.h\"\n\nnamespace brimo {\n\n")
    for name in ("CS1I", "CS2I", "CH1I", "CH2I"):
        w(f"const double {name}[13][6] = {{\n")
        for i, c in enumerate(tables[name]):
            w("    {" + ", ".join(f"{v:.9g}" for v in c) + f"}},  // {NAMES[i]}\n")
        w("};\n\n")
    w("// Largest residual of each fit at the tabulated points, rounded up:\n"
      "// h low, h high (kJ/kmol), s0 low, s0 high (kJ/(kmol K)).\n")
    w("const double kNgasFitResidual[13][4] = {\n")
    for i, r in enumerate(resid):
        w("    {" + ", ".join(f"{v * 1.0001:.5g}" for v in (r[0], r[1], r[2], r[3])) +
          f"}},  // {NAMES[i]}\n")
    w("};\n\n}  // namespace brimo\n")
    out.close()
    for i, r in enumerate(resid):
        print(f"{NAMES[i]:4s} h {r[0]:8.3f} {r[1]:8.3f}  s {r[2]:8.5f} {r[3]:8.5f}")


if __name__ == "__main__":
    main()
