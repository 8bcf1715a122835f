// The geometry of the monochrome hatching of printed areas: which line
// segments a pattern draws inside a rectangle of a printer page.
#pragma once

#include <vector>

namespace qvr {

struct HatchSegment {
    int x1, y1, x2, y2;
    friend bool operator==(const HatchSegment&, const HatchSegment&) = default;
};

// Pattern n is first brought into 1..12 (by whole multiples of 12).
// Patterns 1..6 are the base patterns at spacing d = min(page width, page
// height) / 200; patterns 7..12 draw the base pattern n - 6 at spacing
// min(...) / 300, closer together. Integer divisions, device pixels.
[[nodiscard]] int HatchPatternInRange(int pattern);
[[nodiscard]] int HatchSpacing(int pattern, int pageWidth, int pageHeight);

// The segments of hatch pattern `pattern` inside the rectangle (x1, y1,
// x2, y2) (corners in any order) on a page of pageWidth x pageHeight device
// pixels. All lines lie on one grid anchored at the page origin, so
// neighbouring rectangles with the same pattern continue each other's lines:
//   1  horizontal lines y = 0, d, 2d, ... (below the page height)
//   2  vertical lines x = 0, d, 2d, ... (below the page width)
//   3  both
//   4  lines y = x + c falling to the right (y downwards), c from -page width
//      below the page height, each next c = trunc(c + 1.4 d)
//   5  lines y = c - x rising to the right, c from 0 below width + height,
//      the same steps
//   6  both diagonals
// Only the part of a line strictly inside the rectangle is kept: a line on
// an edge, or one that only touches a corner, is not drawn, and a rectangle
// without width or height gets no lines.
[[nodiscard]] std::vector<HatchSegment> HatchSegments(int x1, int y1, int x2, int y2, int pattern,
                                                      int pageWidth, int pageHeight);

}  // namespace qvr
