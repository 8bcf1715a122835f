"""The module's version, reprs, the units of the results' table and the plots."""
import re

import pytest

import qvr2000


def test_version_is_the_projects():
    assert re.fullmatch(r"\d+\.\d+(\.\d+)?", qvr2000.__version__)


def test_every_view_prints_what_it_is_not_an_address(examples):
    p = qvr2000.Problem.open(examples / "Ex2.qvr")
    r = p.compute()
    views = [p, p.general, p.layers, p.layers["left"], p.layers["right"][2], p.layers["left"][2][3],
             p.anchors, p.anchors[2], p.anchors[2][1], p.axial, p.axial[1], p.profiles, p.profiles[1],
             p.design, r, r.steps[4], r.steps[4].left, r.steps[4].right]
    for view in views:
        assert " at 0x" not in repr(view), repr(view)
    assert repr(p.layers) == "<qvr2000.LayerTable: sides left, right, steps 0..4, layers 1..5; " \
                             "layers[side][step][layer]>"
    assert repr(p.layers["right"][2]) == "<qvr2000.StepLayers: right side, step 2, layers 1..5>"
    # The anchor placed in step 2 is named; the steps before it have none.
    assert "point=1" in repr(p.anchors[2]) and "no anchor" in repr(p.anchors[1])
    assert repr(r.steps[4].left).startswith("<qvr2000.SideStresses: left side, 240 elements")
    assert repr(p.design) == "<qvr2000.DesignData: none given>"
    designed = qvr2000.Problem.open(examples.parent / "docs" / "design" / "Ex2-design.qvr")
    assert "steel S355GP (fy 355 MPa" in repr(designed.design)


def test_results_table_carries_its_units_and_marks_the_initial_state(examples, monkeypatch):
    p = qvr2000.Problem.open(examples / "Test3.qvr")
    r = p.compute()
    pandas = pytest.importorskip("pandas")
    frame = r.to_dataframe()
    assert isinstance(frame, pandas.DataFrame)
    assert frame.attrs["units"]["M"] == "kNm/m" and frame.attrs["units"]["f"] == "kN/m2"
    assert set(frame.attrs["units"]) == set(frame.columns)
    assert list(frame.initial) == list(frame.step == 0)
    assert frame[~frame.initial].step.min() == 1
    monkeypatch.setitem(__import__("sys").modules, "pandas", None)
    rows = r.to_dataframe()
    assert rows[0]["initial"] is True and rows[-1]["initial"] is False


def test_plots_draw_each_figure_of_each_step_depth_downwards(examples):
    pytest.importorskip("matplotlib")
    import matplotlib
    matplotlib.use("Agg")
    p = qvr2000.Problem.open(examples / "Ex2.qvr")
    r = p.compute()
    fig = r.plot(steps=[2, 4], figures="wM")
    w_axes, m_axes = fig.axes
    assert [line.get_label() for line in m_axes.get_lines() if line.get_label().startswith("step")] == \
        ["step 2", "step 4"]
    step4 = [line for line in m_axes.get_lines() if line.get_label() == "step 4"][0]
    assert max(abs(step4.get_xdata())) == pytest.approx(r.steps[4].max_M)
    assert w_axes.yaxis_inverted() and w_axes.get_xlabel() == "w (m)"
    assert len(r.plot().axes) == 4  # w, M, Q and f of every step with results
    env = r.plot_envelope(figures="M")
    smallest, largest = [line for line in env.axes[0].get_lines() if line.get_label() in ("smallest", "largest")]
    assert min(smallest.get_xdata()) == pytest.approx(r.envelope["M_min"].min())
    assert max(largest.get_xdata()) == pytest.approx(r.envelope["M_max"].max())
    for bad in ({"figures": "x"}, {"figures": ""}):
        with pytest.raises(ValueError):
            r.plot(**bad)
    with pytest.raises(ValueError):
        r.plot_envelope(figures="f")
    matplotlib.pyplot.close("all")
