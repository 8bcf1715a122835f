"""Damaged inputs from outside: a pickled problem whose bytes were changed is refused with a message or
taken as a sound problem, never crashing the interpreter; outputs written whole or not at all; options
refused as the command line refuses them."""
import math
import pickle
import subprocess
import sys
import textwrap

import pytest

import qvr2000


def design_problem(examples):
    p = qvr2000.Problem.open(examples / "Ex2.qvr")
    p.design.set_layer(1, 30.0)
    p.design.set_anchor(1, 2.0, 10.0, 500.0)
    p.design.steel = "S430GP"
    p.design.approach = "DA2"
    return p


def place_of(p, change):
    """The first byte of the state that changes when change(copy of p) is applied."""
    state = p.__getstate__()
    other = qvr2000.Problem.from_text(p.to_text())
    assert other.__getstate__() == state
    change(other)
    changed = other.__getstate__()
    return next(i for i in range(len(state)) if state[i] != changed[i])


def with_byte(p, at, value):
    state = bytearray(p.__getstate__())
    state[at] = value
    data = pickle.dumps(p)
    return data.replace(p.__getstate__(), bytes(state))


def test_a_pickle_with_a_choice_or_flag_out_of_range_raises_value_error(examples):
    p = design_problem(examples)
    steel = place_of(p, lambda o: setattr(o.design, "steel", "S355GP"))
    approach = place_of(p, lambda o: setattr(o.design, "approach", "DA3"))
    overdig = place_of(p, lambda o: setattr(o.design, "overdig", False))
    for at, value, message in [
        (steel, 255, "steel grade 255 lies outside 0..5"),
        (steel, 6, "steel grade 6 lies outside 0..5"),
        (steel + 3, 0x80, "steel grade -2147483643 lies outside 0..5"),
        (approach, 200, "design approach 200 lies outside 0..3"),
        (approach, 4, "design approach 4 lies outside 0..3"),
        (overdig, 2, "over-dig flag is 2, neither 0 nor 1"),
    ]:
        with pytest.raises(ValueError, match=message):
            pickle.loads(with_byte(p, at, value))
    # The places are right: the same bytes with a value in range are taken.
    assert pickle.loads(with_byte(p, steel, 0)).design.steel == "S240GP"
    assert pickle.loads(with_byte(p, approach, 0)).design.approach == "DA1"


def test_random_flips_of_a_pickle_never_crash(examples, tmp_path):
    # In a child interpreter, so that a crash fails this test rather than ending the run.
    source = tmp_path / "flips.py"
    source.write_text(textwrap.dedent(f"""
        import pickle, random, sys
        sys.path[:0] = {sys.path!r}
        import qvr2000
        p = qvr2000.Problem.open({str(examples / "Ex2.qvr")!r})
        p.design.set_layer(1, 30.0)
        p.design.set_anchor(1, 2.0, 10.0, 500.0)
        state = p.__getstate__()
        data = pickle.dumps(p)
        draw = random.Random(33)
        taken = refused = 0
        for _ in range(5000):
            forged = bytearray(state)
            for _ in range(draw.randint(1, 5)):
                forged[draw.randrange(len(forged))] = draw.randrange(256)
            try:
                q = pickle.loads(data.replace(state, bytes(forged)))
                q.to_text()
                taken += 1
            except ValueError as e:
                assert str(e), "a refusal without a message"
                refused += 1
        print(taken, refused)
    """))
    run = subprocess.run([sys.executable, str(source)], capture_output=True, text=True, timeout=250)
    assert run.returncode == 0, run.stderr[-2000:]
    taken, refused = map(int, run.stdout.split())
    assert taken + refused == 5000 and refused > 0


def test_output_datafiles_are_each_written_or_gone_and_keep_their_mode(examples, tmp_path):
    r = qvr2000.Problem.open(examples / "Ex2.qvr").compute()
    for step in (1, 3, 4):
        (tmp_path / f"Ex2.{step}").write_text("an older computation's file\n")
    (tmp_path / "Ex2.1").chmod(0o600)
    (tmp_path / "Ex2.2").mkdir()  # the file of step 2 cannot be written
    with pytest.raises(OSError, match=r"Ex2\.2: Unable to write datafile\.$") as failed:
        r.write_output_datafiles(tmp_path)
    assert "Ex2.3" not in str(failed.value)
    for step in (1, 3, 4):  # the steps after the failure are written as well
        assert (tmp_path / f"Ex2.{step}").read_bytes().startswith(b"########################\r\n"), step
    assert (tmp_path / "Ex2.1").stat().st_mode & 0o777 == 0o600
    assert (tmp_path / "Ex2.2").is_dir()


@pytest.mark.parametrize("distance, quoted", [(math.inf, "inf"), (1e300, "1e300"), (-1.0, "-1"), (1000.5, "1000.5")])
def test_a_shift_the_command_line_refuses_is_refused_with_its_message(examples, qvrtool, distance, quoted):
    p = qvr2000.Problem.open(examples / "Ex2.qvr")
    with pytest.raises(ValueError) as refused:
        p.sensitivity(shift={"Zw:right": distance})
    run = subprocess.run([str(qvrtool), "sensitivity", str(examples / "Ex2.qvr"), "--shift", f"Zw:right={quoted}"],
                         capture_output=True, text=True)
    assert run.returncode == 2
    why = run.stderr.split("--shift takes ")[1].split(", not ")[0]
    assert str(refused.value).startswith(f"shift takes {why}, not Zw:right=")
