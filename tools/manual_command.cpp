// qvrtool manual: the nine printed pages of the manual into a PDF file.
#include "manual/manual_print.h"
#include "platform/qt_printer.h"
#include "tools/command.h"
#include "tools/offscreen_app.h"

#include <iostream>
#include <memory>

namespace qvr::tool {

int RunManual(Args args) {
    const OffscreenApplication app;

    auto text = std::make_unique<manual::ManualText>();
    text->Fill();
    ui::QtPrinter printer(args[0]);
    if (!manual::PrintManual(printer, *text, manual::ManualFonts{})) {
        std::cerr << "qvrtool: cannot write " << args[0] << "\n";
        return ExitRefused;
    }
    return ExitOk;
}

}  // namespace qvr::tool
