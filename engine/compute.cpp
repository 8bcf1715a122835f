// The loading steps and their plastic iteration, reported to an observer.
#include "engine/compute.h"

#include "engine/anchors.h"
#include "engine/beam.h"
#include "engine/energy.h"
#include "engine/soil.h"
#include "engine/step_results.h"
#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qvr {

namespace {

class Computation {
public:
    Computation(ProblemData& problem, EngineState& engine, ComputationObserver& observer)
        : problem_(problem), engine_(engine), observer_(observer) {}

    void Run(ComputationSummary& summary) {
        summary_ = &summary;
        const GeneralData& g = problem_.General;
        ResetEngineState(engine_);
        if (Stop(BuildMesh(problem_, engine_))) return;
        for (step_ = 0; step_ <= g.NT; ++step_) {
            StepSummary& report = summary.steps[step_];
            report.computed = true;
            Notify([&] { observer_.StepStarted(step_); });
            KeepLimitsOfUnchangedSides(problem_, engine_, step_);
            // Where the step starts from: the state of the last converged step.
            std::copy_n(engine_.Results.M, g.NN + 1, engine_.Settle.StartM);
            std::copy_n(engine_.Results.w, g.NN + 1, engine_.Settle.StartW);
            FloatingPointFault failed = FloatingPointFault::None;  // of a pass that found no solution
            for (int pass = 1; pass <= IterationLimit; ++pass) {
                report.passes = pass;
                // After a solution the springs and anchors were evaluated at
                // the displacements a new pass starts from; evaluating them
                // again would give the same branches, forces and counts.
                if ((step_ == 0 || pass == 1) && !Evaluate()) return;
                if (step_ > 0) {
                    const int plastic = engine_.PlasticSprings;
                    Notify([&] { observer_.PlasticSpringsCounted(plastic); });
                    if (Stop(AssembleSystem(problem_, engine_, step_))) return;
                    failed = SolvePass();
                    if (failed != FloatingPointFault::None) break;
                    if (!Evaluate()) return;
                }
                if (engine_.StateChanges == 0) {
                    report.converged = true;
                    break;
                }
            }
            // A pass that meets a mechanism in its branch assignment says
            // nothing yet about the wall: the step's state is the minimiser
            // of its energy, sought now. Only when there is none does the
            // pass's fault end the computation.
            if (failed != FloatingPointFault::None) {
                const SettleOutcome outcome = Settle(report);
                if (outcome == SettleOutcome::Stopped) return;
                if (outcome == SettleOutcome::NoMinimum || outcome == SettleOutcome::Undecided) {
                    (void)Stop(failed);
                    summary.noMinimum = outcome == SettleOutcome::NoMinimum;
                    return;
                }
            }
            if (report.converged) {
                if (!FinishStep(report)) return;
            } else {
                Notify([&] { observer_.NoConvergence(step_); });
            }
        }
    }

private:
    bool Stop(FloatingPointFault fault) {
        if (fault == FloatingPointFault::None) return false;
        summary_->termination = ComputationSummary::Termination::FaultStopped;
        summary_->fault = fault;
        summary_->faultStep = step_;
        return true;
    }

    // M and w of the solved rows into the results.
    void TakeSolution() {
        for (int r = 0; r <= problem_.General.NN; ++r) {
            engine_.Results.M[r] = engine_.System.Rows[r].b[0];
            engine_.Results.w[r] = engine_.System.Rows[r].b[1];
        }
    }

    // The solution of the system as assembled, taken into the results when
    // it is one. A solution is one only when it balances the forces that
    // act: a mechanism's system, solved all the same, leaves them out of
    // balance, or balances them with a displacement so large that its
    // rounding does not cancel.
    FloatingPointFault SolvePass() {
        const FloatingPointFault fault = SolveBeamSystem(problem_, engine_, step_);
        if (fault != FloatingPointFault::None) return fault;
        TakeSolution();
        if (CheckEquilibrium(problem_, engine_, step_).Balanced()) return FloatingPointFault::None;
        ClearFaultFlags();
        return FloatingPointFault::DivisionByZero;
    }

