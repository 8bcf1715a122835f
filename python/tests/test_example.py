"""The parametric example runs and its base case gives Ex2's figures."""
import csv
import os
import subprocess
import sys

import qvr2000
from conftest import SOURCE


def test_the_parametric_example_writes_every_case(tmp_path):
    script = SOURCE / "examples" / "python" / "parametric.py"
    env = dict(os.environ, PYTHONPATH=os.path.dirname(qvr2000.__file__))  # the module under test
    subprocess.run([sys.executable, script, "--csv", "cases.csv", "--plot", "cases.png"], cwd=tmp_path,
                   check=True, capture_output=True, env=env)
    with open(tmp_path / "cases.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    assert len(rows) == 17 * 5
    # The datafile's own wall (12 m, Kp 3.54): step 4 of qvrtool compute examples/Ex2.qvr.
    base = next(r for r in rows if r["length_m"] == "12.000" and r["Kp"] == "3.540")
    assert (base["max_M_kNm_per_m"], base["max_anchor_force_kN_per_m"]) == ("115.982", "55.139")
