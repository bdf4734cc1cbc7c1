/*
 * Checks a correlation matrix, a covariance matrix or a list of standard deviations and returns
 * the faults as findings whose sentences quote the values as they were printed. Each check reports
 * the first place where a kind of fault occurs, so one call may return several findings of
 * different kinds. The two matrix checks end with positive definiteness, which is judged only when
 * nothing found so far refuses the matrix. One shared rule decides how far apart two mirrored
 * cells may be, both for calling a matrix asymmetric and for replacing its pairs by their means.
 * The remaining functions average and compare matrices, derive correlations and turn numbers into
 * text.
 */
#include "zenthra/validity.h"

#include "correlations.h"

#include <zenthra/number_text.h>
#include <zenthra/reader.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <iterator>

namespace zenthra {

namespace {

// Arithmetic noise, not a different number: a diagonal of 0.9999999999999998 from a program's
// own correlations is 1.
constexpr double kNoise = 1e-12;
// What single-precision software writes for 1: 1.0000001 (one unit in its last place above),
// 0.99999988 (two below); a few units more for its arithmetic.
constexpr double kSingleNoise = 4.0 * FLT_EPSILON;

// Values lie row by row, so a matrix of n variables needs n * n of them; the indices are not
// checked here. Elsewhere i / n and i % n undo this to get row and column from a position.
double At(std::span<const double> values, std::size_t n, std::size_t row, std::size_t column) {
    return values[row * n + column];
}

// Labels may be missing, too few or blank, and then nothing is added. The leading space belongs to
// the result, so that a caller can append it straight after a number: "row 1" becomes "row 1
// (Age)".
std::string Named(const std::vector<std::string>& labels, std::size_t i) {
    return i < labels.size() && !labels[i].empty() ? " (" + labels[i] + ")" : std::string();
}

// Indices count from 0 in the code and from 1 in the text: (0, 1) with the labels Age and Sex
// reads "row 1 (Age), column 2 (Sex)".
std::string Cell(const std::vector<std::string>& labels, std::size_t row, std::size_t column) {
    return "row " + std::to_string(row + 1) + Named(labels, row) + ", column " +
           std::to_string(column + 1) + Named(labels, column);
}

// Sets what every kind of finding has. The mirror value, the pair count, the difference and the
// spectrum keep their defaults, and the checks that have them fill them in afterwards.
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

// A value as the input wrote it, for a sentence that quotes it: with the decimals it was printed
// with ("2.00", not "2") and in its decimal mark ("1,51", not "1.51").
class Writer {
public:
    // Digits are of use only when there is one for each value. With any other number of them they
    // are dropped as a whole, and each value is then written in its exact form, rather than with
    // the decimals of another cell.
    Writer(PrintedDigits digits, std::size_t count, DecimalMark mark)
        : digits_(digits.size() == count ? digits : PrintedDigits()), mark_(mark) {}

    // The index is the value's position in the input (row * n + column for a matrix), because the
    // digits are stored in that order.
    [[nodiscard]] std::string operator()(double value, std::size_t index) const {
        return ShownAsPrinted(value, index < digits_.size() ? digits_[index] : kExactValue, mark_);
    }

    // A quantity the sentence works out (a difference, a bound), to three digits, in the mark.
    [[nodiscard]] std::string Approximately(double value) const {
        return InMark(ShownApproximately(value));
    }

private:
    // Number texts are made with a point whatever the input used, so the mark is exchanged last,
    // on the finished text.
    [[nodiscard]] std::string InMark(std::string text) const {
        if (mark_ == DecimalMark::Comma) {
            std::replace(text.begin(), text.end(), '.', ',');
        }
        return text;
    }

