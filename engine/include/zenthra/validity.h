#pragma once

#include <zenthra/input_text.h>
#include <zenthra/table.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zenthra {

// Whether a matrix is what it claims to be. A conversion converts any square of numbers; these
// checks say when the numbers cannot be the matrix they were given as (a diagonal of standard
// deviations in a correlation matrix, p-values above the diagonal), and whether the matrix is one
// that structural equation software accepts (positive definite).

// Each kind of fault, with the first cell that shows it (row by row).
enum class Fault {
    NotFinite,             // nan or an infinity in any matrix
    DiagonalNotOne,        // a correlation matrix's diagonal holds something else than 1
    OutOfRange,            // a correlation below -1 or above 1
    Asymmetric,            // (i, j) and (j, i) further apart than their printed decimals explain
    NegativeDeviation,     // a standard deviation below 0
    NegativeVariance,      // a covariance matrix's diagonal value below 0
    ZeroDeviation,         // allowed: the variable is constant, its correlations are undefined
    ZeroVariance,          // the same, for a covariance matrix's diagonal
    CovarianceOfAConstant, // a covariance beside a variance of 0: a constant covaries with nothing
    // A covariance larger than its two variances allow: its correlation would be beyond -1 and 1
    // (pairwise deletion gives such; nearest repairs them).
    CovarianceBeyondVariances,
    NotPositiveDefinite, // only semidefinite or indefinite: allowed, but SEM software refuses it
    PairsAveraged, // (i, j) and (j, i) differ within their printed digits: their mean was used
};

enum class Definiteness {
    PositiveDefinite, // every eigenvalue above 1e-12 of the largest (arithmetic noise)
    Semidefinite,     // the smallest is 0 within that
    Indefinite,       // the smallest is below 0
};

// The extreme eigenvalues of a symmetric matrix and what they make of it.
struct Spectrum {
    double smallest = 0.0;
    double largest = 0.0;
    // The largest eigenvalue in size over the smallest in size (the 2-norm condition number, of
    // an indefinite matrix too); infinity when an eigenvalue is 0 within arithmetic noise.
    double condition = 0.0;
    Definiteness definiteness = Definiteness::PositiveDefinite;
};

// Beside each value, the power of ten of the last digit it was printed with (MatrixText::
// lastDigits, kExactValue for a value no digit printed), or empty when that is not known.
using PrintedDigits = std::span<const std::int16_t>;

struct Finding {
    Fault fault = Fault::NotFinite;
    InputText input = InputText::Correlation;
    std::size_t row = 0; // from 0; for standard deviations, the variable
    std::size_t column = 0;
    double value = 0.0;
    double mirror = 0.0;     // Asymmetric, PairsAveraged: the value at (column, row)
    Spectrum spectrum;       // NotPositiveDefinite
    std::size_t pairs = 0;   // PairsAveraged: how many pairs differ
    double difference = 0.0; // PairsAveraged: the largest difference of a pair
    // One sentence for a person, without the input's name: "row 2, column 2 holds 3, but a
    // correlation matrix has 1 on its diagonal." Rows and columns are counted from 1, and named
    // when the input had labels: "row 2 (Anxiety), column 2 (Anxiety)".
    std::string text;

    // A fault of the numbers themselves: the matrix cannot be what it was given as, so a result
    // from it would hold numbers the person did not mean. The others are notes.
    [[nodiscard]] bool Refuses() const noexcept;
};

// How far apart (i, j) and (j, i) may be and still be one value printed twice, when the digits
// they were printed with are not known: one in the last decimal place the values are printed with
// (the most decimals any value off the diagonal shows in its shortest exact form: a table printed
// to two decimals may differ by 0.01, as two values just either side of a rounding boundary do),
// but nothing for whole numbers; and at least 1e-12 of the largest value, arithmetic noise.
// With the printed digits, each pair has its own allowance: half a unit in the last printed
// digit of each value (whole numbers count as exact), and the same noise.
[[nodiscard]] double SymmetryTolerance(std::span<const double> values, std::size_t n);

// Whether (i, j) and (j, i) are the same value everywhere.
[[nodiscard]] bool IsExactlySymmetric(std::span<const double> values, std::size_t n);

