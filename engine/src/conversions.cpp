#include "conversions.h"

#include <zenthra/result_text.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace zenthra {

namespace {

// The texts a conversion writes and reads back, kept by each thread for its next conversion:
// converting again then takes no fresh memory from the system (no page faults). Only the thread
// that owns them touches them, during a call; they end with the thread. At n <= 100 they stay
// within the matrix library's limit of kept memory (a result of 10,000 values of 400 characters,
// the longest a masked double takes, is 4 MB).
struct Workspace {
    std::vector<double> diagonal;
    std::string workingText;
    std::string resultText;
};

// Runs `work` with this thread's workspace. On Windows each call has its own: MinGW-w64 may let a
// thread's thread-local storage go before the destructors of what it holds run at the thread's
// end (a crash in free under Wine), and the Windows heap keeps freed memory for the next call.
template <typename Work>
std::string WithWorkspace(const Work& work) {
#ifdef _WIN32
    Workspace workspace;
#else
    thread_local Workspace workspace;
#endif
    return work(workspace);
}

// The diagonal matrix goes through the working text on purpose: each factor enters the product
// exactly as the default number-to-text conversion writes it (shortest exact form: no loss).
Matrix DiagonalMatrix(Workspace& workspace) {
    workspace.workingText.clear();
    AppendDiagonalWorkingText(workspace.workingText, workspace.diagonal);
    const auto n = static_cast<std::int64_t>(workspace.diagonal.size());
    return Matrix(n, n, workspace.workingText);
}

} // namespace

std::string CorrelationToCovariance(const Matrix& correlation, const Matrix& deviations,
                                    std::int64_t n, std::vector<double>* exact) {
    return WithWorkspace([&](Workspace& workspace) {
        const std::span<const double> sd = deviations.Values().first(static_cast<std::size_t>(n));
        workspace.diagonal.assign(sd.begin(), sd.end());
        const Matrix diagonal = DiagonalMatrix(workspace);
        const Matrix covariance = (diagonal * correlation) * diagonal;
        if (exact != nullptr) {
            exact->assign(covariance.Values().begin(), covariance.Values().end());
        }

        workspace.resultText.clear();
        const bool warn = AppendResultText(workspace.resultText, covariance.Values(), n,
                                           NumberMask::Covariance, false);
        std::string after(kLineEnd);
        if (warn) {
            after += kVeryLargeWarning;
        }
        return RenderResult(workspace.resultText, n, after);
    });
}

std::string CovarianceToCorrelation(const Matrix& covariance, std::int64_t n,
                                    std::vector<double>* exact) {
    return WithWorkspace([&](Workspace& workspace) {
        const std::span<const double> values = covariance.Values();
        const auto size = static_cast<std::size_t>(n);
        workspace.diagonal.resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            // A zero variance gives inf and a negative one nan; both go on through the arithmetic.
            workspace.diagonal[i] = 1.0 / std::sqrt(values[i * size + i]);
        }
        const Matrix diagonal = DiagonalMatrix(workspace);
        const Matrix correlation = (diagonal * covariance) * diagonal;
        if (exact != nullptr) {
            exact->assign(correlation.Values().begin(), correlation.Values().end());
            for (std::size_t i = 0; i < size; ++i) {
                (*exact)[i * size + i] = 1.0; // as the result text has it
            }
        }

        workspace.resultText.clear();
        AppendResultText(workspace.resultText, correlation.Values(), n, NumberMask::Correlation,
                         true);
        return RenderResult(workspace.resultText, n);
    });
}

} // namespace zenthra