    PrintedDigits digits_;
    DecimalMark mark_;
};

// The decimals a value shows in its shortest exact form: 0.45 two, 1.5e-05 six, 1200 none.
int Decimals(double value) {
    // Quick for what tables hold: the fewest decimals k whose decimal reads back as the value.
    // 10^k and an integer below 2^53 are exact, so m / 10^k is the double nearest that decimal.
    constexpr double kExact = 9007199254740992.0; // 2^53
    // For 0.45, no decimals give 0 and one gives 0.5, but two give 45 / 100, which is 0.45 again,
    // so the answer is 2. The value must be finite: the slower way below looks for an exponent,
    // which the text of an infinity does not have.
    double scale = 1.0;
    for (int k = 0; k <= 15 && std::abs(value) * scale < kExact; ++k, scale *= 10.0) {
        if (std::round(value * scale) / scale == value) {
            return k;
        }
    }
    // Reached by values too small, too large or too long for the loop. The shortest scientific
    // text of a double needs at most 24 characters, so the buffer is large enough.
    char text[32];
    const auto result =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::scientific);
    const std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
    const std::size_t point = written.find('.');
    const std::size_t e = written.find('e');
    const int fraction = point == std::string_view::npos ? 0 : static_cast<int>(e - point - 1);
    int exponent = 0;
    const char* sign = written.data() + e + 1;
    // from_chars accepts a minus sign but not a plus sign, so a plus is stepped over.
    std::from_chars(*sign == '+' ? sign + 1 : sign, written.data() + written.size(), exponent);
    // The exponent shifts the point: 1.25e-20 has 2 decimals in its text and exponent -20, which
    // makes 22. For 1e+300 the sum is negative and counts as 0.
    return std::max(0, fraction - exponent);
}

double LargestOffDiagonal(std::span<const double> values, std::size_t n) {
    double largest = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // An infinity is left out, since a noise allowance scaled by it would let any two values
        // pass as equal.
        if (i / n != i % n && std::isfinite(values[i])) {
            largest = std::max(largest, std::abs(values[i]));
        }
    }
    return largest;
}

void CheckFinite(std::span<const double> values, std::size_t n, InputText input,
                 const std::vector<std::string>& labels, const Writer& write,
                 std::vector<Finding>& findings) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // One such cell is enough to refuse the matrix, so the search ends at the first. The later
        // checks skip non-finite values or are not reached, so the fault is not told twice as an
        // asymmetry.
        if (!std::isfinite(values[i])) {
            findings.push_back(Found(Fault::NotFinite, input, i / n, i % n, values[i],
                                     Cell(labels, i / n, i % n) + " holds " + write(values[i], i) +
                                         ", but a matrix needs a finite number in every cell."));
            return;
        }
    }
}

// Whether (i, j) and (j, i), finite and different, are one value printed twice. With the printed
// digits each pair has its own allowance; without them, one in the last decimal of the table
// (SymmetryTolerance), which an exactly symmetric matrix, the common case, never computes, and a
// pair further apart than the most it could be (one in the last decimal either of the two shows)
// needs no more.
class PairJudge {
public:
    // The values are viewed, not copied, and must outlive the judge. Digits that do not match them
    // in number are dropped, which selects the rule for a table without printed digits.
    PairJudge(std::span<const double> values, std::size_t n, PrintedDigits digits)
        : values_(values), n_(n),
          digits_(digits.size() == values.size() ? digits : PrintedDigits()) {}

