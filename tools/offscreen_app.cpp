// The Qt application of qvrtool's drawing commands.
#include "tools/offscreen_app.h"

#include "platform/fonts.h"

#include <QDir>
#include <QFile>

namespace qvr::tool {

OffscreenApplication::OffscreenApplication()
    : runtime_(QDir::tempPath() + QStringLiteral("/qvrtool-runtime-XXXXXX")) {
    // The tool needs no display: Qt draws the pages offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; a temporary one keeps it quiet.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime_.isValid()) {
        QFile::setPermissions(runtime_.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    }
    app_ = std::make_unique<QApplication>(argc_, argv_);
    ui::LoadProgramFonts();
}

}  // namespace qvr::tool