    enum class SettleOutcome { Converged, NoMinimum, Undecided, Stopped };
    enum class Descent { Moved, Level, Unbounded };

    // The minimisation of the step's energy from the state the step started
    // from, the last that converged: a semismooth Newton method with an
    // exact line search. The energy is convex, piecewise quadratic and once
    // continuously differentiable; its pieces are the branch assignments of
    // the springs and anchors. From each state the direction goes to the
    // solution of the step's own system with the branches of the state (the
    // minimiser of the piece's quadratic), and the state moves to the exact
    // minimum of the energy along it, found among the breakpoints where a
    // spring or an anchor reaches or leaves a limit. Where the branches leave
    // the wall a mechanism (no two places hold it elastically), the direction
    // is the rigid motion of that mechanism along which the energy falls:
    // either a spring or an anchor takes it up somewhere ahead, or the
    // energy falls without bound along a direction of zero curvature, and
    // that proves the wall does not stand. A mechanism whose loads balance
    // along it takes the direction of the system whose plastic branches keep
    // a small stiffness. The first state whose own solution changes no
    // branch ends the step as a pass of the plain iteration would. The
    // results are those the plain iteration left when no minimum exists.
    SettleOutcome Settle(StepSummary& report) {
        const int NN = problem_.General.NN;
        SettleWorkspace& s = engine_.Settle;
        ResultsStore& results = engine_.Results;
        ClearFaultFlags();
        std::copy_n(results.M, NN + 1, s.EndM);
        std::copy_n(results.w, NN + 1, s.EndW);
        std::copy_n(s.StartM, NN + 1, results.M);
        std::copy_n(s.StartW, NN + 1, results.w);
        // The last solution holds the curvature of its displacements; its end
        // moments must be this step's, up to the rounding of the solution,
        // for the moments to follow the displacements along a search.
        const double MA = problem_.Axial[step_].MA;
        double largest = std::fabs(MA);
        for (int r = 0; r <= NN; ++r) largest = std::max(largest, std::fabs(results.M[r]));
        bool consistent = std::fabs(results.M[0] + MA) <= EquilibriumTolerance * largest &&
                          std::fabs(results.M[NN]) <= EquilibriumTolerance * largest;
        if (consistent) {
            results.M[0] = -MA;
            results.M[NN] = 0.0;
        }
        bool proved = false;  // the energy falls without bound
        for (int iteration = 1; iteration <= SettleLimit; ++iteration) {
            ++report.passes;
            if (!Evaluate()) return SettleOutcome::Stopped;
            std::copy_n(results.M, NN + 1, s.M);
            std::copy_n(results.w, NN + 1, s.w);
            Descent descent = Descent::Level;
            if (consistent && Mechanism()) {
                descent = DescendRigidly();
                if (descent == Descent::Unbounded) {
                    proved = true;
                    break;
                }
                if (descent == Descent::Moved) continue;
            }
            if (Stop(AssembleSystem(problem_, engine_, step_))) return SettleOutcome::Stopped;
            if (SolvePass() == FloatingPointFault::None) {
                if (!Evaluate()) return SettleOutcome::Stopped;
                if (engine_.StateChanges == 0) {
                    report.converged = true;
                    return SettleOutcome::Converged;
                }
            } else {
                // A mechanism in this assignment: restore the state's own
                // evaluation and stiffen its plastic branches.
                std::copy_n(s.M, NN + 1, results.M);
                std::copy_n(s.w, NN + 1, results.w);
                if (!Evaluate()) return SettleOutcome::Stopped;
                StiffenPlasticBranches(problem_, engine_, step_, SettleStiffening);
                if (Stop(AssembleSystem(problem_, engine_, step_))) return SettleOutcome::Stopped;
                if (SolveBeamSystem(problem_, engine_, step_) != FloatingPointFault::None) break;
                TakeSolution();
            }
            if (!consistent) {  // the full step is the start
                consistent = true;
                continue;
            }
            for (int r = 0; r <= NN; ++r) {
                s.dM[r] = results.M[r] - s.M[r];
                s.dw[r] = results.w[r] - s.w[r];
            }
            descent = Descend();
            if (descent == Descent::Unbounded) proved = true;
            if (descent != Descent::Moved) break;
        }
        // No minimum: back to where the plain iteration stopped.
        ClearFaultFlags();
        std::copy_n(s.EndM, NN + 1, results.M);
        std::copy_n(s.EndW, NN + 1, results.w);
        if (!Evaluate()) return SettleOutcome::Stopped;
        return proved ? SettleOutcome::NoMinimum : SettleOutcome::Undecided;
    }

