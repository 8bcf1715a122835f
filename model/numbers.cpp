// Number formatting and parsing that never depend on the process locale.
#include "model/numbers.h"

#include "model/fixed_format.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace qvr {

namespace {

std::string PadLeft(std::string_view body, int width) {
    std::string out;
    if (static_cast<int>(body.size()) < width) out.assign(static_cast<std::size_t>(width) - body.size(), ' ');
    out += body;
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string Fixed(double value, int width, int decimals) {
    if (decimals < 0 || decimals > MaxFormattedDecimals) return PadLeft("?", width);
    if (width > MaxFormattedChars) return PadLeft(Fixed(value, 0, decimals), width);
    char buffer[MaxFormattedChars];
    return std::string(buffer, FormatFixed(buffer, value, width, decimals));
}

std::string Shortest(double value) {
    // Plain decimals over the range of the figures an engineer types ("0.0009",
    // not "9e-04"); the exponent form only for the very small and the huge.
    const double size = std::fabs(value);
    const bool plain = size >= 1e-5 && size < 1e15;
    char buffer[64];  // fixed below 1e15 and above 1e-5: at most 38 characters
    const auto [end, error] =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : Fixed(value, 0, 6);
}

std::string FixedSignless0(double value, int width, int decimals) {
    std::string text = Fixed(value, width, decimals);
    const std::size_t minus = text.find('-');
    if (minus != std::string::npos && text.find_first_of("123456789") == std::string::npos) text[minus] = ' ';
    if (minus != std::string::npos && text[minus] == ' ' && static_cast<int>(text.size()) > width)
        text.erase(minus, 1);
    return text;
}

std::string Int(long long value, int width) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return PadLeft(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), width);
}

double ParseRealPrefix(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            end = j;
        }
    }
    double value = 0.0;
    const char* first = text.data() + mantissaStart;
    const auto result = std::from_chars(first, text.data() + end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: decide by the sign of the exponent.
        std::string_view mantissa(first, end - mantissaStart);
        const auto e = mantissa.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < mantissa.size() && mantissa[e + 1] == '-';
        value = tiny ? 0.0 : DBL_MAX;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

int ParseIntPrefix(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    bool any = false;
    while (i < text.size() && IsDigit(text[i])) {
        any = true;
        if (value < static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace qvr
