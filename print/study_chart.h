// The tornado chart of a sensitivity study: for each parameter a bar of the
// change of one result at -R and one at +R, largest effect on top; on any
// canvas (window, printer page, SVG picture).
#pragma once

#include "platform/canvas.h"
#include "results/studies/study_sensitivity.h"

#include <string>

namespace qvr::print {

struct ChartArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Device pixels per pixel of a 96-dpi screen: line widths and gaps grow
    // with it, fonts scale by themselves.
    double scale = 1.0;
};

// The bar colours of -R and +R.
inline constexpr ui::Color LowBarColor{70, 110, 200};
inline constexpr ui::Color HighBarColor{215, 90, 60};

// Draws the chart of response into area: a title with the base value of the
// response, the legend, one row per parameter (name, value and unit on the
// left; a bar from 0 to the change in per cent at -R above one at +R), the
// axis with its ticks. A case that does not stand gets a hatched bar to the
// edge of its side and the text "does not stand". Rows that do not fit are
// left out and counted below the chart. Returns how many rows were drawn.
int DrawTornadoChart(ui::Canvas& canvas, const ChartArea& area, const ProblemData& problem,
                     const study::SensitivityResult& result, const study::Response& response = {});

// The chart of the largest |M| on one A4 page in landscape of a PDF file,
// or as an SVG picture; an empty string, or why it could not be written.
[[nodiscard]] std::string WriteTornadoPdf(const std::string& path, const ProblemData& problem,
                                          const study::SensitivityResult& result);
[[nodiscard]] std::string WriteTornadoSvg(const std::string& path, const ProblemData& problem,
                                          const study::SensitivityResult& result);

}  // namespace qvr::print
