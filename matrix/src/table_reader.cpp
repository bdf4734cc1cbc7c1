#include "row_scanner.h"
#include "value_pool.h"
#include "zenthra/matrix_error.h"
#include "zenthra/number_text.h"
#include "zenthra/table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace zenthra {

namespace {

constexpr std::string_view kMinusSign = "\xE2\x88\x92"; // U+2212, as PDFs print a minus
constexpr std::string_view kEnDash = "\xE2\x80\x93";
constexpr std::string_view kEmDash = "\xE2\x80\x94";
constexpr std::string_view kDagger = "\xE2\x80\xA0";
constexpr std::string_view kDoubleDagger = "\xE2\x80\xA1";

bool IsDash(std::string_view token) {
    return token == "-" || token == kEnDash || token == kEmDash;
}

// A number as papers print it: a minus printed as U+2212 or an en dash before a digit or a point,
// and significance marks right after the number. Adds the forms it met to `forms`.
std::optional<double> PrintedNumber(std::string_view token, unsigned& forms) {
    if (auto value = ParseNumber(token)) {
        return value;
    }
    unsigned met = 0;
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const std::string_view mark : {std::string_view("*"), kDagger, kDoubleDagger}) {
            if (token.size() > mark.size() && token.ends_with(mark)) {
                token.remove_suffix(mark.size());
                met |= kMarksDropped;
                dropped = true;
            }
        }
    }
    std::string body(token);
    for (const std::string_view minus : {kMinusSign, kEnDash}) {
        if (token.starts_with(minus) && token.size() > minus.size()) {
            const char next = token[minus.size()];
            if ((next >= '0' && next <= '9') || next == '.') {
                body.assign(1, '-'); // appended, not "-" + ...: GCC 12 warns falsely on that
                body.append(token.substr(minus.size()));
                met |= kPrintedMinus;
            }
        }
    }
    const std::optional<double> value = ParseNumber(body);
    if (value) {
        forms |= met;
    }
    return value;
}

// A cell of a table as it was printed: a number, a dash, or anything else (a name).
struct Cell {
    std::string_view text;
    std::optional<double> value;
    bool dash = false;
};

// The cells of one line: tab-separated when it holds a tab (a cell may then hold spaces, as a
// spreadsheet's names do), else separated by blanks; empty cells are left out.
std::vector<std::string_view> CellsOf(std::string_view line) {
    std::vector<std::string_view> cells;
    const bool tabbed = line.find('\t') != std::string_view::npos;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t blank = detail::Blank(line, i);
        if (blank > 0) {
            i += blank;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] != '\t' &&
               (tabbed || detail::Blank(line, end) == 0)) {
            ++end;
        }
        std::size_t last = end; // a tab cell's own trailing blanks go
        while (last > i) {
            if (line[last - 1] == ' ') {
                last -= 1;
            } else if (last - i >= 2 && detail::Blank(line, last - 2) == 2) {
                last -= 2;
            } else {
                break;
            }
        }
        cells.push_back(line.substr(i, last - i));
        i = end;
    }
    return cells;
}

// The values of the cells that follow the labels: a tab cell may itself hold several numbers.
bool NumbersOf(const std::vector<std::string_view>& cells, std::size_t from, unsigned& forms,
               std::vector<Cell>& row) {
    for (std::size_t c = from; c < cells.size(); ++c) {
        detail::RowScanner scanner(cells[c]);
        for (auto item = scanner.Next(); item != detail::RowScanner::Item::End;
             item = scanner.Next()) {
            Cell cell{scanner.token(), std::nullopt, IsDash(scanner.token())};
            if (!cell.dash) {
                cell.value = PrintedNumber(scanner.token(), forms);
                if (!cell.value) {
                    return false;
                }
            }
            row.push_back(cell);
        }
    }
    return true;
}

bool IsName(std::string_view cell) {
    unsigned ignored = 0;
    return !cell.empty() && !IsDash(cell) && !PrintedNumber(cell, ignored);
}

std::vector<std::string_view> NonBlankLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            const std::string_view line = text.substr(start, i - start);
            if (!CellsOf(line).empty()) {
                lines.push_back(line);
            }
            start = i + 1;
        }
    }
    return lines;
}

