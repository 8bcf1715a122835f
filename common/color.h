// The one colour type of the program: an RGB value, for the drawings of the
// core (the colours of the layers, the manual's figures) and the toolkit alike.
// It lives below both, so the toolkit layer needs nothing of the problem's library.
#pragma once

#include <cstdint>

namespace qvr {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace qvr
