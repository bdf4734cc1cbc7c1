// The lower triangle with its diagonal, as sem's readMoments, LISREL and most programs read a
// symmetric matrix; the names above it.
#include "export_text.h"

namespace zenthra::exports {

ExportText LowerText(const ExportMatrix& matrix) {
    ExportText out;
    if (matrix.labels.size() == matrix.n) {
        const std::vector<std::string> names =
            ProgramNames(matrix.labels, matrix.n,
                         {"a table of blank-separated names", 0, true, true}, out.notes);
        for (std::size_t i = 0; i < names.size(); ++i) {
            out.text += (i == 0 ? "" : " ") + names[i];
        }
        out.text += "\n";
    }
    for (std::size_t row = 0; row < matrix.n; ++row) {
        out.text += LowerRow(matrix, row) + "\n";
    }
    return out;
}

} // namespace zenthra::exports