    // Whether the branches of the present evaluation leave the wall a
    // mechanism: without axial force the beam resists no rigid motion, so
    // the wall needs elastic springs or anchors at two places at least. The
    // place of the one there is, if any, goes to pivot_.
    bool Mechanism() {
        const GeneralData& g = problem_.General;
        const AxialEntry& axial = problem_.Axial[step_];
        if (axial.NA != 0.0 || axial.NB != 0.0) return false;
        const double* z = engine_.Results.z;
        const SoilSprings& springs = engine_.Springs;
        double low = HUGE_VAL, high = -HUGE_VAL;
        const auto hold = [&](double at) {
            low = std::min(low, at);
            high = std::max(high, at);
        };
        for (int e = 0; e < g.NN; ++e)
            if (springs.ElementStiffness[e] > 0.0) hold((z[e] + z[e + 1]) / 2.0);
        for (int j = 0; j <= g.NL; ++j)
            if (engine_.Points.AnchorStiffness[j] > 0.0) hold(z[engine_.PointNode[j]]);
        const double length = z[g.NN] - z[0];
        if (high - low > MechanismPlaceTolerance * length) return false;
        pivoted_ = low <= high;
        pivot_ = low;
        return true;
    }

    // The slope of the energy at the present state s.M, s.w along the
    // displacements dw with the moments fixed.
    double RigidSlope(const double* dw) {
        const int NN = problem_.General.NN;
        const SettleWorkspace& s = engine_.Settle;
        double slope = SpringPotentialChange(problem_, engine_, step_, s.w, dw, 0.0, false).slope;
        for (int r = 0; r <= NN; ++r) slope -= dw[r] * s.Beam[r];
        return slope;
    }

    // Along the rigid motion of the mechanism that the energy falls
    // steepest along: a rotation about the one elastic place, or, with none,
    // a translation and a rotation about the middle of the wall.
    Descent DescendRigidly() {
        const int NN = problem_.General.NN;
        SettleWorkspace& s = engine_.Settle;
        const double* z = engine_.Results.z;
        BeamForces(problem_, engine_, s.M, s.w, s.Beam);
        std::fill_n(s.dM, NN + 1, 0.0);
        const double middle = (z[0] + z[NN]) / 2.0;
        const double centre = pivoted_ ? pivot_ : middle;
        // The rotation, scaled to 1 m at the farther end.
        const double arm = std::max(std::fabs(z[0] - centre), std::fabs(z[NN] - centre));
        for (int r = 0; r <= NN; ++r) s.FullW[r] = (z[r] - centre) / arm;
        double rotationNorm = 0.0;
        for (int r = 0; r <= NN; ++r) rotationNorm += s.FullW[r] * s.FullW[r];
        const double rotation = -RigidSlope(s.FullW) / rotationNorm;
        double translation = 0.0;
        if (!pivoted_) {
            std::fill_n(s.dw, NN + 1, 1.0);
            // The translation is orthogonal to the rotation about the mean node.
            double mean = 0.0;
            for (int r = 0; r <= NN; ++r) mean += s.FullW[r];
            mean /= NN + 1;
            for (int r = 0; r <= NN; ++r) s.FullW[r] -= mean;
            translation = -RigidSlope(s.dw) / (NN + 1);
        }
        for (int r = 0; r <= NN; ++r) s.dw[r] = translation + rotation * s.FullW[r];
        return Descend();
    }

