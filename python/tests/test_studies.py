"""Minimum length, sensitivity and reliability from Python give the figures of qvrtool."""
import os
import pathlib
import signal
import subprocess
import sys
import threading
import time

import pytest

import qvr2000


def tool(qvrtool, *args):
    return subprocess.run([qvrtool, *map(str, args)], capture_output=True, text=True).stdout


@pytest.mark.parametrize("name, factor", [("Ex4.qvr", 1.2), ("Test3.qvr", 1.5)])
def test_min_length_reports_what_qvrtool_prints(examples, qvrtool, name, factor):
    p = qvr2000.Problem.open(examples / name)
    before = p.copy()
    found = p.min_length(factor=factor)
    assert found.report == tool(qvrtool, "min-length", examples / name, "--factor", factor)
    assert found.outcome == "found"
    assert found.failed_length == pytest.approx(found.length - 0.001)
    assert p == before
    with pytest.raises(ValueError):
        p.min_length(factor=0.5)


def test_sensitivity_gives_the_table_of_qvrtool(examples, qvrtool):
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    study = p.sensitivity(range=0.1)
    assert study.table == tool(qvrtool, "sensitivity", examples / "Test3.qvr", "--range", 0.1)
    assert study.base_stands and study.responses == ["|M|", "|w|", "F1"]
    # At its limit length a weaker embedded layer does not stand: no number, None.
    leading = study.rows[0]
    assert leading["parameter"] in ("Ka:2", "Kp:2")
    assert not (leading["low_stands"] and leading["high_stands"])
    assert None in [*leading["low"].values(), *leading["high"].values()]


def test_reliability_gives_the_report_of_qvrtool_and_shards_merge_into_it(examples, qvrtool):
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    run = dict(samples=300, seed=11, cov={"Kp": 0.1, "Ka:2": 0.05}, moment_capacity=70.0)
    whole = p.reliability(**run, threads=2)
    assert whole.report == tool(qvrtool, "reliability", examples / "Test3.qvr", "--samples", 300, "--seed", 11,
                                "--cov", "Kp=0.1", "--cov", "Ka:2=0.05", "--moment-capacity", 70)
    shards = [p.reliability(**run, shard=(k, 3)).shard_text() for k in (1, 2, 3)]
    assert qvr2000.merge_reliability(shards).report == whole.report
    # The same file edited between the shards is another problem of the same name, and refused.
    edited = p.copy()
    edited.general.length = p.general.length + 0.5
    other = edited.reliability(**run, shard=(3, 3)).shard_text()
    refused = r"shard 3/3 is of the problem \"Test 3: anchored wall in dry sand\" \(digest [0-9a-f]{16}\), "
    with pytest.raises(ValueError, match=refused + r"shard 1/3 of .*shards of two problems do not merge"):
        qvr2000.merge_reliability(shards[:2] + [other])
    stands = whole.limit_states[0]
    assert stands["name"] == "does not stand" and stands["ci"][0] <= stands["pf"] <= stands["ci"][1]
    with pytest.raises(ValueError, match="the problem has only 3 layers"):
        p.reliability(samples=10, cov={"Kp:4": 0.1})
    with pytest.raises(ValueError, match="cov takes PARAM"):
        p.reliability(samples=10, cov={"psi": 0.1})
    with pytest.raises(ValueError, match="phi: no layer has a friction angle phi' in the design data"):
        p.reliability(samples=10, cov={"phi": 0.1})
    for v in (float("inf"), float("nan"), -0.1):
        with pytest.raises(ValueError, match="a finite V >= 0"):
            p.reliability(samples=10, cov={"Kp": v})


def test_phi_is_studied_as_qvrtool_studies_it(qvrtool):
    # Ex 2 with design data: phi' on every layer, its coefficients recomputed for every case and sample.
    path = pathlib.Path(__file__).resolve().parents[2] / "docs" / "design" / "Ex2-design.qvr"
    p = qvr2000.Problem.open(path)
    study = p.sensitivity()
    assert study.table == tool(qvrtool, "sensitivity", path)
    assert {"phi:1", "phi:2", "phi:3", "phi:4", "phi:5"} <= {row["parameter"] for row in study.rows}
    run = dict(samples=100, seed=5, cov={"phi": 0.05, "phi:5": (0.05, "lognormal")})
    assert p.reliability(**run).report == tool(qvrtool, "reliability", path, "--samples", 100, "--seed", 5,
                                               "--cov", "phi=0.05", "--cov", "phi:5=0.05:lognormal")
    with pytest.raises(ValueError, match="phi:6: the problem has only 5 layers"):
        p.reliability(samples=10, cov={"phi:6": 0.1})


