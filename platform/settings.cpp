// The settings file as an INI file of QSettings, written through at each change.
#include "platform/settings.h"

#include "platform/qt_convert.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstdlib>
#include <memory>

namespace qvr::ui {
namespace {
std::unique_ptr<QSettings>& File() {
    static std::unique_ptr<QSettings> file;
    return file;
}
}  // namespace

std::string UserSettingsPath(const char* xdgConfigHome, const char* home) {
    // By the XDG base directory rules a relative path is invalid and ignored.
    std::string base;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        base = xdgConfigHome;
    else if (home != nullptr && home[0] == '/')
        base = std::string(home) + "/.config";
    else
        return {};
    return base + "/qvr2000/settings.ini";
}

std::string UserSettingsPath() {
    return UserSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

void UseSettingsFile(const std::string& path) {
    if (path.empty()) {
        File().reset();
        return;
    }
    File() = std::make_unique<QSettings>(detail::ToQt(path), QSettings::IniFormat);
}

bool SettingsInUse() {
    return File() != nullptr;
}

std::optional<std::string> Remembered(std::string_view key) {
    if (!File()) return std::nullopt;
    const QVariant value = File()->value(detail::ToQt(key));
    if (!value.isValid()) return std::nullopt;
    return detail::FromQt(value.toString());
}

void Remember(std::string_view key, std::string_view value) {
    if (!File()) return;
    QDir().mkpath(QFileInfo(File()->fileName()).absolutePath());
    File()->setValue(detail::ToQt(key), detail::ToQt(value));
    File()->sync();
}

}  // namespace qvr::ui
