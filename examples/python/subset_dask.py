#!/usr/bin/env python3
"""The shortest wall of Ex2-design for beta 3.8 by subset simulation on a Dask cluster, with the figures of one process.

    PYTHONPATH=build/python python3 examples/python/subset_dask.py [--workers 4]
    PYTHONPATH=build/python python3 examples/python/subset_dask.py --scheduler tcp://HOST:8786
    PYTHONPATH=build/python python3 examples/python/subset_dask.py --single-process

Each sample's own shortest wall Lmin(x) (the min-length search on the varied
problem) is the limit state g = L - Lmin(x). Subset simulation reaches a small
Pf(L) = P(Lmin > L) through levels of conditional probability 0.1: the first
level is a crude sampling, each later one a set of Markov chains started from
the samples above the level's threshold. The level's samples (the first) or
chains (the later ones) go to the workers as tasks; every random number of a
chain step comes from a generator keyed by (seed, level, chain, step), so
whichever worker computes which task, the levels are those of one process and
the report is the same, byte for byte. Progress is reported as the tasks come
back (as_completed).
"""
import argparse
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
# Python puts the folder of this script first on the path; keep it from
# hiding packages that dask imports.
sys.path = [entry for entry in sys.path if pathlib.Path(entry or ".").resolve() != HERE]

import qvr2000  # noqa: E402


def settings_of(args):
    """The settings of the simulation, as Problem.design_length() and run_subset_task() take them."""
    lengths = [args.shortest + 0.5 * k for k in range(int(round((args.longest - args.shortest) / 0.5)) + 1)]
    return dict(beta=args.beta, samples=args.samples, seed=args.seed, cov={"Kp": 0.1, "phi": 0.05},
                lengths=lengths, threads=args.task_threads)


def run_task(problem, settings, task):
    """One task of a level, computed on a worker: (samples, analyses)."""
    return qvr2000.run_subset_task(problem, settings, task)


def run_on_dask(args, problem):
    from dask.distributed import Client, LocalCluster, as_completed

    if args.scheduler:
        client, cluster = Client(args.scheduler), None
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               host="127.0.0.1", dashboard_address=None)
        client = Client(cluster)
    try:
        print(f"dask: {len(client.scheduler_info()['workers'])} workers at {client.scheduler.address}",
              file=sys.stderr)
        shared = client.scatter(problem, broadcast=True)
        settings = settings_of(args)
        simulation = problem.subset_simulation(**settings)
        level = 0
        while not simulation.done:
            tasks = simulation.tasks(size=args.task_size)
            futures = client.map(run_task, [shared] * len(tasks), [settings] * len(tasks), tasks, pure=False)
            for done, _ in enumerate(as_completed(futures), start=1):
                print(f"level {level}: {done} of {len(tasks)} tasks", file=sys.stderr)
            simulation.add([future.result() for future in futures])  # in the order of the tasks
            level += 1
        return simulation
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--datafile", default=HERE.parent.parent / "docs" / "design" / "Ex2-design.qvr",
                        type=pathlib.Path)
    parser.add_argument("--scheduler", help="address of a running dask scheduler, such as tcp://node1:8786")
    parser.add_argument("--workers", default=4, type=int, help="worker processes of the local cluster")
    parser.add_argument("--single-process", action="store_true", help="compute without Dask, for comparison")
    parser.add_argument("--beta", default=3.8, type=float, help="the target reliability index")
    parser.add_argument("--samples", default=500, type=int, help="samples a level")
    parser.add_argument("--seed", default=1, type=int)
    parser.add_argument("--task-size", default=25, type=int, help="samples or chains a task")
    parser.add_argument("--task-threads", default=1, type=int, help="threads of a task on its worker")
    parser.add_argument("--shortest", default=8.0, type=float, help="m, the first length of the table")
    parser.add_argument("--longest", default=13.0, type=float, help="m, the last length of the table")
    args = parser.parse_args()

    problem = qvr2000.Problem.open(args.datafile)
    if args.single_process:
        simulation = problem.design_length(subset=True, **dict(settings_of(args), threads=0))
    else:
        simulation = run_on_dask(args, problem)
    print(f"subset simulation of {problem.general.problem_name}:")
    print(simulation.report, end="")


if __name__ == "__main__":
    main()
