#!/usr/bin/env python3
"""Hand calculations of the design walls of tests/design/combination_cases_test.cpp.

Limit equilibrium, independent of the program: the full method for a
cantilever (the wall turns about a point near its toe, the active and passive
limits on either side of that point), free earth support for a wall anchored
at its top. The earth-pressure coefficients by EN 1997-1 Annex C (vertical
wall, level ground), the design strengths and factors as the design data and
EN 1997-1 Annex A give them. Run: python3 docs/design/limit_equilibrium.py
"""
import math


def annex_c_ka(phi, delta):
    if phi == 0:
        return 1.0
    p, d = math.radians(phi), math.radians(min(delta, phi))
    s = math.sin(p)
    mt = math.pi / 4 + p / 2
    mw = 0.5 * (p + d + math.acos(min(1.0, math.sin(d) / s)))
    return (1 - s * math.sin(2 * mw - p)) / (1 + s * math.sin(2 * mt - p)) * math.exp(-2 * (mt - mw) * math.tan(p))


def annex_c_kp(phi, delta):
    if phi == 0:
        return 1.0
    p, d = math.radians(phi), math.radians(min(delta, phi))
    s = math.sin(p)
    wall = math.cos(d) * (math.cos(d) + math.sqrt(max(0.0, s * s - math.sin(d) ** 2)))
    nu = 0.5 * (d + math.asin(min(1.0, math.sin(d) / s)))
    return wall / (1 - s) * math.exp(2 * nu * math.tan(p))


def design_phi(phi, gamma_phi):
    return math.degrees(math.atan(math.tan(math.radians(phi)) / gamma_phi))


def integrate(f, a, b, n=1000):
    """Simpson's rule."""
    if b <= a:
        return 0.0
    h = (b - a) / n
    s = f(a) + f(b)
    for i in range(1, n):
        s += (4 if i % 2 else 2) * f(a + i * h)
    return s * h / 3


def bisect(f, lo, hi, tol=1e-7):
    flo = f(lo)
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        fm = f(mid)
        if (fm > 0) == (flo > 0):
            lo, flo = mid, fm
        else:
            hi = mid
        if hi - lo < tol:
            break
    return 0.5 * (lo + hi)


class Soil:
    """One soil, one unit weight; pressures at depth z below the top of the wall."""

    def __init__(self, gamma, Ka, Kp, c=0.0, c_active=None):
        self.gamma, self.Ka, self.Kp, self.c = gamma, Ka, Kp, c
        # The cohesion of the active limit below the dredge level, where it
        # differs (DA2*: c / sqrt(1.89)); above it the retained side keeps c.
        self.ca = c if c_active is None else c_active

    def active(self, sv, above_dredge=False):
        c = self.c if above_dredge else self.ca
        return max(0.0, self.Ka * sv - 2 * c * math.sqrt(self.Ka))

    def passive(self, sv):
        return self.Kp * sv + 2 * self.c * math.sqrt(self.Kp)


def cantilever(soil, top_retained, dredge, fluid=0.0, force=0.0, force_depth=0.0, passive_divisor=1.0,
               surcharge=0.0):
    """Length of a cantilever by the full method. The retained soil from
    top_retained, the pit's from dredge; positive pressures push toward the
    pit. fluid: the least retained pressure (kPa/m) above the dredge level.
    force pushes toward the pit at force_depth; surcharge (kPa) on the
    retained side's ground."""
    g = soil.gamma

    def r_active(z):
        if z <= top_retained:
            return 0.0
        a = soil.active(surcharge + g * (z - top_retained), z <= dredge)
        if z <= dredge and fluid > 0:
            a = max(a, fluid * (z - top_retained))
        return a

    def r_passive(z):
        return 0.0 if z <= top_retained else soil.passive(surcharge + g * (z - top_retained)) / passive_divisor

    def f_passive(z):
        return 0.0 if z <= dredge else soil.passive(g * (z - dredge)) / passive_divisor

    def f_active(z):
        return 0.0 if z <= dredge else soil.active(g * (z - dredge))

    def above(z):
        return r_active(z) - f_passive(z)

    def below(z):
        return r_passive(z) - f_active(z)

    def pieces(f, a, b):
        # Split where the pressures jump (the cohesion at a ground level).
        cuts = sorted({a, b} | {z for z in (top_retained, dredge) if a < z < b})
        return sum(integrate(f, lo, hi) for lo, hi in zip(cuts, cuts[1:]))

    def force_sum(zp, L):
        return pieces(above, 0, zp) + pieces(below, zp, L) + force

    def moment_sum(zp, L):
        return (pieces(lambda z: above(z) * z, 0, zp) + pieces(lambda z: below(z) * z, zp, L) +
                force * force_depth)

    def residual(L):
        # Too short a wall cannot even balance the forces: it turns over.
        if force_sum(L, L) >= 0:
            return -1e9
        zp = bisect(lambda zp: force_sum(zp, L), dredge + 1e-6, L, 1e-7)
        return moment_sum(zp, L)

    # The moment about the top is negative for a wall that turns over; a cut
    # that stands by itself needs no embedment.
    if residual(dredge + 0.001) > 0:
        return dredge
    return bisect(residual, dredge + 0.001, dredge + 30.0, 1e-5)


