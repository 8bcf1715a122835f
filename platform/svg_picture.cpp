// SVG pictures through QSvgGenerator, written by QSaveFile.
#include "platform/svg_picture.h"

#include "platform/painter_canvas.h"
#include "platform/qt_convert.h"

#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace qvr::ui {

std::string DrawSvgPicture(const std::string& path, int width, int height, const std::string& title,
                           const std::function<void(Canvas&)>& draw) {
    QSaveFile file(detail::ToQt(path));
    if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96);
    svg.setTitle(detail::ToQt(title));
    {
        QPainter painter;
        if (!painter.begin(&svg)) {
            file.cancelWriting();
            return "the picture could not be drawn";
        }
        QPainterCanvas canvas(&svg, 96);
        canvas.Begin(&painter);
        draw(canvas);
        canvas.End();
    }
    if (!file.commit()) return file.errorString().toStdString();
    return {};
}

}  // namespace qvr::ui
