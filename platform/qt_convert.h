// Conversions between the toolkit layer's plain types and Qt's, used inside
// platform/ only.
#pragma once

#include "platform/canvas.h"
#include "platform/color.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <string>
#include <string_view>

namespace qvr::ui::detail {

// All texts of the program are UTF-8.
[[nodiscard]] inline QString ToQt(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
[[nodiscard]] inline std::string FromQt(const QString& text) {
    return text.toStdString();
}
[[nodiscard]] inline QColor ToQt(Color c) {
    return QColor(c.r, c.g, c.b);
}
[[nodiscard]] inline Color FromQt(const QColor& c) {
    return Color{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                 static_cast<std::uint8_t>(c.blue())};
}
// The QFont of a font on a device of the given resolution.
[[nodiscard]] QFont ToQt(const Font& font, int dpi = 96);

}  // namespace qvr::ui::detail
