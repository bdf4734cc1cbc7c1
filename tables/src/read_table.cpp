#include "decimal_mark.h"
#include "grid.h"
#include "layout.h"
#include "numbers.h"

#include <zenthra/matrix_error.h>
#include <zenthra/number_text.h>
#include <zenthra/table.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <variant>

namespace zenthra {

namespace {

using tables::Grid;
using tables::Layout;
using tables::Refusal;

constexpr std::size_t kLargestDimension = 100;

// One way of reading the text: what it gave, or why not.
struct Attempt {
    std::optional<TableReading> reading; // in the expected shape, or in the shape the text has
    std::optional<Refusal> refusal;
    bool recognised = false; // the refusal names what failed in a form it saw
    bool expectedShape = false;
    DecimalMark mark = DecimalMark::Point;
    bool evidence = false; // separated values that the text shows to be such
};

std::size_t ColumnsOf(std::size_t n, TableKind kind) {
    return kind == TableKind::Vector ? 1 : n;
}

Attempt ReadGrid(const Grid& grid, std::size_t n, TableKind kind, const TableOptions& options) {
    Attempt attempt;
    const auto choice = tables::ChooseMark(grid, options);
    if (const auto* refusal = std::get_if<Refusal>(&choice)) {
        attempt.refusal = *refusal;
        attempt.recognised = true;
        return attempt;
    }
    const tables::MarkChoice& mark = std::get<tables::MarkChoice>(choice);
    attempt.mark = mark.mark;
    Layout layout;
    layout.mark = mark.mark;
    layout.rows = tables::RowsOf(grid, mark.mark, layout.forms);
    if (mark.mark == DecimalMark::Comma) {
        layout.forms |= kDecimalComma;
        layout.recognised = true;
    }
    if (grid.separator != 0) {
        layout.forms |= kSeparatedValues;
    }
    if (grid.pipes || grid.rules > 0) {
        layout.forms |= kSetAside;
        layout.setAside.emplace_back(grid.pipes && grid.rules > 0 ? "the '|' columns and rules"
                                     : grid.pipes                 ? "the '|' columns"
                                                                  : "rules of '-', '=' or '_'");
    }
    TableReading reading;
    std::optional<Refusal> refusal = tables::SetAsideStatistics(layout);
    if (!refusal) {
        refusal = tables::FindHeader(layout, n, kind, grid.separator != 0);
    }
    if (!refusal) {
        tables::SetAsideIndexColumn(layout, n, kind);
    }
    if (!refusal) {
        refusal = tables::SetAsideDescriptive(layout, n, kind);
    }
    if (!refusal) {
        refusal = tables::TakeRowLabels(layout, n, kind, reading);
    }
    if (!refusal) {
        refusal = tables::Shape(layout, n, kind, reading);
    }
    attempt.recognised =
        layout.recognised || grid.separator != 0 || (refusal && refusal->recognised);
    if (refusal) {
        attempt.refusal = std::move(refusal);
        return attempt;
    }
    reading.forms |= layout.forms;
    reading.setAside = std::move(layout.setAside);
    reading.markNote = mark.note;
    attempt.expectedShape =
        reading.matrix.rows == n && reading.matrix.columns == ColumnsOf(n, kind);
    attempt.reading = std::move(reading);
    return attempt;
}

bool SameValues(const std::vector<double>& first, const std::vector<double>& second) {
    return std::equal(
        first.begin(), first.end(), second.begin(), second.end(),
        [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); });
}

std::string FirstValues(const std::vector<double>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size() && i < 3; ++i) {
        text += (i == 0 ? "" : ", ") + DefaultNumberText(values[i]);
    }
    return text + (values.size() > 3 ? ", ..." : "");
}

// A plain text that the matrix library reads as it is, checked as the table it is expected to be.
TableReading Plain(MatrixText matrix, std::size_t n, TableKind kind) {
    TableReading reading;
    reading.matrix = std::move(matrix);
    MatrixText& read = reading.matrix;
    if (read.triangle) {
        reading.forms |= kTriangle;
        if (kind == TableKind::Correlation) {
            for (std::size_t i = 0; i < n; ++i) {
                if (read.values[i * n + i] != 1.0) {
                    throw MatrixError("Row " + std::to_string(i + 1) + " of the triangle holds " +
                                      DefaultNumberText(read.values[i * n + i]) +
                                      " on the diagonal, but a correlation matrix has 1 there. "
                                      "Type the matrix in full, or check its rows.");
                }
            }
        }
    }
    if (kind == TableKind::Vector && read.rows == 1 && read.columns == n && n > 1) {
        read.rows = n; // values on one line, the same values one per line
        read.columns = 1;
        reading.forms |= kOneLine;
    }
    return reading;
}

// A first line of names between separators ("item,sd", ",0", ",A,B"): separated values' header.
bool HeaderOfNames(const Grid& grid) {
    if (grid.lines.empty() || grid.lines.front().cells.size() < 2) {
        return false;
    }
    const auto& cells = grid.lines.front().cells;
    if (cells.front().text.empty()) {
        return true; // the corner over an index column or the rows' names
    }
    return std::none_of(cells.begin(), cells.end(), [](const tables::Cell& cell) {
        return tables::EvidenceOf(tables::PrintedBody(cell.text)) !=
               tables::MarkEvidence::NotNumber;
    });
}

