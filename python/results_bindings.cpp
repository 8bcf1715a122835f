// qvr2000.Results: every step of a computation in memory as numpy arrays, its output datafiles, and the
// minimum length.
#include "python/bindings.h"

#include "engine/computation_results.h"
#include "engine/compute.h"
#include "model/numbers.h"
#include "results/min_length.h"
#include "results/output_datafile.h"
#include "results/safe_file.h"
#include "results/step_overview.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qvr::python {

namespace {

// A computation and the copy of the problem it ran on (with every Fa as its
// magnitude, as the computation leaves it), shared by the views of its steps.
struct ComputedProblem {
    // The keeper holds steps 0..NT only: a study that keeps many results in
    // Python keeps no more than it has.
    explicit ComputedProblem(const ProblemData& computed) : problem(computed), keeper(computed.General.NT) {}
    ProblemData problem;
    ComputationResults keeper;
    std::vector<std::string> warnings;
};
using ComputedPtr = std::shared_ptr<const ComputedProblem>;

// The messages a computation shows besides its results.
class WarningCollector final : public ComputationObserver {
public:
    explicit WarningCollector(std::vector<std::string>& warnings) : warnings_(warnings) {}
    void NoConvergence(int step) override {
        warnings_.push_back(Concat("loading step ", Int(step), ": ", NoConvergenceMessage));
    }
    void ModelNotApplicable() override { warnings_.emplace_back(ModelCheckMessage); }

private:
    std::vector<std::string>& warnings_;
};

struct StepView {
    ComputedPtr c;
    int step;
    [[nodiscard]] bool Has() const { return c->keeper.Has(step); }
    [[nodiscard]] const StepResults& Results() const { return c->keeper.Step(step); }
    [[nodiscard]] const StepSummary& Summary() const { return c->keeper.summary.steps[step]; }
    [[nodiscard]] int Nodes() const { return c->problem.General.NN + 1; }
};

struct SideView {
    ComputedPtr c;
    int step;
    Side side;
};

// A copy of the first count values, as a numpy array of its own.
py::array_t<double> Array(const double* values, int count) {
    py::array_t<double> array(count);
    std::memcpy(array.mutable_data(), values, sizeof(double) * static_cast<std::size_t>(count));
    return array;
}

// The node array of a step, or None when the step has no results.
py::object NodeArray(const StepView& v, const double* (*pick)(const StepResults&)) {
    if (!v.Has()) return py::none();
    return Array(pick(v.Results()), v.Nodes());
}

py::object SideArray(const SideView& v, const double* (*pick)(const SideStresses&)) {
    if (!v.c->keeper.Has(v.step)) return py::none();
    return Array(pick(v.c->keeper.Step(v.step).Sides[Index(v.side)]), v.c->problem.General.NN);
}

// The stresses and limits of one side's soil in one step.
void BindSideStresses(py::module_& m) {
    py::class_<SideView> side(m, "SideStresses",
                              "The horizontal effective stresses of the soil of one side on every element "
                              "0..NN-1, at the element's mid-point, in kPa (None when the step has no "
                              "results).");
    side.def_property_readonly(
        "stress",
        [](const SideView& v) { return SideArray(v, [](const SideStresses& s) { return +s.Stress; }); },
        "The stress the spring carries at the converged displacements, kPa.");
    side.def_property_readonly(
        "active",
        [](const SideView& v) { return SideArray(v, [](const SideStresses& s) { return +s.Active; }); },
        "The active minimum Sa, kPa.");
    side.def_property_readonly(
        "passive",
        [](const SideView& v) { return SideArray(v, [](const SideStresses& s) { return +s.Passive; }); },
        "The passive maximum Sp, kPa.");
    side.def_property_readonly(
        "z",
        [](const SideView& v) -> py::object {
            if (!v.c->keeper.Has(v.step)) return py::none();
            const StepResults& r = v.c->keeper.Step(v.step);
            const int elements = v.c->problem.General.NN;
            py::array_t<double> mid(elements);
            double* out = mid.mutable_data();
            for (int e = 0; e < elements; ++e) out[e] = 0.5 * (r.z[e] + r.z[e + 1]);
            return mid;
        },
        "Depth of the mid-point of every element, m.");
    side.def_property_readonly(
        "side", [](const SideView& v) { return v.side; }, "The side of the wall.");
}

void BindSteps(py::module_& m) {
    BindSideStresses(m);
    py::class_<StepView> step(m, "StepResult",
                              "The results of one loading step. The arrays are numpy copies over the nodes "
                              "0..NN (None when the step did not converge or was not reached).");
    step.def_property_readonly(
        "step", [](const StepView& v) { return v.step; }, "The loading step.");
    step.def_property_readonly(
        "computed", [](const StepView& v) { return v.Summary().computed; },
        "The computation reached the step.");
    step.def_property_readonly(
        "converged", [](const StepView& v) { return v.Summary().converged; },
        "No spring and no anchor changed its branch within 25 passes.");
    step.def_property_readonly(
        "passes", [](const StepView& v) { return v.Summary().passes; }, "Passes of the plastic iteration.");
    step.def_property_readonly(
        "max_w", [](const StepView& v) { return v.Summary().maxW; }, "Largest |w| over the nodes, m.");
    step.def_property_readonly(
        "max_M", [](const StepView& v) { return v.Summary().maxM; }, "Largest |M| over the nodes, kNm/m.");
    step.def_property_readonly(
        "max_Q", [](const StepView& v) { return v.Summary().maxQ; }, "Largest |Q| over the nodes, kN/m.");
    step.def_property_readonly(
        "anchor_forces",
        [](const StepView& v) {
            py::dict forces;
            const StepSummary& s = v.Summary();
            for (int j = 0; j <= v.c->problem.General.NL; ++j)
                if (s.converged && s.hasAnchor[j]) forces[py::int_(j)] = s.anchorForce[j];
            return forces;
        },
        "Force of the anchor of each point that has one, {point: kN/m to the right}.");
    struct NodeField {
        const char* name;
        const double* (*pick)(const StepResults&);
        const char* doc;
    };
    const NodeField fields[] = {
        {"z", [](const StepResults& r) { return +r.z; }, "Depth of the node, m."},
        {"w", [](const StepResults& r) { return +r.w; }, "Lateral displacement, m, positive to the right."},
        {"M", [](const StepResults& r) { return +r.M; }, "Bending moment, kNm/m."},
        {"Qm", [](const StepResults& r) { return +r.QMinus; }, "Shear force just above the node (Q-), kN/m."},
        {"Qp", [](const StepResults& r) { return +r.QPlus; }, "Shear force just below the node (Q+), kN/m."},
        {"F", [](const StepResults& r) { return +r.F; },
         "Concentrated force on the wall at the node (anchors, given forces), kN/m."},
        {"f", [](const StepResults& r) { return +r.f; },
         "Resultant soil pressure on the element above the node, kN/m2, positive to the right."},
    };
    for (const NodeField& field : fields) {
        const auto pick = field.pick;
        step.def_property_readonly(
            field.name, [pick](const StepView& v) { return NodeArray(v, pick); }, field.doc);
    }
    step.def_property_readonly(
        "left",
        [](const StepView& v) {
            return SideView{v.c, v.step, Side::Left};
        },
        "Stresses and limits of the left side's soil (SideStresses).");
    step.def_property_readonly(
        "right",
        [](const StepView& v) {
            return SideView{v.c, v.step, Side::Right};
        },
        "Stresses and limits of the right side's soil (SideStresses).");
    step.def("__repr__", [](const StepView& v) {
        const StepSummary& s = v.Summary();
        if (!s.converged)
            return Concat("<StepResult ", Int(v.step), ": ", s.computed ? "not converged" : "not reached",
                          ">");
        return Concat("<StepResult ", Int(v.step), ": converged in ", Int(s.passes), " passes, max|w| ",
                      Fixed(s.maxW, 0, 6), " m, max|M| ", Fixed(s.maxM, 0, 3), " kNm/m>");
    });
}

py::list WriteOutputDatafiles(const ComputedPtr& c, const py::object& folderObject) {
    const std::string folder =
        py::str(py::module_::import("os").attr("fspath")(folderObject)).cast<std::string>();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        PyErr_SetString(PyExc_OSError, Concat("'", folder, "' is not a folder.").c_str());
        throw py::error_already_set();
    }
    // As qvrtool compute writes them: every step is either written whole or
    // has no file (an older file of the name would pass for results of this
    // computation), whatever became of the steps before it; the failures are
    // raised together once every step has been seen to.
    const DatafileName first = OutputDatafileName(c->problem.General.FileName.view(), 1);
    RemoveStaleOutputTemporaries(folder, first.view().substr(0, first.view().rfind('.')));
    py::list written;
    std::string failures;
    for (int s = 1; s <= c->problem.General.NT; ++s) {
        const std::string path = OutputDatafilePath(folder, c->problem, s);
        if (!c->keeper.Has(s)) {
            RemoveOutputDatafile(path);
            continue;
        }
        if (!WriteOutputDatafile(path, c->keeper.Step(s), c->problem.General.NN)) {
            failures +=
                Concat(failures.empty() ? "" : "\n", path, ": ", NoResultsReason(StepOutput::NotWritten));
            continue;
        }
        written.append(path);
    }
    if (!failures.empty()) {
        PyErr_SetString(PyExc_OSError, failures.c_str());
        throw py::error_already_set();
    }
    return written;
}

