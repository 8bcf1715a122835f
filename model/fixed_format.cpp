// Fast fixed-point formatting: exact integer arithmetic where the rounding is certain, to_chars elsewhere.
#include "model/fixed_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qvr {

namespace {

constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr unsigned long long IntegerPowersOfTen[] = {1ull,
                                                     10ull,
                                                     100ull,
                                                     1000ull,
                                                     10000ull,
                                                     100000ull,
                                                     1000000ull,
                                                     10000000ull,
                                                     100000000ull,
                                                     1000000000ull,
                                                     10000000000ull,
                                                     100000000000ull,
                                                     1000000000000ull,
                                                     10000000000000ull,
                                                     100000000000000ull,
                                                     1000000000000000ull,
                                                     10000000000000000ull,
                                                     100000000000000000ull,
                                                     1000000000000000000ull,
                                                     10000000000000000000ull};
// Below 2^52 a double holds every integer and the fraction x - floor(x) exactly.
constexpr double FastLimit = 4503599627370496.0;
constexpr char Spaces[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// "00" "01" ... "99": two digits per division by 100.
constexpr auto DigitPairs = [] {
    struct Table {
        char text[200];
    } t{};
    for (int k = 0; k < 100; ++k) {
        t.text[2 * k] = static_cast<char>('0' + k / 10);
        t.text[2 * k + 1] = static_cast<char>('0' + k % 10);
    }
    return t;
}();

// The decimal digits of value: the bit length gives the count within one, a
// comparison with the power of ten settles it. Zero has one digit: value | 1
// counts it as 1 and changes no other count, as no power of ten above 1 is
// odd.
inline int DigitCount(unsigned long long value) {
    value |= 1;
    const int bits = static_cast<int>(std::bit_width(value));
    const int guess = (bits * 1233) >> 12;  // 1233 / 4096 just above log10(2)
    return guess + (value >= IntegerPowersOfTen[guess] ? 1 : 0);
}

// Writes the digits of value backwards so that they end at end, two at a
// time. Below 2^32 the divisions by 100 are 32-bit multiplications, which is
// where nearly every number of a datafile lies.
template <typename Unsigned> inline char* DigitsBackwardsIn(char* p, Unsigned value) {
    while (value >= 100) {
        const auto pair = static_cast<unsigned>(value % 100);
        value /= 100;
        p -= 2;
        std::memcpy(p, DigitPairs.text + 2 * pair, 2);
    }
    if (value >= 10) {
        p -= 2;
        std::memcpy(p, DigitPairs.text + 2 * value, 2);
    } else {
        *--p = static_cast<char>('0' + value);
    }
    return p;
}
// Returns where the digits begin.
inline char* DigitsBackwards(char* end, unsigned long long value) {
    if (value <= 0xffffffffu) return DigitsBackwardsIn(end, static_cast<std::uint32_t>(value));
    return DigitsBackwardsIn(end, value);
}

// Writes exactly `digits` digits of value (below 10^digits <= 10^9)
// backwards so that they end at end, leading zeros included.
inline void FixedCountBackwards(char* end, std::uint32_t value, int digits) {
    char* p = end;
#pragma GCC unroll 5
    for (int k = 0; k < digits / 2; ++k) {
        const std::uint32_t pair = value % 100;
        value /= 100;
        p -= 2;
        std::memcpy(p, DigitPairs.text + 2 * pair, 2);
    }
    if (digits % 2 != 0) p[-1] = static_cast<char>('0' + value);
}

// Starts a field of total characters whose text of len characters is
// right-aligned, and returns where the text goes.
char* Pad(char* out, int len, int total) {
    if (total <= static_cast<int>(sizeof Spaces)) {
        std::memcpy(out, Spaces, sizeof Spaces);  // one fixed-size store; the text overwrites the rest
    } else {
        for (int k = 0; k < total - len; ++k) out[k] = ' ';
    }
    return out + (total - len);
}

// The exact conversion, for what the integer path cannot decide: kept out
// of line so that the common path needs neither its buffer nor its
// registers.
[[gnu::noinline]] char* FormatByToChars(char* out, double value, int width, int decimals) {
    char text[MaxFormattedChars];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    const int len = static_cast<int>(result.ptr - text);
    const int total = len > width ? len : width;
    std::memcpy(Pad(out, len, total), text, static_cast<std::size_t>(len));
    return out + total;
}

}  // namespace

namespace {

// FormatFixed with its decimals a constant (Decimals >= 0), so that the
// divisions by 10^decimals become multiplications and the fraction's loop
// unrolls, or given at run time (Decimals < 0).
template <int Decimals> inline char* FormatFixedAs(char* out, double value, int width, int decimals) {
    if constexpr (Decimals >= 0) decimals = Decimals;
    if (decimals < 0 || decimals > 9 || !std::isfinite(value))
        return FormatByToChars(out, value, width, decimals);
    const double scaled = std::fabs(value) * PowersOfTen[decimals];
    if (!(scaled < FastLimit)) return FormatByToChars(out, value, width, decimals);
    // scaled differs from the exact |value| * 10^d by at most half an ulp;
    // when its fraction is that close to one half the rounding of the exact
    // value is uncertain and to_chars decides.
    const auto truncated = static_cast<unsigned long long>(scaled);
    const double fraction = scaled - static_cast<double>(truncated);
    const double margin = scaled * 2.3e-16 + 1e-300;
    if (!(std::fabs(fraction - 0.5) > margin)) return FormatByToChars(out, value, width, decimals);
    const unsigned long long rounded = truncated + (fraction > 0.5 ? 1 : 0);
    const unsigned long long unit = IntegerPowersOfTen[decimals];
    const unsigned long long whole = rounded / unit;
    const bool negative = std::signbit(value);
    // Nearly every number fits its field with room for a sign: then the field
    // is the width, and the digits, written from its end, need no count.
    const int room = width - (decimals > 0 ? decimals + 2 : 1);
    char* end;
    if (width <= static_cast<int>(sizeof Spaces) && room >= 1 && whole < IntegerPowersOfTen[room]) {
        std::memcpy(out, Spaces, sizeof Spaces);
        end = out + width;
    } else {
        const int len = (negative ? 1 : 0) + DigitCount(whole) + (decimals > 0 ? decimals + 1 : 0);
        const int total = len > width ? len : width;
        end = Pad(out, len, total) + len;
    }
    char* wholeEnd = end;
    if (decimals > 0) {
        FixedCountBackwards(end, static_cast<std::uint32_t>(rounded - whole * unit), decimals);
        wholeEnd -= decimals + 1;
        *wholeEnd = '.';
    }
    char* const first = DigitsBackwards(wholeEnd, whole);
    if (negative) first[-1] = '-';
    return end;
}

}  // namespace

char* FormatFixed(char* out, double value, int width, int decimals) {
    // The output datafiles' two formats: z with 3 decimals, the results with 6.
    if (decimals == 6) return FormatFixedAs<6>(out, value, width, decimals);
    if (decimals == 3) return FormatFixedAs<3>(out, value, width, decimals);
    return FormatFixedAs<-1>(out, value, width, decimals);
}

char* FormatInt(char* out, long long value, int width) {
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const int digits = DigitCount(magnitude);
    const int len = (value < 0 ? 1 : 0) + digits;
    const int total = len > width ? len : width;
    char* text = Pad(out, len, total);
    if (value < 0) *text = '-';
    DigitsBackwards(out + total, magnitude);
    return out + total;
}

}  // namespace qvr