[[noreturn]] void RefuseDiagonal(std::size_t row, double value) {
    throw MatrixError("Row " + std::to_string(row) + " of the triangle holds " +
                      DefaultNumberText(value) +
                      " on the diagonal, but a correlation matrix has 1 there. Type the matrix in "
                      "full, or check its rows.");
}

// Fills an n by n matrix from triangle rows: lower (row i holds i + 1 cells), upper (n - i), or,
// for a correlation matrix, lower without its diagonal (n - 1 rows of 1 to n - 1 cells). Dashes
// stand only on the diagonal of a correlation triangle. Nothing when the rows are no triangle.
std::optional<std::vector<double>> FillTriangle(const std::vector<std::vector<Cell>>& rows,
                                                std::size_t n, bool correlation, unsigned& forms) {
    if (n < 3) {
        return std::nullopt; // two rows are a 2 by 2 matrix with a value missing
    }
    // A correlation triangle without its diagonal may begin with a dash alone for row 1.
    if (correlation && rows.size() == n && rows.front().size() == 1 && rows.front().front().dash &&
        rows[1].size() == 1) {
        std::vector<std::vector<Cell>> rest(rows.begin() + 1, rows.end());
        return FillTriangle(rest, n, correlation, forms);
    }
    bool lower = rows.size() == n;
    bool upper = rows.size() == n;
    bool withoutDiagonal = correlation && rows.size() == n - 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        lower = lower && rows[i].size() == i + 1;
        upper = upper && rows[i].size() == n - i;
        withoutDiagonal = withoutDiagonal && rows[i].size() == i + 1;
    }
    if (!lower && !upper && !withoutDiagonal) {
        return std::nullopt;
    }
    if (withoutDiagonal && !lower) {
        // Rows of 1 to n - 1 values also print a triangle of n - 1 with its diagonal, or row
        // numbers beside one ("1. / 2. .45 / 3. .32 .51"): read without a diagonal only when
        // every value can be a correlation.
        for (const auto& row : rows) {
            for (const Cell& cell : row) {
                if (cell.dash || !(std::fabs(*cell.value) <= 1.0)) {
                    return std::nullopt;
                }
            }
        }
    }
    std::vector<double> full = detail::TakeValues(n * n);
    full.assign(n * n, 1.0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t i = withoutDiagonal ? r + 1 : r;
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            const std::size_t j = upper ? i + k : k;
            const Cell& cell = rows[r][k];
            if (i == j) {
                if (cell.dash && !correlation) {
                    return std::nullopt; // only a correlation's diagonal goes without saying
                }
                if (cell.dash) {
                    forms |= kDiagonalFilled;
                    continue; // stays 1
                }
                if (correlation && *cell.value != 1.0) {
                    RefuseDiagonal(r + 1, *cell.value);
                }
            } else if (cell.dash) {
                return std::nullopt; // a dash off the diagonal stands for nothing
            }
            full[i * n + j] = *cell.value;
            full[j * n + i] = *cell.value;
        }
    }
    if (withoutDiagonal) {
        forms |= kDiagonalFilled;
    }
    forms |= kTriangle;
    return full;
}

