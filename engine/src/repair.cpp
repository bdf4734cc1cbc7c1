/*
 * Reads the matrix typed for a conversion, has it repaired, and writes the result both as text for
 * the input box and as a one-sentence note. The repair itself works on correlations: a covariance
 * matrix is converted first, and the repaired values are multiplied back by the standard
 * deviations while the typed variances stay. A failure leaves RepairInput early with message set,
 * and RepairNote returns that message before it looks at any other field. The printed digits kept
 * from reading serve twice, in the search within the rounding and in the way the note shows
 * values.
 */
#include "zenthra/repair.h"

#include <zenthra/number_text.h>
#include <zenthra/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>

namespace zenthra {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kColumnGap = 3;

// Counts UTF-8 characters rather than bytes by skipping continuation bytes (binary 10xxxxxx), so a
// two-byte letter counts once. It stops as soon as `least` is reached, which keeps the test cheap
// on a long text.
bool HasCharacters(std::string_view text, std::size_t least) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++count >= least) {
            return true;
        }
    }
    return false;
}

// The repaired matrix as the box's text: every digit, right-aligned in columns as a result is
// shown, or a tab-separated table under the box's labels, which the reader takes back as such.
std::string MatrixTextOf(std::span<const double> values, std::size_t n,
                         const std::vector<std::string>& labels) {
    std::string text;
    // The table form needs exactly one label per column. The header starts with a tab, which
    // leaves the corner above the row labels empty, so each label stands over its own column.
    if (labels.size() == n) {
        for (const std::string& label : labels) {
            text += '\t';
            text += label;
        }
        text += kLineEnd;
        for (std::size_t row = 0; row < n; ++row) {
            text += labels[row];
            for (std::size_t column = 0; column < n; ++column) {
                text += '\t';
                AppendDefaultNumberText(text, values[row * n + column]);
            }
            text += kLineEnd;
        }
        return text;
    }
    // A first pass finds the longest number of each column. The padding below subtracts a cell's
    // length from this width in unsigned arithmetic, so both passes must convert numbers to text
    // alike; a cell longer than its width would wrap to an enormous count.
    std::vector<std::size_t> widths(n, 0);
    for (std::size_t i = 0; i < n * n; ++i) {
        widths[i % n] = std::max(widths[i % n], DefaultNumberText(values[i]).size());
    }
    std::string cell;
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t column = 0; column < n; ++column) {
            cell.clear();
            AppendDefaultNumberText(cell, values[row * n + column]);
            text.append(column == 0 ? 0 : kColumnGap, ' ');
            text.append(widths[column] - cell.size(), ' ');
            text += cell;
        }
        text += kLineEnd;
    }
    return text;
}

// A repaired value beside the printed one: two digits beyond the last one printed, so that a
// change within the rounding shows (0.78 -> 0.7812); three significant digits when the printing
// is not known.
std::string ShownBeside(double value, std::int16_t printedDigit) {
    // The digit is the power of ten of the last printed place: -2 for 0.78, which gives 2 - (-2) =
    // 4 decimals. A number printed only to tens or hundreds has a positive one and takes the
    // approximate form, and the lower bound keeps the precision to at most 17 decimals.
    if (printedDigit == kExactValue || printedDigit > 0 || printedDigit < -15) {
        return ShownApproximately(value);
    }
    char text[64];
    const auto result = std::to_chars(std::begin(text), std::end(text), value,
                                      std::chars_format::fixed, 2 - printedDigit);
    return {text, result.ptr};
}

// Turns zero-based indices into the counting a reader uses, with the label in brackets where there
// is one: row 0 labelled "a" and an unlabelled column 2 give "row 1 (a), column 3". The bounds
// test lets the label list be empty or short.
std::string CellName(const std::vector<std::string>& labels, std::size_t row, std::size_t column) {
    const auto named = [&labels](std::size_t i) {
        return i < labels.size() && !labels[i].empty() ? " (" + labels[i] + ")" : std::string();
    };
    return "row " + std::to_string(row + 1) + named(row) + ", column " +
           std::to_string(column + 1) + named(column);
}

// The digits are used only when there is one for each cell; otherwise the value counts as exact,
// and ShownBeside falls back to its approximate form.
std::int16_t DigitOf(const InputRepair& repair, std::size_t n, const ChangedPair& pair) {
    return repair.digits.size() == n * n ? repair.digits[pair.row * n + pair.column] : kExactValue;
}

} // namespace

