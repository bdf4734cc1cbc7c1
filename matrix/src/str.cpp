#include "zenthra/matrix.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zenthra {

namespace {

constexpr std::string_view kColumnGap = "   ";
constexpr std::string_view kLineEnd = "\r\n";

struct Cell {
    std::string text;
    bool fixed = false; // plain decimal form, which takes padding to the common decimals
};

Cell ShortestText(double value) {
    if (std::isnan(value)) {
        return {"nan", false};
    }
    if (std::isinf(value)) {
        return {value < 0 ? "-inf" : "inf", false};
    }
    if (value == 0.0) {
        return {"0", true}; // negative zero too
    }
    const double magnitude = std::fabs(value);
    const bool fixed = magnitude >= 1e-5 && magnitude < 1e21;
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific);
    return {std::string(buffer.data(), result.ptr), fixed};
}

std::size_t Decimals(const std::string& text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : text.size() - point - 1;
}

} // namespace

std::string Matrix::Str() const {
    std::vector<Cell> cells;
    cells.reserve(values_.size());
    std::size_t decimals = 0;
    for (const double value : values_) {
        cells.push_back(ShortestText(value));
        if (cells.back().fixed) {
            decimals = std::max(decimals, Decimals(cells.back().text));
        }
    }
    const auto columns = static_cast<std::size_t>(columns_);
    std::vector<std::size_t> widths(columns, 0);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        Cell& cell = cells[index];
        if (cell.fixed && decimals > 0) {
            const std::size_t has = Decimals(cell.text);
            if (has == 0) {
                cell.text.push_back('.');
            }
            cell.text.append(decimals - has, '0');
        }
        widths[index % columns] = std::max(widths[index % columns], cell.text.size());
    }

    std::string text;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const std::size_t column = index % columns;
        if (column > 0) {
            text += kColumnGap;
        }
        text.append(widths[column] - cells[index].text.size(), ' ');
        text += cells[index].text;
        if (column + 1 == columns) {
            text += kLineEnd;
        }
    }
    return text;
}

} // namespace zenthra
