// The state of the desktop program: one instance, made at start-up by the program
// and handed to its windows, which hand the print job what it prints.
#pragma once

#include "engine/computation_results.h"
#include "model/problem.h"
#include "results/output_datafile.h"

#include <string>

namespace qvr {

// What the windows and the printout share. The input windows edit the
// problem; the Compute command computes a copy of it and afterwards hands
// back the anchor forces the engine stores as magnitudes, the results of
// every step (kept) and what became of each step's output datafile
// (outputs). The output windows and the print job read the output datafiles
// into stores of their own. About 2.4 MB: made once, on the heap.
struct ProgramState {
    ProblemData problem;
    AppState app;
    ComputationResults kept;  // every step of the last computation; valid while app.ResultsValid
    StepOutputs outputs;
    // The folder of the output datafiles: empty for the working folder, the
    // folder the program was started in. The process never moves; a test
    // points this at a scratch folder instead.
    std::string outputFolder;
};

}  // namespace qvr
