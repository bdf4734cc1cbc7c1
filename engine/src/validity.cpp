#include "zenthra/validity.h"

#include <zenthra/number_text.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zenthra {

namespace {

// Arithmetic noise, not a different number: a diagonal of 0.9999999999999998 from a program's
// own correlations is 1.
constexpr double kNoise = 1e-12;

double At(std::span<const double> values, std::size_t n, std::size_t row, std::size_t column) {
    return values[row * n + column];
}

std::string Named(const std::vector<std::string>& labels, std::size_t i) {
    return i < labels.size() && !labels[i].empty() ? " (" + labels[i] + ")" : std::string();
}

std::string Cell(const std::vector<std::string>& labels, std::size_t row, std::size_t column) {
    return "row " + std::to_string(row + 1) + Named(labels, row) + ", column " +
           std::to_string(column + 1) + Named(labels, column);
}

Finding Found(Fault fault, InputText input, std::size_t row, std::size_t column, double value,
              std::string text) {
    Finding finding;
    finding.fault = fault;
    finding.input = input;
    finding.row = row;
    finding.column = column;
    finding.value = value;
    finding.text = std::move(text);
    return finding;
}

// The decimals a value shows in its shortest exact form: 0.45 two, 1.5e-05 six, 1200 none.
int Decimals(double value) {
    // Quick for what tables hold: the fewest decimals k whose decimal reads back as the value.
    // 10^k and an integer below 2^53 are exact, so m / 10^k is the double nearest that decimal.
    constexpr double kExact = 9007199254740992.0; // 2^53
    double scale = 1.0;
    for (int k = 0; k <= 15 && std::abs(value) * scale < kExact; ++k, scale *= 10.0) {
        if (std::round(value * scale) / scale == value) {
            return k;
        }
    }
    char text[32];
    const auto result =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::scientific);
    const std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
    const std::size_t point = written.find('.');
    const std::size_t e = written.find('e');
    const int fraction = point == std::string_view::npos ? 0 : static_cast<int>(e - point - 1);
    int exponent = 0;
    const char* sign = written.data() + e + 1;
    std::from_chars(*sign == '+' ? sign + 1 : sign, written.data() + written.size(), exponent);
    return std::max(0, fraction - exponent);
}

double LargestOffDiagonal(std::span<const double> values, std::size_t n) {
    double largest = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i / n != i % n && std::isfinite(values[i])) {
            largest = std::max(largest, std::abs(values[i]));
        }
    }
    return largest;
}

void CheckFinite(std::span<const double> values, std::size_t n, InputText input,
                 const std::vector<std::string>& labels, std::vector<Finding>& findings) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) {
            findings.push_back(Found(Fault::NotFinite, input, i / n, i % n, values[i],
                                     Cell(labels, i / n, i % n) + " holds " +
                                         ShownValue(values[i]) +
                                         ", but a matrix needs a finite number in every cell."));
            return;
        }
    }
}

// The first pair, row by row, further apart than the tolerance. Exactly symmetric matrices, the
// common case, never compute the tolerance, and a pair further apart than the most it could be
// (one in the last decimal either of the two shows) needs it no more.
void CheckSymmetric(std::span<const double> values, std::size_t n, InputText input,
                    const std::vector<std::string>& labels, std::vector<Finding>& findings) {
    double tolerance = -1.0;
    double noise = -1.0;
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = row + 1; column < n; ++column) {
            const double value = At(values, n, row, column);
            const double mirror = At(values, n, column, row);
            if (value == mirror || !std::isfinite(value) || !std::isfinite(mirror)) {
                continue;
            }
            if (noise < 0.0) {
                noise = kNoise * LargestOffDiagonal(values, n);
            }
            // A hair above: 0.31 - 0.30 is 0.010000000000000009 in binary.
            const double difference = std::abs(value - mirror) / (1.0 + 1e-9);
            const int decimals = std::max(Decimals(value), Decimals(mirror));
            const double most = std::max(decimals == 0 ? 0.0 : std::pow(10.0, -decimals), noise);
            if (difference <= most) {
                if (tolerance < 0.0) {
                    tolerance = SymmetryTolerance(values, n);
                }
                if (difference <= tolerance) {
                    continue;
                }
            }
            Finding finding =
                Found(Fault::Asymmetric, input, row, column, value,
                      Cell(labels, row, column) + " holds " + ShownValue(value) + ", but " +
                          Cell(labels, column, row) + " holds " + ShownValue(mirror) +
                          ": the matrix is not symmetric (they differ by " +
                          ShownApproximately(std::abs(value - mirror)) +
                          ", more than the decimals they are printed with can explain).");
            finding.mirror = mirror;
            findings.push_back(std::move(finding));
            return;
        }
    }
}

// The positive definiteness of a finite matrix that is symmetric within its printing.
void CheckDefinite(std::span<const double> values, std::size_t n, InputText input,
                   std::vector<Finding>& findings) {
    const Spectrum spectrum = SpectrumOf(values, n, true);
    if (spectrum.definiteness == Definiteness::PositiveDefinite) {
        return;
    }
    const std::string text =
        spectrum.definiteness == Definiteness::Semidefinite
            ? "only positive semidefinite (smallest eigenvalue about 0); structural equation "
              "software will refuse it."
            : "not positive definite (smallest eigenvalue " +
                  ShownApproximately(spectrum.smallest) +
                  "); structural equation software will refuse it.";
    Finding finding = Found(Fault::NotPositiveDefinite, input, 0, 0, spectrum.smallest, text);
    finding.spectrum = spectrum;
    findings.push_back(std::move(finding));
}

