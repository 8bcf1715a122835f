// The computation: loading steps 0..NT, each iterated until no spring and no anchor changes its branch.
#pragma once

#include "engine/fault.h"
#include "engine/state.h"
#include "model/problem.h"

#include <string_view>

namespace qvr {

inline constexpr int IterationLimit = 25;  // passes per loading step

inline constexpr std::string_view NoConvergenceMessage =
    "After 25 iterations no convergence has been reached.\n\n"
    "This suggests that equilibrium is not possible in this case.\n"
    "It may be that the program will work with slightly different\n"
    "data.\n";
inline constexpr std::string_view ModelCheckMessage =
    "Model not applicable, Stiffness of wall insufficient, or soil too stiff.";
// Captions of the progress panel; the observer appends the number or name.
inline constexpr std::string_view StepCaption = "Loading Step : ";
inline constexpr std::string_view PlasticSpringsCaption = "Number of Plastic springs : ";
inline constexpr std::string_view WritingOutputCaption = "Writing Output in Datafile : ";

// Everything the computation shows or waits for reaches its caller here, so
// the engine itself never shows anything and never sleeps. The defaults do
// nothing.
class ComputationObserver {
public:
    virtual ~ComputationObserver() = default;
    virtual void StepStarted(int /*step*/) {}
    virtual void PlasticSpringsCounted(int /*count*/) {}  // steps after 0, before each solution
    virtual void WritingOutput(std::string_view /*name*/) {}
    virtual void OutputNotWritten(std::string_view /*name*/) {}  // shows UnableToWriteMessage
    // After the step's results are written and its shifts moved; the window
    // waits here for the next whole second of its clock.
    virtual void StepConverged(int /*step*/) {}
    virtual void NoConvergence(int /*step*/) {}  // shows NoConvergenceMessage
    virtual void ModelNotApplicable() {}         // shows ModelCheckMessage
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

struct ComputationSummary {
    enum class Termination { Completed, FaultStopped };
    Termination termination = Termination::Completed;
    FloatingPointFault fault = FloatingPointFault::None;
    int faultStep = -1;  // the step being computed when the fault occurred; -1 during the mesh
    StepSummary steps[MaxStep + 1];

    [[nodiscard]] bool Completed() const { return termination == Termination::Completed; }
    [[nodiscard]] bool AllConverged(int lastStep) const;
    [[nodiscard]] std::string_view Message() const { return FaultMessage(fault); }
};

// Runs the whole computation on problem (which it changes only by storing
// every Fa of the steps it computes as its magnitude), writes the output
// datafiles of steps 1..NT into the working folder. Afterwards z, w and M of
// engine.Results hold the last solution, Q and F the last converged step. A
// floating-point fault ends it at once; the files already written stay.
// Allocates nothing.
[[nodiscard]] ComputationSummary RunComputation(ProblemData& problem, EngineState& engine,
                                                ComputationObserver& observer);

}  // namespace qvr
