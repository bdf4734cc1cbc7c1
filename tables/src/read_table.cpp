// The readings of a table compete: every way of cutting the text into cells (tabs as cells, runs
// of blanks, separated values) and every form that may be there proposes a reading; those that
// fill the shape the caller needs count, and they must agree.
#include "decimal_mark.h"
#include "grid.h"
#include "layout.h"
#include "numbers.h"

#include <zenthra/matrix_error.h>
#include <zenthra/number_text.h>
#include <zenthra/table.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <variant>

namespace zenthra {

namespace {

using tables::Grid;
using tables::Layout;
using tables::Proposals;
using tables::Refusal;

// Far more than any table's forms give (each proposes two or three readings at most); a text that
// would give more is read through the first ones.
constexpr std::size_t kMostReadings = 256;

// How the text was cut into cells, for the message that names two readings.
enum class Cutting { TabCells, BlankRuns, Separated };

// One way of reading the text: what it gave, or why not.
struct Attempt {
    std::optional<TableReading> reading; // in the expected shape, or in the shape the text has
    std::optional<Refusal> refusal;
    int weight = 0;
    bool expectedShape = false;
    Cutting cutting = Cutting::TabCells;
    char separator = 0;
};

std::size_t ColumnsOf(std::size_t n, TableKind kind) {
    return kind == TableKind::Vector ? 1 : n;
}

// Every layout through one step: its proposals go on, its refusals are attempts that failed.
template <typename Step>
void Expand(std::vector<Layout>& layouts, std::vector<Attempt>& attempts, const Attempt& base,
            const Step& step) {
    std::vector<Layout> next;
    for (Layout& layout : layouts) {
        const int weight = layout.weight;
        Proposals proposals = step(std::move(layout));
        for (Refusal& refusal : proposals.refusals) {
            Attempt failed = base;
            failed.weight = weight + (refusal.recognised ? 4 : 0);
            failed.refusal = std::move(refusal);
            attempts.push_back(std::move(failed));
        }
        for (Layout& proposed : proposals.layouts) {
            if (next.size() < kMostReadings) {
                next.push_back(std::move(proposed));
            }
        }
    }
    layouts = std::move(next);
}

void ReadGrid(Grid grid, Cutting cutting, std::size_t n, TableKind kind,
              const TableOptions& options, std::vector<Attempt>& attempts) {
    Attempt base;
    base.cutting = cutting;
    base.separator = grid.separator;
    const auto choice = tables::ChooseMark(grid, options);
    if (const auto* refusal = std::get_if<Refusal>(&choice)) {
        Attempt failed = base;
        failed.refusal = *refusal;
        failed.weight = 8;
        attempts.push_back(std::move(failed));
        return;
    }
    const tables::MarkChoice& mark = std::get<tables::MarkChoice>(choice);
    Layout first;
    first.mark = mark.mark;
    first.rows = tables::RowsOf(std::move(grid), mark.mark, first.forms);
    if (mark.mark == DecimalMark::Comma) {
        first.forms |= kDecimalComma;
        first.weight += 1;
    }
    if (grid.separator != 0) {
        first.forms |= kSeparatedValues;
    }
    if (cutting == Cutting::BlankRuns) {
        first.forms |= kBlankRuns;
    }
    if (grid.pipes || grid.rules > 0) {
        first.forms |= kSetAside;
        first.setAside.emplace_back(grid.pipes && grid.rules > 0 ? "the '|' columns and rules"
                                    : grid.pipes                 ? "the '|' columns"
                                                                 : "rules of '-', '=' or '_'");
    }
    std::vector<Layout> layouts;
    layouts.push_back(std::move(first));
    const bool separated = grid.separator != 0;
    Expand(layouts, attempts, base,
           [](Layout l) { return tables::ProposeStatistics(std::move(l)); });
    Expand(layouts, attempts, base,
           [](Layout l) { return tables::ProposeSignificanceRows(std::move(l)); });
    Expand(layouts, attempts, base,
           [](Layout l) { return tables::ProposeTrailingNames(std::move(l)); });
    Expand(layouts, attempts, base,
           [](Layout l) { return tables::ProposeColumnBlocks(std::move(l)); });
    Expand(layouts, attempts, base,
           [&](Layout l) { return tables::ProposeHeaders(std::move(l), n, kind, separated); });
    Expand(layouts, attempts, base,
           [&](Layout l) { return tables::ProposeIndexColumn(std::move(l), n, kind); });
    Expand(layouts, attempts, base,
           [&](Layout l) { return tables::ProposeDescriptive(std::move(l), n, kind); });
    for (Layout& layout : layouts) {
        Attempt attempt = base;
        attempt.weight = layout.weight;
        TableReading reading;
        std::optional<Refusal> refusal = tables::TakeRowLabels(layout, n, kind, reading);
        if (!refusal) {
            refusal = tables::Shape(layout, n, kind, reading);
        }
        if (refusal) {
            attempt.weight += refusal->recognised ? 4 : 0;
            attempt.refusal = std::move(refusal);
            attempts.push_back(std::move(attempt));
            continue;
        }
        reading.forms |= layout.forms;
        reading.setAside = std::move(layout.setAside);
        reading.markNote = mark.note;
        reading.shownMark = mark.shown;
        reading.shownBy = mark.shownBy;
        reading.mark = mark.mark;
        attempt.expectedShape =
            reading.matrix.rows == n && reading.matrix.columns == ColumnsOf(n, kind);
        attempt.reading = std::move(reading);
        attempts.push_back(std::move(attempt));
    }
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

// What a reading took the text to be, in a few words: "commas between values, the first column
// numbering the rows".
std::string Described(const Attempt& attempt) {
    const unsigned forms = attempt.reading->forms;
    std::vector<std::string> parts;
    if (attempt.separator != 0) {
        parts.emplace_back(attempt.separator == ';' ? "semicolons between values"
                                                    : "commas between values");
    } else if (attempt.cutting == Cutting::BlankRuns) {
        parts.emplace_back("runs of tabs as one separator");
    } else if (attempt.cutting == Cutting::TabCells) {
        parts.emplace_back("blanks or tabs between values");
    }
    if ((forms & kDecimalComma) != 0) {
        parts.emplace_back("decimal commas");
    } else if (attempt.separator == 0) {
        parts.emplace_back("decimal points, commas between digit groups");
    }
    if ((forms & kIndexColumn) != 0) {
        parts.emplace_back("the first column numbering the rows");
    }
    if ((forms & kDescriptive) != 0) {
        parts.emplace_back("descriptive statistics beside the matrix");
    }
    if ((forms & kTriangle) != 0) {
        parts.emplace_back("a triangle");
    }
    if ((forms & kOneLine) != 0) {
        parts.emplace_back("the values on one line");
    }
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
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
                    // As written: with the decimals it was printed with ("2.00", not "2").
                    std::string written = DefaultNumberText(read.values[i * n + i]);
                    const std::int16_t digit =
                        read.lastDigits.empty() ? kExactValue : read.lastDigits[i * n + i];
                    if (digit < 0 && digit > -20 && std::isfinite(read.values[i * n + i])) {
                        char buffer[64];
                        const auto end =
                            std::to_chars(buffer, buffer + sizeof buffer, read.values[i * n + i],
                                          std::chars_format::fixed, -digit);
                        written.assign(buffer, end.ptr);
                    }
                    throw MatrixError("Row " + std::to_string(i + 1) + " of the triangle holds " +
                                      written +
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

// A cell of separated values that holds numbers apart by blanks ("3 48  3,50"): the text is a
// print whose commas are its numbers', not a file of separated values.
bool BlankSeparatedNumbers(const Grid& grid) {
    for (const tables::Line& line : grid.lines) {
        for (const tables::Cell& cell : line.cells) {
            if (cell.quoted) {
                continue;
            }
            // Spaces and tabs only: a no-break space groups digits ("13 500" in Swedish).
            std::size_t numbers = 0;
            std::size_t at = 0;
            while (at < cell.text.size()) {
                const std::size_t end =
                    std::min(cell.text.find_first_of(" \t", at), cell.text.size());
                if (end > at &&
                    tables::EvidenceOf(tables::PrintedBody(cell.text.substr(at, end - at))) !=
                        tables::MarkEvidence::NotNumber) {
                    ++numbers;
                }
                at = end + 1;
            }
            if (numbers >= 2) {
                return true;
            }
        }
    }
    return false;
}

// Whether the point at text[i] may group the digits of a whole number printed with trailing zeros
// ("45.210"), which the text's other numbers may show it to be.
bool GroupedWholeAt(std::string_view text, std::size_t i) {
    const auto digit = [&](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    if (i == 0 || !digit(i - 1) || !digit(i + 1) || !digit(i + 2) || !digit(i + 3) ||
        text[i + 3] != '0') {
        return false;
    }
    const std::size_t after = i + 4;
    return after == text.size() || BlankLength(text, after) > 0 || text[after] == '\r' ||
           text[after] == '\n';
}

// Whether the matrix library's own reading is the whole story: nothing in the text that another
// form or another decimal mark would read differently.
bool PlainWillDo(std::string_view text, const TableOptions& options) {
    if (options.csv || !options.plainPathAllowed) {
        return false;
    }
    // One pass over the text (it may be a large matrix), looking for what another form or another
    // decimal mark would read differently.
    const bool pointReading =
        options.systemMark == DecimalMark::Point && options.callMark != DecimalMark::Comma;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case ',':
        case ';':
        case '"':
        case '|':
        case '\'':
            return false;
        case '.':
            if (!pointReading || GroupedWholeAt(text, i)) {
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

// PlainWillDo for a text the matrix library has read (so one that holds only numbers, blanks and
// line ends: no separator, quote or rule), from what its reading found the numbers to show.
bool PlainReadingStands(const MatrixText& read, const TableOptions& options) {
    const bool pointReading =
        options.systemMark == DecimalMark::Point && options.callMark != DecimalMark::Comma;
    if ((read.printed & kPrintedCommaGroups) != 0) {
        return false;
    }
    return (read.printed & (pointReading ? kPrintedPointBeforeThreeDigits : kPrintedPoint)) == 0;
}

} // namespace

TableReading ReadTable(std::string_view text, std::size_t n, TableKind kind,
                       const TableOptions& options) {
    const std::size_t columns = ColumnsOf(n, kind);
    // The plain reading first, in one pass over the text: what it found the numbers to show
    // tells whether another form or decimal mark could read the text differently.
    if (!options.csv && options.plainPathAllowed) {
        std::optional<MatrixText> read = TryReadMatrixText(text, n, columns, true, true);
        if (read && PlainReadingStands(*read, options)) {
            try {
                TableReading plain = Plain(std::move(*read), n, kind);
                if (plain.matrix.rows == n && plain.matrix.columns == columns) {
                    return plain;
                }
            } catch (const MatrixError&) {
                // a triangle the forms explain better
            }
        }
        // else one of the forms, or an error the forms explain better
    }
    // Separated values where the text holds a separator; quotes or a header of names say that
    // they are, and then no reading without them counts.
    std::vector<Attempt> separatedAttempts;
    bool separatedCertain = false;
    if (const char separator = tables::SeparatorOf(text); separator != 0 || options.csv) {
        std::size_t failedLine = 0;
        auto grid = tables::SeparatedGrid(text, separator == ';' ? ';' : ',', &failedLine);
        if (!grid && options.csv) {
            Attempt failed;
            failed.cutting = Cutting::Separated;
            failed.weight = 8;
            failed.refusal = Refusal{"Line " + std::to_string(failedLine) +
                                         " is not what a file of separated values holds: a quote "
                                         "is left open, or text follows a closing quote.",
                                     true};
            separatedAttempts.push_back(std::move(failed));
        }
        if (grid && (options.csv || !BlankSeparatedNumbers(*grid))) {
            const bool namedOrQuoted = grid->quotedCell || HeaderOfNames(*grid);
            ReadGrid(std::move(*grid), Cutting::Separated, n, kind, options, separatedAttempts);
            const bool fits =
                std::any_of(separatedAttempts.begin(), separatedAttempts.end(),
                            [](const Attempt& attempt) { return attempt.expectedShape; });
            separatedCertain = namedOrQuoted && fits;
            for (Attempt& attempt : separatedAttempts) {
                attempt.weight += separatedCertain || options.csv ? 3 : 0;
            }
        }
    }
    std::vector<Attempt> attempts;
    if (!separatedCertain) {
        ReadGrid(tables::BlankGrid(text), Cutting::TabCells, n, kind, options, attempts);
        if (tables::HasBlankRuns(text)) {
            ReadGrid(tables::BlankGrid(text, false), Cutting::BlankRuns, n, kind, options,
                     attempts);
        }
        // In a file of separated values, a comma between digits is a separator unless it can
        // only be a decimal comma: every program quotes a number it groups with commas, while a
        // list typed with decimal commas and saved as .csv is "1,12" beside its row number.
        for (Attempt& attempt : attempts) {
            if (options.csv && attempt.reading && (attempt.reading->forms & kDecimalComma) == 0) {
                attempt.expectedShape = false;
            }
        }
    }
    std::move(separatedAttempts.begin(), separatedAttempts.end(), std::back_inserter(attempts));
    std::vector<Attempt*> fitting;
    for (Attempt& attempt : attempts) {
        if (attempt.expectedShape) {
            fitting.push_back(&attempt);
        }
    }
    if (!fitting.empty()) {
        // The reading that recognised most, among those that agree.
        Attempt* chosen = fitting.front();
        for (Attempt* other : fitting) {
            if (!SameValues(chosen->reading->matrix.values, other->reading->matrix.values)) {
                throw MatrixError("The text reads two ways, with different numbers: as " +
                                  FirstValues(chosen->reading->matrix.values) + " (" +
                                  Described(*chosen) + "), or as " +
                                  FirstValues(other->reading->matrix.values) + " (" +
                                  Described(*other) +
                                  "). Write it so that only one fits: remove the row numbers, "
                                  "or write the numbers without commas between digit groups.");
            }
            if (other->weight > chosen->weight) {
                chosen = other;
            }
        }
        return std::move(*chosen->reading);
    }
    // Nothing in the expected shape: the refusal of the reading that recognised most, or the shape
    // the text has for the caller's own message.
    Attempt* refused = nullptr;
    Attempt* shaped = nullptr;
    for (Attempt& attempt : attempts) {
        if (attempt.refusal && (refused == nullptr || attempt.weight > refused->weight)) {
            refused = &attempt;
        }
        if (attempt.reading && (shaped == nullptr || attempt.weight > shaped->weight)) {
            shaped = &attempt;
        }
    }
    if (refused != nullptr && refused->weight > 0 &&
        (shaped == nullptr || refused->weight >= shaped->weight)) {
        throw MatrixError(refused->refusal->message);
    }
    if (shaped != nullptr && (shaped->weight > 0 || !PlainWillDo(text, options))) {
        return std::move(*shaped->reading);
    }
    // The plain reader names the place of what it cannot read; its error is the news.
    TableReading plain = Plain(ReadMatrixText(text, n, columns, true, true), n, kind);
    if (refused != nullptr) {
        throw MatrixError(refused->refusal->message);
    }
    return plain;
}

namespace {

// n lines of n values each, the values only digits, signs, points and exponents between spaces:
// the n x n matrix a plain text is, with no other reading to weigh (no names, tabs, commas or
// marks), so its size is known without reading its numbers, which the conversion reads anyway.
// 0 for any other text.
std::size_t PlainSquareSize(std::string_view text) {
    // What each byte is: 1 a value's, 2 a space, 3 a line end, 0 anything else.
    static constexpr std::array<unsigned char, 256> kKinds = [] {
        std::array<unsigned char, 256> kinds{};
        for (const char c : std::string_view("0123456789.-+eE")) {
            kinds[static_cast<unsigned char>(c)] = 1;
        }
        kinds[' '] = 2;
        kinds['\n'] = 3;
        kinds['\r'] = 3;
        return kinds;
    }();
    std::size_t lines = 0;
    std::size_t width = 0;
    std::size_t values = 0; // on this line, each counted where it starts
    bool inValue = false;
    const auto endLine = [&] {
        if (values > 0) {
            if (lines > 0 && values != width) {
                return false;
            }
            width = values;
            ++lines;
        }
        values = 0;
        return true;
    };
    for (const char c : text) {
        switch (kKinds[static_cast<unsigned char>(c)]) {
        case 1:
            values += inValue ? 0u : 1u;
            inValue = true;
            break;
        case 2:
            inValue = false;
            break;
        case 3:
            inValue = false;
            if (!endLine()) {
                return 0;
            }
            break;
        default:
            return 0;
        }
    }
    if (!endLine()) {
        return 0;
    }
    return lines == width ? lines : 0;
}

} // namespace

std::size_t TableSize(std::string_view text, TableKind kind, const TableOptions& options,
                      std::size_t largest) {
    if (kind != TableKind::Vector) {
        const std::size_t square = PlainSquareSize(text);
        if (square >= 2 && square <= largest) {
            return square;
        }
    }
    std::vector<std::size_t> tried;
    // The first size in `sizes` that reads the text, never one above the largest dimension.
    auto firstThatReads =
        [&](std::initializer_list<std::size_t> sizes) -> std::optional<std::size_t> {
        for (const std::size_t n : sizes) {
            if (n < 2 || n > largest || std::find(tried.begin(), tried.end(), n) != tried.end()) {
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
