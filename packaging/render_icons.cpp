// Renders the program's SVG icon into the PNG sizes of the freedesktop icon theme: render_icons SVG FOLDER.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_icons ICON.svg FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString name =
            QStringLiteral("%1/qvr2000-%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!image.save(name)) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
