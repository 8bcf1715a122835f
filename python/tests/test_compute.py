"""The computation from Python against qvrtool's, a fault, and computations on two threads."""
import subprocess
import threading

import numpy
import pytest

import qvr2000
from conftest import SOURCE


def step_line(p, s):
    """The line qvrtool compute prints for a step, from the module's figures."""
    if not s.converged:
        return f"step {s.step:2d}  not converged  passes {s.passes:2d}  max|w| -  max|M| -  max|Q| -"
    line = (f"step {s.step:2d}  converged      passes {s.passes:2d}  max|w| {s.max_w:9.6f} m"
            f"  max|M| {s.max_M:10.3f} kNm/m  max|Q| {s.max_Q:10.3f} kN/m")
    for point, force in sorted(s.anchor_forces.items()):
        force = force if round(force, 3) != 0 else 0.0  # qvrtool prints no "-0.000"
        line += f"  anchor {point} {force:9.3f} kN/m"
    return line


def test_every_example_gives_the_output_datafiles_and_figures_of_qvrtool(examples, qvrtool, tmp_path):
    for source in sorted(examples.glob("*.qvr")):
        by_tool, by_module = tmp_path / source.stem / "tool", tmp_path / source.stem / "module"
        by_tool.mkdir(parents=True)
        by_module.mkdir()
        run = subprocess.run([qvrtool, "compute", "--output-dir", by_tool, source],
                             capture_output=True, text=True, check=True)
        p = qvr2000.Problem.open(source)
        r = p.compute()
        assert [step_line(p, s) for s in r.steps if s.computed] == run.stdout.splitlines(), source.name
        written = r.write_output_datafiles(by_module)
        assert len(written) == p.general.NT
        names = sorted(f.name for f in by_tool.iterdir())
        assert names == sorted(f.name for f in by_module.iterdir())
        for name in names:
            assert (by_module / name).read_bytes() == (by_tool / name).read_bytes(), name


def test_the_arrays_hold_every_node_and_element(examples):
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    s = p.compute().steps[1]
    nodes = p.general.NN + 1
    for name in ("z", "w", "M", "Qm", "Qp", "F", "f"):
        assert getattr(s, name).shape == (nodes,), name
    assert s.z[0] == 0.0 and s.z[-1] == pytest.approx(p.Z[-1])
    assert numpy.abs(s.M).max() == pytest.approx(s.max_M)
    for side in (s.left, s.right):
        assert side.stress.shape == side.active.shape == side.passive.shape == (nodes - 1,)
        assert numpy.all(side.active <= side.stress + 1e-9)
        assert numpy.all(side.stress <= side.passive + 1e-9)


def test_the_envelope_bounds_every_step_from_below_and_above(examples):
    p = qvr2000.Problem.open(examples / "Ex2.qvr")
    r = p.compute()
    e = r.envelope
    assert e["steps"] == p.general.NT
    steps = [s for s in r.steps[1:]]
    for name, values in (("w", lambda s: [s.w]), ("M", lambda s: [s.M]), ("Q", lambda s: [s.Qm, s.Qp])):
        every = numpy.array([v for s in steps for v in values(s)])
        assert numpy.array_equal(e[name + "_min"], every.min(axis=0)), name
        assert numpy.array_equal(e[name + "_max"], every.max(axis=0)), name
    # At 7 m step 4 bends the wall one way and step 1 the other.
    at7 = numpy.argmin(numpy.abs(e["z"] - 7.0))
    assert e["M_min"][at7] == pytest.approx(-49.6, abs=0.05)
    assert e["M_max"][at7] == pytest.approx(24.8, abs=0.05)


def test_the_elastic_foundation_of_test_1_moves_its_top_by_two_decimetres(examples):
    r = qvr2000.Problem.open(examples / "Test1.qvr").compute()
    assert r.steps[1].w[0] == pytest.approx(0.2, abs=1e-6)


def test_a_wall_that_nothing_holds_raises_a_computation_fault(examples):
    p = qvr2000.Problem.open(examples / "Test1.qvr")
    for layer in p.layers[0][0]:
        layer.Wd = 0  # step 0: both sides, every step, excavated
    with pytest.raises(qvr2000.ComputationFault) as fault:
        p.compute()
    # It collapses: a wall that does not stand, with the message the program shows.
    assert isinstance(fault.value, qvr2000.WallDoesNotStand)
    assert fault.value.step == 1
    assert str(fault.value) == "loading step 1: Floating point division by zero"
    steps = fault.value.results.steps
    assert steps[0].converged and steps[1].computed and not steps[1].converged and steps[1].w is None


def test_a_fault_proper_is_no_wall_that_does_not_stand(examples):
    p = qvr2000.Problem.open(examples / "Test1.qvr")
    for layer in p.layers[0][0]:
        layer.Dw = 0  # no stroke: the springs' stiffness divides by zero
    with pytest.raises(qvr2000.ComputationFault) as fault:
        p.compute()
    assert not isinstance(fault.value, qvr2000.WallDoesNotStand)
    assert str(fault.value) == "loading step 0: Floating point division by zero"


def test_a_step_that_does_not_converge_has_no_arrays_and_its_old_file_goes(tmp_path):
    p = qvr2000.Problem.open(SOURCE / "tests" / "engine" / "data" / "NoConvergence.qvr")
    r = p.compute()
    s = r.steps[1]
    assert s.computed and not s.converged and s.passes == 25
    assert s.w is None and s.left.stress is None and s.anchor_forces == {}
    assert r.warnings[0].startswith("loading step 1: After 25 iterations no convergence")
    assert not r.all_converged and r.steps[2].converged
    stale = tmp_path / "NoConvergence.1"
    stale.write_text("an older result")
    assert r.write_output_datafiles(tmp_path) == [str(tmp_path / "NoConvergence.2")]
    assert not stale.exists()


def test_the_problem_is_not_changed_by_its_computation(examples):
    p = qvr2000.Problem.open(examples / "Ex4.qvr")
    before = p.copy()
    p.compute()
    assert p == before


def test_two_threads_compute_at_once_what_one_computes_after_the_other(examples):
    problems = [qvr2000.Problem.open(examples / name) for name in ("Ex4.qvr", "Test3.qvr")]
    alone = [p.compute() for p in problems]
    together = [None, None]
    errors = []

    def run(k):
        try:
            for _ in range(20):
                together[k] = problems[k].compute()
        except Exception as error:  # reported below; a thread cannot fail the test itself
            errors.append(error)

    threads = [threading.Thread(target=run, args=(k,)) for k in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    for k, (a, b) in enumerate(zip(alone, together)):
        for sa, sb in zip(a.steps, b.steps):
            for name in ("w", "M", "Qm", "Qp", "F", "f"):
                assert numpy.array_equal(getattr(sa, name), getattr(sb, name)), (k, sa.step, name)
