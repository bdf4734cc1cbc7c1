#include "conversions.h"

#include <zenthra/result_text.h>

#include <cmath>
#include <vector>

namespace zenthra {

namespace {

// The texts a conversion writes and reads back, kept by each thread between conversions, so that
// converting again takes no fresh memory. Each thread has its own: conversions on several threads
// at once are safe.
struct Workspace {
    std::vector<double> diagonal;
    std::string workingText;
    std::string resultText;
};

Workspace& ThreadWorkspace() {
    thread_local Workspace workspace;
    return workspace;
}

// The diagonal matrix goes through the working text on purpose: each factor enters the product
// exactly as the default number-to-text conversion writes it (shortest exact form: no loss).
Matrix DiagonalMatrix(Workspace& workspace) {
    workspace.workingText.clear();
    AppendDiagonalWorkingText(workspace.workingText, workspace.diagonal);
    const auto n = static_cast<std::int64_t>(workspace.diagonal.size());
    return Matrix(n, n, workspace.workingText);
}

// The box text: the result text read back and shown by Str, then what follows it.
std::string BoxText(Workspace& workspace, std::int64_t n, std::string_view after) {
    std::string box;
    Matrix(n, n, workspace.resultText).AppendStr(box, after.size());
    box += after;
    return box;
}

} // namespace

std::string CorrelationToCovariance(const Matrix& correlation, const Matrix& deviations,
                                    std::int64_t n) {
    Workspace& workspace = ThreadWorkspace();
    const std::span<const double> sd = deviations.Values();
    workspace.diagonal.assign(sd.begin(), sd.begin() + n);
    const Matrix diagonal = DiagonalMatrix(workspace);
    const Matrix covariance = (diagonal * correlation) * diagonal;

    workspace.resultText.clear();
    const bool warn = AppendResultText(workspace.resultText, covariance.Values(), n,
                                       NumberMask::Covariance, false);
    std::string after(kLineEnd);
    if (warn) {
        after += kVeryLargeWarning;
    }
    return BoxText(workspace, n, after);
}

std::string CovarianceToCorrelation(const Matrix& covariance, std::int64_t n) {
    Workspace& workspace = ThreadWorkspace();
    const std::span<const double> values = covariance.Values();
    const auto size = static_cast<std::size_t>(n);
    workspace.diagonal.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        // A zero variance gives inf and a negative one nan; both go on through the arithmetic.
        workspace.diagonal[i] = 1.0 / std::sqrt(values[i * size + i]);
    }
    const Matrix inverseSd = DiagonalMatrix(workspace);
    const Matrix correlation = (inverseSd * covariance) * inverseSd;

    workspace.resultText.clear();
    AppendResultText(workspace.resultText, correlation.Values(), n, NumberMask::Correlation, true);
    return BoxText(workspace, n, {});
}

} // namespace zenthra
