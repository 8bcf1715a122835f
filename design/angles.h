// Degrees, as the engineer enters angles, and radians, as the arithmetic takes them.
#pragma once

#include <numbers>

namespace qvr::design {

[[nodiscard]] constexpr double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
[[nodiscard]] constexpr double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

}  // namespace qvr::design
