// The text store of the built-in manual: 19 headings and 193 body lines in fixed slots.
#pragma once

#include <cstddef>
#include <string_view>

namespace qvr::manual {

inline constexpr int HeadingCount = 19;
inline constexpr int HeadingSlotChars = 50;  // characters per heading slot, the terminating NUL included
inline constexpr int LineCount = 193;
inline constexpr int LineSlotChars = 120;  // characters per body line slot, the terminating NUL included

// Heading slots with a fixed meaning.
inline constexpr int TitleHeading = 0;   // "QVR2000 - Manual"
inline constexpr int BylineHeading = 1;  // one line in the italic font under the title

// The body lines 21 and 22 are kept empty and never drawn.
inline constexpr int FirstEmptyLine = 21;
inline constexpr int LastEmptyLine = 22;

// The manual's text as literals, in UTF-8 (the only characters beyond ASCII are
// the superscripts ² and ³ and the accent of a literature reference).
[[nodiscard]] std::string_view HeadingLiteral(int slot);
[[nodiscard]] std::string_view LineLiteral(int index);

// ManualHeadings and ManualLines: filled once, when the manual window is
// created, and read only afterwards. Every slot keeps at most its number of
// characters less one, so each stays NUL-terminated; a cut never splits a
// character.
class ManualText {
public:
    ManualText() = default;
    void Fill();

    [[nodiscard]] std::string_view Heading(int slot) const;
    [[nodiscard]] std::string_view Line(int index) const;

private:
    // UTF-8 needs at most two bytes for each character of the manual (all of
    // them lie in Latin-1), so a slot holds twice its number of characters.
    char ManualHeadings[HeadingCount][2 * HeadingSlotChars] = {};
    char ManualLines[LineCount][2 * LineSlotChars] = {};
};

}  // namespace qvr::manual