// One row per node of every step that has results: step, node and the node figures.
py::object ResultsFrame(const ComputedPtr& c) {
    const std::vector<std::string> columns = {"step", "node", "z", "w", "M", "Qm", "Qp", "F", "f"};
    py::list rows;
    for (int s = 0; s <= c->problem.General.NT; ++s) {
        if (!c->keeper.Has(s)) continue;
        const StepResults& r = c->keeper.Step(s);
        for (int k = 0; k <= c->problem.General.NN; ++k) {
            py::dict row;
            row["step"] = s;
            row["node"] = k;
            const double values[] = {r.z[k], r.w[k], r.M[k], r.QMinus[k], r.QPlus[k], r.F[k], r.f[k]};
            for (std::size_t v = 0; v < std::size(values); ++v) row[py::str(columns[v + 2])] = values[v];
            rows.append(row);
        }
    }
    return Table(rows, columns);
}

void BindComputation(py::module_& m) {
    py::class_<ComputedProblem, std::shared_ptr<ComputedProblem>> cls(
        m, "Results",
        "Every loading step of one computation (Problem.compute()), kept in memory: steps[s] for s = 0..NT.");
    cls.def_property_readonly(
        "steps",
        [](const ComputedPtr& c) {
            py::list steps;
            for (int s = 0; s <= c->problem.General.NT; ++s) steps.append(py::cast(StepView{c, s}));
            return steps;
        },
        "StepResult of every step 0..NT.");
    cls.def_property_readonly(
        "all_converged",
        [](const ComputedPtr& c) { return c->keeper.summary.AllConverged(c->problem.General.NT); },
        "Every step 0..NT converged.");
    cls.def_property_readonly(
        "warnings", [](const ComputedPtr& c) { return c->warnings; },
        "The messages of the computation (no convergence in a step, model not applicable).");
    cls.def_property_readonly(
        "envelope",
        [](const ComputedPtr& c) -> py::object {
            auto envelope = std::make_unique<Envelope>();
            const int nn = c->problem.General.NN;
            if (!BuildEnvelope(c->keeper, c->problem.General.NT, nn, *envelope)) return py::none();
            py::dict d;
            d["z"] = Array(envelope->z, nn + 1);
            d["w_min"] = Array(envelope->wMin, nn + 1);
            d["w_max"] = Array(envelope->wMax, nn + 1);
            d["M_min"] = Array(envelope->MMin, nn + 1);
            d["M_max"] = Array(envelope->MMax, nn + 1);
            d["Q_min"] = Array(envelope->QMin, nn + 1);
            d["Q_max"] = Array(envelope->QMax, nn + 1);
            d["steps"] = envelope->steps;
            return d;
        },
        "The envelope over the steps 1..NT with results: a dict of numpy arrays over the nodes, z and the "
        "smallest and largest w (m), M (kNm/m) and Q (kN/m, over Q- and Q+) any step reached at each node "
        "(w_min, w_max, M_min, M_max, Q_min, Q_max), and the number of steps in it; None when no step has "
        "results.");
    cls.def("write_output_datafiles", &WriteOutputDatafiles, py::arg("folder"),
            "Writes the output datafile of every converged step 1..NT into folder, named after the problem's "
            "file_name (NAME.1, NAME.2, ...) and byte for byte as qvrtool compute writes them; the file of a "
            "step without results is removed. Returns the paths written. A file that cannot be written is "
            "removed too and the other steps are still written; then OSError names every such file.");
    cls.def(
        "to_dataframe", &ResultsFrame,
        "One row per node of every step with results: step, node, z, w, M, Qm, Qp, F, f (units as the "
        "StepResult arrays). A pandas.DataFrame when pandas is installed, else a list of one dict per row.");
    cls.def("__repr__", [](const ComputedPtr& c) {
        return Concat("<qvr2000.Results of '", c->problem.General.ProblemName.view(), "': steps 0..",
                      Int(c->problem.General.NT),
                      c->keeper.summary.AllConverged(c->problem.General.NT) ? ", all converged>"
                                                                            : ", not all converged>");
    });
}

