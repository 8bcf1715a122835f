// ScrollBox: a drawing area taller (or wider) than the room a window gives
// it, with scroll bars, drawn through the canvas interface.
#pragma once

#include "platform/canvas.h"
#include "platform/controls.h"

#include <QScrollArea>

#include <functional>

namespace qvr::ui {

// The drawing lies at the origin of the content; the box shows the part of
// it that its scroll bars select. OnDraw paints the whole content (the
// toolkit clips it); it only draws.
class ScrollBox : public Control<QScrollArea> {
public:
    explicit ScrollBox(QWidget* parent);

    // The size of what OnDraw draws, in pixels.
    void SetContentSize(int width, int height);
    [[nodiscard]] int ContentHeight() const;
    // Redraws the content at the next turn of the event loop.
    void InvalidateContent();
    void SetBoxColor(Color color);

    std::function<void(Canvas&)> OnDraw;

private:
    class Content;
    Content* content_;
};

}  // namespace qvr::ui
