#!/usr/bin/env python3
"""Plants each error of the verification one at a time, rebuilds the design
tests, runs them and lists the tests that fail; the source is restored after
each. Run from the top of the tree after a build: python3 docs/design/planted_errors.py
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

# (name, file, text, planted text)
ERRORS = [
    ("gamma_c' 1.0 in DA1-2", "design/verification.h",
     '{"DA1-2", FactorRule::StrengthsFactored, 1.0, 1.3, 1.0, 1.3, 1.25, 1.25, 1.4, 1.0, false}',
     '{"DA1-2", FactorRule::StrengthsFactored, 1.0, 1.3, 1.0, 1.3, 1.25, 1.0, 1.4, 1.0, false}'),
    ("gamma_Q 1.35 in DA1-1 (surcharge)", "design/verification.h",
     '{"DA1-1", FactorRule::EffectsFactored, 1.35, 1.5, 1.35, 1.5,',
     '{"DA1-1", FactorRule::EffectsFactored, 1.35, 1.35, 1.35, 1.5,'),
    ("gamma_Q 1.35 in DA1-1 (given forces)", "design/verification.h",
     '{"DA1-1", FactorRule::EffectsFactored, 1.35, 1.5, 1.35, 1.5,',
     '{"DA1-1", FactorRule::EffectsFactored, 1.35, 1.5, 1.35, 1.35,'),
    ("the 0.5 m over-dig cap removed", "model/over_dig.cpp",
     "std::min(OverDigShare * retained, OverDigLimit)", "OverDigShare * retained"),
    ("the other side's excavation ignored in the over-dig", "model/over_dig.cpp",
     "double retained = Z[j] - Z[other];", "double retained = Z[j] - Z[0];"),
    ("N_Ed unfactored", "design/verification.cpp",
     "double N = EffectFactor(f, problem.Design.AxialForces) * AxialForce(",
     "double N = 1.0 * AxialForce("),
    ("the axial stress dropped", "design/verification.cpp",
     "(std::fabs(MEd) / c.Wel + std::fabs(NEd) / profile.Area)", "(std::fabs(MEd) / c.Wel)"),
    ("c' not divided", "model/factored_copy.cpp",
     "v[property::c] /= d.cohesionFactor;", "(void)d.cohesionFactor;"),
    ("Kn not rescaled", "model/factored_copy.cpp",
     "if (k.Kn > 0) v[property::Kn] *= kd.Kn / k.Kn;", ";"),
    ("Ka not rescaled", "model/factored_copy.cpp",
     "v[property::Ka] *= kd.Ka / k.Ka;", ";"),
    ("gamma_cu 1.0", "design/verification.h",
     "1.0, 1.3, 1.0, 1.3, 1.25, 1.25, 1.4, 1.0, false}", "1.0, 1.3, 1.0, 1.3, 1.25, 1.25, 1.0, 1.0, false}"),
    ("gamma_R;e 1.0 in DA2", "design/verification.h",
     '{"DA2*", FactorRule::EffectsFactored, 1.35, 1.5, 1.35, 1.5, 1.0, 1.0, 1.0, 1.4, false}',
     '{"DA2*", FactorRule::EffectsFactored, 1.35, 1.5, 1.35, 1.5, 1.0, 1.0, 1.0, 1.0, false}'),
    ("the minimum fluid pressure ignored", "design/verification.cpp",
     "const FluidPressureResult r = ApplyMinimumFluidPressure(p, p.Design.MinimumFluidPressure);",
     "const FluidPressureResult r = ApplyMinimumFluidPressure(p, 0.0);"),
    ("the anchor's vertical component dropped", "design/verification.cpp",
     "N -= e.AnchorForce(step, k) * std::tan(Radians(d.Inclination));", "(void)d;"),
]


def run(cmd):
    return subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True)


def main():
    rows = []
    for name, path, text, planted in ERRORS:
        file = ROOT / path
        original = file.read_text()
        if original.count(text) < 1:
            sys.exit(f"{name}: '{text}' not found in {path}")
        try:
            file.write_text(original.replace(text, planted))
            build = run(["cmake", "--build", "build", "-j", "6", "--target", "design_tests"])
            if build.returncode != 0:
                sys.exit(f"{name}: build failed\n{build.stdout[-2000:]}{build.stderr[-2000:]}")
            test = run(["build/tests/design/design_tests"])
            failed = sorted(set(re.findall(r"^\[  FAILED  \] (\w+\.\w+)", test.stdout, re.M)))
            # The cases of a table that failed: "sand under DA1-2".
            cases = sorted(set(re.findall(r"^(.+ under DA\S+)$", test.stdout, re.M)))
            if cases:
                failed.append("(" + "; ".join(cases) + ")")
        finally:
            file.write_text(original)
        rows.append((name, failed))
        print(f"{name}: {', '.join(failed) if failed else 'NONE FAILS'}", flush=True)
    run(["cmake", "--build", "build", "-j", "6", "--target", "design_tests"])
    print()
    print("| planted error | failing tests |")
    print("|---|---|")
    for name, failed in rows:
        print(f"| {name} | {'<br>'.join(failed) if failed else '**none**'} |")
    return 0 if all(f for _, f in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
