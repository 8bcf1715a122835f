// Drawing on a canvas into an SVG file (QSvgGenerator), for charts that
// leave the program as vector pictures.
#pragma once

#include "platform/canvas.h"

#include <functional>
#include <string>

namespace qvr::ui {

// Calls draw with a canvas of width x height pixels (96 dpi) and writes what
// it drew to path; the file is replaced only once the picture is complete.
// Returns an empty string, or why the file could not be written.
[[nodiscard]] std::string DrawSvgPicture(const std::string& path, int width, int height,
                                         const std::string& title, const std::function<void(Canvas&)>& draw);

}  // namespace qvr::ui
