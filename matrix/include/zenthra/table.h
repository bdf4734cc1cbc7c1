#pragma once

#include "zenthra/matrix_export.h"
#include "zenthra/reader.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra {

// What a table is expected to be, which decides the forms it may take.
enum class TableKind {
    Matrix,      // an n by n matrix
    Correlation, // an n by n correlation matrix: its diagonal is 1
    Vector,      // n values, one per line or all on one line
};

// The forms a table was read through, besides plain matrix text; each a bit of TableReading::forms.
enum TableForm : unsigned {
    kTriangle = 1u << 0,       // a lower or upper triangle, filled in by symmetry
    kLabels = 1u << 1,         // a header row or a first column of names, set aside
    kDiagonalFilled = 1u << 2, // a correlation triangle's missing or dashed diagonal, as 1
    kMarksDropped = 1u << 3,   // significance marks after numbers (*, **, ***, †, ‡)
    kPrintedMinus = 1u << 4,   // a minus sign printed as U+2212 or an en dash
    kOneLine = 1u << 5,        // a vector typed on one line
};

struct TableReading {
    MatrixText matrix;
    std::vector<std::string> columnLabels; // the header row's names, when there was one
    std::vector<std::string> rowLabels;    // the first column's names, when there was one
    unsigned forms = 0;                    // TableForm bits
};

// Reads a table as papers and spreadsheets print it, for a caller that expects an n by n matrix
// (or n values, for TableKind::Vector) and refuses any other shape.
//
// Plain matrix text (see ReadMatrixText) is read as it is, values kept only as far as expected.
// Besides, and only where it cannot be misread:
//   - a triangle (lower or upper) of n >= 3 rows is filled in by symmetry; two rows are never a
//     triangle, since a 2 by 2 matrix missing a value would read as one. A correlation triangle
//     must have 1 on its diagonal: otherwise MatrixError says so (row numbers pasted with a
//     triangle land there). A correlation lower triangle may leave its diagonal out (row i holds
//     i - 1 values: the first row empty or a dash), or hold a dash on it ("-", "–", "—"): 1.
//   - a first row of names and a first column of names are set aside as labels (cells are
//     tab-separated, and may then hold spaces, or else space-separated single words);
//   - a minus printed as U+2212 or an en dash before a digit, and significance marks (*, **, ***,
//     †, ‡) right after a number, are read as the number;
//   - a vector may stand on one line.
// Whatever fits none of these gets the error ReadMatrixText gives for the text.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT TableReading ReadTable(std::string_view text, std::size_t n,
                                                           TableKind kind);

// The n for which ReadTable reads the text without an error, for a caller that has no dimension
// of its own: the number of rows with values (CountRows), or one fewer (a header row of labels),
// or one more (a correlation triangle without its diagonal), tried in that order. When none
// reads, the number of rows, so that reading with it reports what is wrong.
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::size_t TableSize(std::string_view text, TableKind kind);

} // namespace zenthra
