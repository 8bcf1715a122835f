// Hatch lines on the page grid, clipped to the inside of a rectangle.
#include "print/hatch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qvr {

namespace {

// The smallest multiple of d (d > 0) that is greater than v.
long long FirstMultipleAbove(long long v, long long d) {
    long long k = v / d;
    if (k * d > v) --k;  // floor for negative v
    return (k + 1) * d;
}

// Lines parallel to an axis at 0, d, 2d, ... below `limit`, strictly between lo and hi.
template <class Emit> void AxisLines(int lo, int hi, int d, int limit, Emit emit) {
    for (long long v = std::max(0LL, FirstMultipleAbove(lo, d)); v < hi && v < limit; v += d) {
        emit(static_cast<int>(v));
    }
}

// The next offset of a diagonal family: trunc(c + 1.4 d); with d >= 1 it always moves on.
long long NextOffset(long long c, int d) {
    return static_cast<long long>(std::trunc(static_cast<double>(c) + 1.4 * d));
}

}  // namespace

int HatchPatternInRange(int pattern) {
    long long r = (static_cast<long long>(pattern) - 1) % 12;
    if (r < 0) r += 12;
    return static_cast<int>(r) + 1;
}

int HatchSpacing(int pattern, int pageWidth, int pageHeight) {
    const int divisor = HatchPatternInRange(pattern) <= 6 ? 200 : 300;
    // At least one pixel, so a page smaller than the divisor still ends its hatching.
    return std::max(1, std::min(pageWidth / divisor, pageHeight / divisor));
}

std::vector<HatchSegment> HatchSegments(int x1, int y1, int x2, int y2, int pattern, int pageWidth,
                                        int pageHeight) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    std::vector<HatchSegment> out;
    if (x1 == x2 || y1 == y2) return out;  // no inside to hatch
    const int d = HatchSpacing(pattern, pageWidth, pageHeight);
    int base = HatchPatternInRange(pattern);
    if (base > 6) base -= 6;
    if (base == 1 || base == 3) {
        AxisLines(y1, y2, d, pageHeight, [&](int y) { out.push_back({x1, y, x2, y}); });
    }
    if (base == 2 || base == 3) {
        AxisLines(x1, x2, d, pageWidth, [&](int x) { out.push_back({x, y1, x, y2}); });
    }
    if (base == 4 || base == 6) {
        // y = x + c inside the rectangle: x from max(x1, y1 - c) to min(x2, y2 - c).
        for (long long c = -static_cast<long long>(pageWidth); c < pageHeight; c = NextOffset(c, d)) {
            const long long xa = std::max<long long>(x1, y1 - c), xb = std::min<long long>(x2, y2 - c);
            if (xa < xb) {
                out.push_back({static_cast<int>(xa), static_cast<int>(xa + c), static_cast<int>(xb),
                               static_cast<int>(xb + c)});
            }
        }
    }
    if (base == 5 || base == 6) {
        // y = c - x inside the rectangle: x from max(x1, c - y2) to min(x2, c - y1).
        const long long end = static_cast<long long>(pageWidth) + pageHeight;
        for (long long c = 0; c < end; c = NextOffset(c, d)) {
            const long long xa = std::max<long long>(x1, c - y2), xb = std::min<long long>(x2, c - y1);
            if (xa < xb) {
                out.push_back({static_cast<int>(xa), static_cast<int>(c - xa), static_cast<int>(xb),
                               static_cast<int>(c - xb)});
            }
        }
    }
    return out;
}

}  // namespace qvr
