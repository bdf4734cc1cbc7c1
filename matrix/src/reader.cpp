#include "zenthra/reader.h"

#include "exact_decimal.h"
#include "value_pool.h"
#include "zenthra/display_text.h"
#include "zenthra/matrix_error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace zenthra {

namespace {

constexpr std::size_t kShownTokenCharacters = 32;

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Whether p starts the two bytes of the no-break space U+00A0 (UTF-8 C2 A0).
bool IsNoBreakSpace(const char* p, const char* end) {
    return static_cast<unsigned char>(*p) == 0xC2 && end - p >= 2 &&
           static_cast<unsigned char>(p[1]) == 0xA0;
}

// The length of the blank at p (space, tab, or the two bytes of U+00A0), or 0.
std::size_t BlankAt(const char* p, const char* end) {
    if (*p == ' ' || *p == '\t') {
        return 1;
    }
    return IsNoBreakSpace(p, end) ? 2 : 0;
}

// Whether a token ends at p: the end of the text, a blank or a line end.
inline bool EndsToken(const char* p, const char* end) {
    if (p == end) {
        return true;
    }
    const char c = *p;
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || IsNoBreakSpace(p, end);
}

// Adds the decimal digits that start at p to `mantissa`, one decimal place each; returns where
// they end. (The caller keeps count: past 19 digits the sum wraps around.)
inline const char* AddDigits(const char* p, const char* end, std::uint64_t& mantissa) {
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
        if (digit >= 10) {
            break;
        }
        mantissa = mantissa * 10 + digit;
    }
    return p;
}

// Runs of spaces are long in the texts the engine writes (five after every value of a working
// text): eight at a time where the text allows.
const char* SkipSpaces(const char* p, const char* end) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t differs = word ^ kSpaces;
            if (differs != 0) {
                return p + std::countr_zero(differs) / 8;
            }
            p += 8;
        }
    }
    while (p < end && *p == ' ') {
        ++p;
    }
    return p;
}

// The end of the token that starts at p.
const char* TokenEnd(const char* p, const char* end) {
    ++p; // a token has at least the character it starts with
    while (!EndsToken(p, end)) {
        ++p;
    }
    return p;
}

// The kPrinted* bits of a token that is a number.
unsigned PrintedMarks(std::string_view token) {
    unsigned printed = 0;
    if (token.find(',') != std::string_view::npos) {
        printed |= kPrintedCommaGroups;
    }
    const std::size_t point = token.find('.');
    if (point != std::string_view::npos) {
        printed |= kPrintedPoint;
        if (point > 0 && IsDigit(token[point - 1]) && token.size() == point + 4 &&
            IsDigit(token[point + 1]) && IsDigit(token[point + 2]) && token[point + 3] == '0') {
            printed |= kPrintedPointBeforeThreeDigits;
        }
    }
    return printed;
}

// Eight bytes at once, for the commonest short numbers ("0.1234", "-12.5"): the first byte of the
// text is the word's lowest.
std::uint64_t WordAt(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The number of decimal digits the word begins with (0 to 8). A byte is a digit when its high
// nibble is 3 and adding 6 leaves it 3; a carry out of a byte past the first non-digit changes
// nothing before it.
unsigned LeadingDigits(std::uint64_t word) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr std::uint64_t kThrees = 0x3030303030303030ULL;
    const std::uint64_t notDigit =
        ((word & kHigh) ^ kThrees) | (((word + 0x0606060606060606ULL) & kHigh) ^ kThrees);
    return notDigit == 0 ? 8U : static_cast<unsigned>(std::countr_zero(notDigit)) / 8;
}

// The value of the first `count` (1 to 8) bytes of the word, all digits: shifted up so that the
// rest falls out and leading zeros come in, then pairs, fours and eights of digits combined.
std::uint64_t DigitsValue(std::uint64_t word, unsigned count) {
    std::uint64_t digits = (word - 0x3030303030303030ULL) << (8 * (8 - count));
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFULL;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFULL;
    return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFULL;
}

// A number the fast path read: what ParseNumber and LastPrintedDigit give for the same token.
struct FastNumber {
    const char* end = nullptr; // where the token ends; nullptr: not read, take the general path
    double value = 0.0;
    std::int16_t lastDigit = 0;
    unsigned printed = 0;
};

