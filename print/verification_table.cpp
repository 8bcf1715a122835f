// The verification table: its rows as texts, then drawn in columns sized by the canvas's font.
#include "print/verification_table.h"

#include "model/numbers.h"

#include <algorithm>
#include <cmath>

namespace qvr::print {

namespace {

constexpr const char* Headings[VerificationColumns] = {"Approach",   "Check",       "Design effect",
                                                       "Resistance", "Utilisation", "Result"};
constexpr const char* Widths[VerificationColumns] = {
    "Approach  ",          "Anchor 20, step 20  ", "M_Ed -12345.12 kNm/m at 123.123 m  ",
    "fy/gM0 1234.5 MPa  ", "Utilisation  ",        "not verified"};

const char* Result(bool verified, double utilisation) {
    if (!verified) return "not verified";
    return utilisation > 1.0 ? "FAILS" : "ok";
}

}  // namespace

std::vector<std::string> DesignDataLines(const ProblemData& problem, DesignApproach approach) {
    const DesignData& d = problem.Design;
    std::vector<std::string> lines;
    lines.push_back(Concat("Design approach ", ApproachName(approach), ";  steel ", SteelGrades[d.Steel].name,
                           " (fy ", Fixed(SteelGrades[d.Steel].fy, 0, 0), " MPa), gamma_M0 ",
                           Fixed(d.GammaM0, 0, 2), ";  over-dig ",
                           d.OverDig ? "10 % of the height retained, at most 0.5 m" : "switched off"));
    for (int k = 0; k <= problem.General.NL; ++k) {
        const AnchorDesign& a = d.Anchors[k];
        if (!a.Given) continue;
        lines.push_back(Concat("Anchors at point ", Int(k), " (", Fixed(problem.Geometry.Z[k], 0, 3),
                               " m): spacing ", Fixed(a.Spacing, 0, 3), " m, inclination ",
                               Fixed(a.Inclination, 0, 1), " deg, Rd ", Fixed(a.Rd, 0, 1), " kN"));
    }
    return lines;
}

std::vector<VerificationRow> VerificationRows(const design::VerificationReport& report) {
    std::vector<VerificationRow> rows;
    for (const design::ApproachResult& a : report.approaches) {
        for (const design::CombinationResult& c : a.combinations) {
            const std::string name = design::FactorsOf(c.combination).name;
            if (!c.verified) {
                rows.push_back({{name, "all checks", c.why, "", "", "not verified"}, true});
                continue;
            }
            const design::EmbedmentCheck& e = c.embedment;
            const std::string shortest = e.outcome == MinimumLengthOutcome::NeverStands
                                             ? std::string("no length stands")
                                             : Concat("shortest wall ", Fixed(e.shortest, 0, 3), " m");
            rows.push_back({{name, "Embedment", shortest, Concat("length ", Fixed(e.present, 0, 3), " m"), "",
                             e.stands ? "stands" : "FAILS"},
                            !e.stands});
            const design::SectionCheck& s = c.section;
            if (s.status != design::CheckStatus::NotVerifiable) {
                rows.push_back(
                    {{"", Concat("Bending, step ", Int(s.step)),
                      Concat("M_Ed ", Fixed(std::fabs(s.MEd), 0, 2), " kNm/m at ", Fixed(s.z, 0, 3), " m"),
                      Concat("fy/gM0 ", Fixed(s.fy / s.gammaM0, 0, 1), " MPa"), Fixed(s.utilisation, 0, 3),
                      Result(true, s.utilisation)},
                     s.utilisation > 1.0});
                rows.push_back({{"", "", Concat("sigma ", Fixed(s.sigma, 0, 1), " MPa"), "", "", ""}, false});
            } else {
                rows.push_back({{"", "Bending", s.why, "", "", "not verified"}, true});
            }
            for (const design::AnchorCheck& an : c.anchors) {
                const std::string check = Concat("Anchor ", Int(an.point), an.step > 0 ? ", step " : "",
                                                 an.step > 0 ? Int(an.step) : std::string());
                if (an.status != design::CheckStatus::NotVerifiable) {
                    rows.push_back({{"", check, Concat("P_Ed ", Fixed(an.PEd, 0, 1), " kN"),
                                     Concat("Rd ", Fixed(an.Rd, 0, 1), " kN"), Fixed(an.utilisation, 0, 3),
                                     Result(true, an.utilisation)},
                                    an.utilisation > 1.0});
                } else {
                    rows.push_back({{"", check, an.why, "", "", "not verified"}, true});
                }
            }
        }
    }
    return rows;
}

int DrawVerificationTable(ui::Canvas& canvas, int left, int top, int lineHeight, const ProblemData& problem,
                          DesignApproach approach, const design::VerificationReport& report,
                          const VerificationStyle& style) {
    int y = top;
    canvas.brush.style = ui::BrushStyle::Clear;
    canvas.font = style.font;
    for (const std::string& line : DesignDataLines(problem, approach)) {
        canvas.TextOut(left, y, line);
        y += lineHeight;
    }
    y += lineHeight / 2;
    // The columns take the widths of their templates in the bold face, the
    // wider of the two.
    canvas.font = style.bold;
    int x[VerificationColumns + 1];
    x[0] = left;
    for (int k = 0; k < VerificationColumns; ++k) x[k + 1] = x[k] + canvas.TextWidth(Widths[k]);
    for (int k = 0; k < VerificationColumns; ++k) canvas.TextOut(x[k], y, Headings[k]);
    // A rule between the blocks of the combinations, in the gap above a block.
    const auto rule = [&](ui::Color color) {
        y += lineHeight / 2;
        canvas.pen = ui::Pen{color, std::max(1, lineHeight / 16)};
        canvas.MoveTo(left, y - lineHeight / 4);
        canvas.LineTo(x[VerificationColumns], y - lineHeight / 4);
    };
    y += lineHeight;
    bool first = true;
    for (const VerificationRow& row : VerificationRows(report)) {
        if (!row.cells[0].empty()) rule(first ? ui::clBlack : ui::clGray);
        first = false;
        ui::Font font = row.fails ? style.bold : style.font;
        if (row.fails && style.colors) font.color = ui::clRed;
        for (int k = 0; k < VerificationColumns; ++k) {
            canvas.font = k == VerificationColumns - 1 || k == 0 ? (row.fails ? font : style.font) : font;
            if (k == 0) canvas.font = style.bold;
            canvas.TextOut(x[k], y, row.cells[k]);
        }
        y += lineHeight;
    }
    y += lineHeight / 2;
    for (const design::ApproachResult& a : report.approaches) {
        ui::Font font = style.bold;
        if (!a.Satisfied() && style.colors) font.color = ui::clRed;
        canvas.font = font;
        canvas.TextOut(left, y, a.Verdict());
        y += lineHeight;
        if (const std::string g = a.Governing(); !g.empty()) {
            canvas.font = style.font;
            canvas.TextOut(left, y, g);
            y += lineHeight;
        }
    }
    if (const std::string note = design::SurchargeNote(report); !note.empty()) {
        canvas.font = style.font;
        canvas.TextOut(left, y, Concat("Note: ", note.substr(0, note.find("; "))));
        y += lineHeight;
        canvas.TextOut(left, y, Concat("      ", note.substr(note.find("; ") + 2)));
        y += lineHeight;
    }
    return y;
}

}  // namespace qvr::print
