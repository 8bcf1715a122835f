// The tolerances the tests compare numbers with, each named once for what it
// allows: the rounding of double arithmetic, the decimals of a file, the figures
// of a published value. A test that needs a tolerance of its own names it beside
// the test with the reason.
#pragma once

namespace qvr::test::tolerance {

// A few operations on exact decimals of order 1 to 1000 (a depth from a length,
// a sum of three forces): the rounding of double precision, with room to spare.
inline constexpr double Arithmetic = 1e-12;
// A value of order 1 or below from one or a few operations (a factor, a shift
// of a displacement, a section modulus): a few units in its last place.
inline constexpr double LastBits = 1e-15;
// One quantity computed by two routes or in another order (a sum over the nodes
// of a wall, a stiffness from its formula, the mirror image of a wall): values of
// up to some 10^4 summed over hundreds of terms.
inline constexpr double TwoRoutes = 1e-9;
// The same, for quantities of order 10^7 to 10^8 (a bending stiffness EI in kNm2/m,
// a spring stiffness in kN/m3), where 1e-9 is below their last bits.
inline constexpr double LargeTwoRoutes = 1e-6;
// A value read back from a file that keeps six decimals: half a unit of the last.
inline constexpr double SixDecimals = 0.5e-6;
// A depth read back from a file that keeps three decimals (m).
inline constexpr double ThreeDecimals = 0.5e-3;

}  // namespace qvr::test::tolerance
