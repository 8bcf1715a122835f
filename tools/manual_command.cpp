// qvrtool manual: the nine printed pages of the manual into a PDF file.
#include "manual/manual_print.h"
#include "platform/fonts.h"
#include "platform/qt_printer.h"
#include "tools/command.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <iostream>
#include <memory>

namespace qvr::tool {

int RunManual(Args args) {
    // The tool needs no display: Qt draws the pages offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; a temporary one keeps it quiet.
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/qvrtool-runtime-XXXXXX"));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        QFile::setPermissions(runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    int argc = 1;
    char name[] = "qvrtool";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ui::LoadProgramFonts();

    auto text = std::make_unique<manual::ManualText>();
    text->Fill();
    ui::QtPrinter printer(args[0]);
    if (!manual::PrintManual(printer, *text, manual::ManualFonts{})) {
        std::cerr << "qvrtool: cannot write " << args[0] << "\n";
        return ExitRefused;
    }
    return ExitOk;
}

} // namespace qvr::tool