InputRepair RepairInput(const ConversionRequest& request) {
    InputRepair repair;
    if (request.which != kCorrToCov && request.which != kCovToCorr) {
        repair.message = std::string(messages::kNoDirection);
        return repair;
    }
    const std::optional<std::int64_t> dimension = ReadDimension(request.dimText);
    if (!dimension) {
        repair.message = std::string(messages::kDimension);
        return repair;
    }
    const bool correlation = request.which == kCorrToCov;
    // Set before the text is examined, so that the messages from here on come with the input they
    // concern.
    repair.input = correlation ? InputText::Correlation : InputText::Covariance;
    // A text of fewer than two characters, such as a lone "1", is treated as no matrix at all.
    if (!HasCharacters(correlation ? request.corrText : request.covText, 2)) {
        repair.message =
            std::string(correlation ? messages::kNoCorrelation : messages::kNoCovariance);
        return repair;
    }
    InputMatrix read = ReadRequestInput(request, repair.input, *dimension);
    const auto n = static_cast<std::size_t>(*dimension);
    repair.n = n;
    // Everything below indexes values as row * n + column without further checks, so the shape and
    // the count must both be right before going on.
    if (read.matrix.rows != n || read.matrix.columns != n || read.matrix.values.size() != n * n) {
        repair.message =
            std::string(correlation ? messages::kCorrelationShape : messages::kCovarianceShape);
        return repair;
    }
    const std::vector<double>& values = read.matrix.values;
    // Only the labels and digits are moved out. `values` refers to the numbers still inside
    // `read`, which therefore has to stay in place until the end.
    repair.labels = std::move(read.labels);
    repair.digits = std::move(read.matrix.lastDigits);
    if (!std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) {
        repair.message = "The matrix holds nan or inf: there are no numbers to repair it from.";
        return repair;
    }
    // Both stay empty for a correlation matrix, whose own values are the starting point; nothing
    // below may index them in that case.
    std::vector<double> deviations;
    std::vector<double> correlations;
    if (!correlation) {
        for (std::size_t i = 0; i < n; ++i) {
            // Written as a negated comparison ahead of the square root, so each deviation is above
            // zero and can be divided by.
            if (!(values[i * n + i] > 0.0)) {
                repair.message = "A variance of 0 or below leaves its correlations undefined, "
                                 "and the repair keeps the variances: correct it first.";
                return repair;
            }
            deviations.push_back(std::sqrt(values[i * n + i]));
        }
        correlations = CorrelationsOf(values, n);
    }
    // A view, not a copy: it points into `values` or `correlations`, and is read again for the
    // eigenvalues after the repair.
    const std::span<const double> start =
        correlation ? std::span<const double>(values) : std::span<const double>(correlations);
    RoundingRepair found;
    try {
        found = RepairWithinRounding(start, n, repair.digits, {}, deviations);
    } catch (const std::invalid_argument& error) {
        // Makes the error text stand as a sentence: "row 1, column 2 holds" becomes "Row 1, column
        // 2 holds". Only a plain lower-case first letter is changed. Other kinds of exception pass
        // through to the caller.
        std::string what = error.what();
        if (!what.empty() && what[0] >= 'a' && what[0] <= 'z') {
            what[0] = static_cast<char>(what[0] - 'a' + 'A');
        }
        repair.message = what;
        return repair;
    }
    if (!found.result.converged) {
        repair.message = "The repair did not converge; the matrix is left as it was.";
        return repair;
    }
    repair.rounding = found.rounding;
    // Taking the last eigenvalue as the smallest relies on Eigenvalues listing the largest first.
    // These figures belong to the correlation matrix even when covariances were typed.
    repair.smallestBefore = Eigenvalues(start, n).back();
    repair.smallestAfter = found.result.smallestEigenvalue;
    if (found.result.unchanged) {
        repair.unchanged = true;
        return repair;
    }
    std::vector<double> repaired = std::move(found.result.values);
    // The factor from a correlation back to the typed units: with deviations 2 and 3, a
    // correlation of 0.5 becomes a covariance of 3. For correlation input it is 1, so the suspects
    // below need no separate case.
    const auto scale = [&](std::size_t row, std::size_t column) {
        return correlation ? 1.0 : deviations[row] * deviations[column];
    };
    // Runs only for covariances. The diagonal is copied from the input rather than rebuilt,
    // because squaring a rounded root can miss the variance: sqrt(2) squared gives
    // 2.0000000000000004, which would pass for a change.
    for (std::size_t row = 0; row < n && !correlation; ++row) {
        for (std::size_t column = 0; column < n; ++column) {
            // The deviations multiplied first, so that (i, j) and (j, i) stay exactly equal.
            repaired[row * n + column] = row == column
                                             ? values[row * n + column]
                                             : repaired[row * n + column] * scale(row, column);
        }
    }
    // Measured in the units typed, after the scaling: with deviations 2 and 3, a correlation moved
    // by 0.01 counts as 0.06.
    for (std::size_t i = 0; i < n * n; ++i) {
        repair.largestChange = std::max(repair.largestChange, std::abs(repaired[i] - values[i]));
    }
    repair.changes = ChangedPairs(values, repaired, n);
    for (const ChangedPair& pair : repair.changes) {
        if (values[pair.row * n + pair.column] != values[pair.column * n + pair.row]) {
            repair.digits[pair.row * n + pair.column] = kExactValue; // shown as its mean
        }
    }
    repair.suspects = std::move(found.suspects);
    for (ChangedPair& suspect : repair.suspects) {
        // The value before is taken afresh from the input, so it carries no error from scaling
        // back, while the value after is still a correlation and needs the factor. Typed as 0.5
        // and 0.6 on the two sides, a pair counts as 0.55, which has more digits than either
        // print.
        suspect.before = 0.5 * values[suspect.row * n + suspect.column] +
                         0.5 * values[suspect.column * n + suspect.row];
        suspect.after *= scale(suspect.row, suspect.column);
        if (values[suspect.row * n + suspect.column] != values[suspect.column * n + suspect.row]) {
            repair.digits[suspect.row * n + suspect.column] = kExactValue; // shown as its mean
        }
    }
    repair.text = MatrixTextOf(repaired, n, repair.labels);
    return repair;
}

