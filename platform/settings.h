// What the program remembers between runs (the places of its windows, the
// folder last used), in a settings file under the user's configuration
// folder. Until a file is chosen nothing is read or written: the tests never
// touch the user's settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvr::ui {

// $XDG_CONFIG_HOME/qvr2000/settings.ini, with ~/.config for an unset or
// relative XDG_CONFIG_HOME; empty when there is no home folder either.
[[nodiscard]] std::string UserSettingsPath(const char* xdgConfigHome, const char* home);
[[nodiscard]] std::string UserSettingsPath();

// From now on the program remembers in this file (made at the first write,
// with its folder); empty: nowhere.
void UseSettingsFile(const std::string& path);
[[nodiscard]] bool SettingsInUse();

[[nodiscard]] std::optional<std::string> Remembered(std::string_view key);
// Kept at once: a program that is killed later loses nothing it wrote.
void Remember(std::string_view key, std::string_view value);

}  // namespace qvr::ui