bool AnyRefuses(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.Refuses(); });
}

} // namespace

bool Finding::Refuses() const noexcept {
    switch (fault) {
    case Fault::NotFinite:
    case Fault::DiagonalNotOne:
    case Fault::OutOfRange:
    case Fault::Asymmetric:
    case Fault::NegativeDeviation:
    case Fault::NegativeVariance:
        return true;
    case Fault::ZeroDeviation:
    case Fault::ZeroVariance:
    case Fault::NotPositiveDefinite:
        break;
    }
    return false;
}

bool IsExactlySymmetric(std::span<const double> values, std::size_t n) {
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = row + 1; column < n; ++column) {
            if (At(values, n, row, column) != At(values, n, column, row)) {
                return false;
            }
        }
    }
    return true;
}

double SymmetryTolerance(std::span<const double> values, std::size_t n) {
    int decimals = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i / n != i % n && std::isfinite(values[i])) {
            decimals = std::max(decimals, Decimals(values[i]));
        }
    }
    // Whole numbers are no printed decimals: "4 2 / 1 9" is not symmetric.
    const double lastPlace = decimals == 0 ? 0.0 : std::pow(10.0, -decimals);
    return std::max(lastPlace, kNoise * LargestOffDiagonal(values, n));
}

std::vector<Finding> CheckCorrelation(std::span<const double> values, std::size_t n,
                                      const std::vector<std::string>& labels) {
    constexpr InputText input = InputText::Correlation;
    std::vector<Finding> findings;
    CheckFinite(values, n, input, labels, findings);
    for (std::size_t i = 0; i < n; ++i) {
        const double value = At(values, n, i, i);
        if (std::isfinite(value) && std::abs(value - 1.0) > kNoise) {
            findings.push_back(Found(Fault::DiagonalNotOne, input, i, i, value,
                                     Cell(labels, i, i) + " holds " + ShownValue(value) +
                                         ", but a correlation matrix has 1 on its diagonal."));
            break;
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i / n != i % n && std::isfinite(values[i]) && std::abs(values[i]) > 1.0 + kNoise) {
            findings.push_back(Found(Fault::OutOfRange, input, i / n, i % n, values[i],
                                     Cell(labels, i / n, i % n) + " holds " +
                                         ShownValue(values[i]) +
                                         ", but a correlation lies between -1 and 1."));
            break;
        }
    }
    CheckSymmetric(values, n, input, labels, findings);
    if (!AnyRefuses(findings)) {
        CheckDefinite(values, n, input, findings);
    }
    return findings;
}

std::vector<Finding> CheckCovariance(std::span<const double> values, std::size_t n,
                                     const std::vector<std::string>& labels) {
    constexpr InputText input = InputText::Covariance;
    std::vector<Finding> findings;
    CheckFinite(values, n, input, labels, findings);
    CheckSymmetric(values, n, input, labels, findings);
    for (std::size_t i = 0; i < n; ++i) {
        const double value = At(values, n, i, i);
        if (value < 0.0) {
            findings.push_back(Found(Fault::NegativeVariance, input, i, i, value,
                                     Cell(labels, i, i) + " holds " + ShownValue(value) +
                                         ", but a variance cannot be negative."));
            break;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (At(values, n, i, i) == 0.0) {
            findings.push_back(Found(Fault::ZeroVariance, input, i, i, 0.0,
                                     Cell(labels, i, i) + " holds 0: variable " +
                                         std::to_string(i + 1) + Named(labels, i) +
                                         " has no variance, so its correlations are undefined."));
            break;
        }
    }
    if (!AnyRefuses(findings)) {
        CheckDefinite(values, n, input, findings);
    }
    return findings;
}

std::vector<Finding> CheckDeviations(std::span<const double> values,
                                     const std::vector<std::string>& labels) {
    constexpr InputText input = InputText::StandardDeviations;
    std::vector<Finding> findings;
    auto deviation = [&labels](std::size_t i) {
        return "standard deviation " + std::to_string(i + 1) + Named(labels, i);
    };
    const auto first = [&values](auto&& predicate) {
        return std::find_if(values.begin(), values.end(), predicate) - values.begin();
    };
    const auto size = static_cast<std::ptrdiff_t>(values.size());
    if (const auto i = first([](double v) { return !std::isfinite(v); }); i < size) {
        const auto at = static_cast<std::size_t>(i);
        findings.push_back(Found(Fault::NotFinite, input, at, 0, values[at],
                                 deviation(at) + " is " + ShownValue(values[at]) +
                                     ", but a standard deviation is a finite number."));
    }
    if (const auto i = first([](double v) { return v < 0.0; }); i < size) {
        const auto at = static_cast<std::size_t>(i);
        findings.push_back(Found(Fault::NegativeDeviation, input, at, 0, values[at],
                                 deviation(at) + " is " + ShownValue(values[at]) +
                                     ", but a standard deviation cannot be negative."));
    }
    if (const auto i = first([](double v) { return v == 0.0; }); i < size) {
        const auto at = static_cast<std::size_t>(i);
        findings.push_back(Found(Fault::ZeroDeviation, input, at, 0, 0.0,
                                 deviation(at) + " is 0: variable " + std::to_string(at + 1) +
                                     Named(labels, at) +
                                     " is constant, so its correlations are undefined."));
    }
    return findings;
}

std::string ShownValue(double value) {
    return DefaultNumberText(value);
}

std::string ShownApproximately(double value) {
    char text[32];
    const auto result =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::general, 3);
    return {text, result.ptr};
}

} // namespace zenthra
