// The manual's headings and body lines, and their copy into the fixed slots.
#include "manual/manual_text.h"

#include "model/text.h"

#include <algorithm>

namespace qvr::manual {

namespace {

constexpr std::string_view Headings[HeadingCount] = {
    "QVR2000 - Manual",
    "by the developers of QVR2000",
    "Introduction",
    "The wall",
    "The soil",
    "Horizontal stress coefficients",
    "Stress on the right side",
    "Stress on the left side",
    "Spring stiffness",
    "Operation of the program",
    "Sign conventions",
    "Forces at anchor points",
    "Axial forces",
    "Validations",
    "Test 1",
    "Test 2",
    "Test 3",
    "Test 4",
    "Literature",
};

// One display line each; the manual is broken into lines here and never re-flowed.
constexpr std::string_view Lines[LineCount] = {
    // Introduction
    /*   0 */ "QVR is a program for the analysis of a sheet pile wall, as a bending beam with elasto-plastic",
    /*   1 */ "support by the soil on both sides and by a number of isolated horizontal anchors.",
    /*   2 */ "This manual describes the parts of the program, the basic methods of analysis and the",
    /*   3 */ "parameters that the user supplies. The manual can be printed by touching the PRINT button",
    /*   4 */ "of the Manual screen.",
    /*   5 */ "QVR2000 may be used free of charge for teaching, study and research, and it may be copied",
    /*   6 */ "freely, provided that it is passed on complete, with this manual and its example files.",
    /*   7 */ "Comments, questions and reports of errors are welcome. Please state the version of the",
    /*   8 */ "program and, where possible, add the datafile of the problem concerned.",
    /*   9 */ "The program is offered as it is, without any warranty. The user remains responsible for",
    /*  10 */ "checking the results and for any design based on them; no liability is accepted.",
    // The wall
    /*  11 */ "The wall is considered as a bending beam in vertical position (see Figure 1), described by",
    /*  12 */ "the differential equations",
    /*  13 */ "     d²M/dz²=-q,              d²w/dz²=-M/EI,",
    /*  14 */ "where M is the bending moment, z the vertical coordinate along the wall, measured downward",
    /*  15 */ "from the top, q the lateral load, w the lateral displacement and EI the bending stiffness.",
    /*  16 */ "The load consists of the soil pressures on both sides of the wall, and of the concentrated",
    /*  17 */ "forces of anchors or given loads. The soil pressures and the anchor forces depend on the",
    /*  18 */ "local lateral displacement of the wall.",
    /*  19 */ "The equations are solved by finite differences. For this purpose the wall is divided into",
    /*  20 */ "elements of equal length within each layer (max. 1000).",
    /*  21 */ "",
    /*  22 */ "",
    // The soil
    /*  23 */ "The soil on both sides of the wall consists of a number of horizontal layers (maximum 20).",
    /*  24 */ "Each layer is characterised by the following parameters:",
    /*  25 */ "     H : Thickness of the layer (m),",
    /*  26 */ "  Wd : Dry unit weight of the soil (kN/m³),",
    /*  27 */ "  Ws : Saturated unit weight of the soil (kN/m³),",
    /*  28 */ "   Zw : Zero level (phreatic level) of the groundwater head, below the top of the wall (m),",
    /*  29 */ " Cap : Thickness of capillary zone above the phreatic level (m),",
    /*  30 */ "     q : Surcharge on this layer (and all layers below it) (kN/m²),",
    /*  31 */ "     c : Cohesion (kN/m²),",
    /*  32 */ "   Ka : Coefficient of active soil pressure (-),",
    /*  33 */ "   Kp : Coefficient of passive soil pressure (-),",
    /*  34 */ "   Kn : Coefficient of neutral soil pressure (-),",
    /*  35 */ "  Dw : Stroke, the displacement difference between active and passive soil pressures (m).",
    /*  36 */ "Physically impossible values, such as a negative thickness of a layer, are corrected",
    /*  37 */ "automatically by the program.",
    /*  38 */ "The soil pressures on the wall depend on the local vertical effective stress, on the pore",
    /*  39 */ "pressure and on the lateral displacement of the wall.",
    /*  40 */ "The vertical effective stress is the difference of the vertical total stress and the pore",
    /*  41 */ "pressure in the point considered.",
    /*  42 */ "The vertical total stress is the weight of all the soil above the point, plus the surcharges",
    /*  43 */ "on the layer of the point and on all the layers above it.",
    /*  44 */ "The pore pressure follows from the column of water between the zero level of the layer and",
    /*  45 */ "the point, with a unit weight of water of 10 kN/m³. Above the zero level it may be negative",
    /*  46 */ "in the capillary zone of the layer, but never below the value given by the thickness of that",
    /*  47 */ "zone; without a capillary zone the pore pressure is never negative.",
    // Horizontal stress coefficients
    /*  48 */ "Without horizontal displacement the horizontal effective stress is the neutral stress (Sn)",
    /*  49 */ "   Sn=Kn*Sv,",
    /*  50 */ "where Kn is the coefficient of neutral soil pressure, and Sv the vertical effective stress.",
    /*  51 */ "The maximum value of the horizontal effective stress is the passive stress (Sp)",
    /*  52 */ "   Sp=Kp*Sv+2*c*sqrt(Kp),",
    /*  53 */ "where Kp is the coefficient of passive soil pressure, and c the cohesion of the soil.",
    /*  54 */ "The minimum value of the horizontal effective stress is the active stress (Sa)",
    /*  55 */ "   Sa=Ka*Sv-2*c*sqrt(Ka), Sa>=0,",
    /*  56 */ "where Ka is the coefficient of active soil pressure.",
    /*  57 */ "The active stress cannot be smaller than zero, because no tensile stresses can be",
    /*  58 */ "transmitted in the soil, nor between the soil and the wall.",
    /*  59 */ "The values of the coefficients Ka, Kp and Kn are entered by the user for each layer.",
    /*  60 */ "They should satisfy the conditions",
    /*  61 */ "   Ka<=Kn<=Kp, Ka<=1, Kp>=1.",
    /*  62 */ "The program enforces these conditions by modifying the values where necessary.",
    // Stress on the right side
    /*  63 */ "The actual horizontal effective stress lies between its minimum and its maximum value. It",
    /*  64 */ "is found by linear interpolation between these limits, depending on the horizontal",
    /*  65 */ "displacement w of the wall, which is taken positive towards the right.",
    /*  66 */ "On the right side of the wall (see Figure 2) the expression used is",
    /*  67 */ "   Sh=Sn+(Sp-Sa)*(w-wr)/Dw, Sh>=Sa, Sh<=Sp,",
    /*  68 */ "where wr is the accumulated plastic deformation of the soil on the right side. It is zero",
    /*  69 */ "at the start and it is updated by the program whenever plastic deformation occurs, so that",
    /*  70 */ "a reversal of the displacement brings the soil back onto an elastic branch.",
    /*  71 */ "The total horizontal stress on the right side is the sum of this effective stress and the",
    /*  72 */ "pore pressure on that side.",
    /*  73 */ "Figure 2 shows a cycle on the right side. When the wall moves to the right the stress rises",
    /*  74 */ "along the elastic branch until it reaches the passive stress Sp; further movement then gives",
    /*  75 */ "plastic deformation at constant stress. When the movement is reversed the stress falls along",
    /*  76 */ "a shifted elastic branch, parallel to the first one, until the active stress Sa is reached,",
    /*  77 */ "after which plastic deformation occurs again.",
    // Stress on the left side
    /*  78 */ "On the left side of the wall (see Figure 3) the expression used is",
    /*  79 */ "   Sh=Sn-(Sp-Sa)*(w-wl)/Dw, Sh>=Sa, Sh<=Sp,",
    /*  80 */ "where wl is the accumulated plastic deformation of the soil on the left side. It too is zero",
    /*  81 */ "at the start, and it is updated whenever the soil on the left side deforms plastically,",
    /*  82 */ "so that a reversal of the displacement again finds an elastic branch.",
    /*  83 */ "The total horizontal stress on the left side is the sum of this effective stress and the",
    /*  84 */ "pore pressure on the left side.",
    /*  85 */ "Figure 3 shows a cycle on the left side. When the wall moves to the right the stress falls",
    /*  86 */ "along the elastic branch until it reaches the active stress Sa; further movement then gives",
    /*  87 */ "plastic deformation at constant stress. When the movement is reversed the stress rises along",
    /*  88 */ "a shifted elastic branch, parallel to the first one, until the passive stress Sp is reached,",
    /*  89 */ "after which plastic deformation occurs again.",
    // Spring stiffness
    /*  90 */ "The expressions for the horizontal stress can also be written with a spring stiffness k,",
    /*  91 */ "defined as",
    /*  92 */ "   k=(Sp-Sa)/Dw.",
    /*  93 */ "In general both Sp and Sa increase with depth. With a constant value of the stroke Dw the",
    /*  94 */ "stiffness then also increases with depth, and it remains proportional to the strength of",
    /*  95 */ "the soil, as is observed in natural soils, where a strong soil is usually also stiff.",
    /*  96 */ "For this reason QVR uses the stroke Dw as a parameter of the soil, and no spring",
    /*  97 */ "stiffnesses.",
    // Operation of the program
    /*  98 */ "The general data of the program are :",
    /*  99 */ "- Licensed User : identification of the user, printed on all output,",
    /* 100 */ "- File Name : the datafile on disk, chosen by the user; all files are of the type *.qvr,",
    /* 101 */ "- Problem Name : identification of the problem, printed on all output,",
    /* 102 */ "- Length : total length of the wall, the sum of the thicknesses of all layers (m),",
    /* 103 */ "- Number of Elements : elements of the wall (min. 10, max. 1000),",
    /* 104 */ "- Number of Layers : soil layers (max. 20),",
    /* 105 */ "- Number of Loading steps : loading steps after the initial state (max. 20),",
    /* 106 */ "- Profile : number of the sheet pile profile in a catalogue of 20 profiles.",
    /* 107 */ "Loading step 0 is the initial state: the two sides of the wall are identical, the anchors",
    /* 108 */ "are free of force and the displacements are zero. In later loading steps the properties",
    /* 109 */ "of the soil on each side may be changed. Deformations are caused by given lateral forces",
    /* 110 */ "at the anchor points, or by changes of the properties of the layers. An excavation is",
    /* 111 */ "simulated by entering a dry unit weight Wd=0 for the layers to be removed. The program",
    /* 112 */ "then sets Ws=10 kN/m³, Ka=Kn=Kp=1 and Dw=1 m for these layers, so that the horizontal",
    /* 113 */ "stress is zero above the water table and equal to the pore pressure below it: the water",
    /* 114 */ "in an excavation keeps acting on the wall.",
    /* 115 */ "The analysis is started by the button COMPUTE. The output is stored in datafiles and can",
    /* 116 */ "be shown on the screen or printed. If no equilibrium is possible an error message such as",
    /* 117 */ "'division by zero error' is shown: the wall is too short, or an excavation is too deep.",
    /* 118 */ "The bending stiffness EI of the wall may be taken from a catalogue of 20 profiles, which",
    /* 119 */ "is stored with the problem in its datafile and can be edited. The datafiles",
    /* 120 */ "Ex1.qvr ... Ex4.qvr contain such catalogues.",
    /* 121 */ "The input data are entered in tables, which are opened by the buttons of the main screen.",
    /* 122 */ "The output can be shown as tables or as graphs. The button PRINT on the main screen prints",
    /* 123 */ "the data and the results, and the button OPTIONS shows the print options, by which the",
    /* 124 */ "parts of the printout are chosen. Further help is available behind the buttons marked (?)",
    /* 125 */ "in each screen.",
    // Sign conventions
    /* 126 */ "The sign conventions are shown in Figure 4. The vertical coordinate z is positive downward,",
    /* 127 */ "with z=0 at the top of the wall. The lateral load f and the displacement w are positive",
    /* 128 */ "towards the right. A shear force Q is positive when it acts in positive direction on an",
    /* 129 */ "element face whose outward normal points in positive coordinate direction.",
    /* 130 */ "A bending moment M is positive when it causes tension on the positive side of the axis,",
    /* 131 */ "that is on the right side of the wall.",
    /* 132 */ "Figure 4 shows a positive shear force Q and a positive bending moment M.",
    // Forces at anchor points
    /* 133 */ "Point forces may act at every transition point of two layers; an anchor inside a layer",
    /* 134 */ "requires that the layer is split into two parts with equal properties. The forces are",
    /* 135 */ "given forces, or anchor forces that depend on the local displacement. The parameters are:",
    /* 136 */ "  Fx : a given external force (positive towards the right) (kN/m),",
    /* 137 */ "  Fa : the maximum anchor force (a non-negative value) (kN/m),",
    /* 138 */ " Dw : the displacement of the anchor point generating the maximum anchor force (m),",
    /* 139 */ "        For an anchor on the left side Dw should be positive,",
    /* 140 */ "        For an anchor on the right side Dw should be negative,",
    /* 141 */ "An anchor on the left side (see Figure 5) acts only when the wall moves to the right, with",
    /* 142 */ "w and Dw positive. The force on the wall is:",
    /* 143 */ "  F=Fx, if (w-wp)<0,",
    /* 144 */ "  F=Fx-Fa*(w-wp)/Dw, if 0<(w-wp)<Dw,",
    /* 145 */ "  F=Fx-Fa, if (w-wp)>Dw,",
    /* 146 */ "where wp is the accumulated plastic deformation of the anchor. It is zero at the start,",
    /* 147 */ "and it is updated by the program whenever the anchor deforms plastically.",
    /* 148 */ "An anchor on the right side (see Figure 6) acts only when the wall moves to the left, with",
    /* 149 */ "w and Dw negative. The force on the wall is:",
    /* 150 */ "  F=Fx, if (w-wp)>0,",
    /* 151 */ "  F=Fx+Fa*(w-wp)/Dw, if Dw<(w-wp)<0,",
    /* 152 */ "  F=Fx+Fa, if (w-wp)<Dw,",
    /* 153 */ "where wp again is the accumulated plastic deformation of the anchor, zero at the start",
    /* 154 */ "and updated whenever the anchor deforms plastically.",
    // Axial forces
    /* 155 */ "An axial force and a moment may act at the top of the wall, and an axial force at its lower",
    /* 156 */ "end (see Figure 7). The axial force along the wall is interpolated linearly between the",
    /* 157 */ "values at the two ends. An axial force is positive for tension, and the moment at the top",
    /* 158 */ "is positive when it acts clockwise. Figure 7 shows positive values. The axial forces and",
    /* 159 */ "the moment may be different in each loading step.",
    // Validations
    /* 160 */ "The program has been checked by a number of test problems, whose results can be compared",
    /* 161 */ "with solutions obtained by other methods.",
    // Test 1
    /* 162 */ "The datafile \"Test1.qvr\" describes a beam on an elastic foundation, loaded by a point load",
    /* 163 */ "at its upper end. The soil is a single layer with Wd=Ws=10 kN/m³, so that the effective",
    /* 164 */ "stresses are zero, and with Ka=Kn=Kp=1, c=50 kPa and Dw=1 m. The maximum (passive)",
    /* 165 */ "lateral stress is then 100 kPa, and the spring constant is k=100 kN/m³.",
    /* 166 */ "The bending stiffness of the wall is EI=25 kNm²/m, and the load at the top is a lateral",
    /* 167 */ "force F.",
    /* 168 */ "The solution for a semi-infinite beam loaded by a force F at its free end is",
    /* 169 */ "   w=(FL³/2EI)exp(-x/L)sin(x/L+pi/2),",
    /* 170 */
    "where L=sqrt(sqrt(4*EI/k))=1 m.  With F=10 kN/m the displacement at the top should be w=0.2 m.",
    /* 171 */ "The solution for the bending moment is",
    /* 172 */ "   M=(FL/EI)exp(-x/L)sin(x/L).",
    /* 173 */ "This moment is shown in Figure 8. The results obtained by running the datafile \"Test1.qvr\"",
    /* 174 */ "are very close to the analytical solution.",
    // Test 2
    /* 175 */ "In the second test the same beam is loaded by a moment M at its upper end. The analytical",
    /* 176 */ "solution then is",
    /* 177 */ "   w=(ML²/EI*sqrt(2))exp(-x/L)sin(x/L+3*pi/4).",
    /* 178 */ "With the data of Test 1 and a moment M=10 kNm/m the displacement at the top should be",
    /* 179 */ "w=0.2 m. The results obtained by running the datafile \"Test2.qvr\" approximate the",
    /* 180 */ "analytical solution, shown in Figure 9, very closely.",
    // Test 3
    /* 181 */ "The third test is a sheet pile wall in dry sand, with Wd=16 kN/m³, an excavation depth of",
    /* 182 */ "5 m and an anchor at a depth of 1 m. The stroke is very small, so that the soil pressures",
    /* 183 */ "are fully active or fully passive, with Ka=0.3333 and Kp=3.0. Equilibrium then requires a",
    /* 184 */ "minimum length of the wall of 6.900 m, with an anchor force of 40.08 kN/m. The datafile",
    /* 185 */ "\"Test3.qvr\" uses a length of 6.901 m, and its results approximate this limit closely.",
    /* 186 */ "The net lateral soil pressure of the limiting solution is shown in Figure 10: active above",
    /* 187 */ "the bottom of the excavation, reduced by the passive pressure of the other side below it.",
    // Test 4
    /* 188 */ "The datafile \"Test4.qvr\" describes the mirror image of Test 3, with the excavation on the",
    /* 189 */ "right side and the anchor on the left side. The results are the same as those of Test 3,",
    /* 190 */ "except for the signs.",
    // Literature
    /* 191 */ "M. Hetényi, Beams on Elastic Foundation, The University of Michigan Press, Ann Arbor, 1946.",
    /* 192 */ "A. Verruijt, Computational Geomechanics, Kluwer Academic Publishers, Dordrecht, 1995.",
};

template <std::size_t Bytes> void CopyToSlot(char (&slot)[Bytes], std::string_view text, int slotChars) {
    const std::string_view kept = Utf8Prefix(text, static_cast<std::size_t>(slotChars - 1));
    const std::size_t n = std::min(kept.size(), Bytes - 1);
    std::copy_n(kept.data(), n, slot);
    slot[n] = '\0';
}

}  // namespace

std::string_view HeadingLiteral(int slot) {
    return slot >= 0 && slot < HeadingCount ? Headings[slot] : std::string_view{};
}

std::string_view LineLiteral(int index) {
    return index >= 0 && index < LineCount ? Lines[index] : std::string_view{};
}

void ManualText::Fill() {
    for (int i = 0; i < HeadingCount; ++i) CopyToSlot(ManualHeadings[i], Headings[i], HeadingSlotChars);
    for (int i = 0; i < LineCount; ++i) CopyToSlot(ManualLines[i], Lines[i], LineSlotChars);
}

std::string_view ManualText::Heading(int slot) const {
    return slot >= 0 && slot < HeadingCount ? std::string_view(ManualHeadings[slot]) : std::string_view{};
}

std::string_view ManualText::Line(int index) const {
    return index >= 0 && index < LineCount ? std::string_view(ManualLines[index]) : std::string_view{};
}

}  // namespace qvr::manual