    // Expects a finite pair, as ForEachDifferingPair hands over. It is not const because it keeps
    // the two figures that need a pass over the whole matrix, so use one judge for all the pairs
    // of a matrix.
    [[nodiscard]] bool Within(std::size_t row, std::size_t column) {
        const double value = At(values_, n_, row, column);
        const double mirror = At(values_, n_, column, row);
        // Negative means not worked out yet. The first differing pair pays for the pass over the
        // matrix, and an exactly symmetric matrix never does.
        if (noise_ < 0.0) {
            noise_ = kNoise * LargestOffDiagonal(values_, n_);
        }
        // A hair above: 0.31 - 0.30 is 0.010000000000000009 in binary.
        const double difference = std::abs(value - mirror) / (1.0 + 1e-9);
        // Each printed value may stand for anything within half a unit of its last digit. 0.31 and
        // 0.30 may differ by 0.005 + 0.005 = 0.01 and pass; 0.32 and 0.30 do not.
        if (!digits_.empty()) {
            return difference <= HalfUnit(digits_[row * n_ + column]) +
                                     HalfUnit(digits_[column * n_ + row]) + noise_;
        }
        // The table shows at least as many decimals as this pair, so its tolerance cannot be wider
        // than the pair's own last place. Two whole numbers that differ are at least 1 apart and
        // fail here too, unless the matrix is so large in size of values that this is noise.
        const int decimals = std::max(Decimals(value), Decimals(mirror));
        const double most = std::max(decimals == 0 ? 0.0 : std::pow(10.0, -decimals), noise_);
        if (difference > most) {
            return false;
        }
        // The costly scan of the whole table is made at most once, and only when a pair has passed
        // the cheap test above.
        if (tolerance_ < 0.0) {
            tolerance_ = SymmetryTolerance(values_, n_);
        }
        // The table's finest value decides. 0.31 and 0.30 pass the quick test with 0.01, but if
        // another cell holds 0.123 the tolerance is 0.001 and the pair counts as different.
        return difference <= tolerance_;
    }

private:
    std::span<const double> values_;
    std::size_t n_;
    PrintedDigits digits_;
    double noise_ = -1.0;
    double tolerance_ = -1.0;
};

// Calls `pair(row, column)` for each finite pair that differs, row by row, until it returns false.
template <typename Pair>
void ForEachDifferingPair(std::span<const double> values, std::size_t n, const Pair& pair) {
    // Walks the cells above the diagonal, so that each pair is met once and its first cell is the
    // one in the earlier row.
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = row + 1; column < n; ++column) {
            const double value = At(values, n, row, column);
            const double mirror = At(values, n, column, row);
            // NaN differs even from itself, so the finiteness tests are needed to keep it from the
            // callback. The callback stands last and sees only pairs that passed the other tests.
            if (value != mirror && std::isfinite(value) && std::isfinite(mirror) &&
                !pair(row, column)) {
                return;
            }
        }
    }
}

// The first pair, row by row, further apart than its printing explains.
void CheckSymmetric(std::span<const double> values, std::size_t n, InputText input,
                    const std::vector<std::string>& labels, PrintedDigits digits,
                    const Writer& write, std::vector<Finding>& findings) {
    PairJudge judge(values, n, digits);
    ForEachDifferingPair(values, n, [&](std::size_t row, std::size_t column) {
        // True here means "go on with the next pair"; false, after a finding, ends the walk.
        if (judge.Within(row, column)) {
            return true;
        }
        const double value = At(values, n, row, column);
        const double mirror = At(values, n, column, row);
        Finding finding = Found(
            Fault::Asymmetric, input, row, column, value,
            Cell(labels, row, column) + " holds " + write(value, row * n + column) + ", but " +
                Cell(labels, column, row) + " holds " + write(mirror, column * n + row) +
                ": the matrix is not symmetric (they differ by " +
                write.Approximately(std::abs(value - mirror)) +
                ", more than the decimals they are printed with can explain).");
        finding.mirror = mirror;
        findings.push_back(std::move(finding));
        return false;
    });
}

// The positive definiteness of a finite matrix that is symmetric within its printing; of a
// covariance matrix, that of its correlations.
void CheckDefinite(std::span<const double> values, std::size_t n, InputText input,
                   std::vector<Finding>& findings) {
    // A covariance matrix is judged by its correlations because its variances may differ hugely in
    // size. Uncorrelated variances of 1e10 and 1e-3 are valid, yet the rounding bound of 1e-12
    // times the largest eigenvalue is 0.01, and 1e-3 would pass for 0.
    const bool covariance = input == InputText::Covariance;
    const Spectrum spectrum =
        covariance ? CorrelationSpectrumOf(values, n, true) : SpectrumOf(values, n, true);
    if (spectrum.definiteness == Definiteness::PositiveDefinite) {
        return;
    }
    const std::string of = covariance ? " of its correlations" : "";
    const std::string text = spectrum.definiteness == Definiteness::Semidefinite
                                 ? "only positive semidefinite (smallest eigenvalue" + of +
                                       " about 0); structural equation software will refuse it."
                                 : "not positive definite (smallest eigenvalue" + of + " " +
                                       ShownApproximately(spectrum.smallest) +
                                       "); structural equation software will refuse it.";
    // This fault belongs to the matrix as a whole, so row and column are 0 and name no cell; the
    // value is the smallest eigenvalue.
    Finding finding = Found(Fault::NotPositiveDefinite, input, 0, 0, spectrum.smallest, text);
    // The conversions read the definiteness from here to leave out the findings on matrices that
    // are only semidefinite.
    finding.spectrum = spectrum;
    findings.push_back(std::move(finding));
}

