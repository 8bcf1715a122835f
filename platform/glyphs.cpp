// The SVG source of every glyph; all are drawn on a 25 x 25 grid with plain
// shapes so they stay readable at toolbar size.
#include "platform/glyphs.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

namespace qvr::ui {
namespace {

const char* Source(Glyph glyph) {
    switch (glyph) {
    case Glyph::Open:  // an open folder
        return R"(<path d="M2 6h7l2 2h9v3H6L2 20z" fill="#c8a000" stroke="#6b5200"/>
<path d="M6 11h17l-4 10H2z" fill="#ffd84a" stroke="#6b5200"/>)";
    case Glyph::New:  // a blank sheet with a folded corner
        return R"(<path d="M5 2h10l5 5v16H5z" fill="#fff" stroke="#333"/>
<path d="M15 2v5h5" fill="#ddd" stroke="#333"/>
<path d="M16 14v6M13 17h6" stroke="#0a0" stroke-width="2"/>)";
    case Glyph::Save:  // a diskette
        return R"(<path d="M3 3h16l3 3v16H3z" fill="#2b4fa8" stroke="#10285e"/>
<rect x="7" y="3" width="10" height="7" fill="#e8e8e8"/><rect x="13" y="4" width="2" height="5" fill="#2b4fa8"/>
<rect x="6" y="14" width="13" height="8" fill="#fff"/>)";
    case Glyph::Print:  // a printer with a sheet
        return R"(<rect x="7" y="2" width="11" height="8" fill="#fff" stroke="#333"/>
<rect x="2" y="9" width="21" height="9" rx="1" fill="#999" stroke="#333"/>
<rect x="7" y="15" width="11" height="8" fill="#fff" stroke="#333"/>
<path d="M9 18h7M9 20h7" stroke="#555"/><circle cx="20" cy="12" r="1" fill="#0c0"/>)";
    case Glyph::Options:  // a check list
        return R"(<rect x="4" y="2" width="17" height="21" fill="#fff" stroke="#333"/>
<path d="M6 7l2 2 3-4M6 13l2 2 3-4M6 19l2 2 3-4" stroke="#0a0" stroke-width="1.6" fill="none"/>
<path d="M13 8h6M13 14h6M13 20h6" stroke="#333" stroke-width="1.4"/>)";
    case Glyph::Layers:  // soil layers, one over the other
        return R"(<rect x="2" y="3" width="21" height="6" fill="#e8c84a" stroke="#333"/>
<rect x="2" y="9" width="21" height="6" fill="#b07030" stroke="#333"/>
<rect x="2" y="15" width="21" height="7" fill="#8a8a8a" stroke="#333"/>)";
    case Glyph::Anchors:  // a wall held by a tie rod to an anchor plate
        return R"(<rect x="2" y="8" width="10" height="15" fill="#d8b060"/>
<rect x="18" y="2" width="3" height="21" fill="#333"/>
<path d="M18 8L7 14" stroke="#c00" stroke-width="2"/><path d="M5 10v8" stroke="#c00" stroke-width="3"/>)";
    case Glyph::AxialForces:  // a wall with the forces at its ends along it
        return R"(<rect x="10" y="7" width="5" height="11" fill="#555" stroke="#222"/>
<path d="M12.5 1v3" stroke="#c00" stroke-width="3"/><path d="M7 3.5h11l-5.5 4.5z" fill="#c00"/>
<path d="M12.5 24v-3" stroke="#c00" stroke-width="3"/><path d="M7 21.5h11l-5.5-4.5z" fill="#c00"/>)";
    case Glyph::Profiles:  // the cross section of two interlocked sheet piles
        return R"(<path d="M1 7h3l3 11h4l3-11h4l3 11h3" stroke="#36507a" stroke-width="3.2" fill="none"
stroke-linejoin="round"/>)";
    case Glyph::Sections:  // the wall between the soil of both sides, excavated on the right
        return R"(<rect x="1" y="6" width="11" height="17" fill="#e8c84a" stroke="#333"/>
<rect x="13" y="13" width="11" height="10" fill="#b07030" stroke="#333"/>
<path d="M13 13h11" stroke="#00f"/><rect x="11" y="2" width="3" height="21" fill="#333"/>)";
    case Glyph::Compute:  // start: a green arrow head in a circle
        return R"(<circle cx="12.5" cy="12.5" r="10.5" fill="#1a8f1a" stroke="#0b4d0b"/>
<path d="M9.5 7v11l9-5.5z" fill="#fff"/>)";
    case Glyph::Tables:  // a table with a heading row
        return R"(<rect x="2" y="3" width="21" height="19" fill="#fff" stroke="#333"/>
<rect x="2" y="3" width="21" height="5" fill="#ff0" stroke="#333"/>
<path d="M9 3v19M16 3v19M2 13h21M2 18h21" stroke="#333"/>)";
    case Glyph::Graphs:  // a curve along an axis, hatched as the result diagrams are
        return R"(<rect x="2" y="2" width="21" height="21" fill="#fff" stroke="#333"/>
<path d="M9 3v19" stroke="#333"/><path d="M9 4q11 6 0 17" stroke="#000" stroke-width="1.5" fill="none"/>
<path d="M9 8h4M9 12h5M9 16h4" stroke="#00f"/>)";
    case Glyph::Manual:  // an open book
        return R"(<path d="M12.5 6q-5-3-10-1v15q5-2 10 1z" fill="#fff" stroke="#333"/>
<path d="M12.5 6q5-3 10-1v15q-5-2-10 1z" fill="#fff" stroke="#333"/>
<path d="M5 9h5M5 12h5M5 15h5M15 9h5M15 12h5M15 15h5" stroke="#888"/>)";
    case Glyph::Help:  // a question mark in a blue disc
        return R"(<circle cx="12.5" cy="12.5" r="10.5" fill="#2060d0" stroke="#0a2a70"/>
<path d="M9 9.5a3.5 3.5 0 1 1 5 3.2c-1.2.6-1.5 1.3-1.5 2.6v.7" stroke="#fff" stroke-width="2.4" fill="none"/>
<circle cx="12.5" cy="19" r="1.5" fill="#fff"/>)";
    case Glyph::Quit:  // a door with an arrow out of it
        return R"(<rect x="3" y="2" width="11" height="21" fill="#a0522d" stroke="#333"/>
<path d="M12 13h10M18 9l4 4-4 4" stroke="#c00" stroke-width="2.2" fill="none"/>)";
    case Glyph::Application:
        return R"(<rect x="0" y="0" width="25" height="25" fill="#0ff"/>
<rect x="0" y="8" width="11" height="17" fill="#e8c84a"/><rect x="14" y="14" width="11" height="11" fill="#b07030"/>
<rect x="11" y="2" width="3" height="23" fill="#333"/>)";
    }
    return "";
}

}  // namespace

QPixmap GlyphPixmap(Glyph glyph, int size) {
    const QByteArray svg = QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 25 25">)") +
                           Source(glyph) + "</svg>";
    QSvgRenderer renderer(svg);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return pixmap;
}

QIcon GlyphIcon(Glyph glyph) {
    QIcon icon;
    icon.addPixmap(GlyphPixmap(glyph, 25));
    icon.addPixmap(GlyphPixmap(glyph, 50));
    return icon;
}

}  // namespace qvr::ui
