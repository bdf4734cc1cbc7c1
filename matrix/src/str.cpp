#include "compiler.h"
#include "fixed_point.h"
#include "non_finite.h"
#include "value_pool.h"
#include "zenthra/matrix.h"
#include "zenthra/number_text.h"
#include "zenthra/reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zenthra {

namespace {

constexpr std::string_view kColumnGap = "   ";

// The columns' widths and the common number of decimals decide every row's length at once.
struct Layout {
    std::vector<std::size_t> widths;
    std::size_t decimals = 0;
    std::size_t rowWidth = 0;

    void Finish() {
        rowWidth = kLineEnd.size();
        for (const std::size_t width : widths) {
            rowWidth += width;
        }
        if (widths.size() > 1) {
            rowWidth += (widths.size() - 1) * kColumnGap.size();
        }
    }
};

// The common case: every value has at most four decimals and less than 1e11 in magnitude, so each
// is an integer count q of ten-thousandths, written with its digits straight into the text. The
// counts are found again for the writing rather than kept: no memory beside the text.
std::optional<std::int64_t> ScaledOf(double value) {
    return value == 0.0 ? std::optional<std::int64_t>(0) : detail::ExactFourDecimals(value);
}

// The count of ten-thousandths a mask writes for a value below 1e11 in magnitude that its fast
// path leaves (halfway between two counts in a double): the digits std::to_chars gives for the
// exact binary value, as the mask itself writes them.
ZENTHRA_NOINLINE std::optional<std::int64_t> HalfwayCount(double value) {
    if (!(std::fabs(value) < detail::kFastLimit)) {
        return std::nullopt;
    }
    std::array<char, 32> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                       std::chars_format::fixed, 4);
    std::int64_t q = 0;
    for (const char* p = digits.data(); p != written.ptr; ++p) {
        if (*p >= '0' && *p <= '9') {
            q = q * 10 + (*p - '0');
        }
    }
    return digits[0] == '-' ? -q : q;
}

// The count of ten-thousandths a mask writes for a value below 1e11 in magnitude.
std::optional<std::int64_t> MaskedCount(double value) {
    const std::optional<std::int64_t> q = detail::ScaledRounded(value);
    return q ? q : HalfwayCount(value);
}

// The length of the integer part of q / 10^4 as written, its minus sign included.
std::size_t IntegerLength(std::int64_t q) {
    std::uint64_t magnitude =
        q < 0 ? 0 - static_cast<std::uint64_t>(q) : static_cast<std::uint64_t>(q);
    magnitude /= 10000;
    std::size_t digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits + (q < 0 ? 1 : 0);
}

// The layout of the values as counts of ten-thousandths, scaled(value) each, or nothing when one
// is no such count. A column is as wide as its largest value or its most negative one, whichever
// is longer.
template <typename Scaled>
std::optional<Layout> FixedLayout(std::span<const double> values, std::size_t rows,
                                  std::size_t columns, const Scaled& scaled) {
    Layout layout;
    std::vector<std::int64_t> largest(columns, 0);
    std::vector<std::int64_t> smallest(columns, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const std::optional<std::int64_t> q = scaled(values[r * columns + c]);
            if (!q) {
                return std::nullopt;
            }
            largest[c] = std::max(largest[c], *q);
            smallest[c] = std::min(smallest[c], *q);
            if (layout.decimals < 4) {
                layout.decimals = std::max(layout.decimals, detail::DecimalsOf(*q));
            }
        }
    }
    const std::size_t decimalPart = layout.decimals > 0 ? layout.decimals + 1 : 0;
    layout.widths.resize(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        layout.widths[c] =
            std::max(IntegerLength(largest[c]), IntegerLength(smallest[c])) + decimalPart;
    }
    layout.Finish();
    return layout;
}