// The forms beyond plain matrix text, tried when plain reading failed; nothing when the text fits
// none of them.
std::optional<TableReading> ReadPrinted(std::string_view text, std::size_t n, TableKind kind) {
    TableReading reading;
    std::vector<std::string_view> lines = NonBlankLines(text);
    if (lines.empty()) {
        return std::nullopt;
    }
    std::vector<std::vector<std::string_view>> cells;
    for (const std::string_view line : lines) {
        cells.push_back(CellsOf(line));
    }
    // A first row of names only, and a first column of names only.
    if (std::all_of(cells.front().begin(), cells.front().end(), IsName)) {
        for (const std::string_view name : cells.front()) {
            reading.columnLabels.emplace_back(name);
        }
        cells.erase(cells.begin());
        reading.forms |= kLabels;
    }
    const bool rowNames =
        !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const auto& row) {
            return !row.empty() && IsName(row.front());
        });
    if (rowNames) {
        for (const auto& row : cells) {
            reading.rowLabels.emplace_back(row.front());
        }
        reading.forms |= kLabels;
    }
    std::vector<std::vector<Cell>> rows;
    for (const auto& row : cells) {
        rows.emplace_back();
        if (!NumbersOf(row, rowNames ? 1 : 0, reading.forms, rows.back())) {
            return std::nullopt; // a name among the numbers, or marks inside one
        }
        if (rows.back().empty()) {
            rows.pop_back(); // a row of a name alone, as the empty first row of a triangle
        }
    }
    const bool anyDash = std::any_of(rows.begin(), rows.end(), [](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](const Cell& cell) { return cell.dash; });
    });
    MatrixText& matrix = reading.matrix;
    matrix.values = detail::TakeValues(kind == TableKind::Vector ? n : n * n);
    if (kind == TableKind::Vector) {
        const bool column =
            rows.size() == n &&
            std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.size() == 1; });
        const bool line = rows.size() == 1 && rows.front().size() == n;
        if (anyDash || (!column && !line)) {
            return std::nullopt;
        }
        for (const auto& row : rows) {
            for (const Cell& cell : row) {
                matrix.values.push_back(*cell.value);
            }
        }
        reading.forms |= line && n > 1 ? kOneLine : 0u;
        matrix.rows = n;
        matrix.columns = 1;
        return reading;
    }
    const bool full =
        !anyDash && rows.size() == n &&
        std::all_of(rows.begin(), rows.end(), [n](const auto& row) { return row.size() == n; });
    if (full) {
        for (const auto& row : rows) {
            for (const Cell& cell : row) {
                matrix.values.push_back(*cell.value);
            }
        }
    } else if (auto triangle =
                   FillTriangle(rows, n, kind == TableKind::Correlation, reading.forms)) {
        detail::ReturnValues(std::move(matrix.values));
        matrix.values = std::move(*triangle);
        matrix.triangle = true;
    } else {
        return std::nullopt;
    }
    // Labels must name the matrix's variables, no more and no fewer.
    if ((!reading.columnLabels.empty() && reading.columnLabels.size() != n) ||
        (!reading.rowLabels.empty() && reading.rowLabels.size() != n &&
         !(matrix.triangle && reading.rowLabels.size() + 1 == n))) {
        return std::nullopt;
    }
    matrix.rows = n;
    matrix.columns = n;
    return reading;
}

} // namespace

TableReading ReadTable(std::string_view text, std::size_t n, TableKind kind) {
    const std::size_t columns = kind == TableKind::Vector ? 1 : n;
    TableReading reading;
    try {
        reading.matrix = ReadMatrixText(text, n, columns, true);
    } catch (const MatrixError&) {
        std::optional<TableReading> printed;
        try {
            printed = ReadPrinted(text, n, kind);
        } catch (const MatrixError&) {
            throw; // a correlation triangle with another diagonal: that is the news
        }
        if (!printed) {
            throw; // none of the forms: the plain reader's message names the place
        }
        return std::move(*printed);
    }
    MatrixText& matrix = reading.matrix;
    if (matrix.triangle) {
        reading.forms |= kTriangle;
        if (kind == TableKind::Correlation) {
            for (std::size_t i = 0; i < n; ++i) {
                if (matrix.values[i * n + i] != 1.0) {
                    RefuseDiagonal(i + 1, matrix.values[i * n + i]);
                }
            }
        }
    }
    if (kind == TableKind::Vector && matrix.rows == 1 && matrix.columns == n && n > 1) {
        matrix.rows = n; // values one line, the same values one per line
        matrix.columns = 1;
        reading.forms |= kOneLine;
    }
    return reading;
}

std::size_t TableSize(std::string_view text, TableKind kind) {
    const std::size_t rows = CountRows(text);
    for (const std::size_t n : {rows, rows - 1, rows + 1}) {
        if (rows == 0 || n < 2) {
            continue;
        }
        try {
            const TableReading reading = ReadTable(text, n, kind);
            const std::size_t columns = kind == TableKind::Vector ? 1 : n;
            if (reading.matrix.rows == n && reading.matrix.columns == columns) {
                return n;
            }
        } catch (const MatrixError&) {
            // not at this size
        }
    }
    return rows;
}

} // namespace zenthra
