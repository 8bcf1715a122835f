// The five font holders of the manual window, on screen and on paper.
#pragma once

#include "platform/canvas.h"

namespace qvr::manual {

// Heights are character heights in screen pixels (11 px is 8 point, 13 px
// 10 point, 16 px 12 point); the printer's canvas applies the same point sizes.
struct ManualFonts {
    ui::Font FontDialogNormal{"Arial", 11, false, false, ui::clBlack};  // screen body text; printed Figure 1
    ui::Font FontDialogBold{"Arial", 16, true, false, ui::clBlack};     // title and headings
    ui::Font FontDialogItalic{"Arial", 16, true, true, ui::clBlack};    // the byline
    ui::Font FontDialogStandard{"MS Sans Serif", 11, false, false, ui::clBlack};  // screen figure labels
    ui::Font FontDialogNormal10{"Arial", 13, false, false,
                                ui::clBlack};  // printed body text and figures 2..10
};

}  // namespace qvr::manual