def anchored_top(Ka, Kp, gamma, dredge, passive_divisor):
    """Free earth support, the anchor at the top: the embedment below dredge."""
    def moment(d):
        act = Ka * gamma * (dredge + d) ** 3 / 3
        pas = Kp / passive_divisor * gamma * (d * d * dredge / 2 + d ** 3 / 3)
        return act - pas
    d = bisect(moment, 0.01, 20.0, 1e-9)
    # The anchor force and the largest moment: T = Pa - Pp.
    L = dredge + d
    T = Ka * gamma * L * L / 2 - Kp / passive_divisor * gamma * d * d / 2
    zt = math.sqrt(2 * T / (Ka * gamma))  # shear zero above the dredge level
    M = T * zt - Ka * gamma * zt ** 3 / 6
    return d, T, M


def cases():
    out = {}
    # JRC A.7: dense sand 20 kN/m3, phi'k 38, delta 20 on both sides, anchor at
    # the top, 8.0 m + 0.5 m over-dig.
    k = (annex_c_ka(38, 20), annex_c_kp(38, 20))
    out["JRC DA1-1 d"] = anchored_top(k[0], k[1], 20, 8.5, 1.0)[0]
    d, T, M = anchored_top(k[0], k[1], 20, 8.5, 1.35 * 1.4)
    out["JRC DA2* d"], out["JRC DA2* F_Ed"], out["JRC DA2* M_Ed"] = d, 1.35 * T, 1.35 * M
    phid = design_phi(38, 1.25)  # delta_d = delta_k = 20
    out["JRC DA1-2 d"] = anchored_top(annex_c_ka(phid, 20), annex_c_kp(phid, 20), 20, 8.5, 1.0)[0]

    # Cantilever in dry sand (18 kN/m3, phi' 30, delta 0): the retained side cut
    # to 1.0 m, the pit to 4.0 m, over-dig 10 % of 3.0 m: dredge 4.3 m.
    def sand(phi, c=0.0, ca=None):
        return Soil(18.0, annex_c_ka(phi, 0), annex_c_kp(phi, 0), c, ca)
    phid = design_phi(30, 1.25)
    for name, c in (("sand", 0.0), ("c'-phi'", 5.0)):
        out[f"{name} DA1-1"] = cantilever(sand(30, c), 1.0, 4.3, fluid=5.0)
        out[f"{name} DA1-2"] = cantilever(sand(phid, c / 1.25), 1.0, 4.3, fluid=5.0)
        r = math.sqrt(1.89)
        # sigma_p / 1.89 with its cohesion term; below the dredge level the row's one c is
        # c / sqrt(1.89) in the active limit as well.
        out[f"{name} DA2*"] = cantilever(sand(30, c, c / r), 1.0, 4.3, fluid=5.0, passive_divisor=1.89)
    # The c'-phi' wall without the least fluid pressure: its cohesion holds
    # the retained side above the dredge level, kept there under DA2*.
    out["c'-phi' no fluid DA1-1"] = cantilever(sand(30, 5.0), 1.0, 4.3)
    out["c'-phi' no fluid DA2*"] = cantilever(sand(30, 5.0, 5.0 / math.sqrt(1.89)), 1.0, 4.3, passive_divisor=1.89)
    # The same sand wall with a variable force of 10 kN/m toward the pit at 1.0 m.
    out["Fx DA1-1"] = cantilever(sand(30), 1.0, 4.3, 5.0, 10 * 1.5 / 1.35, 1.0)
    out["Fx DA1-2"] = cantilever(sand(phid), 1.0, 4.3, 5.0, 10 * 1.3, 1.0)
    out["Fx DA2*"] = cantilever(sand(30), 1.0, 4.3, 5.0, 10 * 1.5 / 1.35, 1.0, 1.89)
    out["Fx DA3"] = cantilever(sand(phid), 1.0, 4.3, 5.0, 10 * 1.5, 1.0)

    # The same sand wall with a variable surcharge of 10 kPa on the retained side.
    out["q DA1-1"] = cantilever(sand(30), 1.0, 4.3, 5.0, surcharge=10 * 1.5 / 1.35)
    out["q DA1-2"] = cantilever(sand(phid), 1.0, 4.3, 5.0, surcharge=10 * 1.3)
    out["q DA2*"] = cantilever(sand(30), 1.0, 4.3, 5.0, passive_divisor=1.89, surcharge=10 * 1.5 / 1.35)

    # Undrained clay, c_u 60 kPa, 20 kN/m3, a 3 m cut: dredge 3.3 m, the least
    # retained pressure 5 kPa/m.
    clay = Soil(20.0, 1.0, 1.0, 60.0)
    out["clay DA1-1"] = cantilever(clay, 0.0, 3.3, fluid=5.0)
    out["clay DA1-1 without the fluid"] = cantilever(clay, 0.0, 3.3, fluid=0.0)
    out["clay DA1-2"] = cantilever(Soil(20.0, 1.0, 1.0, 60.0 / 1.4), 0.0, 3.3, fluid=5.0)
    out["clay DA2*"] = cantilever(Soil(20.0, 1.0, 1.0, 60.0, 60.0 / math.sqrt(1.89)), 0.0, 3.3, fluid=5.0,
                                  passive_divisor=1.89)
    return out


if __name__ == "__main__":
    for name, value in cases().items():
        print(f"{name:32s} {value:10.4f}")
