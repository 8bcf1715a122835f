// The program's fonts: the free look-alikes of "MS Sans Serif" and "Tahoma"
// that Debian ships with fonts-wine, made known to Qt at start-up.
#pragma once

#include <string>
#include <vector>

namespace qvr::ui {

struct FontSetup {
    std::vector<std::string> loaded;   // files added to the application's fonts
    std::vector<std::string> missing;  // files not found or refused
};

// Adds /usr/share/wine/fonts/ms_sans_serif.ttf, tahoma.ttf and tahomabd.ttf
// (when present) to the application's fonts, so the families "MS Sans Serif"
// and "Tahoma" resolve to them; Arial and Courier New resolve through
// fontconfig (to Liberation Sans and Liberation Mono). Call once, after the
// QApplication exists; later calls do nothing and return the first result.
const FontSetup& LoadProgramFonts();

}  // namespace qvr::ui
