// The values in the shape the caller expects: a full matrix, a triangle filled in by symmetry, or
// a vector in a column or on one line; else the shape the text has, for the caller's message.
#include "layout.h"

#include <zenthra/number_text.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <variant>

namespace zenthra::tables {

namespace {

// Each row's values, seen in the layout where they stand: a large table's tokens are not copied.
using Values = std::vector<std::span<const Token>>;

// The number as the text wrote it ("1,00", "2."), not as it was read.
Refusal DiagonalRefusal(std::size_t row, const std::string& written) {
    return {"Row " + std::to_string(row) + " of the triangle holds " + written +
                " on the diagonal, but a correlation matrix has 1 there. Type the matrix in full, "
                "or check its rows.",
            true};
}

// How numbers are written with the text's mark, for a token that looks like a number written
// otherwise ("0,5,3", "1.2.3").
std::string Hint(const std::string& token, DecimalMark mark) {
    if (token.find_first_of("0123456789") == std::string::npos ||
        token.find_first_of(",.") == std::string::npos) {
        return {};
    }
    return mark == DecimalMark::Comma
               ? " This text writes numbers with a decimal comma: one comma (0,5), and points or "
                 "spaces only between groups of three digits (1.234,5)."
               : " This text writes numbers with a decimal point: one point (0.5), and commas "
                 "only between groups of three digits (1,234.5).";
}

bool AnyDash(const Values& rows) {
    for (const auto& row : rows) {
        for (const Token& token : row) {
            if (token.kind == Token::Kind::Dash) {
                return true;
            }
        }
    }
    return false;
}

// Fills an n by n matrix from triangle rows: lower (row i holds i + 1 cells), upper (n - i), or,
// for a correlation matrix, lower without its diagonal (n - 1 rows of 1 to n - 1 cells). Dashes
// stand only on the diagonal of a correlation triangle. Nothing when the rows are no triangle.
std::variant<std::monostate, std::vector<double>, Refusal>
ReadTriangle(const Values& rows, std::size_t n, bool correlation, unsigned& forms,
             std::vector<std::int16_t>& lastDigits) {
    if (n < 3) {
        return std::monostate{}; // two rows are a 2 by 2 matrix with a value missing
    }
    // A correlation triangle without its diagonal may begin with a dash alone for row 1.
    if (correlation && rows.size() == n && rows.front().size() == 1 &&
        rows.front().front().kind == Token::Kind::Dash && rows[1].size() == 1) {
        return ReadTriangle(Values(rows.begin() + 1, rows.end()), n, correlation, forms,
                            lastDigits);
    }
    bool lower = rows.size() == n;
    bool upper = rows.size() == n;
    bool shortOfOne = correlation && rows.size() == n - 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        lower = lower && rows[i].size() == i + 1;
        upper = upper && rows[i].size() == n - i;
        shortOfOne = shortOfOne && rows[i].size() == i + 1;
    }
    if (!lower && !upper && !shortOfOne) {
        return std::monostate{};
    }
    bool withoutDiagonal = false;
    if (shortOfOne) {
        // Rows of 1 to n - 1 values: a triangle of n without its diagonal, or one of n - 1 with
        // it whose last row was not copied. Its diagonal tells: every row ends in 1, or none.
        std::size_t ones = 0;
        for (const auto& row : rows) {
            const Token& end = row.back();
            ones += end.kind == Token::Kind::Dash || end.value == 1.0 ? 1 : 0;
            for (const Token& token : row) {
                if (token.kind == Token::Kind::Dash || !(std::fabs(token.value) <= 1.0)) {
                    return std::monostate{}; // row numbers beside a triangle, say
                }
            }
        }
        if (ones == rows.size()) {
            return Refusal{"The triangle's " + std::to_string(rows.size()) +
                               " rows end in 1 on the diagonal: a matrix of " +
                               std::to_string(rows.size()) + " variables, but " +
                               std::to_string(n) +
                               " were expected. Was the last row left out when copying?",
                           true};
        }
        if (ones != 0) {
            return Refusal{"The triangle's rows end in 1 on some rows but not others: the diagonal "
                           "is neither there nor left out. Check its rows.",
                           true};
        }
        withoutDiagonal = true;
    }
    std::vector<double> full(n * n, 1.0);
    std::vector<std::int16_t> digits(n * n, kExactValue);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t i = withoutDiagonal ? r + 1 : r;
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            const std::size_t j = upper ? i + k : k;
            const Token& cell = rows[r][k];
            if (i == j) {
                if (cell.kind == Token::Kind::Dash && !correlation) {
                    return std::monostate{}; // only a correlation's diagonal goes without saying
                }
                if (cell.kind == Token::Kind::Dash) {
                    forms |= kDiagonalFilled;
                    continue; // stays 1
                }
                if (correlation && cell.value != 1.0) {
                    return DiagonalRefusal(r + 1, cell.text);
                }
            } else if (cell.kind == Token::Kind::Dash) {
                return std::monostate{}; // a dash off the diagonal stands for nothing
            }
            full[i * n + j] = cell.value;
            full[j * n + i] = cell.value;
            digits[i * n + j] = cell.lastDigit;
            digits[j * n + i] = cell.lastDigit;
        }
    }
    lastDigits = std::move(digits);
    if (withoutDiagonal) {
        forms |= kDiagonalFilled;
    }
    forms |= kTriangle;
    return full;
}

} // namespace

