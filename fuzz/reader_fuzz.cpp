// Any bytes, with any expected size from 0 to 101 in each direction, through the matrix reader and
// back through Str; and the same bytes (their first 2,000 lines) through the table reader (the
// printed forms, CSV, decimal commas, statistics output) as an n by n matrix, a correlation matrix
// or n values, with either system decimal mark, chosen or not, as a .csv file or not; for an
// expected size of 0, at the size TableSize finds, as a caller without a dimension reads it, up to
// the largest matrix the CLI reads. Either may refuse a text only with the library's own error; a
// text one accepts must have rows x columns values and survive Str and a second read value for
// value.
//
// The work one input costs is bounded so that none nears the run's time-out on a busy machine:
// under the sanitizers the table reader costs some 50 microseconds a line, and tens of thousands
// of one-value lines (read at as many rows as TableSize finds when no size reads) took seconds
// without showing anything a few thousand lines do not; the unit tests read 60,001 lines.
#include <zenthra/matrix.h>
#include <zenthra/reader.h>
#include <zenthra/table.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

bool SameValue(double first, double second) {
    if (std::isnan(first) || std::isnan(second)) {
        return std::isnan(first) && std::isnan(second);
    }
    return first == second; // Str shows -0 as 0, which compares equal
}

// The most rows a size found by TableSize is read at: the CLI's largest matrix.
constexpr std::size_t kMostFoundRows = 1000;
// The most lines the table reader is given: that matrix with its labels, p-value and N rows.
constexpr std::size_t kMostTableLines = 2000;

// The text up to the end of its first `count` lines (each CR and each LF ends one).
std::string_view FirstLines(std::string_view text, std::size_t count) {
    std::size_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] == '\n' || text[i] == '\r') && ++ends == count) {
            return text.substr(0, i + 1);
        }
    }
    return text;
}

} // namespace

// The accepted text's values survive Str and a second read.
void CheckStrReadsBack(const zenthra::MatrixText& read, const zenthra::Matrix& matrix) {
    const zenthra::MatrixText again = zenthra::ReadMatrixText(matrix.Str());
    if (again.rows != read.rows || (read.rows != 0 && again.columns != read.columns)) {
        std::abort();
    }
    for (std::size_t i = 0; i < again.values.size(); ++i) {
        if (!SameValue(again.values[i], read.values[i])) {
            std::abort();
        }
    }
}

void CheckTable(std::string_view text, std::size_t n, zenthra::TableKind kind,
                const zenthra::TableOptions& options) {
    zenthra::TableReading reading;
    try {
        reading = zenthra::ReadTable(text, n, kind, options);
    } catch (const zenthra::MatrixError&) {
        return;
    }
    const zenthra::MatrixText& read = reading.matrix;
    const std::size_t columns = kind == zenthra::TableKind::Vector ? 1 : n;
    if (read.rows != n || read.columns != columns) {
        return; // another shape: the caller refuses it, and only its shape was kept
    }
    if (read.values.size() != read.rows * read.columns) {
        std::abort();
    }
    zenthra::MatrixText copy = read;
    CheckStrReadsBack(read, zenthra::Matrix::Of(std::move(copy)));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t rows = data[0] % 102;
    const std::size_t columns = data[1] % 102;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    // The first two bytes' high parts choose how the table reader is told to read: the system's
    // decimal mark, whether the person chose it, whether the text is a .csv file.
    const unsigned choice = (data[0] / 102u) * 3u + data[1] / 102u;
    zenthra::TableOptions options;
    options.systemMark =
        (choice & 1u) != 0 ? zenthra::DecimalMark::Comma : zenthra::DecimalMark::Point;
    options.csv = (choice & 2u) != 0;
    options.markChosen = (choice & 4u) != 0;
    // An expected size of 0: the table reader is asked for the size it finds, as a caller
    // without a dimension asks.
    const auto kind = static_cast<zenthra::TableKind>(columns % 3);
    const std::string_view table = FirstLines(text, kMostTableLines);
    CheckTable(table,
               rows > 0 ? rows : std::min(zenthra::TableSize(table, kind, options), kMostFoundRows),
               kind, options);
    zenthra::MatrixText read;
    try {
        read = zenthra::ReadMatrixText(text, rows, columns);
    } catch (const zenthra::MatrixError&) {
        return 0;
    }
    if (read.values.size() != read.rows * read.columns) {
        std::abort();
    }
    const zenthra::Matrix matrix(static_cast<std::int64_t>(rows),
                                 static_cast<std::int64_t>(columns), text);
    if (static_cast<std::size_t>(zenthra::NumRows(matrix)) != read.rows ||
        static_cast<std::size_t>(zenthra::NumColumns(matrix)) != read.columns) {
        std::abort();
    }
    CheckStrReadsBack(read, matrix);
    return 0;
}
