"""The distributed example on a local Dask cluster of worker processes prints the figures of one process."""
import os
import subprocess
import sys
import time

import pytest

import qvr2000
from conftest import SOURCE

SCRIPT = SOURCE / "examples" / "python" / "distributed.py"


def run(tmp_path, *args):
    env = dict(os.environ, PYTHONPATH=os.path.dirname(qvr2000.__file__))  # the module under test, for the workers too
    return subprocess.run([sys.executable, SCRIPT, "--samples", "600", "--shards", "5", *args], cwd=tmp_path,
                          check=True, capture_output=True, text=True, env=env, timeout=120)


def test_shards_and_cases_on_worker_processes_give_the_figures_of_one_process(tmp_path):
    pytest.importorskip("distributed", reason="Dask's distributed scheduler: apt-get install python3-distributed")
    single = run(tmp_path, "--single-process").stdout
    started = time.monotonic()
    distributed = run(tmp_path, "--workers", "3")
    print(f"distributed run: {time.monotonic() - started:.1f} s; {distributed.stderr.strip()}")
    assert "dask: 3 workers at tcp://127.0.0.1:" in distributed.stderr
    assert distributed.stdout == single
    assert "samples: 600  seed: 1" in single and "limit state: |M| above 125 kNm/m  failures: " in single
    # The map: 4 lengths of 9 to 12 m for each of 3 values of Kp; the datafile's own wall as Ex2 computes it.
    rows = single.splitlines()[-12:]
    assert "  12.000  3.540          115.982                     55.139" in rows


SUBSET = SOURCE / "examples" / "python" / "subset_dask.py"


def test_subset_simulation_on_worker_processes_gives_the_report_of_one_process(tmp_path):
    pytest.importorskip("distributed", reason="Dask's distributed scheduler: apt-get install python3-distributed")
    env = dict(os.environ, PYTHONPATH=os.path.dirname(qvr2000.__file__))

    def run(*args):
        return subprocess.run([sys.executable, SUBSET, "--samples", "60", "--beta", "2", *args], cwd=tmp_path,
                              check=True, capture_output=True, text=True, env=env, timeout=120)

    single = run("--single-process").stdout
    distributed = run("--workers", "3", "--task-size", "7")
    assert "level 1: " in distributed.stderr  # progress as the tasks come back
    assert distributed.stdout == single
    assert "subset simulation: p0 0.1, " in single and "target beta 2.000 (Pf 0.0228): " in single
