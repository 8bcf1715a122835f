// Labels along one line of a drawing (the values of the outer grid lines
// above the diagrams, their names, the depth axis's "0"), moved clear of
// each other while each keeps touching the line it labels.
#pragma once

#include "platform/canvas.h"

#include <string>
#include <vector>

namespace qvr::print {

// The words of text in lines no wider than width (a longer word alone on its line).
[[nodiscard]] std::vector<std::string> WrapWords(ui::Canvas& canvas, const std::string& text, int width);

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
    [[nodiscard]] bool Overlaps(const LabelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};
std::vector<LabelBox> DrawLabelRow(ui::Canvas& canvas, std::vector<RowLabel> labels, int gap, int smallest);

// A label laid out: where DrawLabelRow would write it, in its font.
struct PlacedLabel {
    std::string text;
    ui::Font font;
    LabelBox box;
};
// The layout of DrawLabelRow, without drawing.
[[nodiscard]] std::vector<PlacedLabel> LayoutLabelRow(ui::Canvas& canvas, std::vector<RowLabel> labels,
                                                      int gap, int smallest);

// The boxes of the texts already on a drawing, so that a label placed later
// stands clear of every one of them: it is moved by whole steps away from
// its line while it collides (up to `tries` steps), and left out when no
// place is clear; the tables hold every figure the drawing leaves out.
class LabelBoard {
public:
    void Keep(const LabelBox& box) { boxes_.push_back(box); }
    [[nodiscard]] bool Clear(const LabelBox& box) const;
    // Writes the text with its top-left at (x, y) (moved by `step` pixels
    // in y at a time, up to `tries` times, to a clear place) and keeps its
    // box; false, and nothing written, when no place was clear.
    bool Write(ui::Canvas& canvas, int x, int y, const std::string& text, int step = 0, int tries = 0);
    // Each label of a row laid out by LayoutLabelRow, moved as Write moves it.
    void WriteRow(ui::Canvas& canvas, const std::vector<PlacedLabel>& row, int step, int tries);
    [[nodiscard]] const std::vector<LabelBox>& Boxes() const { return boxes_; }

private:
    std::vector<LabelBox> boxes_;
};

}  // namespace qvr::print
