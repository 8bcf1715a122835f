// The profile catalogue window: 20 profiles; EI is the primary stiffness,
// i follows from it at every refresh.
#include "windows/profiles_window.h"

#include "model/edits.h"
#include "model/numbers.h"
#include "model/problem.h"
#include "platform/screen.h"
#include "windows/input_grid.h"
#include "windows/program_state.h"

namespace qvr::win {
namespace {

constexpr int GridWidth = 532;
constexpr int GridHeight = 420;  // the 22 rows of 19 pixels and the frame
constexpr int FirstRow = 2;      // profile 1
constexpr int NameCol = 1;
constexpr int AreaCol = 2;
constexpr int WeightCol = 3;
constexpr int ECol = 4;
constexpr int HeightCol = 5;
constexpr int RadiusCol = 6;
constexpr int RigidityCol = 7;

constexpr GridColumn Columns[8] = {
    {20, "No.", ""},
    {120, "Profile Name", ""},
    {64, "    Area", "     m²/m"},
    {64, "   Weight", "    kN/m³"},
    {64, "       E", "    GN/m²"},
    {64, "       h", "       m"},
    {64, "       i", "       m"},
    {64, "       EI", "   kNm²/m"},
};

std::string Format(int col, double v) {
    if (col == WeightCol || col == ECol) return Fixed(v, 9, 3);
    if (col == RigidityCol) return Fixed(v, 9, 1);
    return Fixed(v, 9, 6);
}

double Field(const Profile& profile, int col) {
    switch (col) {
    case AreaCol:
        return profile.Area;
    case WeightCol:
        return profile.Weight;
    case ECol:
        return profile.E;
    case HeightCol:
        return profile.t;
    case RadiusCol:
        return profile.i;
    default:
        return profile.EI;
    }
}

// The value a column holds; the columns follow the values' order.
ProfileValue ValueOfColumn(int col) {
    return static_cast<ProfileValue>(col - AreaCol);
}

}  // namespace

TFormProfiles::TFormProfiles(ui::Form* owner, ui::Services services, ProgramState& program)
    : ChildForm(owner), services_(services), program_(program) {
    PanelProfiles = new ui::Panel(this);
    SpeedButtonHelp = new ui::SpeedButton(PanelProfiles);
    ProfileGrid = new ui::StringGrid(this);
}

void TFormProfiles::FormCreate() {
    SetCaption("Catalogue of Sheet Pile Profiles");
    SetBorderStyle(BorderStyle::Single);
    SetLeft(static_cast<int>(0.3 * ui::Screen::Width()));
    SetTop(static_cast<int>(0.4 * ui::Screen::Height()));
    SetUpInputGrid(*ProfileGrid, Columns, FirstRow + MaxProfiles);
    SetWidth(538);
    SetClientHeight(GridHeight + 34);
    SetClientWidth(GridWidth + 2);
    ProfileGrid->SetBounds(0, 0, GridWidth, GridHeight);
    ProfileGrid->SetAlign(ui::Align::Bottom);
    SetUpInputPanel(*PanelProfiles, *SpeedButtonHelp, ClientWidth(), ClientHeight() - GridHeight,
                    "Help on Profiles");
    ProfileGrid->OnSelectCell = [this](int col, int row, bool& canSelect) {
        ProfileGridSelectCell(col, row, canSelect);
    };
    ProfileGrid->OnKeyPress = [this](char32_t& key) { ProfileGridKeyPress(key); };
    SpeedButtonHelp->OnClick = [this] { SpeedButtonHelpClick(); };
    PlaceCursor(program_.app, *ProfileGrid, NameCol, FirstRow);
    FormPaint();
}

void TFormProfiles::FormPaint() {
    ProblemData& problem = program_.problem;
    for (int p = 1; p <= MaxProfiles; ++p) {
        Profile& profile = problem.Profiles[p];
        profile.i = RadiusOfInertia(profile.EI, profile.E, profile.Area);
        const int row = FirstRow + p - 1;
        ProfileGrid->SetCell(0, row, Int(p, 2));
        ProfileGrid->SetCell(NameCol, row, profile.ProfileName.view());
        for (int col = AreaCol; col <= RigidityCol; ++col)
            ProfileGrid->SetCell(col, row, Format(col, Field(profile, col)));
    }
    Repaint();
}

void TFormProfiles::FormActivate() {
    PlaceCursor(program_.app, *ProfileGrid, NameCol, FirstRow);
    ProfileGrid->SetFocus();
    FormPaint();
}

void TFormProfiles::FormClose() {
    program_.app.ProfilesShown = false;
}

void TFormProfiles::ProfileGridSelectCell(int col, int row, bool& canSelect) {
    AppState& state = program_.app;
    state.ResultsValid = false;
    canSelect = true;
    // The cell being left is the grid's current one.
    const int leftCol = ProfileGrid->Col();
    const int leftRow = ProfileGrid->Row();
    const int p = leftRow - FirstRow + 1;
    if (p >= 1 && p <= MaxProfiles && leftCol >= NameCol && leftCol <= RigidityCol) {
        ProblemData& problem = program_.problem;
        const Profile& profile = problem.Profiles[p];
        const std::string entry = ProfileGrid->Cell(leftCol, leftRow);
        const double v = leftCol == NameCol ? 0.0 : CellNumber(entry);
        const EditResult r = leftCol == NameCol ? EditProfileName(problem, p, entry)
                                                : EditProfileValue(problem, p, ValueOfColumn(leftCol), v);
        if (!TakenIn(services_.dialogs, r)) {
            // A refused entry puts the stored value back, but a negative
            // number leaves 1.0, which leaving the cell again unchanged stores.
            ProfileGrid->SetCell(leftCol, leftRow,
                                 leftCol == NameCol ? std::string(profile.ProfileName.view())
                                 : v < 0            ? Format(leftCol, 1.0)
                                                    : Format(leftCol, Field(profile, leftCol)));
            canSelect = false;
            return;
        }
        if (leftCol == NameCol) {
            ProfileGrid->SetCell(leftCol, leftRow, profile.ProfileName.view());
        } else {
            ProfileGrid->SetCell(leftCol, leftRow, Format(leftCol, v));
            // The value the entry derives: EI of an E or an i, i of an EI.
            // A changed area shows as a changed i at the next refresh (EI stays).
            if (leftCol == ECol || leftCol == RadiusCol)
                ProfileGrid->SetCell(RigidityCol, leftRow, Format(RigidityCol, profile.EI));
            else if (leftCol == RigidityCol)
                ProfileGrid->SetCell(RadiusCol, leftRow, Format(RadiusCol, profile.i));
        }
    }
    state.CurrentCol = col;
    state.CurrentRow = row;
}

void TFormProfiles::ProfileGridKeyPress(char32_t& key) {
    EnterMovesDown(*ProfileGrid, key);
}

void TFormProfiles::SpeedButtonHelpClick() {
    services_.dialogs.MessageBox(ProfilesHelpText());
}

std::string ProfilesHelpText() {
    return "This is a catalogue of sheet pile profiles, available for the problem.\n"
           "- Profile Name : a name to identify the profile,\n"
           "- Area : area of cross section, in m²/m,\n"
           "- Weight : volumetric weight of material, in kN/m³,\n"
           "- E : modulus of elasticity of material, in GN/m²,\n"
           "- h : height of cross section, in m,\n"
           "- i : radius of inertia, in m,\n"
           "- EI =EAi² : flexural rigidity, in kNm²/m.\n"
           "Area and flexural rigidity are given per m width of the wall, so that the area may also be\n"
           "read as the average thickness of the material.\n";
}

}  // namespace qvr::win
