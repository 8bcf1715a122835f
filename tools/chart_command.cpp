// qvrtool-qt sensitivity --chart and reliability --chart: the study charts drawn on the toolkit layer.
#include "model/numbers.h"
#include "print/study_chart.h"
#include "tools/command.h"
#include "tools/offscreen_app.h"

#include <optional>
#include <string>

namespace qvr::tool {

namespace {

ChartWritten WriteChart(const std::string& path, const ProblemData& problem,
                        const study::SensitivityResult& result, const std::string& figure) {
    const std::optional<study::Response> response = print::ChartFigureNamed(result, figure);
    if (!response) {
        std::string figures;
        for (const study::Response& r : print::ChartFigures(result))
            figures += Concat(figures.empty() ? "" : ", ", study::ResponseName(r));
        return {Concat("this study has no figure '", figure, "' (it has ", figures, ")"), true};
    }
    const OffscreenApplication app;
    return {path.ends_with(".svg") ? print::WriteTornadoSvg(path, problem, result, *response)
                                   : print::WriteTornadoPdf(path, problem, result, *response)};
}

std::string WriteBeta(const std::string& path, const ProblemData& problem,
                      const study::ReliabilityOptions& options, const study::ReliabilityCounts& counts,
                      const study::SubsetResult* subset) {
    const OffscreenApplication app;
    return path.ends_with(".svg") ? print::WriteBetaSvg(path, problem, options, counts, subset)
                                  : print::WriteBetaPdf(path, problem, options, counts, subset);
}

}  // namespace

const ChartWriter WriteTornadoChart = WriteChart;
const BetaChartWriter WriteBetaChart = WriteBeta;

}  // namespace qvr::tool