// Each covariance within what the two variances allow: |c(i, j)| <= sqrt(v(i) v(j)), each value
// taken as far as its printed digits let it go; the first that is not, row by row. A variance of 0
// allows no covariance at all.
void CheckCovariancesWithinVariances(std::span<const double> values, std::size_t n,
                                     const std::vector<std::string>& labels, PrintedDigits digits,
                                     const Writer& write, std::vector<Finding>& findings) {
    const bool printed = digits.size() == values.size();
    // Without matching digits each value counts as exact, so the bound below gets no allowance for
    // printing.
    const auto half = [&](std::size_t row, std::size_t column) {
        return printed ? HalfUnit(digits[row * n + column]) : 0.0;
    };
    for (std::size_t row = 0; row < n; ++row) {
        // Both (i, j) and (j, i) are tested, since the two cells may hold different values.
        for (std::size_t column = 0; column < n; ++column) {
            const double covariance = At(values, n, row, column);
            const double first = At(values, n, row, row);
            const double second = At(values, n, column, column);
            // Written as !(x >= 0) so that NaN is skipped along with negative variances, which
            // have a check of their own. A product that overflows gives no usable bound either.
            if (row == column || !std::isfinite(covariance) || !(first >= 0.0) ||
                !(second >= 0.0) || !std::isfinite(first * second)) {
                continue;
            }
            // Variances printed 1.0 and 4.0 may be as large as 1.05 and 4.05, which allows about
            // 2.062. A covariance printed 2.1 may be as small as 2.05 and passes, though the
            // square root of 1.0 * 4.0 is 2.
            const double most =
                std::sqrt((first + half(row, row)) * (second + half(column, column)));
            if (std::abs(covariance) - half(row, column) <= most * (1.0 + kNoise)) {
                continue;
            }
            // Only the chosen arm of the conditional below is evaluated, so the correlation in the
            // other sentence is never worked out by dividing by a zero variance.
            const bool constant = first == 0.0 || second == 0.0;
            // When both variances are 0, the row's variable is the one named.
            const std::size_t zero = first == 0.0 ? row : column;
            findings.push_back(Found(
                constant ? Fault::CovarianceOfAConstant : Fault::CovarianceBeyondVariances,
                InputText::Covariance, row, column, covariance,
                constant
                    ? Cell(labels, row, column) + " holds " + write(covariance, row * n + column) +
                          ", but variable " + std::to_string(zero + 1) + Named(labels, zero) +
                          " has no variance (" + Cell(labels, zero, zero) +
                          " holds 0): a constant covaries with nothing."
                    : Cell(labels, row, column) + " holds " + write(covariance, row * n + column) +
                          ", more than the variances " + write(first, row * n + row) + " and " +
                          write(second, column * n + column) + " allow (at most " +
                          write.Approximately(most) + "): its correlation would be " +
                          write.Approximately(covariance / std::sqrt(first * second)) + "."));
            return;
        }
    }
}

// Guards the definiteness check: eigenvalues mean something only for a finite matrix that is
// symmetric within its printing.
bool AnyRefuses(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& finding) { return finding.Refuses(); });
}

} // namespace