// The commonest tokens by far, plain decimals with commas between groups of three digits or not
// ("0", "-0.2121", "1,234.5678", ".5"), read in one pass through ParseNumber's own exact path (see
// IsExactDecimal). Anything else, or anything doubtful, is left to the general path.
FastNumber ReadPlainDecimal(const char* p, const char* end) {
    constexpr std::size_t kMostDigits = 19; // more could wrap around in 64 bits
    FastNumber number;
    const bool negative = *p == '-';
    if (negative || *p == '+') {
        ++p;
    }
    std::uint64_t mantissa = 0;
    std::size_t digits = 0;
    std::size_t decimals = 0;
    bool point = false;
    bool read = false;
    if (std::endian::native == std::endian::little && end - p >= 8) {
        // A number that ends within the next eight bytes, read from them at once.
        const std::uint64_t word = WordAt(p);
        const unsigned whole = LeadingDigits(word);
        if (whole < 7 && p[whole] == '.') {
            const std::uint64_t after = word >> (8 * (whole + 1));
            const unsigned fraction = LeadingDigits(after); // the bytes shifted in are no digits
            if (whole + 1 + fraction < 8 && whole + fraction > 0) {
                const std::uint64_t wholePart = word & ((std::uint64_t{1} << (8 * whole)) - 1);
                mantissa = DigitsValue(wholePart | (after << (8 * whole)), whole + fraction);
                digits = whole + fraction;
                decimals = fraction;
                point = true;
                p += whole + 1 + fraction;
                read = true;
            }
        } else if (whole > 0 && whole < 8 && p[whole] != ',' && p[whole] != '.') {
            mantissa = DigitsValue(word, whole);
            digits = whole;
            p += whole;
            read = true;
        }
    }
    if (!read) {
        const char* const first = p;
        p = AddDigits(p, end, mantissa);
        const auto leading = static_cast<std::size_t>(p - first);
        digits = leading;
        if (p < end && *p == ',') {
            // Groups as ParseNumber takes them: a first group of 1 to 3 digits not led by 0, then
            // exactly three digits after each comma.
            if (leading < 1 || leading > 3 || *first == '0') {
                return number;
            }
            while (p < end && *p == ',') {
                if (end - p < 4 || !IsDigit(p[1]) || !IsDigit(p[2]) || !IsDigit(p[3]) ||
                    (end - p > 4 && IsDigit(p[4]))) {
                    return number;
                }
                mantissa = mantissa * 1000 + static_cast<unsigned>(p[1] - '0') * 100 +
                           static_cast<unsigned>(p[2] - '0') * 10 +
                           static_cast<unsigned>(p[3] - '0');
                digits += 3;
                p += 4;
            }
            number.printed |= kPrintedCommaGroups;
        }
        point = p < end && *p == '.';
        if (point) {
            ++p;
            const char* const fraction = p;
            p = AddDigits(p, end, mantissa);
            decimals = static_cast<std::size_t>(p - fraction);
            digits += decimals;
        }
    }
    if (digits == 0 || digits > kMostDigits || !detail::IsExactDecimal(mantissa, decimals) ||
        !EndsToken(p, end)) {
        return number;
    }
    if (point) {
        number.printed |= kPrintedPoint;
        if (digits > decimals && decimals == 3 && p[-1] == '0') {
            number.printed |= kPrintedPointBeforeThreeDigits;
        }
    }
    number.end = p;
    number.value = detail::DecimalValue(mantissa, decimals, negative);
    number.lastDigit = static_cast<std::int16_t>(-static_cast<int>(decimals));
    return number;
}

// Why a text could not be read, for the error's text.
struct Failure {
    enum class Kind { NotNumber, RowLength } kind = Kind::NotNumber;
    std::size_t row = 0; // counted from 1
    std::size_t value = 0;
    std::string_view token;
    std::size_t length = 0;
    std::size_t firstLength = 0;

    [[nodiscard]] std::string Message() const {
        if (kind == Kind::NotNumber) {
            return "Row " + std::to_string(row) + ", value " + std::to_string(value) + ": \"" +
                   DisplayText(token, kShownTokenCharacters) + "\" is not a number.";
        }
        return "Row " + std::to_string(row) + " has " + std::to_string(length) +
               (length == 1 ? " value" : " values") + ", but row 1 has " +
               std::to_string(firstLength) + ". Every row needs the same number of values.";
    }
};

// A triangle as papers print a symmetric matrix: row i (from 0) holds i + 1 values (lower) or
// n - i values (upper). Fills the other half by symmetry; false when the rows are not one.
template <typename T>
bool MirrorTriangle(const std::vector<std::size_t>& lengths, const std::vector<T>& values,
                    std::size_t n, std::vector<T>& full) {
    bool lower = true;
    bool upper = true;
    for (std::size_t i = 0; i < n; ++i) {
        lower = lower && lengths[i] == i + 1;
        upper = upper && lengths[i] == n - i;
    }
    if (!lower && !upper) {
        return false;
    }
    full.assign(n * n, T{});
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < lengths[i]; ++k) {
            const std::size_t j = lower ? k : i + k;
            full[i * n + j] = values[next];
            full[j * n + i] = values[next];
            ++next;
        }
    }
    return true;
}

