#pragma once

#include "exact_decimal.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zenthra::detail {

// The length of the blank at text[i] (space, tab, or the two bytes of U+00A0), or 0.
inline std::size_t Blank(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
        return 1;
    }
    if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) == 0xA0) {
        return 2;
    }
    return 0;
}

// Walks matrix text as the reader sees it: tokens between blanks, and line ends (CR LF, a lone CR
// or a lone LF, each one line end). CountRows and ReadMatrixText both use it, so they always agree
// on what a row is. The commonest tokens, plain decimals ("0", "-0.2121", "29.4849", ".5"), are
// read as numbers in the same pass, through ParseNumber's own exact path.
class RowScanner {
public:
    enum class Item { Token, LineEnd, End };

    explicit RowScanner(std::string_view text) : text_(text) {}

    // The next token or line end; for a token, token() is it, and plainValue() its value when
    // it is a plain decimal.
    Item Next() {
        while (i_ < text_.size()) {
            const char c = text_[i_];
            if (c == ' ') {
                SkipSpaces();
            } else if (c == '\t') {
                ++i_;
            } else if (c == '\n') {
                ++i_;
                return Item::LineEnd;
            } else if (c == '\r') {
                i_ += (i_ + 1 < text_.size() && text_[i_ + 1] == '\n') ? std::size_t{2}
                                                                       : std::size_t{1};
                return Item::LineEnd;
            } else if (const std::size_t blank = Blank(text_, i_); blank > 0) {
                i_ += blank;
            } else {
                ScanToken();
                return Item::Token;
            }
        }
        return Item::End;
    }

    [[nodiscard]] std::string_view token() const { return token_; }
    [[nodiscard]] bool hasPlainValue() const { return hasPlainValue_; }
    [[nodiscard]] double plainValue() const { return plainValue_; }
    // The power of ten of a plain decimal's last digit: minus its decimals.
    [[nodiscard]] std::int16_t plainLastDigit() const { return plainLastDigit_; }

private:
    // Runs of spaces are long in the texts the engine writes (five after every value of a
    // working text): eight at a time where the text allows.
    void SkipSpaces() {
        constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
        while (i_ + 8 <= text_.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, text_.data() + i_, sizeof word);
            const std::uint64_t differs = word ^ kSpaces;
            if (differs != 0) {
                if constexpr (std::endian::native == std::endian::little) {
                    i_ += static_cast<std::size_t>(std::countr_zero(differs)) / 8;
                } else {
                    while (text_[i_] == ' ') {
                        ++i_;
                    }
                }
                return;
            }
            i_ += 8;
        }
        while (i_ < text_.size() && text_[i_] == ' ') {
            ++i_;
        }
    }

    [[nodiscard]] bool EndsToken(std::size_t at) const {
        if (at >= text_.size()) {
            return true;
        }
        const char c = text_[at];
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || Blank(text_, at) > 0;
    }

    // An optional sign, digits with at most one point among or around them, and nothing else:
    // read by the exact path ParseNumber takes for the same digits (see IsExactDecimal).
    bool ScanPlainDecimal(std::size_t start) {
        constexpr std::size_t kMostDigits = 19; // more could wrap around in 64 bits
        std::size_t at = start;
        const bool negative = text_[at] == '-';
        if (negative || text_[at] == '+') {
            ++at;
        }
        std::uint64_t mantissa = 0;
        const std::size_t first = at;
        std::size_t point = std::string_view::npos;
        for (; at < text_.size(); ++at) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(text_[at]) - '0');
            if (digit < 10) {
                mantissa = mantissa * 10 + digit;
            } else if (text_[at] == '.' && point == std::string_view::npos) {
                point = at; // a second point ends the plain decimal: "1.2.3" is no number
            } else {
                break;
            }
        }
        const std::size_t digits = at - first - (point != std::string_view::npos ? 1 : 0);
        const std::size_t decimals = point != std::string_view::npos ? at - point - 1 : 0;
        if (digits == 0 || digits > kMostDigits || !IsExactDecimal(mantissa, decimals) ||
            !EndsToken(at)) {
            return false;
        }
        plainValue_ = DecimalValue(mantissa, decimals, negative);
        plainLastDigit_ = static_cast<std::int16_t>(-static_cast<int>(decimals));
        token_ = text_.substr(start, at - start);
        i_ = at;
        return true;
    }

    void ScanToken() {
        const std::size_t start = i_;
        hasPlainValue_ = ScanPlainDecimal(start);
        if (hasPlainValue_) {
            return;
        }
        i_ = start + 1;
        while (!EndsToken(i_)) {
            ++i_;
        }
        token_ = text_.substr(start, i_ - start);
    }

    std::string_view text_;
    std::size_t i_ = 0;
    std::string_view token_;
    bool hasPlainValue_ = false;
    double plainValue_ = 0.0;
    std::int16_t plainLastDigit_ = 0;
};

} // namespace zenthra::detail
