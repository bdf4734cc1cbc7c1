// A MATRIX DATA program that SPSS and PSPP run as it is: N, SD and CORR rows (or COV rows), in the
// lower triangle with its diagonal that MATRIX DATA reads by default.
#include "export_text.h"

#include <cmath>

namespace zenthra::exports {

ExportText SpssText(const ExportMatrix& matrix) {
    ExportText out;
    // Names of at most 64 bytes, led by a letter, not a word of the syntax, nor MATRIX DATA's own.
    const std::vector<std::string> names =
        ProgramNames(matrix.labels, matrix.n,
                     {"SPSS",
                      64,
                      true,
                      true,
                      {"ALL", "AND", "BY", "EQ", "GE", "GT", "LE", "LT", "NE", "NOT", "OR", "TO",
                       "WITH", "ROWTYPE_", "VARNAME_"}},
                     out.notes);
    std::vector<std::string> words = {"MATRIX", "DATA", "VARIABLES=ROWTYPE_"};
    words.insert(words.end(), names.begin(), names.end());
    words.back() += ".";
    std::string& text = out.text;
    text += Wrapped(words, 78, "  ");
    text += "BEGIN DATA\n";
    const auto row = [&](const char* type, auto value) {
        text += type;
        for (std::size_t i = 0; i < matrix.n; ++i) {
            text += " " + value(i);
        }
        text += "\n";
    };
    if (matrix.sampleSize) {
        row("N", [&](std::size_t) { return std::to_string(*matrix.sampleSize); });
    } else {
        out.notes.emplace_back("no sample size given: most procedures need the N row (--n N "
                               "writes it).");
    }
    if (matrix.correlation && matrix.deviations.size() == matrix.n) {
        row("SD", [&](std::size_t i) { return Exact(matrix.deviations[i]); });
    } else if (!matrix.correlation) {
        // The square roots of the variances: PSPP's FACTOR reads COV rows only beside an SD row
        // (1.6 ends with a crash without it), and SPSS takes it too.
        row("SD", [&](std::size_t i) { return Exact(std::sqrt(matrix.values[i * matrix.n + i])); });
    }
    for (std::size_t i = 0; i < matrix.n; ++i) {
        text += std::string(matrix.correlation ? "CORR " : "COV ") + LowerRow(matrix, i) + "\n";
    }
    text += "END DATA.\n";
    return out;
}

} // namespace zenthra::exports