// Separates faults that make the input invalid from notes on input that can still be used. A new
// fault must be put in one of the two groups: one that is not listed falls through to false, and
// the definiteness check would then run in spite of it.
bool Finding::Refuses() const noexcept {
    switch (fault) {
    case Fault::NotFinite:
    case Fault::DiagonalNotOne:
    case Fault::OutOfRange:
    case Fault::Asymmetric:
    case Fault::NegativeDeviation:
    case Fault::NegativeVariance:
    case Fault::CovarianceOfAConstant:
    case Fault::CovarianceBeyondVariances:
        return true;
    case Fault::ZeroDeviation:
    case Fault::ZeroVariance:
    case Fault::NotPositiveDefinite:
    case Fault::PairsAveraged:
        break;
    }
    return false;
}

// The argument is the power of ten of the last printed digit: -2, for a value such as 0.45, gives
// 0.005.
double HalfUnit(std::int16_t lastDigit) {
    // Whole numbers count as exact: "4 2 / 1 9" is not symmetric.
    if (lastDigit >= 0 || lastDigit == kExactValue) {
        return 0.0;
    }
    // The commonest digits from a table made by the same pow: a check asks for two per pair.
    static const std::array<double, 24> kHalfUnits = [] {
        // Entry 0 stays 0 and is not asked for, because whole numbers have returned above. The
        // table is built once, on the first call that gets this far.
        std::array<double, 24> halves{};
        for (std::size_t i = 1; i < halves.size(); ++i) {
            halves[i] = 0.5 * std::pow(10.0, -static_cast<int>(i));
        }
        return halves;
    }();
    const auto decimals = static_cast<std::size_t>(-lastDigit);
    // Values with 24 decimals or more are rare and are worked out directly.
    return decimals < kHalfUnits.size() ? kHalfUnits[decimals] : 0.5 * std::pow(10.0, lastDigit);
}

// Lists the pairs that an adjustment changed, the largest change first. `before` may be asymmetric
// and counts by its means, whereas `after` is read above the diagonal only and so has to be
// symmetric.
std::vector<ChangedPair> ChangedPairs(std::span<const double> before, std::span<const double> after,
                                      std::size_t n) {
    std::vector<ChangedPair> pairs;
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = row + 1; column < n; ++column) {
            // The same halved sum as in SymmetricMeans, so a pair that was merely averaged
            // compares exactly equal to it and is not listed as changed.
            const double mean = 0.5 * At(before, n, row, column) + 0.5 * At(before, n, column, row);
            if (mean != At(after, n, row, column)) {
                pairs.push_back({row, column, mean, At(after, n, row, column)});
            }
        }
    }
    // Stable, so that changes of equal size stay in row order.
    std::stable_sort(pairs.begin(), pairs.end(), [](const ChangedPair& a, const ChangedPair& b) {
        return std::abs(a.after - a.before) > std::abs(b.after - b.before);
    });
    return pairs;
}

// Allows no difference at all, unlike the checks. A NaN off the diagonal makes the answer false,
// as it is unequal to itself; the diagonal is not looked at.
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

// One unit in the last place of the value with the most decimals: off-diagonal cells 0.5, 0.45 and
// 0.451 give 0.001. The diagonal has no mirror and does not count.
double SymmetryTolerance(std::span<const double> values, std::size_t n) {
    int decimals = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i / n != i % n && std::isfinite(values[i])) {
            decimals = std::max(decimals, Decimals(values[i]));
        }
    }
    // Whole numbers are no printed decimals: "4 2 / 1 9" is not symmetric.
    const double lastPlace = decimals == 0 ? 0.0 : std::pow(10.0, -decimals);
    // Values in full precision have a last place finer than arithmetic can keep, so the noise
    // allowance, relative to the largest value, is the least the tolerance can be.
    return std::max(lastPlace, kNoise * LargestOffDiagonal(values, n));
}

