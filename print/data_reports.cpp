// General data, layers, anchors and lateral forces, axial forces and moment,
// and the profile catalogue, as printed tables. Columns are sums of the
// printed widths of template strings in the text font, so the layout follows
// the printer's resolution and font.
#include "print/data_reports.h"

#include "model/numbers.h"
#include "model/text.h"
#include "print/page_frame.h"

#include <string>

namespace qvr::print {

namespace {

// The start of a table after the first report: a new page when fewer than
// eleven lines are left, then the title; the table continues in the text font.
int StartTable(PrintContext& context, int y, int h, std::string_view title) {
    if (y == 0 || y > context.PageHeight() - 11 * h) y = PrintPageFrame(context, y);
    context.TitleFont();
    context.canvas().TextOut(context.state.PrintUnit, y, title);
    context.TextFont();
    return y;
}

// "%3d"
std::string Number3(int n) {
    return Int(n, 3);
}

// A profile's or a soil's name as "%20s" of the name padded with blanks and
// cut to 20 characters: always exactly 20 characters.
std::string NameField(std::string_view name) {
    constexpr std::size_t Width = 20;
    std::string field(Utf8Prefix(name, Width));
    field.append(Width - Utf8Length(field), ' ');
    return field;
}

// One side of one step of the layers table: heading, units and a row a layer.
struct LayerColumns {
    int xNo = 0;
    int x[12] = {};  // Top, Bottom, then the ten properties
    int xName = 0;   // the soil's name, after the last value
    int w9 = 0;
};

struct LayerHeading {
    const char* heading;
    double headingShift;
    const char* unit;
    double unitShift;
};

constexpr LayerHeading LayerHeadings[12] = {
    {"Top", 0.6, "(m)", 0.6},    {"Bottom", 0.3, "(m)", 0.7}, {"Wd", 0.7, "(kN/m³)", 0.2},
    {"Ws", 0.7, "(kN/m³)", 0.2}, {"Zw", 0.7, "(m)", 0.7},     {"Cap", 0.6, "(m)", 0.7},
    {"q", 0.8, "(kN/m²)", 0.2},  {"c", 0.8, "(kN/m²)", 0.2},  {"Ka", 0.7, "(-)", 0.7},
    {"Kp", 0.7, "(-)", 0.7},     {"Kn", 0.7, "(-)", 0.7},     {"Dw", 0.7, "(m)", 0.7},
};

int PrintLayerBlock(PrintContext& context, const LayerColumns& col, int y, int h, int step, Side side) {
    ui::Canvas& canvas = context.canvas();
    const ProblemData& p = context.problem;
    const int u = context.state.PrintUnit;
    canvas.TextOut(u, y, Concat("Step ", Int(step), side == Side::Left ? ", Left side" : ", Right side"));
    y += h;
    canvas.TextOut(u, y, " Layer");
    for (int k = 0; k < 12; ++k)
        canvas.TextOut(Shifted(col.x[k], LayerHeadings[k].headingShift, col.w9), y, LayerHeadings[k].heading);
    canvas.TextOut(col.xName, y, "Name");
    y += h;
    for (int k = 0; k < 12; ++k)
        canvas.TextOut(Shifted(col.x[k], LayerHeadings[k].unitShift, col.w9), y, LayerHeadings[k].unit);
    for (int j = 0; j < p.General.NL; ++j) {
        y = NextLine(context, y, h);
        canvas.TextOut(col.xNo, y, Number3(j + 1));
        canvas.TextOut(col.x[0], y, Fixed(p.Geometry.Z[j], 8, 3));
        canvas.TextOut(col.x[1], y, Fixed(p.Geometry.Z[j + 1], 8, 3));
        for (int k = 0; k < PropertyCount; ++k)
            canvas.TextOut(col.x[k + 2], y,
                           Fixed(p.Value(side, step, j + 1, static_cast<Property>(k)), 8, 3));
        canvas.TextOut(col.xName, y, NameField(p.SoilName[j + 1].view()));
    }
    return y;
}

}  // namespace

int PrintGeneralData(PrintContext& context, int y) {
    y = PrintPageFrame(context, y);
    const int h = context.LineHeight();
    ui::Canvas& canvas = context.canvas();
    const int u = context.state.PrintUnit;
    canvas.TextOut(u, y, "General Data");
    context.TextFont();
    const int x2 = u + canvas.TextWidth("Number of loading steps aaa");
    const GeneralData& g = context.problem.General;
    const std::string lines[][2] = {
        {"Licensed User", Concat(": ", g.LicensedUser.view())},
        {"File Name", Concat(": ", g.FileName.view())},
        {"Problem Name", Concat(": ", g.ProblemName.view())},
        {"Length (m)", Concat(": ", Fixed(g.Length, 5, 3))},
        {"Number of Elements", Concat(": ", Int(g.NN))},
        {"Number of Layers", Concat(": ", Int(g.NL))},
        {"Number of Loading Steps", Concat(": ", Int(g.NT))},
        {"Profile from Catalogue", Concat(": ", Int(g.NP))},
    };
    y += h;  // the first line comes two lines below the title
    for (const auto& line : lines) {
        y += h;
        canvas.TextOut(u, y, line[0]);
        canvas.TextOut(x2, y, line[1]);
    }
    return y + 2 * h;
}

int PrintLayersData(PrintContext& context, int y) {
    const int h = context.LineHeight();
    y = StartTable(context, y, h, "Data of Layers");
    ui::Canvas& canvas = context.canvas();
    LayerColumns col;
    col.w9 = canvas.TextWidth("9999");
    col.xNo = context.state.PrintUnit + canvas.TextWidth("99");
    const int w = canvas.TextWidth("1234.123");
    col.x[0] = col.xNo + canvas.TextWidth("999");
    for (int k = 1; k < 12; ++k) col.x[k] = col.x[k - 1] + w;
    col.xName = col.x[11] + w + col.w9 / 2;
    const int limit = context.PageHeight() - h;
    for (int step = 0; step <= context.problem.General.NT; ++step) {
        y += 2 * h;
        if (y + 3 * h > limit) y = PrintPageFrame(context, y);
        y = PrintLayerBlock(context, col, y, h, step, Side::Left);
        y = NextLine(context, y, h);
        y = PrintLayerBlock(context, col, y, h, step, Side::Right);
    }
    return y + 2 * h;
}

namespace {

// The anchors and the axial forces tables: a number column and three value
// columns of "%12.3f", headed at w9 into the column, their units a little
// further left.
struct ForceColumns {
    int xNo = 0;
    int x[3] = {};
    int w9 = 0;
};

ForceColumns MakeForceColumns(PrintContext& context) {
    ui::Canvas& canvas = context.canvas();
    ForceColumns col;
    col.w9 = canvas.TextWidth("9999");
    col.xNo = context.state.PrintUnit + canvas.TextWidth("99");
    const int w = canvas.TextWidth("1234567.123");
    col.x[0] = col.xNo + col.w9;
    col.x[1] = col.x[0] + w;
    col.x[2] = col.x[0] + 2 * w;
    return col;
}

struct ForceHeading {
    const char* heading;
    const char* unit;
    double unitShift;
};

// The heading line at y and the unit line below it (no page test); returns
// the y of the unit line.
int PrintForceHeadings(PrintContext& context, const ForceColumns& col, int y, int h, const char* first,
                       const ForceHeading (&headings)[3]) {
    ui::Canvas& canvas = context.canvas();
    canvas.TextOut(context.state.PrintUnit, y, first);
    for (int k = 0; k < 3; ++k) canvas.TextOut(col.x[k] + col.w9, y, headings[k].heading);
    y += h;
    for (int k = 0; k < 3; ++k)
        canvas.TextOut(Shifted(col.x[k], headings[k].unitShift, col.w9), y, headings[k].unit);
    return y;
}

void PrintForceRow(ui::Canvas& canvas, const ForceColumns& col, int y, int number,
                   const double (&values)[3]) {
    canvas.TextOut(col.xNo, y, Number3(number));
    for (int k = 0; k < 3; ++k) canvas.TextOut(col.x[k], y, Fixed(values[k], 12, 3));
}

}  // namespace

int PrintAnchorsData(PrintContext& context, int y) {
    const int h = context.LineHeight();
    y = StartTable(context, y, h, "Data of Anchors and Lateral Forces");
    const ForceColumns col = MakeForceColumns(context);
    static constexpr ForceHeading Headings[3] = {
        {"Fx", "(kN/m)", 0.7}, {"Fa", "(kN/m)", 0.7}, {"Dw", "(m)", 1.0}};
    const ProblemData& p = context.problem;
    for (int step = 0; step <= p.General.NT; ++step) {
        y = PageTest(context, y + 2 * h, h);
        context.canvas().TextOut(context.state.PrintUnit, y, Concat("Step ", Int(step), " :"));
        y = NextLine(context, y, h);
        y = PrintForceHeadings(context, col, y, h, " Point", Headings);
        for (int j = 0; j <= p.General.NL; ++j) {
            y = NextLine(context, y, h);
            const AnchorEntry& a = p.Anchors[step][j];
            PrintForceRow(context.canvas(), col, y, j, {a.Fx, a.Fa, a.Dw});
        }
    }
    return y + 2 * h;
}

int PrintAxialData(PrintContext& context, int y) {
    const int h = context.LineHeight();
    y = StartTable(context, y, h, "Data of Axial Forces and Moment");
    const ForceColumns col = MakeForceColumns(context);
    static constexpr ForceHeading Headings[3] = {
        {"NA", "(kN/m)", 0.7}, {"NB", "(kN/m)", 0.7}, {"MA", "(kNm/m)", 0.7}};
    y = PrintForceHeadings(context, col, y + 2 * h, h, " Step", Headings);
    const ProblemData& p = context.problem;
    for (int step = 0; step <= p.General.NT; ++step) {
        y = NextLine(context, y, h);
        const AxialEntry& a = p.Axial[step];
        PrintForceRow(context.canvas(), col, y, step, {a.NA, a.NB, a.MA});
    }
    return y + 2 * h;
}

namespace {}  // namespace

int PrintCatalogue(PrintContext& context, int y) {
    const int h = context.LineHeight();
    y = StartTable(context, y, h, "Catalogue of Profiles");
    ui::Canvas& canvas = context.canvas();
    const int u = context.state.PrintUnit;
    const int w9 = canvas.TextWidth("9999");
    const int xNo = u + canvas.TextWidth("99");
    const int xArea = xNo + canvas.TextWidth("012345678901234567890");
    const int w = canvas.TextWidth("12345678.123");
    const int xWeight = xArea + w;
    const int xE = Shifted(xWeight, 1.3, w);
    const int xT = xE + w, xI = xE + 2 * w, xEI = xE + 3 * w;
    y += 2 * h;
    canvas.TextOut(xNo, y, "No");
    canvas.TextOut(xNo + w9, y, "Profile Name");
    canvas.TextOut(Shifted(xArea, 0.6, w9), y, "Area");
    canvas.TextOut(Shifted(xWeight, 0.4, w9), y, "Weight");
    canvas.TextOut(xE + w9, y, "E");
    canvas.TextOut(xT + w9, y, "h");
    canvas.TextOut(xI + w9, y, "i");
    canvas.TextOut(xEI + w9, y, "EI");
    y += h;
    canvas.TextOut(Shifted(xArea, 0.4, w9), y, "(m²/m)");
    canvas.TextOut(Shifted(xWeight, 0.3, w9), y, "(kN/m³)");
    canvas.TextOut(Shifted(xE, 0.4, w9), y, "(GN/m²)");
    canvas.TextOut(Shifted(xT, 0.8, w9), y, "(m)");
    canvas.TextOut(Shifted(xI, 0.8, w9), y, "(m)");
    canvas.TextOut(Shifted(xEI, 0.3, w9), y, "(kNm²/m)");
    for (int n = 1; n <= MaxProfiles; ++n) {
        y = NextLine(context, y, h);
        const Profile& profile = context.problem.Profiles[n];
        canvas.TextOut(xNo, y, Number3(n));
        canvas.TextOut(xNo + w9, y, NameField(profile.ProfileName.view()));
        canvas.TextOut(xArea, y, Fixed(profile.Area, 10, 6));
        canvas.TextOut(xWeight, y, Fixed(profile.Weight, 10, 3));
        canvas.TextOut(xE, y, Fixed(profile.E, 10, 3));
        canvas.TextOut(xT, y, Fixed(profile.t, 10, 6));
        canvas.TextOut(xI, y, Fixed(profile.i, 10, 6));
        canvas.TextOut(xEI, y, Fixed(profile.EI, 10, 1));
    }
    return y + 2 * h;
}

}  // namespace qvr::print
