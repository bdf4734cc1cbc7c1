#pragma once

#include <zenthra/engine.h>
#include <zenthra/validity.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zenthra {

// The window's repair of the matrix it converts: the box the chosen direction reads (the
// correlations for Corr to Cov, the covariances for Cov to Corr) replaced by the nearest valid
// matrix, found first within the rounding of the values as printed (see RepairWithinRounding),
// a covariance matrix's variances kept.
struct InputRepair {
    // Why nothing was repaired, when nothing was (the boxes stay as they are): the message the
    // conversion would give for the direction, the dimension or the box, or what makes the matrix
    // beyond repair (nan or inf, a variance of 0 or below, a value beyond a million).
    std::string message;
    InputText input = InputText::Correlation; // the box repaired
    std::size_t n = 0;
    bool unchanged = false; // already valid: nothing to do, and `text` is empty
    // The box's new text: the repaired matrix with every digit (rounding could make it invalid
    // again), right-aligned in columns, or as a tab-separated table under the labels the box had.
    // Rows end with CR LF.
    std::string text;
    Rounding rounding = Rounding::Undecided; // Within: every value still rounds to the box's
    std::vector<std::string> labels;
    double largestChange = 0.0;  // of any value, in the box's units
    double smallestBefore = 0.0; // eigenvalue, of the correlations
    double smallestAfter = 0.0;
    std::vector<ChangedPair> changes;  // in the box's units, largest first
    std::vector<ChangedPair> suspects; // not within the rounding: likely mistyped values
    // Of the values as printed in the box (see MatrixText::lastDigits); kExactValue for a pair
    // printed as two values, which the note shows as their mean.
    std::vector<std::int16_t> digits;
};

// Reads the box that the request's direction converts from, as RunConversion reads it, and
// repairs it. Throws UnreadableInput as RunConversion does.
[[nodiscard]] InputRepair RepairInput(const ConversionRequest& request);

// What the repair did, as one line for a person, at most about `characters` long: whether it
// stayed within the printed rounding, the largest change, the smallest eigenvalue before and
// after, and the changed pairs old -> new as many as fit, the rest counted.
[[nodiscard]] std::string RepairNote(const InputRepair& repair, std::size_t characters);

} // namespace zenthra