const char* OutcomeName(MinimumLengthOutcome outcome) {
    switch (outcome) {
    case MinimumLengthOutcome::Found:
        return "found";
    case MinimumLengthOutcome::StandsAtShortest:
        return "stands at shortest";
    case MinimumLengthOutcome::NeverStands:
        break;
    }
    return "never stands";
}

struct MinimumLengthAnswer {
    MinimumLengthResult result;
    std::string report;
};

void BindMinimumLength(py::module_& m) {
    py::class_<MinimumLengthAnswer> cls(
        m, "MinimumLength", "The shortest wall that stands (Problem.min_length()); lengths in m.");
    cls.def_property_readonly(
        "outcome", [](const MinimumLengthAnswer& a) { return OutcomeName(a.result.outcome); },
        "\"found\", \"stands at shortest\" (down to the deepest layer 1 mm thick) or \"never stands\".");
    cls.def_property_readonly(
        "length", [](const MinimumLengthAnswer& a) { return a.result.length; },
        "The shortest length found standing.");
    cls.def_property_readonly(
        "failed_length", [](const MinimumLengthAnswer& a) { return a.result.failedLength; },
        "The longest length found not standing below it.");
    cls.def_property_readonly(
        "present_length", [](const MinimumLengthAnswer& a) { return a.result.presentLength; },
        "The length of the problem, Z[NL].");
    cls.def_property_readonly(
        "factor", [](const MinimumLengthAnswer& a) { return a.result.factor; },
        "The factor on the embedment below the deepest excavation.");
    cls.def_property_readonly(
        "factored_length",
        [](const MinimumLengthAnswer& a) -> py::object {
            if (!a.result.factorApplies) return py::none();
            return py::float_(a.result.factoredLength);
        },
        "The length with factor on the embedment below the deepest excavation (None when there is none).");
    cls.def_property_readonly(
        "factored_stands",
        [](const MinimumLengthAnswer& a) { return a.result.factorApplies && a.result.factoredStands; },
        "The wall of the factored length stands.");
    cls.def_property_readonly(
        "excavation_depth", [](const MinimumLengthAnswer& a) { return a.result.excavation.depth; },
        "Depth of the deepest excavated layer's bottom (0: none).");
    cls.def_property_readonly(
        "computations", [](const MinimumLengthAnswer& a) { return a.result.computations; },
        "How many computations the search ran.");
    cls.def_property_readonly(
        "report", [](const MinimumLengthAnswer& a) { return a.report; },
        "The report, as qvrtool min-length prints it.");
    cls.def("__str__", [](const MinimumLengthAnswer& a) { return a.report; });
    cls.def("__repr__", [](const MinimumLengthAnswer& a) {
        return Concat("<qvr2000.MinimumLength ", OutcomeName(a.result.outcome), ": ",
                      Fixed(a.result.length, 0, 3), " m>");
    });
}

}  // namespace