// Whether the matrix library's own reading is the whole story: nothing in the text that another
// form or another decimal mark would read differently.
bool PlainWillDo(std::string_view text, const TableOptions& options) {
    if (options.csv) {
        return false;
    }
    // One pass over the text (it may be a large matrix), looking for what another form or another
    // decimal mark would read differently.
    const bool pointReading = options.systemMark == DecimalMark::Point;
    for (const char c : text) {
        switch (c) {
        case ',':
        case ';':
        case '"':
        case '|':
        case '\'':
            return false;
        case '.':
            if (!pointReading) {
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

TableReading ReadTable(std::string_view text, std::size_t n, TableKind kind,
                       const TableOptions& options) {
    const std::size_t columns = ColumnsOf(n, kind);
    if (PlainWillDo(text, options)) {
        try {
            TableReading plain = Plain(ReadMatrixText(text, n, columns, true, true), n, kind);
            if (plain.matrix.rows == n && plain.matrix.columns == columns) {
                return plain;
            }
        } catch (const MatrixError&) {
            // one of the forms, or an error the forms explain better
        }
    }
    std::optional<Attempt> blank;
    if (!options.csv) {
        blank = ReadGrid(tables::BlankGrid(text), n, kind, options);
    }
    // Separated values compete with the blank reading where the text's shape allows them.
    std::optional<Attempt> separated;
    const char separator = tables::SeparatorOf(text);
    if (options.csv || separator != 0) {
        if (const auto grid = tables::SeparatedGrid(text, separator != 0 ? separator : ',')) {
            const bool evidence = options.csv || grid->quotedCell || HeaderOfNames(*grid);
            const bool blankRead = blank && blank->expectedShape;
            // A decimal comma that reads the whole text is not taken for a separator without
            // more: "1,5" is one and a half far more often than row 1's 5.
            if (evidence || !blankRead || blank->mark == DecimalMark::Point) {
                separated = ReadGrid(*grid, n, kind, options);
                separated->recognised = separated->recognised && (evidence || !blankRead);
                separated->evidence = evidence;
            }
            if (evidence && separated && separated->expectedShape) {
                blank.reset(); // quotes or a header's empty corner say what the commas are
            }
        }
    }
    const bool blankFits = blank && blank->expectedShape;
    const bool separatedFits = separated && separated->expectedShape;
    if (blankFits && separatedFits) {
        const std::vector<double>& one = blank->reading->matrix.values;
        const std::vector<double>& other = separated->reading->matrix.values;
        if (!SameValues(one, other)) {
            throw MatrixError("The text reads two ways, with different numbers: as " +
                              FirstValues(one) +
                              " (commas between digit groups or as decimal "
                              "marks), or as " +
                              FirstValues(other) +
                              " (commas between values, the first column numbering the rows). "
                              "Remove the row numbers, or the commas inside numbers.");
        }
        return std::move(*separated->reading);
    }
    if (blankFits) {
        return std::move(*blank->reading);
    }
    if (separatedFits) {
        return std::move(*separated->reading);
    }
    // Nothing in the expected shape: a form's own refusal (separated values' first where the text
    // shows it is some), or the shape the text has.
    const bool separatedFirst = separated && separated->evidence;
    for (const auto* attempt :
         separatedFirst ? std::array{&separated, &blank} : std::array{&blank, &separated}) {
        if (*attempt && (*attempt)->refusal && (*attempt)->recognised) {
            throw MatrixError((*attempt)->refusal->message);
        }
    }
    if (!PlainWillDo(text, options)) {
        for (const auto* attempt : {&blank, &separated}) {
            if (*attempt && (*attempt)->reading) {
                return std::move(*(*attempt)->reading);
            }
        }
    }
    // The plain reader names the place of what it cannot read; its error is the news.
    TableReading plain = Plain(ReadMatrixText(text, n, columns, true, true), n, kind);
    if (blank && blank->refusal) {
        throw MatrixError(blank->refusal->message);
    }
    return plain;
}

std::size_t TableSize(std::string_view text, TableKind kind, const TableOptions& options) {
    std::vector<std::size_t> tried;
    // The first size in `sizes` that reads the text, never one above the largest dimension.
    auto firstThatReads =
        [&](std::initializer_list<std::size_t> sizes) -> std::optional<std::size_t> {
        for (const std::size_t n : sizes) {
            if (n < 2 || n > kLargestDimension ||
                std::find(tried.begin(), tried.end(), n) != tried.end()) {
                continue;
            }
            tried.push_back(n);
            try {
                const TableReading reading = ReadTable(text, n, kind, options);
                if (reading.matrix.rows == n && reading.matrix.columns == ColumnsOf(n, kind)) {
                    return n;
                }
            } catch (const MatrixError&) {
                // not at this size
            }
        }
        return std::nullopt;
    };
    const std::size_t rows = CountRows(text);
    if (const auto n = firstThatReads({rows, rows - 1, rows + 1})) {
        return *n; // the commonest case, without cutting the text into cells
    }
    // Without the lines that are no rows of the matrix: its names, means, p-values and text.
    if (rows > 0) {
        const Grid grid = tables::BlankGrid(text);
        unsigned forms = 0;
        std::size_t named = 0;
        for (const tables::Row& row : tables::RowsOf(grid, options.systemMark, forms)) {
            named += row.values.empty() ? 0u : 1u;
        }
        if (const auto n = firstThatReads({named, named + 1, named - 1})) {
            return *n;
        }
        // A header's names: the first lines are where it stands.
        for (std::size_t i = 0; i < grid.lines.size() && i < 4; ++i) {
            const auto& cells = grid.lines[i].cells;
            const auto names = static_cast<std::size_t>(
                std::count_if(cells.begin(), cells.end(),
                              [](const tables::Cell& cell) { return !cell.text.empty(); }));
            if (const auto n = firstThatReads({names, names - 1, names - 3})) {
                return *n;
            }
        }
    }
    return rows;
}

} // namespace zenthra