@pytest.mark.parametrize("r", [1e-320, 0.009, 0.95, 1.0, float("nan")])
def test_a_range_outside_one_to_ninety_per_cent_is_refused_as_qvrtool_refuses_it(examples, qvrtool, r):
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    with pytest.raises(ValueError, match="range is a fraction from 0.01 to 0.9"):
        p.sensitivity(range=r)
    run = subprocess.run([str(qvrtool), "sensitivity", str(examples / "Test3.qvr"), "--range", repr(r)],
                         capture_output=True, text=True)
    assert run.returncode == 2
    assert "--range" in run.stderr


def test_studies_on_several_python_threads_at_once_give_the_figures_of_one_thread(examples):
    # One problem read by all threads at once, each study itself on two threads, the GIL released.
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    run = dict(samples=60, seed=3, cov={"Kp": 0.1})
    alone = [p.reliability(**run, threads=2).report, p.sensitivity(range=0.1, threads=2).table]
    found, errors = [], []

    def study(k):
        try:
            found.append((k, p.reliability(**run, threads=2).report if k % 2 == 0
                          else p.sensitivity(range=0.1, threads=2).table))
        except Exception as error:  # reported below; a thread cannot fail the test itself
            errors.append(error)

    threads = [threading.Thread(target=study, args=(k,)) for k in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    assert sorted(found) == sorted((k, alone[k % 2]) for k in range(4))


def test_the_wall_length_moves_the_bottom_of_the_deepest_layer(examples, tmp_path):
    p = qvr2000.Problem.open(examples / "Ex2.qvr")
    p.general.length = 10
    assert p.layers["left"][0][5].bottom == 10.0 and p.layers["left"][0][5].H == pytest.approx(4.0)
    r = p.compute()
    assert f"{r.steps[4].z[-1]:.3f}" == "10.000"
    p.save(tmp_path / "ten.qvr")
    assert qvr2000.Problem.open(tmp_path / "ten.qvr").general.length == 10.0
    # Layer 5 starts at 6 m: a wall that ends there would leave it no thickness.
    with pytest.raises(ValueError, match="deepest layer, at 6.000 m"):
        p.general.length = 6.0
    assert p.general.length == 10.0


def test_ctrl_c_stops_a_study_within_a_second(examples):
    p = qvr2000.Problem.open(examples / "Ex2.qvr")
    sent = []

    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.3, interrupt)
    timer.start()
    try:
        # About 20 s on two threads when nothing stops it.
        with pytest.raises(KeyboardInterrupt):
            p.reliability(samples=200000, cov={"EI": 0.1}, distribution="lognormal", threads=2)
    finally:
        timer.cancel()
    assert time.monotonic() - sent[0] < 1.0


def test_new_parameters_distributions_and_refusals(examples, qvrtool):
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    run = dict(samples=300, seed=4, cov={"EI": 0.4, "Kp": (0.3, "lognormal")}, sd={"Zw:right": 0.5})
    study = p.reliability(**run)
    assert study.report == tool(qvrtool, "reliability", examples / "Test3.qvr", "--samples", 300, "--seed", 4,
                                "--cov", "EI=0.4", "--cov", "Kp=0.3:lognormal", "--sd", "Zw:right=0.5")
    assert "varied: EI normal cov 0.4, Kp lognormal cov 0.3, Zw:right normal sd 0.5 m" in study.report
    assert list(study.truncated) == ["EI"]
    assert set(study.percentiles) == {"|M|", "|w|", "F1"}
    low, median, high = study.percentiles["|M|"]
    assert low <= median <= high
    with pytest.raises(ValueError, match="lognormal"):
        p.reliability(samples=10, cov={"Kp": 2})
    with pytest.raises(ValueError, match="give its standard deviation in sd"):
        p.reliability(samples=10, cov={"Zw:right": 0.3})
    with pytest.raises(ValueError, match="no step has an anchor at point 2"):
        p.reliability(samples=10, cov={"Fa:2": 0.1})
    s = p.sensitivity(shift={"Zw:right": 0.5})
    assert s.table == tool(qvrtool, "sensitivity", examples / "Test3.qvr", "--shift", "Zw:right=0.5")
    row = next(r for r in s.rows if r["parameter"] == "Zw:right")
    assert (row["low_value"], row["high_value"], row["base_step"]) == (-0.5, 0.5, 1)
    with pytest.raises(ValueError, match="shift takes a water level"):
        p.sensitivity(shift={"Kp": 0.5})