// The checks do not stop one another: a wrong diagonal, a value out of range and an asymmetry are
// all reported in one call.
std::vector<Finding> CheckCorrelation(std::span<const double> values, std::size_t n,
                                      const std::vector<std::string>& labels, PrintedDigits digits,
                                      DecimalMark mark) {
    const Writer write(digits, values.size(), mark);
    constexpr InputText input = InputText::Correlation;
    std::vector<Finding> findings;
    CheckFinite(values, n, input, labels, write, findings);
    for (std::size_t i = 0; i < n; ++i) {
        const double value = At(values, n, i, i);
        // The allowance is about 4.8e-7, so 0.99999988 passes for 1 and 0.9999 does not. A
        // non-finite cell has had its finding from CheckFinite.
        if (std::isfinite(value) && std::abs(value - 1.0) > kSingleNoise) {
            findings.push_back(Found(Fault::DiagonalNotOne, input, i, i, value,
                                     Cell(labels, i, i) + " holds " + write(value, i * n + i) +
                                         ", but a correlation matrix has 1 on its diagonal."));
            break;
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i / n != i % n && std::isfinite(values[i]) && std::abs(values[i]) > 1.0 + kNoise) {
            findings.push_back(Found(Fault::OutOfRange, input, i / n, i % n, values[i],
                                     Cell(labels, i / n, i % n) + " holds " + write(values[i], i) +
                                         ", but a correlation lies between -1 and 1."));
            break;
        }
    }
    CheckSymmetric(values, n, input, labels, digits, write, findings);
    // Must come last, since it depends on what all the checks above have found.
    if (!AnyRefuses(findings)) {
        CheckDefinite(values, n, input, findings);
    }
    return findings;
}

std::vector<Finding> CheckCovariance(std::span<const double> values, std::size_t n,
                                     const std::vector<std::string>& labels, PrintedDigits digits,
                                     DecimalMark mark) {
    const Writer write(digits, values.size(), mark);
    constexpr InputText input = InputText::Covariance;
    std::vector<Finding> findings;
    CheckFinite(values, n, input, labels, write, findings);
    CheckSymmetric(values, n, input, labels, digits, write, findings);
    for (std::size_t i = 0; i < n; ++i) {
        const double value = At(values, n, i, i);
        // False for NaN, which CheckFinite has reported.
        if (value < 0.0) {
            findings.push_back(Found(Fault::NegativeVariance, input, i, i, value,
                                     Cell(labels, i, i) + " holds " + write(value, i * n + i) +
                                         ", but a variance cannot be negative."));
            break;
        }
    }
    // Comes before the test for zero variances, so when both apply, the refusing fault stands
    // ahead of the note.
    CheckCovariancesWithinVariances(values, n, labels, digits, write, findings);
    for (std::size_t i = 0; i < n; ++i) {
        // A zero variance is a note and does not refuse, so the definiteness is still judged after
        // it.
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

// Describes the averaging but does not do it: the caller takes a finding as the sign to call
// SymmetricMeans. Nothing is returned when the matrix holds a non-finite value, is exactly
// symmetric or has a pair too far apart.
std::optional<Finding> AveragedPairs(std::span<const double> values, std::size_t n, InputText input,
                                     const std::vector<std::string>& labels, PrintedDigits digits,
                                     DecimalMark mark) {
    const Writer write(digits, values.size(), mark);
    if (!std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) {
        return std::nullopt;
    }
    PairJudge judge(values, n, digits);
    std::optional<Finding> note;
    bool within = true;
    ForEachDifferingPair(values, n, [&](std::size_t row, std::size_t column) {
        // A single pair beyond its allowance cancels the averaging of the whole matrix, so the
        // walk can stop there.
        within = judge.Within(row, column);
        if (!within) {
            return false;
        }
        const double value = At(values, n, row, column);
        const double mirror = At(values, n, column, row);
        // The first pair becomes the example the sentence quotes; the others only add to the count
        // and the largest difference. The text stays empty until both are known.
        if (!note) {
            note = Found(Fault::PairsAveraged, input, row, column, value, {});
            note->mirror = mirror;
        }
        ++note->pairs;
        note->difference = std::max(note->difference, std::abs(value - mirror));
        return true;
    });
    if (!within || !note) {
        return std::nullopt;
    }
    const bool one = note->pairs == 1;
    note->text =
        Cell(labels, note->row, note->column) + " holds " +
        write(note->value, note->row * n + note->column) + " and " +
        Cell(labels, note->column, note->row) + " holds " +
        write(note->mirror, note->column * n + note->row) +
        ", the same value within the digits they are printed "
        "with: " +
        (one ? "the pair was"
             : "each of the " + std::to_string(note->pairs) + " such pairs (differing by up to " +
                   write.Approximately(note->difference) + ") was") +
        " taken as its mean, so that the result is symmetric.";
    return note;
}

std::vector<double> SymmetricMeans(std::span<const double> values, std::size_t n) {
    // Starts from a copy, so that the diagonal is carried over as it is.
    std::vector<double> means(values.begin(), values.end());
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = row + 1; column < n; ++column) {
            // Halved first, so that no sum overflows; equal values stay themselves.
            const double mean = 0.5 * At(values, n, row, column) + 0.5 * At(values, n, column, row);
            means[row * n + column] = mean;
            means[column * n + row] = mean;
        }
    }
    return means;
}