// The checks of one input, n by n values row by row (n values for standard deviations), in the
// order of the Fault list, each fault with its first offending cell. `labels` names the n
// variables or is empty; `digits` are the values' printed digits, or empty. The positive
// definiteness of a matrix is judged only when it is finite and symmetric within its printing; of
// a correlation matrix, also only when its diagonal and range are right. A covariance matrix is
// judged by its correlations, D^-1/2 S D^-1/2, so that its units do not matter (a variance of
// 2.5e9 beside one of 0.0025 is no sign of a singular matrix). A diagonal within a few units in the
// last place of single precision of 1 (1.0000001, 0.99999988) is 1. PairsAveraged is never among
// the checks' findings (see AveragedPairs).
// The sentences quote values as the input wrote them: with their printed digits and `mark`.
[[nodiscard]] std::vector<Finding> CheckCorrelation(std::span<const double> values, std::size_t n,
                                                    const std::vector<std::string>& labels = {},
                                                    PrintedDigits digits = {},
                                                    DecimalMark mark = DecimalMark::Point);
[[nodiscard]] std::vector<Finding> CheckCovariance(std::span<const double> values, std::size_t n,
                                                   const std::vector<std::string>& labels = {},
                                                   PrintedDigits digits = {},
                                                   DecimalMark mark = DecimalMark::Point);

// Of a finite matrix symmetric within its printing but not exactly: the note that each pair that
// differs is taken as its mean, with the first such pair (row by row), how many there are and the
// largest difference. Nothing for an exactly symmetric matrix or one that is not symmetric.
[[nodiscard]] std::optional<Finding> AveragedPairs(std::span<const double> values, std::size_t n,
                                                   InputText input,
                                                   const std::vector<std::string>& labels = {},
                                                   PrintedDigits digits = {},
                                                   DecimalMark mark = DecimalMark::Point);

// The matrix with each pair (i, j), (j, i) replaced by its mean; the diagonal as it was.
[[nodiscard]] std::vector<double> SymmetricMeans(std::span<const double> values, std::size_t n);

// D^-1/2 S D^-1/2 of a covariance matrix: each value over the square roots of its two variances,
// 1 on the diagonal. A variable whose variance is not above 0 keeps its row and column as they are,
// which keeps the signs of the eigenvalues (the scaling is a congruence).
[[nodiscard]] std::vector<double> CorrelationsOf(std::span<const double> values, std::size_t n);
[[nodiscard]] std::vector<Finding> CheckDeviations(std::span<const double> values,
                                                   const std::vector<std::string>& labels = {},
                                                   PrintedDigits digits = {},
                                                   DecimalMark mark = DecimalMark::Point);

// The extreme eigenvalues of a finite matrix's symmetric part, (A + A') / 2: the matrix itself
// when it is symmetric, and the matrix meant when it is so within its printing. With
// `onlyDefiniteness`, a positive definite matrix may be judged by a Cholesky factorisation alone:
// then smallest, largest and condition are 0 and only `definiteness` holds.
[[nodiscard]] Spectrum SpectrumOf(std::span<const double> values, std::size_t n,
                                  bool onlyDefiniteness = false);

// SpectrumOf(CorrelationsOf(values, n), n, onlyDefiniteness), without the correlations held
// beside the working copy that a Cholesky factorisation takes.
[[nodiscard]] Spectrum CorrelationSpectrumOf(std::span<const double> values, std::size_t n,
                                             bool onlyDefiniteness = false);

// The eigenvalues of a finite matrix's symmetric part, largest first.
[[nodiscard]] std::vector<double> Eigenvalues(std::span<const double> values, std::size_t n);

// A number as the findings show it: the shortest text that reads back as the same value.
[[nodiscard]] std::string ShownValue(double value);
// A number as its text printed it: with the decimals its last printed digit gives ("0.80", not
// "0.8"; `lastDigit` as MatrixText::lastDigits holds it) and in `mark` ("0,80"); ShownValue's
// text where the printing is not known.
[[nodiscard]] std::string ShownAsPrinted(double value, std::int16_t lastDigit,
                                         DecimalMark mark = DecimalMark::Point);
