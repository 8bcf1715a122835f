// Arithmetic of the cross-section drawings shared by the window and the
// printout: the colours of the layers and the length of the force arrows.
#pragma once

#include "common/color.h"
#include "model/problem.h"

namespace qvr {

// Fill colour of layer j (0-based, from the top): ten colours that repeat, so
// neighbouring layers always differ.
inline constexpr Color LayerColors[MaxLayers] = {
    {255, 255, 0}, {192, 192, 192}, {255, 0, 0},   {0, 128, 0},   {0, 255, 0},
    {128, 0, 128}, {128, 128, 128}, {255, 0, 255}, {0, 128, 128}, {128, 0, 0},
    {255, 255, 0}, {192, 192, 192}, {255, 0, 0},   {0, 128, 0},   {0, 255, 0},
    {128, 0, 128}, {128, 128, 128}, {255, 0, 255}, {0, 128, 128}, {128, 0, 0},
};

// The force drawn with the longest arrow, in whole kN/m: the integer part of
// the largest magnitude among the axial forces NA and NB of steps 0..NT and
// the given lateral forces Fx of points 0..NL in steps 0..NT. Anchor forces
// are not drawn to scale and do not count. 0 when every force is below 1.
[[nodiscard]] int ForceReference(const ProblemData& problem);

// Forces of at most this magnitude (kN/m) are not drawn.
inline constexpr double DrawnForceThreshold = 0.001;
// Arrow length in pixels when the reference is 0 (every force below 1 kN/m):
// a fixed short arrow, its shaft just longer than the 8-pixel head.
inline constexpr int ShortForceArrow = 12;

// Length in pixels of the arrow of force (kN/m), with the sign of the force:
// trunc(force * longest / reference), or ShortForceArrow with that sign when
// the reference is 0.
[[nodiscard]] int ForceArrowLength(double force, int longest, int reference);

}  // namespace qvr
