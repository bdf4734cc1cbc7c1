#include "conversions.h"

#include <zenthra/result_text.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace zenthra {

namespace {

// What a conversion writes and reads back, kept by each thread for its next conversion: converting
// again then takes no fresh memory from the system (no page faults). Only the thread that owns
// them touches them, during a call; they end with the thread. The text is the diagonal matrix's
// working text.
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
    AppendDiagonalWorkingText(workspace.text, workspace.diagonal);
    return Matrix(n, n, workspace.text);
}

// Makes each pair of the product's values alike where the input holds them alike. D * M * D
// computes (d_i m_ij) d_j above the diagonal and (d_j m_ji) d_i below it, whose roundings may
// differ in the last bit, and a value at a half in the fourth decimal then shows as 16.8187 on one
// side and 16.8188 on the other: a symmetric input must give a symmetric result. The lower
// triangle is kept, as the forms that write one triangle have always written it.
void MirrorPairs(Matrix& product, const Matrix& input, std::int64_t n) {
    const auto size = static_cast<std::size_t>(n);
    const std::span<const double> given = input.Values();
    const std::span<double> values = product.MutableValues();
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t j = i + 1; j < size; ++j) {
            if (given[i * size + j] == given[j * size + i]) {
                values[i * size + j] = values[j * size + i];
            }
        }
    }
}

} // namespace

std::string CorrelationToCovariance(const Matrix& correlation, const Matrix& deviations,
                                    std::int64_t n, std::vector<double>* exact) {
    return WithWorkspace([&](Workspace& workspace) {
        const std::span<const double> sd = deviations.Values().first(static_cast<std::size_t>(n));
        workspace.diagonal.assign(sd.begin(), sd.end());
        Matrix covariance = [&] {
            const Matrix diagonal = DiagonalMatrix(workspace);
            return (diagonal * correlation) * diagonal;
        }();
        MirrorPairs(covariance, correlation, n);
        const std::span<const double> values = covariance.Values();
        if (exact != nullptr) {
            exact->assign(values.begin(), values.end());
        }
        std::string after(kLineEnd);
        if (AnyVeryLarge(values)) {
            after += kVeryLargeWarning;
        }
        return RenderResultOf(values, n, NumberMask::Covariance, after);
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
        Matrix correlation = [&] {
            const Matrix diagonal = DiagonalMatrix(workspace);
            return (diagonal * covariance) * diagonal;
        }();
        MirrorPairs(correlation, covariance, n);
        // The diagonal shows exactly 1, whatever the arithmetic gave there.
        const std::span<double> result = correlation.MutableValues();
        for (std::size_t i = 0; i < size; ++i) {
            result[i * size + i] = 1.0;
        }
        if (exact != nullptr) {
            exact->assign(result.begin(), result.end());
        }
        return RenderResultOf(result, n, NumberMask::Correlation);
    });
}

} // namespace zenthra
