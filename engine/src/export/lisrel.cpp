// LISREL (and PRELIS's SIMPLIS front): DA NI= NO= MA=CM, the labels, and the matrix as a lower
// triangle: CM for covariances, KM and SD for correlations with standard deviations.
#include "export_text.h"

namespace zenthra::exports {

namespace {

// A lower triangle's rows, each wrapped at LISREL's 80 columns.
std::string Triangle(const ExportMatrix& matrix) {
    std::string text;
    for (std::size_t row = 0; row < matrix.n; ++row) {
        std::vector<std::string> values;
        for (std::size_t column = 0; column <= row; ++column) {
            values.push_back(Exact(matrix.values[row * matrix.n + column]));
        }
        text += Wrapped(values, 80);
    }
    return text;
}

} // namespace

ExportText LisrelText(const ExportMatrix& matrix) {
    ExportText out;
    // LISREL's labels are at most 8 characters.
    const std::vector<std::string> names =
        ProgramNames(matrix.labels, matrix.n, {"LISREL", 8, true, false}, out.notes);
    const bool deviations = matrix.correlation && matrix.deviations.size() == matrix.n;
    std::string& text = out.text;
    text += "DA NI=" + std::to_string(matrix.n);
    if (matrix.sampleSize) {
        text += " NO=" + std::to_string(*matrix.sampleSize);
    } else {
        out.notes.emplace_back("no sample size given: LISREL needs NO= on the DA line (--n N "
                               "writes it).");
    }
    text += " MA=CM\nLA\n" + Wrapped(names, 80);
    text += matrix.correlation ? "KM\n" : "CM\n";
    text += Triangle(matrix);
    if (deviations) {
        std::vector<std::string> values;
        for (const double deviation : matrix.deviations) {
            values.push_back(Exact(deviation));
        }
        text += "SD\n" + Wrapped(values, 80);
    }
    return out;
}

} // namespace zenthra::exports
