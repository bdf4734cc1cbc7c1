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
// the longest a masked double takes, is 4 MB). One text serves both: the working text is read
// before the result text is written, so it has room for the larger result from the start.
struct Workspace {
    std::vector<double> diagonal;
    std::string text;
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
    const auto n = static_cast<std::int64_t>(workspace.diagonal.size());
    workspace.text.clear();
    ReserveResultText(workspace.text, n);
    AppendDiagonalWorkingText(workspace.text, workspace.diagonal);
    return Matrix(n, n, workspace.text);
}

} // namespace

std::string CorrelationToCovariance(const Matrix& correlation, const Matrix& deviations,
                                    std::int64_t n, std::vector<double>* exact) {
    return WithWorkspace([&](Workspace& workspace) {
        const std::span<const double> sd = deviations.Values().first(static_cast<std::size_t>(n));
        workspace.diagonal.assign(sd.begin(), sd.end());
        bool warn = false;
        {
            // The matrices end before the result is read back, so that it takes their memory.
            const Matrix covariance = [&] {
                const Matrix diagonal = DiagonalMatrix(workspace);
                return (diagonal * correlation) * diagonal;
            }();
            if (exact != nullptr) {
                exact->assign(covariance.Values().begin(), covariance.Values().end());
            }
            workspace.text.clear();
            warn = AppendResultText(workspace.text, covariance.Values(), n, NumberMask::Covariance,
                                    false);
        }
        std::string after(kLineEnd);
        if (warn) {
            after += kVeryLargeWarning;
        }
        return RenderResult(workspace.text, n, after);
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
        {
            // The matrices end before the result is read back, so that it takes their memory.
            const Matrix correlation = [&] {
                const Matrix diagonal = DiagonalMatrix(workspace);
                return (diagonal * covariance) * diagonal;
            }();
            if (exact != nullptr) {
                exact->assign(correlation.Values().begin(), correlation.Values().end());
                for (std::size_t i = 0; i < size; ++i) {
                    (*exact)[i * size + i] = 1.0; // as the result text has it
                }
            }
            workspace.text.clear();
            AppendResultText(workspace.text, correlation.Values(), n, NumberMask::Correlation,
                             true);
        }
        return RenderResult(workspace.text, n);
    });
}

} // namespace zenthra
