"""Two states from BrimoTables, called from Python through ctypes.

Water at 150 C and 5 MPa (STEAMX, job 1) and R-12 saturated vapour at
0.5 MPa (FREONX, fluid 2, job 8), in SI per unit mass.  Every argument is
passed by reference; integers are 32-bit, reals 64-bit (see brimo_tables.h).

Usage: python3 brimo_ctypes_example.py [path of libBrimoTables.so]
"""
import ctypes
import sys

BRIMO_JOB_TP = 1
BRIMO_JOB_PX = 8
BRIMO_UNIT_SI_MASS = 1


def state(export, fluid, job, P=0.0, v=0.0, T=0.0, u=0.0, h=0.0, s=0.0, x=0.0):
    """Calls a real-fluid export; returns (P, v, T, u, h, s, x, phase, status)."""
    ints = [ctypes.c_int32(job), ctypes.c_int32(BRIMO_UNIT_SI_MASS)]
    reals = [ctypes.c_double(value) for value in (P, v, T, u, h, s, x)]
    phase, status = ctypes.c_int32(0), ctypes.c_int32(-1)
    args = [ctypes.byref(a) for a in ints + reals + [phase, status]]
    if fluid is not None:  # FREONX and ARPETX take the fluid first
        args.insert(0, ctypes.byref(ctypes.c_int32(fluid)))
    export(*args)
    return tuple(r.value for r in reals) + (phase.value, status.value)


def describe(name, result):
    P, v, T, u, h, s, x, phase, status = result
    return ("%s: P %.17g MPa, v %.17g m3/kg, T %.17g C, h %.17g kJ/kg, s %.17g kJ/(kg K), "
            "x %.17g, phase %d, status %d" % (name, P, v, T, h, s, x, phase, status))


def main():
    library = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "libBrimoTables.so")
    library.STEAMX.restype = None
    library.FREONX.restype = None
    water = state(library.STEAMX, None, BRIMO_JOB_TP, P=5.0, T=150.0)
    print(describe("water 150 C, 5 MPa", water))
    r12 = state(library.FREONX, 2, BRIMO_JOB_PX, P=0.5, x=1.0)
    print(describe("R-12 saturated vapour, 0.5 MPa", r12))
    return 0 if water[-1] == 0 and r12[-1] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