// Writes the counts the layout was made of; each is sure to be one.
template <typename Scaled>
void AppendFixed(std::string& out, std::size_t spare, std::span<const double> values,
                 const Layout& layout, std::size_t rows, std::size_t columns,
                 const Scaled& scaled) {
    const std::size_t start = out.size();
    out.reserve(start + layout.rowWidth * rows + spare);
    out.append(layout.rowWidth * rows, ' ');
    char* row = out.data() + start;
    for (std::size_t r = 0; r < rows; ++r, row += layout.rowWidth) {
        char* cellEnd = row;
        for (std::size_t c = 0; c < columns; ++c) {
            cellEnd += (c > 0 ? kColumnGap.size() : 0) + layout.widths[c];
            detail::WriteScaled(*scaled(values[r * columns + c]), layout.decimals, false, cellEnd);
        }
        std::copy(kLineEnd.begin(), kLineEnd.end(), cellEnd);
    }
}

// Any other value: its shortest text, kept in one shared buffer.
struct WrittenValue {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t decimals = 0;
    bool hasPoint = false;
    bool fixed = false; // plain decimal form, which takes padding to the common decimals
};

WrittenValue AppendShortest(std::string& buffer, double value) {
    WrittenValue cell;
    cell.offset = buffer.size();
    if (!std::isfinite(value)) {
        buffer += detail::NonFiniteText(value);
    } else if (value == 0.0) {
        buffer += '0'; // negative zero too
        cell.fixed = true;
    } else if (const auto q = detail::ExactFourDecimals(value)) {
        std::array<char, 32> digits{};
        buffer += detail::ScaledText(*q, true, digits);
        cell.fixed = true;
    } else {
        const double magnitude = std::fabs(value);
        cell.fixed = magnitude >= 1e-5 && magnitude < 1e21;
        std::array<char, 64> digits{};
        const auto result =
            std::to_chars(digits.data(), digits.data() + digits.size(), value,
                          cell.fixed ? std::chars_format::fixed : std::chars_format::scientific);
        buffer.append(digits.data(), result.ptr);
    }
    cell.length = buffer.size() - cell.offset;
    if (cell.fixed) {
        const std::string_view text(buffer.data() + cell.offset, cell.length);
        const std::size_t point = text.find('.');
        cell.hasPoint = point != std::string_view::npos;
        cell.decimals = cell.hasPoint ? text.size() - point - 1 : 0;
    }
    return cell;
}

// Padding a shortest text with zeros shows digits the value may not carry: 52322186723123.85 is
// the shortest text of the double read from 52322186723123.8516, whose own fourth decimal is 6.
// Such a value is written instead with its exact binary value rounded to the common decimals,
// as long as that reads back to the same value.
void RepadWithOwnDigits(std::string& buffer, WrittenValue& cell, double value,
                        std::size_t decimals) {
    if (!cell.fixed || cell.decimals == decimals || detail::ExactFourDecimals(value)) {
        return; // exact: its zeros are its own
    }
    std::array<char, 400> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::fixed, static_cast<int>(decimals));
    const std::string_view text(digits.data(),
                                static_cast<std::size_t>(result.ptr - digits.data()));
    if (result.ec != std::errc{} || ParseNumber(text) != value) {
        return;
    }
    cell.offset = buffer.size();
    buffer.append(text);
    cell.length = text.size();
    cell.hasPoint = decimals > 0;
    cell.decimals = decimals;
}

struct WrittenValues {
    std::string buffer;
    std::vector<WrittenValue> cells;
};

// Both kinds, kept by each thread for its next Str within the limit of kept memory.
struct StrScratch {
    WrittenValues general;

    // After a very large matrix, whatever happened.
    struct LetGoIfLarge {
        StrScratch& cells;
        ~LetGoIfLarge() {
            detail::LetGoIfLarge(cells.general.buffer);
            detail::LetGoIfLarge(cells.general.cells);
        }
    };
};

#ifndef _WIN32
// Found once per Str rather than once per value: a shared library reaches its thread-local data
// through a call, which inlining would repeat at every use.
ZENTHRA_NOINLINE StrScratch& ThreadScratchOf() {
    thread_local StrScratch cells;
    return cells;
}
#endif

