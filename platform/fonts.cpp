// Loading of the look-alike fonts.
#include "platform/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

namespace qvr::ui {
namespace {

FontSetup Load() {
    FontSetup setup;
    for (const char* file : {"/usr/share/wine/fonts/ms_sans_serif.ttf", "/usr/share/wine/fonts/tahoma.ttf",
                             "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString path = QString::fromUtf8(file);
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
            setup.loaded.emplace_back(file);
        else
            setup.missing.emplace_back(file);
    }
    return setup;
}

}  // namespace

const FontSetup& LoadProgramFonts() {
    static const FontSetup setup = Load();
    return setup;
}

}  // namespace qvr::ui