std::optional<Refusal> Shape(const Layout& layout, std::size_t n, TableKind kind,
                             TableReading& reading) {
    Values rows;
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
        const Row& row = layout.rows[r];
        if (row.strayPlace != 0) {
            if (row.stray.empty()) {
                return Refusal{RowName(row, r + 1) + " has an empty cell before value " +
                               std::to_string(row.strayPlace) + "."};
            }
            return Refusal{RowName(row, r + 1) + ", value " + std::to_string(row.strayPlace) +
                           ": \"" + row.stray + "\" is not a number." +
                           Hint(row.stray, layout.mark)};
        }
        for (const Token& token : row.values) {
            if (token.kind == Token::Kind::Bound) {
                return Refusal{RowName(row, r + 1) + " holds \"" + token.text +
                                   "\", a p-value's bound, where a number of the matrix should "
                                   "be.",
                               true};
            }
            if (token.kind == Token::Kind::Elided) {
                return Refusal{RowName(row, r + 1) + " holds \"" + token.text +
                                   "\" where the print left values out. Print the whole table "
                                   "(in pandas: pd.set_option(\"display.max_columns\", None)).",
                               true};
            }
        }
        if (!row.values.empty()) {
            rows.push_back(row.values);
        }
    }
    MatrixText& matrix = reading.matrix;
    const bool dashes = AnyDash(rows);
    if (kind == TableKind::Vector) {
        const bool column =
            rows.size() == n &&
            std::all_of(rows.begin(), rows.end(), [](auto& row) { return row.size() == 1; });
        const bool line = rows.size() == 1 && rows.front().size() == n;
        if (!dashes && (column || line)) {
            for (const auto& row : rows) {
                for (const Token& token : row) {
                    matrix.values.push_back(token.value);
                    matrix.lastDigits.push_back(token.lastDigit);
                }
            }
            reading.forms |= line && n > 1 ? kOneLine : 0u;
            matrix.rows = n;
            matrix.columns = 1;
            return std::nullopt;
        }
    } else {
        const bool full =
            !dashes && rows.size() == n &&
            std::all_of(rows.begin(), rows.end(), [n](const auto& row) { return row.size() == n; });
        if (full) {
            for (const auto& row : rows) {
                for (const Token& token : row) {
                    matrix.values.push_back(token.value);
                    matrix.lastDigits.push_back(token.lastDigit);
                }
            }
            matrix.rows = n;
            matrix.columns = n;
            return std::nullopt;
        }
        auto triangle =
            ReadTriangle(rows, n, kind == TableKind::Correlation, reading.forms, matrix.lastDigits);
        if (auto* refusal = std::get_if<Refusal>(&triangle)) {
            return *refusal;
        }
        if (auto* values = std::get_if<std::vector<double>>(&triangle)) {
            matrix.values = std::move(*values);
            matrix.triangle = true;
            matrix.rows = n;
            matrix.columns = n;
            return std::nullopt;
        }
    }
    // Another shape: the rows as they are, for the caller's own message, when they are even.
    matrix = MatrixText{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != rows.front().size()) {
            return Refusal{"Row " + std::to_string(r + 1) + " has " +
                           std::to_string(rows[r].size()) +
                           (rows[r].size() == 1 ? " value" : " values") + ", but row 1 has " +
                           std::to_string(rows.front().size()) +
                           ". Every row needs the same number of values."};
        }
        for (const Token& token : rows[r]) {
            if (token.kind == Token::Kind::Dash) {
                return Refusal{"Row " + std::to_string(r + 1) + " holds \"" + token.text +
                               "\" where a number should be: only a correlation triangle's "
                               "diagonal may be a dash."};
            }
            matrix.values.push_back(token.value);
            matrix.lastDigits.push_back(token.lastDigit);
        }
    }
    matrix.rows = rows.size();
    matrix.columns = rows.empty() ? 0 : rows.front().size();
    return std::nullopt;
}

} // namespace zenthra::tables
