# The Python side of the module qvr2000: its version, readable reprs of the
# table views, units on the results' table and plots of the results with
# matplotlib. The module runs this text in its own namespace when it is
# imported (python/extras_bindings.cpp), so what it defines is qvr2000's own.

__version__ = "@PROJECT_VERSION@"

# Units of the columns of Results.to_dataframe() and of the StepResult arrays.
RESULT_UNITS = {"step": "", "node": "", "z": "m", "w": "m", "M": "kNm/m", "Qm": "kN/m", "Qp": "kN/m",
                "F": "kN/m", "f": "kN/m2", "initial": ""}


def _layer_table_repr(self):
    side = self["left"]
    return (f"<qvr2000.LayerTable: sides left, right, steps 0..{len(side) - 1}, "
            f"layers 1..{len(side[0])}; layers[side][step][layer]>")


def _side_layers_repr(self):
    return f"<qvr2000.SideLayers: steps 0..{len(self) - 1}, layers 1..{len(self[0])}; [step][layer]>"


def _step_layers_repr(self):
    first = self[1]
    return (f"<qvr2000.StepLayers: {first.side.name.lower()} side, step {first.step}, "
            f"layers 1..{len(self)}>")


def _anchor_table_repr(self):
    return (f"<qvr2000.AnchorTable: steps 0..{len(self) - 1}, points 0..{len(self[0]) - 1}; "
            f"anchors[step][point]>")


def _step_anchors_repr(self):
    rows = [a for a in self if a.Fa != 0 or a.Fx != 0]
    shown = ", ".join(repr(a) for a in rows) if rows else "no anchor or force"
    return f"<qvr2000.StepAnchors: points 0..{len(self) - 1}: {shown}>"


def _axial_table_repr(self):
    return f"<qvr2000.AxialTable: steps 0..{len(self) - 1}; axial[step]>"


def _profile_table_repr(self):
    return f"<qvr2000.ProfileTable: profiles 1..{len(self)}; profiles[number]>"


def _design_repr(self):
    if not self.given:
        return "<qvr2000.DesignData: none given>"
    return (f"<qvr2000.DesignData: approach {self.approach}, steel {self.steel} (fy {self.fy:g} MPa, "
            f"gamma_M0 {self.gamma_M0:g}), over-dig {'on' if self.overdig else 'off'}>")


def _side_stresses_repr(self):
    if self.z is None:
        return f"<qvr2000.SideStresses: {self.side.name.lower()} side, no results>"
    return (f"<qvr2000.SideStresses: {self.side.name.lower()} side, {len(self.z)} elements; "
            f"stress, active, passive (kPa) at z (m)>")


_frame = Results.to_dataframe  # noqa: F821 (the module defines Results before this runs)


def _results_to_dataframe(self):
    """One row per node of every step with results: step, node, z (m), w (m), M (kNm/m),
    Qm and Qp (kN/m, the shear force just above and just below the node), F (kN/m), f (kN/m2),
    and initial, True for step 0 (the initial state before the first loading step).

    A pandas.DataFrame when pandas is installed, its units in attrs["units"]; else a list of one
    dict per row (qvr2000.RESULT_UNITS gives the units)."""
    frame = _frame(self)
    if isinstance(frame, list):
        for row in frame:
            row["initial"] = row["step"] == 0
        return frame
    frame["initial"] = frame["step"] == 0
    frame.attrs["units"] = dict(RESULT_UNITS)
    return frame


# What each figure of a plot draws: the StepResult array, its label with unit.
_FIGURES = {"w": ("w", "w (m)"), "M": ("M", "M (kNm/m)"), "Q": ("Qm", "Q (kN/m)"),
            "f": ("f", "f (kN/m2)")}


def _pyplot():
    try:
        import matplotlib.pyplot as plt
    except ImportError as error:
        raise ImportError("plotting needs matplotlib (Debian: python3-matplotlib)") from error
    return plt


def _axes(figures, ax):
    unknown = [c for c in figures if c not in _FIGURES]
    if unknown or not figures:
        raise ValueError(f"figures takes the letters w, M, Q and f, not {figures!r}")
    plt = _pyplot()
    if ax is None:
        fig, axes = plt.subplots(1, len(figures), sharey=True, figsize=(3 * len(figures), 5),
                                 squeeze=False)
        axes = list(axes[0])
    else:
        axes = list(ax) if hasattr(ax, "__len__") else [ax]
        if len(axes) != len(figures):
            raise ValueError(f"ax: {len(figures)} axes needed, one a figure, not {len(axes)}")
        fig = axes[0].figure
    axes[0].set_ylabel("z (m)")
    for a in axes:
        a.axvline(0.0, color="0.6", linewidth=0.8)
    if not axes[0].yaxis_inverted():
        axes[0].invert_yaxis()  # depth downwards, as the program draws it
    return fig, axes


def _results_plot(self, steps=None, figures="wMQf", ax=None):
    """Plots w, M, Q and f against depth for the steps (default: every step 1..NT with results),
    one axes a letter of figures, depth downwards; returns the matplotlib Figure.

    Signs as everywhere in the program: w, Q and f positive to the right, M positive with
    tension on the right side. ax: the axes to draw on, one a letter (default: a new figure)."""
    chosen = [s for s in self.steps[1:] if s.computed] if steps is None else [self.steps[s] for s in steps]
    fig, axes = _axes(figures, ax)
    for a, letter in zip(axes, figures):
        array, label = _FIGURES[letter]
        for s in chosen:
            if s.computed:
                a.plot(getattr(s, array), s.z, label=f"step {s.step}")
        a.set_xlabel(label)
    if chosen:
        axes[-1].legend(loc="best", fontsize="small")
    return fig


def _results_plot_envelope(self, figures="wMQ", ax=None):
    """Plots the envelope of w, M and Q over the steps with results (the smallest and the largest
    value any step reaches at each node) against depth; returns the matplotlib Figure.
    Raises ValueError when no step has results."""
    if "f" in figures:
        raise ValueError("the envelope has w, M and Q only")
    envelope = self.envelope
    if envelope is None:
        raise ValueError("no step has results: there is no envelope")
    fig, axes = _axes(figures, ax)
    for a, letter in zip(axes, figures):
        _, label = _FIGURES[letter]
        a.plot(envelope[f"{letter}_min"], envelope["z"], label="smallest")
        a.plot(envelope[f"{letter}_max"], envelope["z"], label="largest")
        a.set_xlabel(label)
    axes[-1].legend(loc="best", fontsize="small")
    fig.suptitle(f"envelope of {envelope['steps']} steps")
    return fig


# The module defines these classes before this text runs.
for _cls, _name, _function in [
        (Results, "to_dataframe", _results_to_dataframe), (Results, "plot", _results_plot),  # noqa: F821
        (Results, "plot_envelope", _results_plot_envelope), (LayerTable, "__repr__", _layer_table_repr),  # noqa: F821
        (SideLayers, "__repr__", _side_layers_repr), (StepLayers, "__repr__", _step_layers_repr),  # noqa: F821
        (AnchorTable, "__repr__", _anchor_table_repr), (StepAnchors, "__repr__", _step_anchors_repr),  # noqa: F821
        (AxialTable, "__repr__", _axial_table_repr), (ProfileTable, "__repr__", _profile_table_repr),  # noqa: F821
        (DesignData, "__repr__", _design_repr), (SideStresses, "__repr__", _side_stresses_repr)]:  # noqa: F821
    setattr(_cls, _name, _function)
del _cls, _name, _function
