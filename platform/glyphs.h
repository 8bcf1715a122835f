// The program's own pictures for the toolbar buttons and the window icon,
// drawn as small SVG images on a 25 x 25 grid.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace qvr::ui {

enum class Glyph {
    Open,
    New,
    Save,
    Print,
    Options,
    Layers,
    Anchors,
    AxialForces,
    Profiles,
    Sections,
    Compute,
    Tables,
    Graphs,
    Manual,
    Help,
    Quit,
    Application,  // the window icon: a sheet pile wall in the ground
};
inline constexpr int GlyphCount = static_cast<int>(Glyph::Application) + 1;

// The picture at size x size pixels, transparent around it.
[[nodiscard]] QPixmap GlyphPixmap(Glyph glyph, int size = 25);
// An icon with the 25 and 50 pixel pictures (for high-density screens).
[[nodiscard]] QIcon GlyphIcon(Glyph glyph);

}  // namespace qvr::ui
