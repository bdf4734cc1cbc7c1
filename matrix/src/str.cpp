#include "fixed_point.h"
#include "zenthra/matrix.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zenthra {

namespace {

constexpr std::string_view kColumnGap = "   ";
constexpr std::string_view kLineEnd = "\r\n";

// One value's shortest text, kept in a shared buffer rather than a string of its own.
struct Cell {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t decimals = 0;
    bool hasPoint = false;
    bool fixed = false; // plain decimal form, which takes padding to the common decimals
};

Cell AppendShortest(std::string& buffer, double value) {
    Cell cell;
    cell.offset = buffer.size();
    if (std::isnan(value)) {
        buffer += "nan";
    } else if (std::isinf(value)) {
        buffer += value < 0 ? "-inf" : "inf";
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

} // namespace

std::string Matrix::Str() const {
    std::string buffer;
    buffer.reserve(values_.size() * 8);
    std::vector<Cell> cells;
    cells.reserve(values_.size());
    std::size_t decimals = 0;
    for (const double value : values_) {
        cells.push_back(AppendShortest(buffer, value));
        decimals = std::max(decimals, cells.back().decimals);
    }

    const auto columns = static_cast<std::size_t>(columns_);
    auto shownLength = [decimals](const Cell& cell) {
        if (!cell.fixed || decimals == 0) {
            return cell.length;
        }
        return cell.length + (cell.hasPoint ? 0 : 1) + decimals - cell.decimals;
    };
    std::vector<std::size_t> widths(columns, 0);
    std::size_t rowWidth = kLineEnd.size();
    for (std::size_t index = 0; index < cells.size(); ++index) {
        widths[index % columns] = std::max(widths[index % columns], shownLength(cells[index]));
    }
    for (const std::size_t width : widths) {
        rowWidth += width;
    }
    if (columns > 1) {
        rowWidth += (columns - 1) * kColumnGap.size();
    }

    std::string text(rowWidth * static_cast<std::size_t>(rows_), ' ');
    char* out = text.data();
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const Cell& cell = cells[index];
        const std::size_t column = index % columns;
        if (column > 0) {
            out += kColumnGap.size(); // the text starts as spaces
        }
        out += widths[column] - shownLength(cell);
        out = std::copy_n(buffer.data() + cell.offset, cell.length, out);
        if (cell.fixed && decimals > 0) {
            if (!cell.hasPoint) {
                *out++ = '.';
            }
            out = std::fill_n(out, decimals - cell.decimals, '0');
        }
        if (column + 1 == columns) {
            out = std::copy(kLineEnd.begin(), kLineEnd.end(), out);
        }
    }
    return text;
}

} // namespace zenthra
