// Spreading the labels of a row: repeated passes push overlapping
// neighbours apart, each by half the overlap where its anchor allows it.
#include "print/label_row.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace qvr::print {

// The words of text in lines no wider than width.
std::vector<std::string> WrapWords(ui::Canvas& canvas, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        std::string longer = line;
        if (!longer.empty()) longer += ' ';
        longer += word;
        if (!line.empty() && canvas.TextWidth(longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

SpreadRow SpreadSpans(const std::vector<RowSpan>& spans, int gap) {
    const std::size_t n = spans.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return spans[a].anchor < spans[b].anchor; });
    std::vector<int> left(n);
    for (std::size_t i = 0; i < n; ++i) {
        const RowSpan& s = spans[i];
        left[i] = std::clamp(s.left, s.anchor - s.width, s.anchor);
    }
    // A box may start no further left than anchor - width and no further
    // right than its anchor.
    const auto lowest = [&](std::size_t i) { return spans[i].anchor - spans[i].width; };
    const auto highest = [&](std::size_t i) { return spans[i].anchor; };
    bool moved = true;
    for (int pass = 0; pass < 200 && moved; ++pass) {
        moved = false;
        for (std::size_t k = 1; k < n; ++k) {
            const std::size_t a = order[k - 1], b = order[k];
            const int overlap = left[a] + spans[a].width + gap - left[b];
            if (overlap <= 0) continue;
            const int right = std::min((overlap + 1) / 2, highest(b) - left[b]);
            const int back = std::min(overlap - right, left[a] - lowest(a));
            // What one side cannot take the other takes, as far as it can.
            const int rest = overlap - right - back;
            const int moreRight = std::min(rest, highest(b) - left[b] - right);
            left[b] += right + moreRight;
            left[a] -= back;
            if (right + moreRight + back > 0) moved = true;
        }
    }
    SpreadRow row{left, true, std::vector<bool>(n, false)};
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t a = order[k - 1], b = order[k];
        if (left[a] + spans[a].width + gap > left[b]) {
            row.clear = false;
            row.crowded[a] = row.crowded[b] = true;
        }
    }
    return row;
}

std::vector<PlacedLabel> LayoutLabelRow(ui::Canvas& canvas, std::vector<RowLabel> labels, int gap,
                                        int smallest) {
    const ui::Font kept = canvas.font;
    const auto spans = [&] {
        std::vector<RowSpan> s;
        for (const RowLabel& label : labels) {
            canvas.font = label.font;
            s.push_back(RowSpan{label.anchor, label.left, canvas.TextWidth(label.text)});
        }
        return s;
    };
    SpreadRow row = SpreadSpans(spans(), gap);
    for (bool smaller = true; !row.clear && smaller;) {
        smaller = false;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (row.crowded[i] && labels[i].font.height > smallest) {
                --labels[i].font.height;
                smaller = true;
            }
        }
        row = SpreadSpans(spans(), gap);
    }
    // Still crowded at the smallest size: every other crowded label, from
    // left to right, goes a line up.
    std::vector<std::size_t> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].anchor < labels[b].anchor; });
    std::vector<bool> raised(labels.size(), false);
    bool previousRaised = false;
    for (const std::size_t i : order) {
        raised[i] = row.crowded[i] && !previousRaised;
        previousRaised = raised[i];
    }
    std::vector<PlacedLabel> placed;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        canvas.font = labels[i].font;
        const int width = canvas.TextWidth(labels[i].text);
        const int height = canvas.TextHeight(labels[i].text);
        const int y = raised[i] ? labels[i].y - height : labels[i].y;
        placed.push_back(PlacedLabel{labels[i].text, labels[i].font,
                                     LabelBox{row.left[i], y, row.left[i] + width, y + height}});
    }
    canvas.font = kept;
    return placed;
}

std::vector<LabelBox> DrawLabelRow(ui::Canvas& canvas, std::vector<RowLabel> labels, int gap, int smallest) {
    const ui::Font kept = canvas.font;
    std::vector<LabelBox> boxes;
    for (const PlacedLabel& label : LayoutLabelRow(canvas, std::move(labels), gap, smallest)) {
        canvas.font = label.font;
        canvas.TextOut(label.box.left, label.box.top, label.text);
        boxes.push_back(label.box);
    }
    canvas.font = kept;
    return boxes;
}

bool LabelBoard::Clear(const LabelBox& box) const {
    return std::none_of(boxes_.begin(), boxes_.end(), [&](const LabelBox& b) { return b.Overlaps(box); });
}

bool LabelBoard::Write(ui::Canvas& canvas, int x, int y, const std::string& text, int step, int tries) {
    const LabelBox at{x, y, x + canvas.TextWidth(text), y + canvas.TextHeight(text)};
    for (int k = 0; k <= tries; ++k) {
        const LabelBox box{at.left, at.top + k * step, at.right, at.bottom + k * step};
        if (!Clear(box)) continue;
        canvas.TextOut(box.left, box.top, text);
        Keep(box);
        return true;
    }
    return false;
}

void LabelBoard::WriteRow(ui::Canvas& canvas, const std::vector<PlacedLabel>& row, int step, int tries) {
    const ui::Font kept = canvas.font;
    for (const PlacedLabel& label : row) {
        canvas.font = label.font;
        (void)Write(canvas, label.box.left, label.box.top, label.text, step, tries);
    }
    canvas.font = kept;
}

}  // namespace qvr::print