py::object Compute(const ProblemData& problem) {
    // Copied while the GIL keeps other threads off the problem.
    auto c = std::make_shared<ComputedProblem>(problem);
    {
        py::gil_scoped_release release;
        // One engine state per thread, kept from one computation to the next.
        thread_local const std::unique_ptr<EngineState> engine = std::make_unique<EngineState>();
        WarningCollector warnings(c->warnings);
        (void)ComputeProblem(c->problem, *engine, c->keeper, &warnings);
    }
    const ComputationSummary& summary = c->keeper.summary;
    if (!summary.Completed()) {
        py::dict attributes;
        attributes["step"] = summary.faultStep;
        // The steps before the fault, for a look at how the wall got there.
        attributes["results"] = py::cast(std::shared_ptr<ComputedProblem>(c));
        const Errors& errors = ModuleErrors();
        Raise(summary.DoesNotStand() ? errors.doesNotStand : errors.computation,
              Concat(summary.FaultPlace(), ": ", summary.Message()), attributes);
    }
    return py::cast(std::shared_ptr<ComputedProblem>(std::move(c)));
}

py::object MinimumLength(const ProblemData& problem, double factor) {
    if (!(factor >= 1.0 && factor <= 10.0)) throw py::value_error("factor must be a number from 1 to 10");
    auto copy = std::make_unique<ProblemData>(problem);
    auto answer = std::make_unique<MinimumLengthAnswer>();
    {
        py::gil_scoped_release release;
        answer->result = FindMinimumLength(*copy, factor);
        answer->report = MinimumLengthReport(*copy, answer->result);
    }
    return py::cast(std::move(answer));
}

void BindResults(py::module_& m) {
    BindSteps(m);
    BindComputation(m);
    BindMinimumLength(m);
}

}  // namespace qvr::python
