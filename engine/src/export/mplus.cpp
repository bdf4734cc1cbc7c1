// Mplus: the summary data as a free-format file (standard deviations first, then the lower
// triangle), and the DATA: and VARIABLE: commands that read it.
#include "export_text.h"

namespace zenthra::exports {

ExportText MplusText(const ExportMatrix& matrix, std::string_view dataFile) {
    ExportText out;
    // Mplus takes names of at most 8 characters, letters, digits and _, led by a letter.
    const std::vector<std::string> names =
        ProgramNames(matrix.labels, matrix.n, {"Mplus", 8, true, false}, out.notes);
    const bool deviations = matrix.correlation && matrix.deviations.size() == matrix.n;
    if (deviations) {
        std::vector<std::string> values;
        for (const double deviation : matrix.deviations) {
            values.push_back(Exact(deviation));
        }
        out.text += Wrapped(values, 5000); // one record: the data file's first line
    }
    for (std::size_t row = 0; row < matrix.n; ++row) {
        out.text += LowerRow(matrix, row) + "\n";
    }
    std::string& syntax = out.syntax;
    syntax += "DATA:\n";
    syntax += "  FILE IS \"" + std::string(dataFile) + "\";\n";
    syntax += std::string("  TYPE IS ") +
              (matrix.correlation ? (deviations ? "STDEVIATIONS CORRELATION" : "CORRELATION")
                                  : "COVARIANCE") +
              ";\n";
    if (matrix.sampleSize) {
        syntax += "  NOBSERVATIONS ARE " + std::to_string(*matrix.sampleSize) + ";\n";
    } else {
        out.notes.emplace_back("no sample size given: Mplus needs NOBSERVATIONS ARE n (--n N "
                               "writes it).");
    }
    std::vector<std::string> words = {"VARIABLE:", "NAMES", "ARE"};
    words.insert(words.end(), names.begin(), names.end());
    words.back() += ";";
    // Mplus reads at most 90 characters a line.
    std::string variables = Wrapped(words, 78, "  ");
    variables.replace(0, std::string("VARIABLE: ").size(), "VARIABLE:\n  ");
    syntax += variables;
    return out;
}

} // namespace zenthra::exports