// The limit governs only the list of changed pairs, and is compared with the length in bytes. The
// opening, the verdict on the rounding and the first pair are written whatever their length.
std::string RepairNote(const InputRepair& repair, std::size_t characters) {
    if (!repair.message.empty()) {
        return repair.message;
    }
    std::string note = "Nearest valid matrix: ";
    if (repair.unchanged) {
        return note + "the matrix is already valid (smallest eigenvalue " +
               ShownApproximately(repair.smallestBefore) + "); nothing changed.";
    }
    const std::size_t n = repair.n;
    switch (repair.rounding) {
    case Rounding::Within:
        note += "within the printed rounding, every value still rounding to the one typed";
        break;
    case Rounding::Beyond:
        note += "beyond the printed rounding: no valid matrix rounds to the table";
        if (!repair.suspects.empty()) {
            // Only the first suspect is named, so the list has to come with the likeliest in
            // front.
            const ChangedPair& likely = repair.suspects.front();
            note += "; likely mistyped: " + CellName(repair.labels, likely.row, likely.column) +
                    " holds " + ShownAsPrinted(likely.before, DigitOf(repair, n, likely)) +
                    ", and " + ShownApproximately(likely.after) + " alone would mend it most";
        }
        break;
    case Rounding::Undecided:
        note += "the search within the printed rounding did not settle, so the nearest of all";
        break;
    }
    note += "; largest change " + ShownApproximately(repair.largestChange) +
            "; smallest eigenvalue " + ShownApproximately(repair.smallestBefore) + " \u2192 " +
            ShownApproximately(repair.smallestAfter) + "; changed: ";
    std::size_t shown = 0;
    for (const ChangedPair& pair : repair.changes) {
        const std::string part = (shown == 0 ? "" : ", ") +
                                 CellName(repair.labels, pair.row, pair.column) + " " +
                                 ShownAsPrinted(pair.before, DigitOf(repair, n, pair)) +
                                 " \u2192 " + ShownBeside(pair.after, DigitOf(repair, n, pair));
        // Space for the closing count is set aside only if pairs would remain after this one. With
        // a limit of 200, a note of 170 and a part of 20, the last pair fits at 190, but an
        // earlier one comes to 214 and ends the list.
        const std::size_t rest = repair.changes.size() - shown - 1;
        const std::size_t counted = rest == 0 ? 0 : 24; // room for "and 9999 more pairs"
        if (shown > 0 && note.size() + part.size() + counted > characters) {
            break;
        }
        note += part;
        ++shown;
    }
    const std::size_t rest = repair.changes.size() - shown;
    if (rest > 0) {
        note += ", and " + std::to_string(rest) + (rest == 1 ? " more pair" : " more pairs");
    }
    return note + ".";
}

} // namespace zenthra
