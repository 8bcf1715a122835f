// The print job: reports in their fixed order on one job, each continuing at
// the y where the one before it ended.
#include "print/print_job.h"

#include "engine/computation_results.h"
#include "platform/dialogs.h"
#include "print/data_reports.h"
#include "print/pressures_report.h"
#include "print/results_print.h"
#include "print/section_report.h"
#include "print/summary_report.h"
#include "print/verification_report.h"
#include "results/graph_scales.h"
#include "results/output_datafile.h"
#include "results/step_overview.h"

#include <memory>

namespace qvr::print {

namespace {

// A step the last computation kept no results of prints why in place of
// figures that would belong to another computation.
bool Missing(const PrintContext& context, int step) {
    return context.kept != nullptr && !context.kept->Has(step);
}

// The computation stopped at a floating-point fault: no step's figures are
// valid, and every results section says why in its place.
int PrintFault(PrintContext& context, const PrintJobOptions& options, int y) {
    if (options.summary) y = PrintSummary(context, y, options.minLength);
    const std::string line = FaultLine(context.kept->summary);
    for (const bool section : {options.tables, options.graphs, options.pressures})
        if (section) y = PrintNoResults(context, y, line);
    return y;
}

int PrintResults(PrintContext& context, const PrintJobOptions& options, int y) {
    const int steps = context.problem.General.NT;
    if (options.summary) y = PrintSummary(context, y, options.minLength);
    if (options.verification) y = PrintVerification(context, y);
    if (options.tables) {
        for (int step = 1; step <= steps; ++step)
            y = Missing(context, step) ? PrintNoResults(context, y, step)
                                       : PrintResultsTable(context, y, step);
    }
    if (options.graphs) {
        const GraphMaximaResult read =
            ReadGraphMaxima(context.problem, context.results, context.folder, context.resultsInMemory);
        if (read.failedReads > 0) context.dialogs.MessageBox(UnableToReadMessage, ui::MessageKind::Error);
        const GraphScales scales =
            PageGraphScales(read.maxima, read.depth, context.PageWidth(), context.PageHeight());
        for (int step = 1; step <= steps; ++step)
            y = Missing(context, step) ? PrintNoResults(context, y, step)
                                       : PrintResultsGraphs(context, scales, y, step);
    }
    if (options.pressures) {
        const double largest =
            context.kept ? LargestWorkingPressure(context.problem, *context.kept, steps) : 0.0;
        for (int step = 1; step <= steps; ++step) y = PrintEarthPressures(context, y, step, largest);
    }
    return y;
}

}  // namespace

PrintJobResult RunPrintJob(ProblemData& problem, AppState& state, const PrintJobOptions& options,
                           ui::Services services, const ComputeCallback& compute, const PrintFonts& fonts,
                           const ComputationResults* kept, const StepOutputs* outputs,
                           const std::string& folder, ResultsSource source) {
    PrintJobResult outcome;
    ui::Printer& printer = services.printer;
    state.OptionsShown = true;
    state.PrintUnit = printer.PageWidth() / 20;
    printer.SetJobName(std::string(OutputStem(problem.General.FileName.view())));
    if (!services.dialogs.PrintSetup(printer)) {
        outcome.outcome = PrintJobOutcome::Cancelled;
        return outcome;
    }
    if (!printer.BeginDoc()) {
        services.dialogs.MessageBox(PrinterNotOpenedMessage, ui::MessageKind::Error);
        outcome.outcome = PrintJobOutcome::PrinterFailed;
        return outcome;
    }
    if (!state.ResultsValid) state.PageOffset = 0;

    const auto results = std::make_unique<ResultsStore>();  // the output datafiles are read into it
    PrintContext context{printer,
                         problem,
                         state,
                         *results,
                         services.dialogs,
                         PrintedFaces(fonts),
                         options.colors,
                         NoticeLine(services.clock.Seconds()),
                         outputs,
                         kept,
                         folder,
                         source == ResultsSource::Kept ? kept : nullptr};
    int y = 0;
    if (options.general) y = PrintGeneralData(context, y);
    if (options.layers) y = PrintLayersData(context, y);
    if (options.anchors) y = PrintAnchorsData(context, y);
    if (options.axial) y = PrintAxialData(context, y);
    if (options.catalogue) y = PrintCatalogue(context, y);
    if (options.sections) {
        for (int step = 0; step <= problem.General.NT; ++step) y = PrintSection(context, step, y);
    }
    if (options.tables || options.graphs || options.summary || options.pressures || options.verification) {
        // One computation serves both; one that does not complete (a
        // floating-point fault, already reported) leaves nothing valid to print.
        if (!state.ResultsValid && compute) {
            compute();
            outcome.computed = true;
        }
        if (state.ResultsValid) {
            y = PrintResults(context, options, y);
            outcome.resultsPrinted = true;
        } else if (kept != nullptr && !kept->summary.Completed()) {
            y = PrintFault(context, options, y);
        }
    }

    outcome.pages = printer.PageNumber();
    state.PageOffset += outcome.pages;
    if (!printer.EndDoc()) {
        services.dialogs.MessageBox(PrintoutIncompleteMessage, ui::MessageKind::Error);
        outcome.outcome = PrintJobOutcome::PrinterFailed;
    }
    state.OptionsShown = false;
    return outcome;
}

}  // namespace qvr::print
