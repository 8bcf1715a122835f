#!/usr/bin/env python3
"""Ex 2, the anchored wall: its largest bending moment and anchor force against
the length of the wall and the passive coefficient Kp of the embedded soil.

    PYTHONPATH=build/python python3 examples/python/parametric.py [--csv FILE] [--plot FILE]

Every case is a copy of the problem with two values changed through the same
rules as the program's windows: the thickness of the deepest layer in the
initial state (which moves the foot of the wall) and Kp of that layer in the
initial state (which goes to both sides and every loading step). The cases
run on a pool of threads; compute() releases the GIL, so they run in parallel.
A case where the wall does not stand (no convergence, or a mechanism) is
written with empty figures.
"""
import argparse
import concurrent.futures
import csv
import pathlib

import numpy

import qvr2000

HERE = pathlib.Path(__file__).resolve().parent
LENGTHS = numpy.arange(8.0, 12.01, 0.25)  # m, the foot of the wall
KP_VALUES = (2.5, 3.0, 3.54, 4.0, 4.5)  # the datafile holds 3.54


def analyse(base, length, kp):
    """Largest |M| (kNm/m) and largest anchor force (kN/m) over every step, or None."""
    p = base.copy()
    deepest = p.layers["left"][0][p.general.NL]
    deepest.H = length - deepest.top
    deepest.Kp = kp
    try:
        r = p.compute()
    except qvr2000.ComputationFault:
        return None
    if not r.all_converged:
        return None
    moment = max(s.max_M for s in r.steps)
    anchor = max((abs(f) for s in r.steps for f in s.anchor_forces.values()), default=0.0)
    return moment, anchor


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--datafile", default=HERE.parent / "Ex2.qvr", type=pathlib.Path)
    parser.add_argument("--csv", default="parametric.csv", type=pathlib.Path)
    parser.add_argument("--plot", default="parametric.png", type=pathlib.Path)
    parser.add_argument("--threads", default=None, type=int, help="default: one per core")
    args = parser.parse_args()

    base = qvr2000.Problem.open(args.datafile)
    cases = [(length, kp) for kp in KP_VALUES for length in LENGTHS]
    with concurrent.futures.ThreadPoolExecutor(args.threads) as pool:
        figures = list(pool.map(lambda case: analyse(base, *case), cases))

    with open(args.csv, "w", newline="") as out:
        table = csv.writer(out)
        table.writerow(["length_m", "Kp", "max_M_kNm_per_m", "max_anchor_force_kN_per_m"])
        for (length, kp), result in zip(cases, figures):
            table.writerow([f"{length:.3f}", f"{kp:.3f}"] + (["", ""] if result is None else
                                                            [f"{result[0]:.3f}", f"{result[1]:.3f}"]))
    print(f"{len(cases)} cases of {base.general.problem_name} written to {args.csv}")

    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib is not installed: no plot (apt-get install python3-matplotlib)")
        return
    fig, (ax_m, ax_f) = plt.subplots(1, 2, figsize=(10, 4), sharex=True)
    for kp in KP_VALUES:
        rows = [(length, r) for (length, k), r in zip(cases, figures) if k == kp]
        x = [length for length, _ in rows]
        ax_m.plot(x, [numpy.nan if r is None else r[0] for _, r in rows], marker=".", label=f"Kp {kp}")
        ax_f.plot(x, [numpy.nan if r is None else r[1] for _, r in rows], marker=".", label=f"Kp {kp}")
    ax_m.set(xlabel="length of the wall (m)", ylabel="largest |M| (kNm/m)")
    ax_f.set(xlabel="length of the wall (m)", ylabel="largest anchor force (kN/m)")
    ax_m.legend()
    fig.suptitle(base.general.problem_name)
    fig.tight_layout()
    fig.savefig(args.plot, dpi=100)
    print(f"plot written to {args.plot}")


if __name__ == "__main__":
    main()
