// qvrtool print: the whole print job of a datafile, every report selected
// (or those given with --only), computed first, into a PDF file. The results
// print from the computation in memory; its output datafiles are written
// only when --output-dir asks for them, and never read back.
#include "engine/computation_results.h"
#include "engine/compute.h"
#include "engine/state.h"
#include "model/datafile.h"
#include "model/numbers.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "print/pdf_file.h"
#include "print/print_job.h"
#include "results/output_datafile.h"
#include "tools/command.h"
#include "tools/offscreen_app.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace qvr::tool {

namespace {

// The tool's dialogs: messages go to standard error, the print dialog is
// always confirmed and no file dialog is ever needed.
class ConsoleDialogs final : public ui::Dialogs {
public:
    ui::MessageAnswer MessageBox(std::string_view text, ui::MessageKind, ui::MessageButtons) override {
        std::cerr << "qvrtool: " << text << (text.ends_with('\n') ? "" : "\n");
        return ui::MessageAnswer::Ok;
    }
    std::optional<std::string> OpenFile(const ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFile(const ui::FileDialogRequest&) override { return std::nullopt; }
    bool PrintSetup(ui::Printer&) override { return true; }
};

// The computation's messages, as the Compute command would show them.
class PrintObserver final : public ComputationObserver, public OutputWriteObserver {
public:
    explicit PrintObserver(ui::Dialogs& dialogs) : dialogs_(dialogs) {}
    void OutputNotWritten(std::string_view name) override {
        dialogs_.MessageBox(Concat(name, ": ", UnableToWriteMessage));
    }
    void NoConvergence(int) override { dialogs_.MessageBox(NoConvergenceMessage); }
    void ModelNotApplicable() override { dialogs_.MessageBox(ModelCheckMessage); }

private:
    ui::Dialogs& dialogs_;
};

struct PrintArguments {
    std::string problem;
    std::string pdf;
    std::optional<std::string> outputFolder;  // --output-dir: where the output datafiles go too
    print::PrintJobOptions options;
    ui::Paper paper = ui::Paper::A4;
};

// "general,layers,..." selects exactly those reports; an unknown name is refused.
bool SelectReports(std::string_view list, print::PrintJobOptions& options, std::string& why) {
    const bool colors = options.colors;
    options = print::PrintJobOptions{false, false, false, false, false, false, false, false, colors};
    options.summary = options.pressures = false;
    const struct {
        std::string_view name;
        bool print::PrintJobOptions::*flag;
    } reports[] = {{"general", &print::PrintJobOptions::general},
                   {"layers", &print::PrintJobOptions::layers},
                   {"anchors", &print::PrintJobOptions::anchors},
                   {"axial", &print::PrintJobOptions::axial},
                   {"catalogue", &print::PrintJobOptions::catalogue},
                   {"sections", &print::PrintJobOptions::sections},
                   {"tables", &print::PrintJobOptions::tables},
                   {"graphs", &print::PrintJobOptions::graphs},
                   {"summary", &print::PrintJobOptions::summary},
                   {"pressures", &print::PrintJobOptions::pressures},
                   {"verification", &print::PrintJobOptions::verification},
                   {"minlength", &print::PrintJobOptions::minLength}};
    // An empty list would print a blank page and pass for success.
    if (list.empty()) {
        why =
            "--only needs at least one report (general, layers, anchors, axial, catalogue, sections, tables, "
            "graphs, summary, pressures, verification, minlength)";
        return false;
    }
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        bool known = false;
        for (const auto& r : reports) {
            if (r.name == name) {
                options.*r.flag = true;
                known = true;
            }
        }
        if (!known) {
            why = Concat("unknown report '", name,
                         "' (general, layers, anchors, axial, catalogue, sections, tables, graphs, summary, "
                         "pressures, verification, minlength)");
            return false;
        }
    }
    // The shortest wall is printed on the summary page.
    if (options.minLength) options.summary = true;
    return true;
}

std::optional<PrintArguments> ParseArguments(Args args, std::string& why) {
    PrintArguments parsed;
    std::vector<std::string> files;
    std::optional<std::string> only;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--colors") {
            parsed.options.colors = true;
        } else if (a == "--output-dir") {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                why = "--output-dir needs a folder";
                return std::nullopt;
            }
            parsed.outputFolder = args[++i];
        } else if (a == "--only" || a == "--page") {
            if (i + 1 == args.size()) {
                why = Concat(a, " needs a value");
                return std::nullopt;
            }
            const std::string& value = args[++i];
            if (a == "--only") {
                only = value;
            } else if (value == "a4") {
                parsed.paper = ui::Paper::A4;
            } else if (value == "letter") {
                parsed.paper = ui::Paper::Letter;
            } else {
                why = Concat("unknown page size '", value, "' (a4 or letter)");
                return std::nullopt;
            }
        } else if (a.starts_with("--")) {
            why = Concat("unknown option ", a);
            return std::nullopt;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        why = "wrong number of arguments";
        return std::nullopt;
    }
    if (only && !SelectReports(*only, parsed.options, why)) return std::nullopt;
    parsed.problem = files[0];
    parsed.pdf = files[1];
    return parsed;
}

}  // namespace

