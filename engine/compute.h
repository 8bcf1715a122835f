// The computation: loading steps 0..NT, each iterated until no spring and no anchor changes its branch.
#pragma once

#include "engine/fault.h"
#include "engine/state.h"
#include "engine/step_results.h"
#include "model/problem.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qvr {

inline constexpr int IterationLimit = 25;  // passes per loading step

// The minimisation of a step's energy where the plain iteration fails.
inline constexpr int SettleLimit = 60;            // Newton steps; it ends far sooner (see Settle)
inline constexpr double SettleStiffening = 1e-3;  // of a plastic branch's elastic stiffness
// Relative to the sum of the magnitudes it comes from, a slope or a
// curvature below this is the rounding of zero.
inline constexpr double RecessionTolerance = 1e-10;
// Elastic springs and anchors closer than this share of the wall's length
// hold it at one place.
inline constexpr double MechanismPlaceTolerance = 1e-9;

inline constexpr std::string_view NoConvergenceMessage =
    "After 25 iterations no convergence has been reached.\n\n"
    "This suggests that equilibrium is not possible in this case.\n"
    "It may be that the program will work with slightly different\n"
    "data.\n";
inline constexpr std::string_view ModelCheckMessage =
    "Model not applicable, Stiffness of wall insufficient, or soil too stiff.";

// Everything the computation shows, hands on or waits for reaches its caller
// here, so the engine itself never shows anything, writes nothing and never
// sleeps. The defaults do nothing.
class ComputationObserver {
public:
    virtual ~ComputationObserver() = default;
    virtual void StepStarted(int /*step*/) {}
    virtual void PlasticSpringsCounted(int /*count*/) {}  // steps after 0, before each solution
    // The results of a converged step (step 0 too), before its shifts are
    // moved; valid only during the call.
    virtual void StepResultsReady(int /*step*/, const StepResults& /*results*/) {}
    // After the step's results are handed on and its shifts moved; the
    // window waits here for the next whole second of its clock.
    virtual void StepConverged(int /*step*/) {}
    virtual void NoConvergence(int /*step*/) {}  // shows NoConvergenceMessage
    virtual void ModelNotApplicable() {}         // shows ModelCheckMessage
};

// Several observers on one computation: each event goes to each of them in
// the order given (so a writer listed before the progress panel has written
// a step before the panel hears of it). Holds pointers only, at most
// Capacity of them (null ones are skipped); allocates nothing.
class ObserverList final : public ComputationObserver {
public:
    static constexpr std::size_t Capacity = 8;
    // More than Capacity observers is a mistake of the caller: it throws
    // std::length_error before any computation runs.
    ObserverList(std::initializer_list<ComputationObserver*> observers);

    void StepStarted(int step) override;
    void PlasticSpringsCounted(int count) override;
    void StepResultsReady(int step, const StepResults& results) override;
    void StepConverged(int step) override;
    void NoConvergence(int step) override;
    void ModelNotApplicable() override;

private:
    template <class Call> void Each(Call call) {
        for (std::size_t k = 0; k < count_; ++k) call(*observers_[k]);
    }
    ComputationObserver* observers_[Capacity] = {};
    std::size_t count_ = 0;
};

// What a step gave, for reports such as qvrtool's.
struct StepSummary {
    bool computed = false;  // the step was reached
    bool converged = false;
    int passes = 0;
    // Largest magnitudes over the nodes (converged steps only).
    double maxW = 0;  // m
    double maxM = 0;  // kNm/m
    double maxQ = 0;  // kN/m, over Q- and Q+
    // Force of the anchor of each point on the wall, kN/m to the right
    // (converged steps, points with an anchor only).
    bool hasAnchor[MaxPoint + 1] = {};
    double anchorForce[MaxPoint + 1] = {};
};

// How a computation ended. A wall that does not stand is no numerical
// fault: in its step the energy of the wall and its soil has no minimum, a
// mechanism, which the solution proves. The user is told of it as before,
// with the division by zero its singular system was, so every text stays;
// the searches for a shortest wall and the studies count it apart from a
// fault proper, which says nothing about the wall.
enum class ComputationOutcome {
    Completed,     // every step was computed; each converged or was reported not converged
    DoesNotStand,  // in step faultStep no state balances the loads: the wall collapses
    Fault,         // an overflow, an invalid operation, a mesh that cannot be built
};

struct ComputationSummary {
    enum class Termination { Completed, FaultStopped };
    Termination termination = Termination::Completed;
    FloatingPointFault fault = FloatingPointFault::None;  // DivisionByZero for a wall that does not stand
    int faultStep = -1;      // the step being computed when the fault occurred; -1 during the mesh
    bool noMinimum = false;  // the fault is a wall that does not stand
    StepSummary steps[MaxStep + 1];

    [[nodiscard]] bool Completed() const { return termination == Termination::Completed; }
    [[nodiscard]] ComputationOutcome Outcome() const {
        if (Completed()) return ComputationOutcome::Completed;
        return noMinimum ? ComputationOutcome::DoesNotStand : ComputationOutcome::Fault;
    }
    [[nodiscard]] bool DoesNotStand() const { return Outcome() == ComputationOutcome::DoesNotStand; }
    [[nodiscard]] bool AllConverged(int lastStep) const;
    [[nodiscard]] std::string_view Message() const { return FaultMessage(fault); }
    // Where the fault stopped the computation, as the messages name it:
    // "the mesh" or "loading step N".
    [[nodiscard]] std::string FaultPlace() const;
};

// Runs the whole computation on problem (which it changes only by storing
// every Fa of the steps it computes as its magnitude) and hands the results
// of every converged step to the observer. Afterwards z, w and M of
// engine.Results hold the last solution, Q and F the last converged step. A
// floating-point fault ends it at once. Uses nothing but its arguments, so
// computations on different states run at once on different threads.
// Allocates nothing.
[[nodiscard]] ComputationSummary RunComputation(ProblemData& problem, EngineState& engine,
                                                ComputationObserver& observer);

}  // namespace qvr