// An eigenvalue or a ratio, to three significant digits: "-0.0121", "2.31e-09".
[[nodiscard]] std::string ShownApproximately(double value);

// The nearest correlation matrix in the Frobenius norm, by Newton's method on the dual problem
// (Qi and Sun 2006) with the preconditioner of Borsdorf and Higham (2010): the unique nearest one,
// to the arithmetic's precision, in a handful of iterations at any size.
struct NearestOptions {
    // Every eigenvalue of the result is at least this (0 <= E < 1), and never below the default:
    // 1e-8 of the largest eigenvalue, as R's Matrix::nearPD ends (posd.tol), so that the result
    // is positive definite beyond any rounding.
    std::optional<double> minEigenvalue;
    int maxIterations = 100;
};

struct NearestResult {
    std::vector<double> values; // n by n, row by row, exactly symmetric with 1 on the diagonal
    bool converged = false;
    int iterations = 0;         // Newton iterations; 0 when the matrix was already valid
    double largestChange = 0.0; // of any value, against the input
    double distance = 0.0;      // ||A - X||_F, against the input
    double smallestEigenvalue = 0.0;
    bool unchanged = false; // the input already had 1 on its diagonal, was symmetric and had
                            // every eigenvalue at least the floor: given back as it was
};

// `values` must be finite; an asymmetric matrix is replaced by its symmetric part first, and a
// matrix with 1 on its diagonal whose eigenvalues are all at least the floor is given back as it
// is. Throws std::invalid_argument, naming the cell, when a value is beyond a million in size: the
// repair would be noise. A result that did not converge within the iterations holds no values.
[[nodiscard]] NearestResult NearestCorrelation(std::span<const double> values, std::size_t n,
                                               const NearestOptions& options = {});

// Half a unit in the last digit a value was printed with (see MatrixText::lastDigits): how far the
// value meant may be from the one printed. 0 for a whole number (printed to the units or
// coarser) and for a value no digit printed, which count as exact.
[[nodiscard]] double HalfUnit(std::int16_t lastDigit);

// A pair (row < column) a repair changed: its value before (the mean of the two when they
// differed) and after.
struct ChangedPair {
    std::size_t row = 0;
    std::size_t column = 0;
    double before = 0.0;
    double after = 0.0;
};

// The pairs whose value differs between two n by n matrices (the first taken by the means of its
// pairs), largest change first.
[[nodiscard]] std::vector<ChangedPair> ChangedPairs(std::span<const double> before,
                                                    std::span<const double> after, std::size_t n);

// "Is it only rounding?" A table printed to two decimals stands for every matrix within half a
// unit of each printed value.
enum class Rounding {
    Within,    // a valid correlation matrix rounds to the table: only its rounding made it invalid
    Beyond,    // none does (proved): some value is wrong beyond its rounding
    Undecided, // the search did not settle either way
};

struct RoundingRepair {
    Rounding rounding = Rounding::Undecided;
    // Within: of the positive definite correlation matrices (every eigenvalue at least the floor
    // of NearestOptions) whose values round to the printed ones, the nearest to the input, each
    // value strictly inside its half unit so that it rounds back unambiguously; the input itself
    // when it is already valid. Otherwise: NearestCorrelation's result.
    NearestResult result;
    // Beyond and Undecided: at most five pairs whose change alone restores definiteness most
    // (likely typing or printing errors), most first; `after` is the value that, alone, does so
    // (above 200 variables: the nearest matrix's value).
    std::vector<ChangedPair> suspects;
};

// `values` as for NearestCorrelation; `digits` as MatrixText::lastDigits (empty: every value
// exact). A pair that differs within its printing stands for the values both its printings allow.
// For the correlations of a printed covariance matrix, `deviations` are the n standard deviations
// its variances give, by which each covariance's half unit is divided. Throws as
// NearestCorrelation does.
[[nodiscard]] RoundingRepair RepairWithinRounding(std::span<const double> values, std::size_t n,
                                                  PrintedDigits digits,
                                                  const NearestOptions& options = {},
                                                  std::span<const double> deviations = {});

} // namespace zenthra