    // The slope of the energy at s.M + t s.dM, s.w + t s.dw.
    PotentialChange Along(double t, double linear, double quadratic) const {
        const SettleWorkspace& s = engine_.Settle;
        PotentialChange c = SpringPotentialChange(problem_, engine_, step_, s.w, s.dw, t, false);
        c.slope += linear + t * quadratic;
        return c;
    }

    // The exact minimum of the energy along the direction s.dM, s.dw from
    // the state s.M, s.w. Along it the energy is convex and piecewise
    // quadratic, its slope continuous and piecewise linear with its kinks at
    // the breakpoints of the springs and anchors: the first breakpoint at
    // which the slope is no longer negative is found by bisection over them
    // sorted, and the slope's root lies on the piece before it. Past the last
    // breakpoint only the beam curves the energy; a slope still negative
    // there with no curvature is a fall without bound. The results take the
    // state reached.
    Descent Descend() {
        const int NN = problem_.General.NN;
        SettleWorkspace& s = engine_.Settle;
        BeamForces(problem_, engine_, s.M, s.w, s.Beam);
        BeamForces(problem_, engine_, s.dM, s.dw, s.DirectionBeam);
        // The beam's energy along the step: t linear + t^2 / 2 quadratic.
        double linear = 0.0;
        double quadratic = 0.0;
        double bending = 0.0;  // the scale of the quadratic
        for (int r = 0; r <= NN; ++r) {
            linear -= s.dw[r] * s.Beam[r];
            quadratic -= s.dw[r] * s.DirectionBeam[r];
            bending += std::fabs(s.dw[r] * s.DirectionBeam[r]);
        }
        const PotentialChange start = Along(0.0, linear, quadratic);
        if (!(start.slope < -RecessionTolerance * start.work)) return Descent::Level;
        double* breaks = s.Breakpoints;
        const int count = SpringBreakpoints(problem_, engine_, step_, s.w, s.dw, breaks);
        std::sort(breaks, breaks + count);
        double t;
        const double last = count > 0 ? breaks[count - 1] : 0.0;
        const PotentialChange end = count > 0 ? Along(last, linear, quadratic) : start;
        if (end.slope < 0.0) {
            // Past the last breakpoint the soil's slope is constant.
            const double curvature = quadratic + Along(2.0 * last + 1.0, linear, quadratic).stiffness;
            if (curvature <= RecessionTolerance * (bending + start.elastic)) {
                if (end.slope < -RecessionTolerance * end.work) return Descent::Unbounded;
                return Descent::Level;
            }
            t = last - end.slope / curvature;
        } else {
            int low = -1;          // the slope is negative at breaks[low] (at 0 for -1)
            int high = count - 1;  // and not at breaks[high]
            double lowSlope = start.slope;
            double highSlope = end.slope;
            while (high - low > 1) {
                const int mid = (low + high) / 2;
                const double slope = Along(breaks[mid], linear, quadratic).slope;
                if (slope < 0.0) {
                    low = mid;
                    lowSlope = slope;
                } else {
                    high = mid;
                    highSlope = slope;
                }
            }
            const double from = low < 0 ? 0.0 : breaks[low];
            t = from + (breaks[high] - from) * (-lowSlope / (highSlope - lowSlope));
        }
        ResultsStore& results = engine_.Results;
        for (int r = 0; r <= NN; ++r) {
            results.M[r] = s.M[r] + t * s.dM[r];
            results.w[r] = s.w[r] + t * s.dw[r];
        }
        if (RaisedFault() != FloatingPointFault::None) return Descent::Level;
        return Descent::Moved;
    }

    // The caller's code may leave flags of its own; the engine's were clean
    // before it ran.
    template <class Call> void Notify(Call call) {
        call();
        ClearFaultFlags();
    }

    // Anchors and springs at the present displacements, counters from zero.
    bool Evaluate() {
        engine_.StateChanges = 0;
        engine_.PlasticSprings = 0;
        EvaluateAnchors(problem_, engine_, step_);
        for (int e = 0; e < problem_.General.NN; ++e)
            if (Stop(EvaluateSprings(problem_, engine_, e, step_))) return false;
        return !Stop(RaisedFault());
    }

