// The program's fonts resolve to the look-alikes and Liberation; every
// toolbar glyph is a distinct, visible picture.
#include "platform/fonts.h"
#include "platform/glyphs.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace qvr::ui {
namespace {

QString Resolved(const char* family) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(13);
    return QFontInfo(font).family();
}

TEST(ProgramFonts, TheWindowsFamiliesResolveToTheirLookAlikes) {
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf")))
        GTEST_SKIP() << "fonts-wine is not installed";
    const FontSetup& setup = LoadProgramFonts();
    EXPECT_EQ(&setup, &LoadProgramFonts());  // loaded once
    EXPECT_TRUE(setup.missing.empty());
    EXPECT_EQ(Resolved("MS Sans Serif"), "MS Sans Serif");
    EXPECT_EQ(Resolved("Tahoma"), "Tahoma");
    // The fallback (DejaVu Sans) is wider: layouts measured in it would not fit.
    QFont look(QStringLiteral("MS Sans Serif"));
    QFont fallback(QStringLiteral("DejaVu Sans"));
    look.setPixelSize(13);
    fallback.setPixelSize(13);
    const QString text = QStringLiteral("QVR2000 - Sheet Pile Wall");
    EXPECT_LT(QFontMetrics(look).horizontalAdvance(text), QFontMetrics(fallback).horizontalAdvance(text));
}

TEST(ProgramFonts, ArialAndCourierNewResolveToLiberation) {
    if (!QFile::exists(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf")))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    EXPECT_EQ(Resolved("Arial"), "Liberation Sans");
    EXPECT_EQ(Resolved("Courier New"), "Liberation Mono");
}

TEST(Glyphs, EveryGlyphIsAVisibleDistinctPicture) {
    // A picture that fails to render covers nothing; the thinnest glyph (the
    // profiles' line) still covers about an eighth of the 25 x 25 pixels.
    constexpr int MinimumCoveredPixels = 625 / 12;
    std::vector<QImage> images;
    for (int i = 0; i < GlyphCount; ++i) {
        const QImage image = GlyphPixmap(static_cast<Glyph>(i)).toImage();
        ASSERT_EQ(image.size(), QSize(25, 25));
        int covered = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x) covered += image.pixelColor(x, y).alpha() > 128;
        EXPECT_GE(covered, MinimumCoveredPixels) << "glyph " << i;
        for (std::size_t j = 0; j < images.size(); ++j) EXPECT_NE(image, images[j]) << i << " and " << j;
        images.push_back(image);
    }
    EXPECT_FALSE(GlyphIcon(Glyph::Help).pixmap(50, 50).isNull());
}

}  // namespace
}  // namespace qvr::ui