// Reads the whole text into `matrix` (see ReadMatrixText), or says in `failure` why it cannot.
// One pass: blanks and line ends are skipped where they stand, and each token is read as a number
// where it starts.
bool ReadInto(std::string_view text, std::size_t expectedRows, std::size_t expectedColumns,
              bool keepOnlyExpected, bool withDigits, MatrixText& matrix, Failure& failure) {
    // A value takes at least two bytes (itself and what follows it) but the last, so no text holds
    // more values than this: nothing is reserved beyond it, whatever size the caller expects.
    const std::size_t mostValues = text.size() / 2 + 1;
    const bool expected = expectedRows > 0 && expectedColumns > 0;
    const std::size_t expectedValues = !expected ? 0
                                       : expectedRows > mostValues / expectedColumns
                                           ? mostValues
                                           : expectedRows * expectedColumns;
    const std::size_t kept = keepOnlyExpected && expected ? expectedValues : mostValues;
    // Room for the expected matrix at once; a text without an expectation grows as it goes.
    matrix.values =
        detail::TakeValues(expected ? expectedValues : std::min<std::size_t>(mostValues, 1u << 12));
    if (withDigits) {
        matrix.lastDigits.reserve(matrix.values.capacity());
    }

    // Row lengths are kept only as far as a triangle of the expected size needs them; past that
    // the first row whose length differs from the first row's is all that is remembered.
    std::vector<std::size_t> lengths;
    std::size_t rows = 0;
    std::size_t differingRow = 0; // counted from 1; 0: none yet
    std::size_t differingLength = 0;
    std::size_t valuesInRow = 0;
    auto endRow = [&] {
        if (valuesInRow == 0) {
            return; // a line without values holds no row
        }
        ++rows;
        if (rows == 1) {
            matrix.columns = valuesInRow;
        } else if (valuesInRow != matrix.columns && differingRow == 0) {
            differingRow = rows;
            differingLength = valuesInRow;
        }
        if (rows <= expectedRows) {
            lengths.push_back(valuesInRow);
        }
        valuesInRow = 0;
    };

    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char c = *p;
        if (c == ' ') {
            p = SkipSpaces(p, end);
            continue;
        }
        if (c == '\t') {
            ++p;
            continue;
        }
        if (c == '\n' || c == '\r') {
            p += (c == '\r' && end - p >= 2 && p[1] == '\n') ? 2 : 1;
            endRow();
            continue;
        }
        if (IsNoBreakSpace(p, end)) {
            p += 2;
            continue;
        }
        // A lone 0 before a space: most of a working text's values (a diagonal matrix's).
        FastNumber number;
        if (c == '0' && end - p >= 2 && p[1] == ' ') {
            number.end = p + 1;
        } else {
            number = ReadPlainDecimal(p, end);
        }
        if (number.end == nullptr) {
            const char* const tokenEnd = TokenEnd(p, end);
            const std::string_view token(p, static_cast<std::size_t>(tokenEnd - p));
            const std::optional<double> value = ParseNumber(token);
            if (!value) {
                failure.kind = Failure::Kind::NotNumber;
                failure.row = rows + 1;
                failure.value = valuesInRow + 1;
                failure.token = token;
                detail::ReturnValues(std::move(matrix.values));
                return false;
            }
            number.end = tokenEnd;
            number.value = *value;
            number.lastDigit = withDigits ? LastPrintedDigit(token) : std::int16_t{0};
            number.printed = PrintedMarks(token);
        }
        p = number.end;
        matrix.printed |= number.printed;
        if (matrix.values.size() < kept) {
            matrix.values.push_back(number.value);
            if (withDigits) {
                matrix.lastDigits.push_back(number.lastDigit);
            }
        }
        ++valuesInRow;
    }
    endRow();

    matrix.rows = rows;
    if (differingRow != 0) {
        const std::size_t n = expectedRows;
        std::vector<double> full;
        if (n >= 3 && expectedColumns == n && rows == n &&
            MirrorTriangle(lengths, matrix.values, n, full)) {
            if (withDigits) {
                std::vector<std::int16_t> fullDigits;
                MirrorTriangle(lengths, matrix.lastDigits, n, fullDigits);
                matrix.lastDigits = std::move(fullDigits);
            }
            matrix.columns = n;
            matrix.triangle = true;
            detail::ReturnValues(std::move(matrix.values));
            matrix.values = std::move(full);
        } else {
            detail::ReturnValues(std::move(matrix.values));
            failure.kind = Failure::Kind::RowLength;
            failure.row = differingRow;
            failure.length = differingLength;
            failure.firstLength = matrix.columns;
            return false;
        }
    }
    return true;
}

