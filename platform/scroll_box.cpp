// ScrollBox on a QScrollArea whose widget paints through a QPainterCanvas.
#include "platform/scroll_box.h"

#include "platform/handler_window.h"
#include "platform/painter_canvas.h"
#include "platform/qt_convert.h"

#include <QPainter>

namespace qvr::ui {

class ScrollBox::Content final : public QWidget {
public:
    explicit Content(ScrollBox* box) : QWidget(nullptr), box_(box), canvas_(this, 96) {
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!box_->OnDraw) return;
        QPainter painter(this);
        canvas_.Begin(&painter);
        detail::RunHandlerOf(this, [this] { box_->OnDraw(canvas_); });
        canvas_.End();
    }

private:
    ScrollBox* box_;
    QPainterCanvas canvas_;
};

ScrollBox::ScrollBox(QWidget* parent) : Control<QScrollArea>(parent), content_(new Content(this)) {
    setWidget(content_);  // the area owns it
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
}

void ScrollBox::SetContentSize(int width, int height) {
    content_->resize(std::max(width, 0), std::max(height, 0));
}

int ScrollBox::ContentHeight() const {
    return content_->height();
}

void ScrollBox::InvalidateContent() {
    content_->update();
}

void ScrollBox::SetBoxColor(Color color) {
    QPalette palette = content_->palette();
    palette.setColor(QPalette::Window, detail::ToQt(color));
    content_->setPalette(palette);
    viewport()->setPalette(palette);
}

}  // namespace qvr::ui
