// Labels along one line of a drawing (the values of the outer grid lines
// above the diagrams, their names, the depth axis's "0"), moved clear of
// each other while each keeps touching the line it labels.
#pragma once

#include "platform/canvas.h"

#include <string>
#include <vector>

namespace qvr::print {

// A label's box on its row: where it would like to start and the x it must
// keep within its box (its grid line or axis), in device pixels.
struct RowSpan {
    int anchor = 0;
    int left = 0;
    int width = 0;
};

// Moves the spans apart along the row so that neighbours keep `gap` pixels
// between them, each box still holding its anchor and each moved as little
// as the others allow. Returns the new left edges in the order given; false
// in `clear` when the boxes do not fit side by side at these widths.
struct SpreadRow {
    std::vector<int> left;
    bool clear = true;
    std::vector<bool> crowded;  // the spans that still overlap a neighbour
};
[[nodiscard]] SpreadRow SpreadSpans(const std::vector<RowSpan>& spans, int gap);

// One label: its text, the x its box must hold, its preferred left edge and
// top, in the font given.
struct RowLabel {
    std::string text;
    int anchor = 0;
    int left = 0;
    int y = 0;
    ui::Font font;
};

// Draws the labels on the canvas, spread apart; labels that still collide
// at their own size are drawn smaller, a screen pixel of font height at a
// time down to `smallest`; any still crowded then stand one line higher.
// Returns the boxes drawn (left, top, right, bottom), in the given order.
struct LabelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};
std::vector<LabelBox> DrawLabelRow(ui::Canvas& canvas, std::vector<RowLabel> labels, int gap, int smallest);

}  // namespace qvr::print