def test_reprs_and_tables_for_pandas_or_plain_lists(examples, monkeypatch):
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    s = p.sensitivity()
    rel = p.reliability(samples=200, cov={"Kp": 0.1}, moment_capacity=70.0)
    r = p.compute()
    assert repr(s).startswith("<qvr2000.Sensitivity of 'Test 3: anchored wall in dry sand': 21 parameters at -10 %")
    assert repr(rel).startswith("<qvr2000.Reliability of 'Test 3: anchored wall in dry sand': 200 samples")
    frames = [s.to_dataframe(), rel.to_dataframe(), r.to_dataframe()]
    pandas = pytest.importorskip("pandas")
    assert all(isinstance(f, pandas.DataFrame) for f in frames)
    sens, states, nodes = frames
    assert len(sens) == 1 + 2 * len(s.rows) and list(sens.columns[:6]) == [
        "parameter", "unit", "base_value", "base_step", "factor_or_shift", "stands"]
    assert list(states["name"]) == ["does not stand", "|M| above 70 kNm/m"]
    assert len(nodes) == (p.general.NT + 1) * (p.general.NN + 1)
    assert nodes[nodes.step == 1].M.abs().max() == pytest.approx(r.steps[1].max_M)
    # Without pandas: the same rows as plain dicts.
    monkeypatch.setitem(sys.modules, "pandas", None)
    plain = rel.to_dataframe()
    assert isinstance(plain, list) and plain[0]["name"] == "does not stand"
    assert plain[0]["failures"] == rel.limit_states[0]["failures"]


def test_design_length_gives_the_report_of_qvrtool_and_a_table_per_length(examples, qvrtool):
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    run = dict(beta=2.0, samples=12, seed=3, cov={"Kp": 0.1}, lengths=[6.0, 6.5, 7.0])
    study = p.design_length(**run, threads=2)
    assert study.report == tool(qvrtool, "reliability", examples / "Test3.qvr", "--design-length", "--beta", 2,
                                "--samples", 12, "--seed", 3, "--cov", "Kp=0.1", "--lengths", "6,6.5,7")
    shards = [p.design_length(**run, shard=(k, 2)).shard_text() for k in (1, 2)]
    merged = qvr2000.merge_reliability(shards)
    assert isinstance(merged, qvr2000.DesignLength) and merged.report == study.report
    rows = study.to_dataframe()
    rows = rows.to_dict("records") if hasattr(rows, "to_dict") else rows
    assert [r["length"] for r in rows] == [6.0, 6.5, 7.0]
    # Pf falls with the length; the row at a length is at().
    assert rows[0]["pf"] >= rows[1]["pf"] >= rows[2]["pf"]
    assert study.at(6.5) == rows[1]
    length, low, high = study.length
    assert length is None or low <= length
    with pytest.raises(ValueError, match="beta is a reliability index"):
        p.design_length(beta=-1, samples=2, cov={"Kp": 0.1})


def test_subset_simulation_level_by_level_from_tasks_is_the_run_of_one_process(examples, qvrtool):
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    settings = dict(beta=1.5, samples=10, seed=5, cov={"Kp": 0.1, "Ka:2": 0.05}, lengths=[6.0, 6.5])
    whole = p.design_length(subset=True, **settings, threads=2)
    assert whole.report == tool(qvrtool, "reliability", examples / "Test3.qvr", "--design-length", "--subset",
                                "--beta", 1.5, "--samples", 10, "--seed", 5, "--cov", "Kp=0.1",
                                "--cov", "Ka:2=0.05", "--lengths", "6,6.5")
    # Tasks of any size, computed in any order, added in the order of the tasks.
    simulation = p.subset_simulation(**settings, threads=1)
    while not simulation.done:
        tasks = simulation.tasks(size=3)
        results = {k: qvr2000.run_subset_task(p, simulation.settings, tasks[k]) for k in reversed(range(len(tasks)))}
        simulation.add([results[k] for k in range(len(tasks))])
    assert simulation.report == whole.report and simulation.length == whole.length
    assert simulation.analyses == whole.analyses > 0 and len(simulation.levels) == len(whole.levels) >= 1
    with pytest.raises(ValueError, match="every task of the level"):
        p.subset_simulation(**settings).add([])
