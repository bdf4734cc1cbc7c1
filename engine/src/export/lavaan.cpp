// R code for lavaan: the lower triangle in getCov(), which gives the covariance matrix a model is
// fitted to (sample.cov), with its names; correlations with their standard deviations (sds).
#include "export_text.h"

namespace zenthra::exports {

// Builds an R script in order: the triangle as a quoted string, the getCov call that parses it
// into S, then sample.nobs when the size is known. Changed names and a missing sample size are
// reported through the notes.
ExportText LavaanText(const ExportMatrix& matrix) {
    ExportText out;
    const std::vector<std::string> names =
        ProgramNames(matrix.labels, matrix.n, {"lavaan", 0, true, true}, out.notes);
    std::string& text = out.text;
    text += matrix.correlation
                ? "# Correlations and standard deviations; S holds their covariances.\n"
                : "# Covariances.\n";
    text += "lower <- \"\n";
    for (std::size_t row = 0; row < matrix.n; ++row) {
        text += LowerRow(matrix, row) + "\n";
    }
    text += "\"\n";
    std::vector<std::string> call = {"S <- lavaan::getCov(lower,"};
    if (matrix.correlation && matrix.deviations.size() == matrix.n) {
        // Each value is its own word, the first joined to the opening text, so Wrapped breaks only
        // between values: 1.5 and 2.5 give "sds = c(1.5," and "2.5),".
        call.emplace_back("sds = c(");
        for (std::size_t i = 0; i < matrix.n; ++i) {
            call.back() += Exact(matrix.deviations[i]) + (i + 1 < matrix.n ? "," : "),");
            if (i + 1 < matrix.n) {
                call.emplace_back();
            }
        }
    }
    call.emplace_back("names = c(");
    for (std::size_t i = 0; i < matrix.n; ++i) {
        // ProgramNames leaves only letters, digits, _ and . here, so the quotes need no escaping.
        // The last name closes both c( and getCov(.
        call.back() += "\"" + names[i] + "\"" + (i + 1 < matrix.n ? "," : "))");
        if (i + 1 < matrix.n) {
            call.emplace_back();
        }
    }
    text += Wrapped(call, 78, "  ");
    if (matrix.sampleSize) {
        text += "sample.nobs <- " + std::to_string(*matrix.sampleSize) + "\n";
    } else {
        out.notes.emplace_back("no sample size given: give it to lavaan as sample.nobs (--n N "
                               "writes the line).");
    }
    return out;
}

} // namespace zenthra::exports
