// Locale-independent number formatting (printf's %W.Df and %Wd) and parsing.
#pragma once

#include <string>
#include <string_view>

namespace qvr {

// Joins texts by appending them in turn (one allocation pattern for all
// formatted lines, and free of the false -Wrestrict warnings of g++ 12 for
// chains of operator+).
template <class... Parts> [[nodiscard]] std::string Concat(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

// printf("%*.*f", width, decimals, value) in the C locale: right-aligned,
// widened when the value needs more characters, correctly rounded.
[[nodiscard]] std::string Fixed(double value, int width, int decimals);
// Fixed, but a value that rounds to zero prints as zero without a sign
// ("0.00", never "-0.00" for -1.5e-12): for figures a reader compares.
[[nodiscard]] std::string FixedSignless0(double value, int width, int decimals);
// printf("%*d", width, value).
[[nodiscard]] std::string Int(long long value, int width = 0);
// The shortest text that reads back as value ("50.0001", "60", "1e+300",
// "inf"): for a value quoted in a message, which must show why it was
// refused however close to a bound it lies and however large it is.
[[nodiscard]] std::string Shortest(double value);

// The longest prefix of text that forms a real number (optional sign, digits,
// optional decimal point and digits, optional exponent); 0 when there is none.
// "inf", "nan" and hexadecimal forms are no numbers. A value too large for a
// double reads as the largest finite double of its sign.
[[nodiscard]] double ParseRealPrefix(std::string_view text);
// The longest prefix that forms an integer (optional sign, digits); 0 when
// there is none. Values beyond the range of int are clamped to it.
[[nodiscard]] int ParseIntPrefix(std::string_view text);

// The characters that separate the fields of a data line, as a table.
class Separators {
public:
    constexpr explicit Separators(std::string_view chars) {
        for (const char c : chars) is_[static_cast<unsigned char>(c)] = true;
    }
    [[nodiscard]] constexpr bool operator()(char c) const { return is_[static_cast<unsigned char>(c)]; }

private:
    bool is_[256] = {};
};

// The fields of one data line: each call skips a run of separators and takes
// what follows up to the next separator (an empty field at the end of the line).
class FieldSplitter {
public:
    explicit FieldSplitter(std::string_view line) : line_(line) {}
    [[nodiscard]] std::string_view Next(const Separators& separator) {
        while (pos_ < line_.size() && separator(line_[pos_])) ++pos_;
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !separator(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

}  // namespace qvr