int RunPrint(Args args) {
    std::string why;
    const std::optional<PrintArguments> parsed = ParseArguments(args, why);
    if (!parsed) {
        std::cerr << "qvrtool print: " << why << "\n"
                  << "usage: qvrtool print " << PrintUsage << "\n";
        return ExitUsage;
    }
    std::error_code folderError;
    if (parsed->outputFolder && !std::filesystem::is_directory(*parsed->outputFolder, folderError)) {
        std::cerr << "qvrtool: the output folder '" << *parsed->outputFolder
                  << "' does not exist or is no folder\n";
        return ExitRefused;
    }
    const auto problem = ReadDatafile(parsed->problem);
    if (!problem) return ExitRefused;
    AppState state;

    const OffscreenApplication app;

    ConsoleDialogs console;
    ui::Dialogs& dialogs = console;
    ui::SystemClock clock;
    bool faulted = false;
    // The tool's own engine state. Every step's results are kept in memory
    // and printed from there: output datafiles in a folder can be rewritten
    // at any time by another run of a problem of the same File Name.
    const auto engine = std::make_unique<EngineState>();
    const auto kept = std::make_unique<ComputationResults>();
    bool unwritten = false;
    const auto compute = [&] {
        PrintObserver observer(dialogs);
        std::optional<OutputDatafileWriter> writer;
        if (parsed->outputFolder) writer.emplace(*problem, observer, *parsed->outputFolder);
        ObserverList observers{writer ? &*writer : nullptr, kept.get(), &observer};
        const ComputationSummary summary = RunComputation(*problem, *engine, observers);
        kept->summary = summary;
        if (writer && !writer->AllWritten()) unwritten = true;
        if (summary.Completed()) {
            state.ResultsValid = true;
        } else {
            faulted = true;
            dialogs.MessageBox(summary.Message());
        }
    };
    print::PrintJobResult job;
    const std::string error =
        print::PrintIntoPdfFile(parsed->pdf, parsed->paper, [&](ui::QtPrinter& printer) {
            printer.SetTitle(std::string(problem->General.ProblemName.view()));
            job = print::RunPrintJob(*problem, state, parsed->options, ui::Services{dialogs, clock, printer},
                                     compute, {}, kept.get(), nullptr, {}, print::ResultsSource::Kept);
            return job.outcome == print::PrintJobOutcome::Printed;
        });
    if (!error.empty()) {
        std::cerr << "qvrtool: " << parsed->pdf << ": " << error << "\n";
        return ExitRefused;
    }
    std::cout << parsed->pdf << ": " << job.pages << (job.pages == 1 ? " page\n" : " pages\n");
    if (faulted) return ExitFault;
    // An output datafile that could not be written was said on standard
    // error; the printout has its results all the same.
    return unwritten ? ExitRefused : ExitOk;
}

}  // namespace qvr::tool
