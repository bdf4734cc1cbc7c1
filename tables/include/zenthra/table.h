#pragma once

#include <zenthra/reader.h>

#include <cstddef>
#include <optional>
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

// How numbers are written: 0.5 or 0,5.
enum class DecimalMark { Point, Comma };

// What the reader knows about a text besides the text itself.
struct TableOptions {
    // How this system writes numbers. It decides only a text that reads either way ("5,432" or
    // "45.210" and nothing that shows which mark is meant); the reader then says so in its note.
    DecimalMark systemMark = DecimalMark::Point;
    // The person chose the mark for this text: it decides without a note, and a text that shows
    // the other mark is refused.
    bool markChosen = false;
    // The text is comma- or semicolon-separated values (a .csv file): every comma or semicolon
    // outside quotes separates cells. Where the text also reads otherwise without its quotes or
    // header saying which (a decimal comma beside row numbers), it is refused as reading two ways.
    bool csv = false;
    // The mark another text of the same call shows (the correlations beside these deviations):
    // it decides this text's numbers that read either way, as the system's mark otherwise would,
    // and the note says so. A text that shows the other mark is read with it; the caller refuses
    // the pair (see TableReading::shownMark).
    std::optional<DecimalMark> callMark;
    std::string callMarkShownBy; // the other text's number that shows it ("0,452"), for the note
    // Only for tests that compare the two: read through the forms even where the matrix library's
    // plain reading would do.
    bool plainPathAllowed = true;
};

// The forms a table was read through, besides plain matrix text; each a bit of TableReading::forms.
enum TableForm : unsigned {
    kTriangle = 1u << 0,        // a lower or upper triangle, filled in by symmetry
    kLabels = 1u << 1,          // a header row or a first column of names, set aside
    kDiagonalFilled = 1u << 2,  // a correlation triangle's missing or dashed diagonal, as 1
    kMarksDropped = 1u << 3,    // significance marks after numbers (*, **, ***, †, ‡)
    kPrintedMinus = 1u << 4,    // a minus sign printed as U+2212 or an en dash
    kOneLine = 1u << 5,         // a vector typed on one line
    kSeparatedValues = 1u << 6, // comma- or semicolon-separated values (CSV)
    kDecimalComma = 1u << 7,    // numbers written with a decimal comma
    kSetAside = 1u << 8,      // lines that hold no part of the matrix (see TableReading::setAside)
    kIndexColumn = 1u << 9,   // a first column numbering the rows (0, 1, 2 or 1, 2, 3)
    kDescriptive = 1u << 10,  // a paper's table of means and standard deviations beside the matrix
    kColumnBlocks = 1u << 11, // a wide matrix printed in blocks of columns, joined
    kBlankRuns = 1u << 12,    // runs of tabs read as one separator, as between plain values
};

struct TableReading {
    MatrixText matrix;
    std::vector<std::string> columnLabels; // the header row's names, when there was one
    std::vector<std::string> rowLabels;    // the first column's names, when there was one
    unsigned forms = 0;                    // TableForm bits
    // What was set aside besides labels, each in a few words for a note: `rows "Sig.
    // (2-tailed)" and "N"`, `the M column`, `2 lines of text`.
    std::vector<std::string> setAside;
    // Where the system's decimal mark decided a text that reads either way, what the person should
    // know: `45.210 was read as 45210, as this system writes numbers.` Empty otherwise.
    std::string markNote;
    // The mark the text's own numbers show, with the first number that shows it ("0,45"): none
    // when every number reads the same with either mark or the text only reads either way.
    std::optional<DecimalMark> shownMark;
    std::string shownBy;
    DecimalMark mark = DecimalMark::Point; // the mark the text was read with
};

// Reads a table as people have it: typed, printed in a paper, exported by a statistics program
// or a spreadsheet, for a caller that expects an n by n matrix (or n values, for TableKind::Vector)
// and refuses any other shape.
//
// Plain matrix text (see ReadMatrixText) is read as it is. Besides, and only where it cannot be
// misread (the reader refuses a text that fits two readings giving different numbers, naming
// both):
//   - comma- or semicolon-separated values (RFC 4180: quoted cells, "" inside quotes), known
//     from the options, from a quoted cell or a header row, or from cells that only CSV can
//     explain; a first column numbering the rows is set aside;
//   - decimal commas: a text is read with one decimal mark throughout, decided by what its
//     numbers show (a comma that cannot group digits, as in "0,45" or "0,300", means a decimal
//     comma; "1.5" a decimal point); a text that shows both is refused; one that shows neither
//     but reads either way ("5,432") takes the system's mark, with markNote saying so when that
//     differs from the plain reading (point decimals, comma grouping);
//   - a triangle (lower or upper) of n >= 3 rows is filled in by symmetry; two rows are never a
//     triangle. A correlation triangle must have 1 on its diagonal, or leave it out, or hold a
//     dash there. A correlation triangle of n - 1 rows with 1 on its diagonal is a matrix whose
//     last row is missing, and is refused;
//   - a header row and a first column of names (corner cell, quoted names, numbered names such
//     as "1. Anxiety", a numbered header 1 2 3 beside names) are set aside as labels;
//   - a minus printed as U+2212 or an en dash, significance marks after a number, quotes
//     around a number;
//   - statistics output: rows of p-values, significance and case counts beside the rows of
//     correlations, titles and footnotes, '|' columns and rules of '-', '=', '_' or '+';
//   - a paper's descriptive table: M and SD columns (or rows) beside the correlations. Read as
//     a matrix they are set aside; read as a vector, the SD column or row is the vector;
//   - a vector may stand on one line.
// Throws MatrixError when a form was recognised and failed (the text names what failed in that
// form), when the decimal marks are mixed, or when two readings disagree; otherwise the error
// ReadMatrixText gives for the text. A text of some other shape (three rows where four were
// expected) is returned with the shape it has, for the caller's own message.
[[nodiscard]] TableReading ReadTable(std::string_view text, std::size_t n, TableKind kind,
                                     const TableOptions& options = {});

// The n for which ReadTable reads the text without an error, for a caller that has no dimension
// of its own: the number of rows with values, one fewer, one more, or the number of names in a
// header, tried in that order, never above `largest`. When none reads, the number of rows, so that
// reading with it reports what is wrong.
[[nodiscard]] std::size_t TableSize(std::string_view text, TableKind kind,
                                    const TableOptions& options = {}, std::size_t largest = 100);

} // namespace zenthra
