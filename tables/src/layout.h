#pragma once

#include "grid.h"

#include <zenthra/table.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zenthra::tables {

// A cell (or, between blanks, a word) read with the text's decimal mark.
struct Token {
    // Elided: "..." where a print left columns out (pandas). Bound: a p-value printed as a bound
    // ("<.0001", "< .001"), which only rows of p-values hold.
    enum class Kind : std::uint8_t { Number, Dash, Name, Empty, Elided, Bound };

    Token() = default;
    Token(Kind tokenKind, std::string tokenText, double tokenValue,
          std::int16_t tokenLastDigit = kExactValue)
        : text(std::move(tokenText)), value(tokenValue), lastDigit(tokenLastDigit),
          kind(tokenKind) {}

    // In this order, a token takes 48 bytes: a large table holds a million of them, in each
    // reading that differs.
    std::string text;
    double value = 0.0;
    std::uint32_t end = 0;                // see Cell::end
    std::int16_t lastDigit = kExactValue; // of a number: see LastPrintedDigit
    Kind kind = Kind::Empty;
};

// A line of the table: its name (the cells before the values) and its values.
struct Row {
    std::size_t line = 0;                // the text's line, counted from 1
    std::vector<std::string> names;      // the cells or words before the values
    std::vector<std::uint32_t> nameEnds; // beside each name, see Cell::end
    std::vector<Token> values;           // numbers and dashes, in order
    // The first cell after the values began that is no value (a name, or an empty cell between
    // two values, whose text is empty), with its place among the values from 1.
    std::string stray;
    std::size_t strayPlace = 0; // 0: none
    bool strayEnds = false;     // the stray is the row's last cell
    bool leadingEmpty = false;  // the line began with an empty cell (a CSV header's corner)
    bool separated = false;     // its names are cells (tabs, separators), not blank-separated words

    [[nodiscard]] std::string Label() const; // the names joined by a space
    // A sentence that holds a number ("Table 2. Correlations among the variables", "5% critical
    // value = 0.2845 for n = 48"): words, a value, then two words or more.
    bool prose = false;

    [[nodiscard]] bool IsText() const { return (values.empty() && strayPlace == 0) || prose; }
};

// A table on its way from rows of cells to a matrix: each form takes off what it recognises.
struct Layout {
    std::vector<std::string> header;       // the header row's names, once one is found
    std::vector<std::uint32_t> headerEnds; // beside each, see Cell::end (0: unknown)
    bool headerFound = false;
    std::vector<Row> rows;
    unsigned forms = 0;
    std::vector<std::string> setAside;
    // How strongly the text shows the forms this reading took (each form it recognised adds to
    // it): where no reading fits, the refusal of the reading that recognised most is the news.
    int weight = 0;
    DecimalMark mark = DecimalMark::Point;
};

// A form that saw its shape in the text but could not read it: the message says what failed.
struct Refusal {
    std::string message;
    bool recognised = false; // the form is certain, whatever else the text shows
};

// The ways one form reads a layout: the layout as it was, where the form may not be there; the
// layout read through the form, where it may; or why the form, plainly there, cannot be read.
// Which of them is the table is not the form's to decide: the shape the caller needs and the
// readings of the other forms decide together.
struct Proposals {
    std::vector<Layout> layouts;
    std::vector<Refusal> refusals;
};

// The layout as it was, as the only proposal. Moved in: a braced list would copy every row.
[[nodiscard]] inline Proposals Unchanged(Layout&& layout) {
    Proposals proposals;
    proposals.layouts.push_back(std::move(layout));
    return proposals;
}

// The steps from a grid to a matrix. Each proposes the readings its form allows.
// Cells of tab-separated lines may hold several blank-separated values; a CSV cell holds one.
[[nodiscard]] std::vector<Row> RowsOf(const Grid& grid, DecimalMark mark, unsigned& forms);
// The same, letting each line's cells go once its row is made (the grid keeps its lines' numbers
// and its own flags): a large table is then never held twice.
[[nodiscard]] std::vector<Row> RowsOf(Grid&& grid, DecimalMark mark, unsigned& forms);
// Statistics programs' blocks: rows of correlations among rows of p-values and case counts.
[[nodiscard]] Proposals ProposeStatistics(Layout layout);
// A row of p-values under each row of correlations, without a name (Stata, SAS).
[[nodiscard]] Proposals ProposeSignificanceRows(Layout layout);
// Column blocks of a console print, joined side by side (R and Octave wrap wide matrices).
[[nodiscard]] Proposals ProposeColumnBlocks(Layout layout);
// Names printed at the ends of the rows instead of their starts (gretl).
[[nodiscard]] Proposals ProposeTrailingNames(Layout layout);
// The header row, titles above and notes below the values.
[[nodiscard]] Proposals ProposeHeaders(Layout layout, std::size_t n, TableKind kind,
                                       bool separated);
// A first column numbering the rows.
[[nodiscard]] Proposals ProposeIndexColumn(Layout layout, std::size_t n, TableKind kind);
// A paper's M and SD beside the correlations, or a table of descriptive statistics.
[[nodiscard]] Proposals ProposeDescriptive(Layout layout, std::size_t n, TableKind kind);
// The rows' names, checked against the header.
[[nodiscard]] std::optional<Refusal> TakeRowLabels(Layout& layout, std::size_t n, TableKind kind,
                                                   TableReading& reading);
// The values in the shape expected: full, a triangle, or a vector; or the shape the text has.
[[nodiscard]] std::optional<Refusal> Shape(const Layout& layout, std::size_t n, TableKind kind,
                                           TableReading& reading);

// Row and value as a message names them: `Row 3 ("Age")`.
[[nodiscard]] std::string RowName(const Row& row, std::size_t index);

} // namespace zenthra::tables