// The first line end (CR or LF) at or after a place, searched for each kind only once however
// many lines the text has: the last CR and LF found are remembered until they are passed.
class LineEndFinder {
public:
    explicit LineEndFinder(const char* end) : end_(end) {}

    const char* From(const char* p) {
        if (nextCr_ == nullptr || nextCr_ < p) {
            nextCr_ = Find(p, '\r');
        }
        if (nextLf_ == nullptr || nextLf_ < p) {
            nextLf_ = Find(p, '\n');
        }
        return std::min(nextCr_, nextLf_);
    }

private:
    [[nodiscard]] const char* Find(const char* from, char c) const {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(end_ - from));
        return found != nullptr ? static_cast<const char*>(found) : end_;
    }

    const char* end_;
    const char* nextCr_ = nullptr; // nullptr: not searched yet
    const char* nextLf_ = nullptr;
};

} // namespace

std::int16_t LastPrintedDigit(std::string_view token, char decimalMark) {
    int decimals = 0;
    bool digits = false;
    bool afterMark = false;
    std::size_t i = 0;
    for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
        const char c = token[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            decimals += afterMark ? 1 : 0;
        } else if (c == decimalMark) {
            afterMark = true;
        }
    }
    if (!digits) {
        return kExactValue;
    }
    long exponent = 0;
    if (i + 1 < token.size()) {
        std::size_t at = i + 1;
        const bool negative = token[at] == '-';
        at += (token[at] == '-' || token[at] == '+') ? 1U : 0U;
        for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at) {
            exponent = std::min(exponent * 10 + (token[at] - '0'), 100000L);
        }
        exponent = negative ? -exponent : exponent;
    }
    // Beyond a double's range either way, the digit is as good as exact or as coarse as infinity.
    return static_cast<std::int16_t>(std::clamp(exponent - decimals, -32000L, 32000L));
}

std::size_t BlankLength(std::string_view text, std::size_t i) {
    return BlankAt(text.data() + i, text.data() + text.size());
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && BlankLength(text, 0) > 0) {
        text.remove_prefix(BlankLength(text, 0));
    }
    while (!text.empty()) {
        // A blank is one byte or two (U+00A0); the last one or two bytes tell which.
        if (text.size() >= 2 && BlankLength(text, text.size() - 2) == 2) {
            text.remove_suffix(2);
        } else if (BlankLength(text, text.size() - 1) == 1) {
            text.remove_suffix(1);
        } else {
            break;
        }
    }
    return text;
}

std::size_t CountRows(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    LineEndFinder lineEnds(end);
    std::size_t rows = 0;
    bool lineHasValue = false;
    while (p < end) {
        const char c = *p;
        if (c == '\n' || c == '\r') {
            rows += lineHasValue ? 1 : 0;
            lineHasValue = false;
            p += (c == '\r' && end - p >= 2 && p[1] == '\n') ? 2 : 1;
        } else if (const std::size_t blank = BlankAt(p, end); blank > 0) {
            p += blank;
        } else {
            // A value: the line is a row, whatever else it holds.
            lineHasValue = true;
            p = lineEnds.From(p);
        }
    }
    return rows + (lineHasValue ? 1 : 0);
}

MatrixText ReadMatrixText(std::string_view text, std::size_t expectedRows,
                          std::size_t expectedColumns, bool keepOnlyExpected, bool withDigits) {
    MatrixText matrix;
    Failure failure;
    if (!ReadInto(text, expectedRows, expectedColumns, keepOnlyExpected, withDigits, matrix,
                  failure)) {
        throw MatrixError(failure.Message());
    }
    return matrix;
}

std::optional<MatrixText> TryReadMatrixText(std::string_view text, std::size_t expectedRows,
                                            std::size_t expectedColumns, bool keepOnlyExpected,
                                            bool withDigits) {
    MatrixText matrix;
    Failure failure;
    if (!ReadInto(text, expectedRows, expectedColumns, keepOnlyExpected, withDigits, matrix,
                  failure)) {
        return std::nullopt;
    }
    return matrix;
}

} // namespace zenthra
