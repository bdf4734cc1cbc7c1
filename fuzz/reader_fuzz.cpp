// Any bytes, with any expected size from 0 to 101 in each direction, through the matrix reader and
// back through Str. The reader may refuse a text only with the library's own error; a text it
// accepts must survive Str and a second read value for value.
#include <zenthra/matrix.h>
#include <zenthra/reader.h>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t rows = data[0] % 102;
    const std::size_t columns = data[1] % 102;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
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
    const zenthra::MatrixText again = zenthra::ReadMatrixText(matrix.Str());
    if (again.rows != read.rows || (read.rows != 0 && again.columns != read.columns)) {
        std::abort();
    }
    for (std::size_t i = 0; i < again.values.size(); ++i) {
        if (!SameValue(again.values[i], read.values[i])) {
            std::abort();
        }
    }
    return 0;
}
