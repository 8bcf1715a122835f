// Colours of the toolkit layer: the program's RGB value and the sixteen
// named colours the windows use (clAqua for the main window, clLime for the
// panels, ...).
#pragma once

#include "common/color.h"

namespace qvr::ui {

using qvr::Color;

inline constexpr Color clBlack{0, 0, 0};
inline constexpr Color clMaroon{128, 0, 0};
inline constexpr Color clGreen{0, 128, 0};
inline constexpr Color clOlive{128, 128, 0};
inline constexpr Color clNavy{0, 0, 128};
inline constexpr Color clPurple{128, 0, 128};
inline constexpr Color clTeal{0, 128, 128};
inline constexpr Color clGray{128, 128, 128};
inline constexpr Color clSilver{192, 192, 192};
inline constexpr Color clRed{255, 0, 0};
inline constexpr Color clLime{0, 255, 0};
inline constexpr Color clYellow{255, 255, 0};
inline constexpr Color clBlue{0, 0, 255};
inline constexpr Color clFuchsia{255, 0, 255};
inline constexpr Color clAqua{0, 255, 255};
inline constexpr Color clWhite{255, 255, 255};

}  // namespace qvr::ui
