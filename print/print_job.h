// The print job of the main window's Print command: the input data reports
// selected by the options and the results of every loading step, in one job,
// numbered on from the last printout while the results stay valid.
#pragma once

#include "platform/services.h"
#include "print/print_context.h"

#include <functional>

namespace qvr::print {

// The nine check boxes of the options panel, with their defaults.
struct PrintJobOptions {
    bool general = true;        // "Print General Data"
    bool layers = true;         // "Print Layers Data"
    bool anchors = true;        // "Print Anchors Data"
    bool axial = true;          // "Print Axial Forces Data"
    bool catalogue = true;      // "Print Catalogue"
    bool sections = true;       // "Print Sections"
    bool tables = true;         // "Print Output Tables"
    bool graphs = true;         // "Print Output Graphs"
    bool colors = false;        // "Print Colors"
    bool summary = true;        // "Print Summary": a page of every step's figures, after the input data
    bool minLength = false;     // "Print Minimum Length": the shortest wall on the summary page
    bool pressures = true;      // "Print Earth Pressures": a diagram a step, after the results
    bool verification = false;  // "Print Verification": a page of the design checks, after the summary
};

// Runs the computation exactly as the Compute command does; it sets
// ResultsValid when it completes.
using ComputeCallback = std::function<void()>;

enum class PrintJobOutcome {
    Printed,
    Cancelled,      // the print dialog was cancelled: nothing printed
    PrinterFailed,  // the printer could not be opened or the output not completed
};

struct PrintJobResult {
    PrintJobOutcome outcome = PrintJobOutcome::Printed;
    int pages = 0;          // pages of this job
    bool computed = false;  // the job ran the computation
    bool resultsPrinted = false;
};

inline constexpr std::string_view PrinterNotOpenedMessage = "The printer could not be started.";
inline constexpr std::string_view PrintoutIncompleteMessage = "The printout could not be completed.";

// The print job on services.printer. It sets OptionsShown (the caller shows
// the panel from it), sets PrintUnit, shows the print dialog (a cancel stops
// here and leaves the panel shown), restarts the page numbering when the
// results are not valid, prints the selected reports in their fixed order,
// computing first (through `compute`) when results are wanted and not valid,
// adds the job's pages to PageOffset and clears OptionsShown. When the
// computation does not end with valid results, no results are printed.
// The job reads the output datafiles into a store of its own. `kept` holds
// every step's results of the last computation (the compute callback
// refreshes it); the summary and the earth pressures read it, and a step it
// holds no results of prints "No results of step N: ..." instead of its
// figures. `outputs`, when given, says what became of each step's output
// datafile, so a step whose file could not be written prints why as well.
// `folder` is where the output datafiles are (empty: the working folder).
// With ResultsSource::Kept the results reports take every step from `kept`
// instead, as its output datafile would read back, and read no file.
enum class ResultsSource { OutputDatafiles, Kept };
PrintJobResult RunPrintJob(ProblemData& problem, AppState& state, const PrintJobOptions& options,
                           ui::Services services, const ComputeCallback& compute,
                           const PrintFonts& fonts = {}, const ComputationResults* kept = nullptr,
                           const StepOutputs* outputs = nullptr, const std::string& folder = {},
                           ResultsSource source = ResultsSource::OutputDatafiles);

}  // namespace qvr::print