void AppendGeneral(std::string& out, std::size_t spare, std::span<const double> values,
                   std::size_t rows, std::size_t columns, WrittenValues& scratch) {
    std::string& buffer = scratch.buffer;
    std::vector<WrittenValue>& cells = scratch.cells;
    buffer.clear();
    cells.clear();
    Layout layout;
    for (const double value : values) {
        cells.push_back(AppendShortest(buffer, value));
        layout.decimals = std::max(layout.decimals, cells.back().decimals);
    }
    for (std::size_t index = 0; index < cells.size(); ++index) {
        RepadWithOwnDigits(buffer, cells[index], values[index], layout.decimals);
    }
    const std::size_t decimals = layout.decimals;
    auto shownLength = [decimals](const WrittenValue& cell) {
        if (!cell.fixed || decimals == 0) {
            return cell.length;
        }
        return cell.length + (cell.hasPoint ? 0 : 1) + decimals - cell.decimals;
    };
    layout.widths.assign(columns, 0);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        layout.widths[index % columns] =
            std::max(layout.widths[index % columns], shownLength(cells[index]));
    }
    layout.Finish();

    const std::size_t start = out.size();
    out.reserve(start + layout.rowWidth * rows + spare);
    out.append(layout.rowWidth * rows, ' ');
    char* p = out.data() + start;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const WrittenValue& cell = cells[index];
        const std::size_t column = index % columns;
        if (column > 0) {
            p += kColumnGap.size(); // the text starts as spaces
        }
        p += layout.widths[column] - shownLength(cell);
        p = std::copy_n(buffer.data() + cell.offset, cell.length, p);
        if (cell.fixed && decimals > 0) {
            if (!cell.hasPoint) {
                *p++ = '.';
            }
            p = std::fill_n(p, decimals - cell.decimals, '0');
        }
        if (column + 1 == columns) {
            p = std::copy(kLineEnd.begin(), kLineEnd.end(), p);
        }
    }
}

} // namespace

std::string Matrix::Str() const {
    std::string text;
    AppendStr(text);
    return text;
}

void Matrix::AppendStr(std::string& out, std::size_t spare) const {
    const auto rows = static_cast<std::size_t>(rows_);
    const auto columns = static_cast<std::size_t>(columns_);
    if (rows == 0 || columns == 0 || values_.size() != rows * columns) {
        if (values_.size() != rows * columns) {
            throw MatrixError("The matrix's values were not kept: the text held more values "
                              "than expected.");
        }
        return;
    }
    if (const std::optional<Layout> fixed = FixedLayout(values_, rows, columns, ScaledOf)) {
        AppendFixed(out, spare, values_, *fixed, rows, columns, ScaledOf);
        return;
    }
#ifdef _WIN32
    // Nothing kept per thread on Windows: MinGW-w64 may let a thread's thread-local storage go
    // before the destructors of what it holds run at the thread's end (a crash in free under
    // Wine), and the Windows heap keeps freed memory for the next call anyway.
    StrScratch scratch;
    StrScratch& cells = scratch;
#else
    StrScratch& cells = ThreadScratchOf();
#endif
    const StrScratch::LetGoIfLarge letGo{cells};
    AppendGeneral(out, spare, values_, rows, columns, cells.general);
}

bool AppendMaskedStr(std::string& out, std::span<const double> values, std::size_t rows,
                     std::size_t columns, std::size_t spare) {
    // A mask writes a value below 1e11 in magnitude as its count q of ten-thousandths (commas
    // between groups change no digit), and that text reads back as the double nearest q / 10^4,
    // which is exact to four decimals with the count q: Str then takes its fixed layout of those
    // very counts. A larger value, inf or nan would have to be read back to know what Str makes
    // of it.
    if (rows == 0 || columns == 0 || values.size() != rows * columns) {
        return false;
    }
    const auto count = [](double value) { return MaskedCount(value); }; // inlined, unlike a pointer
    const std::optional<Layout> layout = FixedLayout(values, rows, columns, count);
    if (!layout) {
        return false;
    }
    AppendFixed(out, spare, values, *layout, rows, columns, count);
    return true;
}

} // namespace zenthra