    bool FinishStep(StepSummary& report) {
        const GeneralData& g = problem_.General;
        if (step_ == 0) {
            const ModelCheckResult check = CheckModel(problem_, engine_);
            if (Stop(check.fault)) return false;
            if (!check.applicable) Notify([&] { observer_.ModelNotApplicable(); });
        }
        ComputeShearForces(engine_, g.NN, g.NL);
        if (Stop(RaisedFault())) return false;
        Summarise(report);
        CollectStepResults(engine_, step_, g.NN, engine_.Step);
        if (Stop(RaisedFault())) return false;
        Notify([&] { observer_.StepResultsReady(step_, engine_.Step); });
        if (Stop(UpdateAnchorShifts(problem_, engine_, step_))) return false;
        for (int e = 0; e < g.NN; ++e)
            if (Stop(UpdatePlasticShifts(problem_, engine_, e, step_))) return false;
        if (Stop(RaisedFault())) return false;
        Notify([&] { observer_.StepConverged(step_); });
        return true;
    }

    void Summarise(StepSummary& report) const {
        const ResultsStore& r = engine_.Results;
        for (int i = 0; i <= problem_.General.NN; ++i) {
            report.maxW = std::max(report.maxW, std::fabs(r.w[i]));
            report.maxM = std::max(report.maxM, std::fabs(r.M[i]));
            report.maxQ = std::max({report.maxQ, std::fabs(r.QMinus[i]), std::fabs(r.QPlus[i])});
        }
        for (int j = 0; j <= problem_.General.NL; ++j) {
            const AnchorEntry& entry = problem_.Anchors[step_][j];
            if (std::fabs(entry.Fa) < AnchorThreshold) continue;
            const double w = r.w[engine_.PointNode[j]];
            report.hasAnchor[j] = true;
            report.anchorForce[j] =
                engine_.Points.PointLoad[j] - engine_.Points.AnchorStiffness[j] * w - entry.Fx;
        }
    }

    ProblemData& problem_;
    EngineState& engine_;
    ComputationObserver& observer_;
    ComputationSummary* summary_ = nullptr;
    int step_ = -1;
    bool pivoted_ = false;  // the mechanism turns about pivot_ (m), the one place that holds it
    double pivot_ = 0;
};

}  // namespace

ObserverList::ObserverList(std::initializer_list<ComputationObserver*> observers) {
    if (observers.size() > Capacity) throw std::length_error("ObserverList: more observers than it holds");
    for (ComputationObserver* o : observers)
        if (o != nullptr) observers_[count_++] = o;
}

void ObserverList::StepStarted(int step) {
    Each([&](ComputationObserver& o) { o.StepStarted(step); });
}
void ObserverList::PlasticSpringsCounted(int count) {
    Each([&](ComputationObserver& o) { o.PlasticSpringsCounted(count); });
}
void ObserverList::StepResultsReady(int step, const StepResults& results) {
    Each([&](ComputationObserver& o) { o.StepResultsReady(step, results); });
}
void ObserverList::StepConverged(int step) {
    Each([&](ComputationObserver& o) { o.StepConverged(step); });
}
void ObserverList::NoConvergence(int step) {
    Each([&](ComputationObserver& o) { o.NoConvergence(step); });
}
void ObserverList::ModelNotApplicable() {
    Each([&](ComputationObserver& o) { o.ModelNotApplicable(); });
}

std::string ComputationSummary::FaultPlace() const {
    return faultStep < 0 ? std::string("the mesh") : Concat("loading step ", Int(faultStep));
}

bool ComputationSummary::AllConverged(int lastStep) const {
    if (!Completed()) return false;
    for (int s = 0; s <= lastStep; ++s)
        if (!steps[s].converged) return false;
    return true;
}

ComputationSummary RunComputation(ProblemData& problem, EngineState& engine, ComputationObserver& observer) {
    const FloatingPointScope scope;
    ComputationSummary summary;
    Computation(problem, engine, observer).Run(summary);
    return summary;
}

}  // namespace qvr
