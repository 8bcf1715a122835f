#!/usr/bin/env python3
"""The performance table of docs/performance.md, measured again by the benchmarks of a build.

usage: bench_table.py [--build BUILD] docs/performance.md

Runs the Google Benchmark programs of BUILD/bench/ that the table names, each
benchmark repeated as it is written, and writes between the lines
"<!-- benchmarks: begin -->" and "<!-- benchmarks: end -->" one row a
measurement: the median of its repetitions' wall-clock times and their
coefficient of variation (the benchmarks keep only these),
with the counts a benchmark reports (solutions, analyses, pages) exactly.
Times vary with the machine and its load, so CTest never compares them; this
script is how the table stays what the benchmarks give (scripts/update_docs.sh
--bench runs it).
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[1]
BEGIN, END = "<!-- benchmarks: begin -->", "<!-- benchmarks: end -->"

# (what is measured, program, filter, how each matching benchmark is named in the row, counter)
ROWS = [
    ("the block solve of the largest system (2002 unknowns)", "engine/bench_engine", "BM_SolveSystem", None, None),
    ("the largest analysis (1000 elements, 20 loading steps), each solution checked for equilibrium",
     "engine/bench_engine", "BM_LargestComputation", None, ("solutions", "solutions")),
    ("the same as the studies run it, every step kept in memory", "results/bench_results",
     "BM_LargestAnalysisInMemory", None, None),
    ("the same with its 20 output datafiles written", "results/bench_results", "BM_LargestAnalysisWithFiles",
     None, None),
    ("writing / reading the largest datafile (133 KB)", "model/bench_datafile", "LargestProblem",
     {"Write": "write", "Read": "read"}, None),
    ("the minimum length of the largest problem, 1 / 15 threads", "results/bench_results",
     "BM_MinimumLengthOfTheLargestProblem", {"/1/": "1 thread", "/15/": "15 threads"},
     ("computations", "analyses")),
    ("the verification of Ex2-design, every approach, 1 / 15 threads", "design/bench_design",
     "BM_VerifyEx2/(1|15)/", {"/1/": "1 thread", "/15/": "15 threads"}, ("analyses", "analyses")),
    ("the verification of the largest problem with design data, 1 / 15 threads", "design/bench_design",
     "BM_VerifyLargest", {"/1/": "1 thread", "/15/": "15 threads"}, ("analyses", "analyses")),
    ("sensitivity of Ex4, every parameter, 1 / 4 / 8 threads / every core", "studies/bench_studies",
     "BM_SensitivityEveryParameter", {"/1/": "1", "/4/": "4", "/8/": "8", "/0/": "all"}, ("analyses", "analyses")),
    ("the whole printout of Ex4 into a PDF", "print/bench_print", "LargestExample/1", None, ("pages", "pages")),
    ("the whole printout of the largest problem into a PDF", "print/bench_print", "EveryLimit/1", None,
     ("pages", "pages")),
]


def readable(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if seconds >= scale:
            return seconds / scale, unit
    return seconds / 1e-9, "ns"


def quantity(seconds):
    value, unit = readable(seconds)
    digits = 2 if value < 10 else 1 if value < 100 else 0
    return f"{value:.{digits}f} {unit}"


def measure(build, program, pattern):
    """Each benchmark's time: the median of its repetitions with their coefficient of variation
    (the benchmarks report only these), or its one time; and its counters."""
    out = subprocess.run([str(build / "bench" / program), f"--benchmark_filter={pattern}",
                          "--benchmark_format=json"], capture_output=True, text=True, check=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        entry = runs.setdefault(b["run_name"], {"counters": {}})
        kind = b.get("aggregate_name") if b.get("run_type") == "aggregate" else "time"
        if kind == "cv":
            entry["cv"] = b["real_time"]
        elif kind in ("median", "time"):
            entry.setdefault("times", []).append(b["real_time"] * scale)
            entry["counters"].update({k: v for k, v in b.items() if isinstance(v, (int, float))})
    for entry in runs.values():
        times = entry["times"]
        text = quantity(min(times)) if len(times) == 1 else f"{quantity(min(times))}–{quantity(max(times))}"
        entry["text"] = text + (f" ± {100 * entry['cv']:.0f} %" if "cv" in entry else "")
    return runs


def table(build):
    lines = ["| what | time (median ± the repetitions' coefficient of variation) | counted | benchmark |",
             "|---|---|---|---|"]
    for what, program, pattern, names, counter in ROWS:
        runs = measure(build, program, pattern)
        times, counts = [], []
        for name, entry in runs.items():
            label = next((v for k, v in (names or {}).items() if k in name + "/"), None)
            times.append(entry["text"] + (f" ({label})" if label and names else ""))
            if counter and counter[0] in entry["counters"]:
                counts.append(f"{entry['counters'][counter[0]]:.0f}")
        counted = f"{' / '.join(dict.fromkeys(counts))} {counter[1]}" if counter and counts else ""
        command = f"`build/bench/{program} --benchmark_filter={pattern}`"
        lines.append(f"| {what} | {'; '.join(times)} | {counted} | {command} |")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(SOURCE / "build"))
    parser.add_argument("page", type=pathlib.Path)
    args = parser.parse_args()
    text = args.page.read_text(encoding="utf-8")
    if BEGIN not in text or END not in text:
        sys.exit(f"{args.page}: no {BEGIN} ... {END} lines")
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    cores = len(os.sched_getaffinity(0))
    body = [f"Measured with `scripts/update_docs.sh --bench` on {cores} cores:", ""] + table(
        pathlib.Path(args.build).resolve())
    args.page.write_text(head + BEGIN + "\n" + "\n".join(body) + "\n" + END + tail, encoding="utf-8")
    print(f"{args.page}: the performance table measured again")
    return 0


if __name__ == "__main__":
    sys.exit(main())
