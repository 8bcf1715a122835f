// One analysis of a study: the problem with factors on some of its
// parameters, computed on a copy, and the figures a study compares.
#pragma once

#include "engine/compute.h"
#include "results/parallel_analysis.h"
#include "studies/study_parameters.h"

#include <span>

namespace qvr::study {

// What one analysis gave, over every loading step.
struct Outcome {
    // Every loading step converged without a floating-point fault; the
    // figures below mean something only then.
    bool stands = false;
    // It ended in a floating-point fault proper (an overflow, an invalid
    // operation, a mesh that cannot be built), which says nothing of the
    // wall; a wall that does not stand is no such fault.
    bool fault = false;
    double maxM = 0;        // kNm/m, largest |M| over the nodes and steps
    double maxW = 0;        // m, largest |w|
    int governingStep = 0;  // the loading step of the largest |M| (the first of equal ones)
    // Largest |force| of the anchor of boundary point j over the steps, kN/m;
    // hasAnchor[j] when point j has an anchor in some step.
    bool hasAnchor[MaxPoint + 1] = {};
    double anchorForce[MaxPoint + 1] = {};
    double maxAnchorForce = 0;  // kN/m, the largest of them
};

// The problem with the factors applied, computed on the workspace's copy;
// problem is not changed.
[[nodiscard]] Outcome Analyse(Workspace& workspace, const ProblemData& problem,
                              std::span<const Factor> factors);

// Reduces the summary of a computation of problem to an Outcome.
[[nodiscard]] Outcome OutcomeOf(const ProblemData& problem, const ComputationSummary& summary);

}  // namespace qvr::study