std::vector<double> CorrelationsOf(std::span<const double> values, std::size_t n) {
    // Worked out once and passed to every cell. CorrelationSpectrumOf uses the same two helpers
    // without storing the matrix, and falls back on this function when it needs the eigenvalues.
    const std::vector<double> scale = detail::CorrelationScales(values, n);
    std::vector<double> correlations(values.size());
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = 0; column < n; ++column) {
            correlations[row * n + column] = detail::CorrelationAt(values, n, scale, row, column);
        }
    }
    return correlations;
}

// Three separate searches, so up to three findings. Negative infinity meets both of the first two
// tests and gets a finding from each.
std::vector<Finding> CheckDeviations(std::span<const double> values,
                                     const std::vector<std::string>& labels, PrintedDigits digits,
                                     DecimalMark mark) {
    const Writer write(digits, values.size(), mark);
    constexpr InputText input = InputText::StandardDeviations;
    std::vector<Finding> findings;
    auto deviation = [&labels](std::size_t i) {
        return "standard deviation " + std::to_string(i + 1) + Named(labels, i);
    };
    // Gives the position of the first match, or the number of values when there is none, which is
    // why each use compares it with the size.
    const auto first = [&values](auto&& predicate) {
        return std::find_if(values.begin(), values.end(), predicate) - values.begin();
    };
    const auto size = static_cast<std::ptrdiff_t>(values.size());
    if (const auto i = first([](double v) { return !std::isfinite(v); }); i < size) {
        const auto at = static_cast<std::size_t>(i);
        findings.push_back(Found(Fault::NotFinite, input, at, 0, values[at],
                                 deviation(at) + " is " + write(values[at], at) +
                                     ", but a standard deviation is a finite number."));
    }
    if (const auto i = first([](double v) { return v < 0.0; }); i < size) {
        const auto at = static_cast<std::size_t>(i);
        findings.push_back(Found(Fault::NegativeDeviation, input, at, 0, values[at],
                                 deviation(at) + " is " + write(values[at], at) +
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

// Writes 2 as "2.00" for a last digit of -2. Whole numbers, and last digits of -20 or below, keep
// the default text.
std::string ShownAsPrinted(double value, std::int16_t lastDigit, DecimalMark mark) {
    std::string text = ShownValue(value);
    if (lastDigit < 0 && lastDigit > -20 && std::isfinite(value)) {
        // The largest double has 309 digits before the point; with a sign, the point and at most
        // 19 decimals that makes 330 characters.
        char buffer[400];
        const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                       std::chars_format::fixed, -lastDigit);
        if (end.ec == std::errc()) {
            text.assign(buffer, end.ptr);
        }
    }
    if (mark == DecimalMark::Comma) {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    return text;
}

// Three significant digits, not three decimals: 0.0123456 gives "0.0123" and 123456 gives
// "1.23e+05". The text has a point here; Writer::Approximately puts in the input's mark.
std::string ShownApproximately(double value) {
    char text[32];
    const auto result =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::general, 3);
    // to_chars writes no terminating zero, so the string is built from the two ends.
    return {text, result.ptr};
}

} // namespace zenthra
