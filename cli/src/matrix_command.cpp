// zenthra-cli check and nearest: what is wrong with a matrix, and the nearest one that is right.
#include "cli.h"
#include "command.h"
#include "file_error.h"
#include "input_file.h"

#include <zenthra/engine.h>
#include <zenthra/reader.h>
#include <zenthra/table.h>
#include <zenthra/validity.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace zenthra::cli {

namespace {

// The option name alone decides what an input holds; anything other than --corr or --cov falls
// through to standard deviations. KindOf, TextField and ShapeMessage use the same fall-through, so
// a further kind of input has to be added to all four.
InputText TextOf(const Input& input) {
    return input.option == "--corr"  ? InputText::Correlation
           : input.option == "--cov" ? InputText::Covariance
                                     : InputText::StandardDeviations;
}

TableKind KindOf(InputText text) {
    return text == InputText::Correlation  ? TableKind::Correlation
           : text == InputText::Covariance ? TableKind::Matrix
                                           : TableKind::Vector;
}

// Returns a reference into the request, so Read can assign the file's text through it and later
// read the same text back to measure the table.
std::string& TextField(ConversionRequest& request, InputText text) {
    return text == InputText::Correlation  ? request.corrText
           : text == InputText::Covariance ? request.covText
                                           : request.sdText;
}

std::string_view ShapeMessage(InputText text) {
    return text == InputText::Correlation  ? messages::kCorrelationShape
           : text == InputText::Covariance ? messages::kCovarianceShape
                                           : messages::kStandardDeviationShape;
}

// The program ran but turns the matrix down: the line goes to err and the caller returns
// kExitRefused. Bad options and unreadable files go through Fail instead.
int Refused(std::ostream& err, std::string_view line) {
    WriteLine(err, std::string(kProgram) + ": " + std::string(line));
    return kExitRefused;
}

// The inputs as the engine reads them for a conversion.
struct ReadInputs {
    // Both dimensions of the matrix and the length of the deviations: Read returns success only
    // once the tables have been compared with it.
    std::size_t n = 0;
    InputMatrix matrix;
    std::optional<InputMatrix> deviations;
};

// Reads the files and their tables; an exit code, with its message written, when that fails.
std::optional<int> Read(MatrixCommand& command, std::istream& in, std::ostream& err,
                        ReadInputs& read) {
    std::vector<Input*> inputs = {&command.matrix};
    if (command.deviations) {
        inputs.push_back(&*command.deviations);
    }
    // A stream can be read through once, so a second "-" would find nothing left. This is settled
    // before any input is opened.
    if (command.deviations && command.matrix.name == "-" && command.deviations->name == "-") {
        return Fail(err, "standard input can feed only one of --corr and --sd.");
    }
    ConversionRequest request;
    SetDecimalMark(request, command.decimalMark);
    request.largestDimension = kLargestCommandLineDimension;
    try {
        for (Input* input : inputs) {
            // The request holds the one copy of the text, and lets it go once it is read.
            TextField(request, TextOf(*input)) = ReadInput(input->name, in);
            // Separated values are recognised by the file's name, input by input, so a matrix and
            // its deviations may come in different formats.
            if (NamesCsv(input->name)) {
                request.separatedValues.push_back(TextOf(*input));
            }
        }
    } catch (const FileError& error) {
        return Fail(err, error.what());
    }
    const InputText matrix = TextOf(command.matrix);
    // Without --dim the size is counted from the matrix's own text, then turned back into text so
    // that it passes through the same ReadDimension check and limit as a size the user gave. This
    // has to follow the loop above, which fills in the text being measured.
    request.dimText =
        command.dim
            ? *command.dim
            : std::to_string(TableSize(TextField(request, matrix), KindOf(matrix),
                                       OptionsFor(request, matrix), kLargestCommandLineDimension));
    std::vector<Input> shown = {command.matrix};
    if (command.deviations) {
        shown.push_back(*command.deviations);
    }
    // WriteRefusal is also told whether --dim was given, since a size the user stated and one
    // counted from the table can be wrong for different reasons.
    const auto refuse = [&](std::string_view message) {
        return WriteRefusal(err, message, request, shown, command.dim.has_value());
    };
    const std::optional<std::int64_t> n = ReadDimension(request.dimText, request.largestDimension);
    if (!n) {
        return refuse(messages::kDimension);
    }
    read.n = static_cast<std::size_t>(*n);
    // Follows the input being parsed, so that the catch below names the right file: the matrix at
    // first, the deviations once their turn comes.
    const Input* reading = &command.matrix;
    // How the files were read, and what was set aside, is said whether or not they fit.
    const auto notes = [&] {
        // Tested because this can run after the matrix is read but before the deviations are, when
        // a shape mismatch ends the reading early.
        if (read.matrix.reading) {
            WriteReadingNotes(err, *read.matrix.reading, command.matrix);
        }
        if (read.deviations && read.deviations->reading) {
            WriteReadingNotes(err, *read.deviations->reading, *command.deviations);
        }
    };
    try {
        read.matrix = ReadRequestInput(request, matrix, *n);
        // A table can be read without error and still have the wrong shape: 3 rows of 4 values
        // when n is 3 gets this refusal, not a MatrixError.
        if (read.matrix.matrix.rows != read.n || read.matrix.matrix.columns != read.n) {
            notes();
            return refuse(ShapeMessage(matrix));
        }
        if (command.deviations) {
            reading = &*command.deviations;
            // The matrix must be read first, because it is handed over here as the table the
            // deviations stand beside.
            read.deviations =
                ReadBeside(request, InputText::StandardDeviations, *n, read.matrix, matrix);
            if (read.deviations->matrix.rows != read.n || read.deviations->matrix.columns != 1) {
                notes();
                return refuse(messages::kStandardDeviationShape);
            }
        }
    } catch (const MatrixError& error) {
        return Fail(err, Shown(*reading) + ": " + error.what());
    }
    notes();
    return std::nullopt;
}

std::string Line(std::string_view name, std::string_view value) {
    std::string line(name);
    line += ':';
    // Values start in column 21, or one space after a longer name. "matrix:" is 7 characters and
    // gets 14 spaces; "standard deviations:" is 20 and gets exactly one.
    line.resize(std::max<std::size_t>(line.size() + 1, 21), ' ');
    return line + std::string(value);
}

// "from -0.32 to 0.95", or the one value they all hold, of the finite values picked.
template <typename Pick>
std::string Range(std::span<const double> values, std::size_t n, const Pick& pick) {
    // Starting at plus and minus infinity makes low > high hold exactly when no finite value was
    // picked, so no separate flag is needed.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The values lie row by row, so with n = 3 index 5 is row 1, column 2. NaN and infinities
        // are skipped here; Report mentions them in its own lines.
        if (pick(i / n, i % n) && std::isfinite(values[i])) {
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
        }
    }
    if (low > high) {
        return "no finite value";
    }
    return low == high ? "all " + ShownValue(low)
                       : "from " + ShownValue(low) + " to " + ShownValue(high);
}

bool Has(const std::vector<Finding>& findings, Fault fault) {
    return std::any_of(findings.begin(), findings.end(),
                       [fault](const Finding& finding) { return finding.fault == fault; });
}

// The check's report; returns whether the matrix is a valid positive definite one.
bool Report(std::ostream& out, const MatrixCommand& command, const ReadInputs& read) {
    // These locals are mostly views into read and command, which must outlive them; nothing in
    // this function changes the table.
    const bool correlation = TextOf(command.matrix) == InputText::Correlation;
    const std::size_t n = read.n;
    const std::span<const double> values = read.matrix.matrix.values;
    const std::vector<std::string>& labels = read.matrix.labels;
    const PrintedDigits digits = read.matrix.matrix.lastDigits;
    std::vector<Finding> findings =
        correlation ? CheckCorrelation(values, n, labels, digits, read.matrix.mark)
                    : CheckCovariance(values, n, labels, digits, read.matrix.mark);
    if (read.deviations) {
        std::vector<Finding> more =
            CheckDeviations(read.deviations->matrix.values, labels,
                            read.deviations->matrix.lastDigits, read.deviations->mark);
        // Joined to the matrix's findings, so a bad standard deviation also makes the verdict "no"
        // and changes the exit code, even when the matrix itself has no problem.
        findings.insert(findings.end(), more.begin(), more.end());
    }
    std::vector<std::string> lines;
    lines.push_back(Line("matrix", std::to_string(n) + " by " + std::to_string(n) +
                                       (correlation ? " correlation" : " covariance") +
                                       " matrix, " + Shown(command.matrix)));
    const bool finite = std::all_of(values.begin(), values.end(),
                                    [](double value) { return std::isfinite(value); });
    const bool symmetric = !Has(findings, Fault::Asymmetric);
    // Decided in order: values that are not finite rule out a judgement, exact symmetry is a plain
    // yes, and pairs that AveragedPairs accepts as differing only in their printed digits are a
    // qualified yes. Whatever is left keeps this "no".
    std::string symmetry = "no";
    if (!finite) {
        symmetry = "not judged: the matrix holds nan or inf";
    } else if (IsExactlySymmetric(values, n)) {
        symmetry = "yes";
    } else if (const std::optional<Finding> averaged = AveragedPairs(
                   values, n, TextOf(command.matrix), labels, digits, read.matrix.mark)) {
        symmetry =
            "yes, within the digits printed (" +
            (averaged->pairs == 1 ? std::string("1 pair differs, by ")
                                  : std::to_string(averaged->pairs) + " pairs differ, by up to ") +
            ShownApproximately(averaged->difference) + "; conversions take each such pair's mean)";
    }
    lines.push_back(Line("symmetric", symmetry));
    lines.push_back(Line(correlation ? "diagonal" : "variances",
                         Range(values, n, [](std::size_t r, std::size_t c) { return r == c; })));
    lines.push_back(Line("off the diagonal",
                         Range(values, n, [](std::size_t r, std::size_t c) { return r != c; })));
    // Eigenvalues are computed only for finite, symmetric input. Symmetric here means that no
    // Asymmetric finding was made, so a matrix whose pairs differ within the printed digits still
    // gets its spectrum.
    if (finite && symmetric) {
        if (!correlation) {
            lines.push_back(Line("eigenvalues of", "its correlations, each covariance over the two "
                                                   "standard deviations (whatever the units)"));
        }
        // A covariance matrix is judged through its correlations. Recording one variable in grams
        // instead of kilograms multiplies its covariances by 1000 but leaves these eigenvalues as
        // they were, rounding apart.
        const Spectrum spectrum =
            correlation ? SpectrumOf(values, n) : CorrelationSpectrumOf(values, n);
        lines.push_back(Line("smallest eigenvalue", ShownApproximately(spectrum.smallest)));
        lines.push_back(Line("largest eigenvalue", ShownApproximately(spectrum.largest)));
        // An infinite condition number is written as a word and kept away from the number
        // formatter.
        lines.push_back(Line("condition number", std::isinf(spectrum.condition)
                                                     ? std::string("infinite")
                                                     : ShownApproximately(spectrum.condition)));
        lines.push_back(
            Line("positive definite",
                 spectrum.definiteness == Definiteness::PositiveDefinite ? "yes"
                 : spectrum.definiteness == Definiteness::Semidefinite
                     ? "no, only semidefinite (structural equation software will refuse it)"
                     : "no, indefinite (structural equation software will refuse it)"));
    } else {
        // Not finite is named ahead of not symmetric: a matrix with both problems gives nan or inf
        // as the reason, matching the symmetry line above.
        lines.push_back(Line("positive definite", finite ? "not judged: the matrix is not symmetric"
                                                         : "not judged: the matrix holds nan or "
                                                           "inf"));
    }
    if (read.deviations) {
        // Passing 1 as the row length makes each deviation its own row, and the picker takes them
        // all.
        lines.push_back(
            Line("standard deviations", Range(read.deviations->matrix.values, 1,
                                              [](std::size_t, std::size_t) { return true; })));
    }
    // command.deviations is dereferenced on the word of finding.input alone, so a finding may
    // carry StandardDeviations only when --sd was given.
    for (const Finding& finding : findings) {
        lines.push_back(Line("problem", (finding.input == InputText::StandardDeviations
                                             ? Shown(*command.deviations)
                                             : Shown(command.matrix)) +
                                            ": " + finding.text));
    }
    // The verdict rests on the findings, not on the spectrum printed above. Any finding at all,
    // even one about the deviations, makes it "no".
    lines.push_back(Line("valid", findings.empty() ? "yes, positive definite" : "no"));
    for (const std::string& line : lines) {
        WriteLine(out, line);
    }
    return findings.empty();
}

// --min-eigenvalue as given: a number from 0 up to 1 (the eigenvalues of a correlation matrix
// average 1, so only the identity has them all at 1).
std::optional<int> ParseMinEigenvalue(const std::string& text, std::ostream& err,
                                      NearestOptions& options) {
    // Empty text means the option was not given. The minimum then stays unset, which Nearest later
    // tells apart from an explicit 0 when it words its note.
    if (text.empty()) {
        return std::nullopt;
    }
    const std::optional<double> value = ParseNumber(TrimBlanks(text));
    // Written as a negated range so that NaN, for which both comparisons are false, is refused as
    // well. 0 passes and 1 does not.
    if (!value || !(*value >= 0.0 && *value < 1.0)) {
        return Fail(err, "--min-eigenvalue takes a number from 0 up to (not including) 1, "
                         "written with a point: \"" +
                             text + "\" is not one (see \"" + kProgram + " nearest --help\")");
    }
    // Set only after the range check, so a refused value leaves the options as they were.
    options.minEigenvalue = *value;
    return std::nullopt;
}

// "row 3 (Stress), column 7 (Sleep)".
std::string CellName(const std::vector<std::string>& labels, std::size_t row, std::size_t column) {
    // The labels may be absent, shorter than the matrix or blank in places; such a row or column
    // is shown by its number alone.
    const auto named = [&labels](std::size_t i) {
        return i < labels.size() && !labels[i].empty() ? " (" + labels[i] + ")" : std::string();
    };
    // Indices count from 0 in the code and from 1 in messages: (2, 6) is shown as row 3, column 7.
    return "row " + std::to_string(row + 1) + named(row) + ", column " +
           std::to_string(column + 1) + named(column);
}

// What the search within the rounding found: the table is valid but for its rounding, or not,
// and then the values most likely mistyped.
void WriteRoundingNote(std::ostream& err, const MatrixCommand& command, const ReadInputs& read,
                       const RoundingRepair& repair, const std::vector<double>& deviations) {
    const bool correlation = TextOf(command.matrix) == InputText::Correlation;
    const std::string kind = correlation ? "correlation" : "covariance";
    std::string note = std::string(kProgram) + ": note: ";
    switch (repair.rounding) {
    case Rounding::Within:
        note += "only rounding: a valid " + kind +
                " matrix rounds to every value printed (each within half a unit of its last "
                "digit), so the table is valid and only its rounding made it invalid; written: "
                "the nearest such matrix.";
        break;
    case Rounding::Beyond:
    case Rounding::Undecided: {
        note += repair.rounding == Rounding::Beyond
                    ? "not only rounding: no positive definite " + kind +
                          " matrix rounds to the values printed. "
                    : "the search within the rounding did not settle either way. ";
        note += "The values whose change restores definiteness most (likely typing or printing "
                "errors):";
        const std::size_t n = read.n;
        const std::span<const double> values = read.matrix.matrix.values;
        const PrintedDigits digits = read.matrix.matrix.lastDigits;
        for (const ChangedPair& pair : repair.suspects) {
            // The suspects' new values are correlations, so for a covariance they are scaled back
            // by both deviations: 0.3 with deviations 2 and 5 is shown as 3.
            const double scale = correlation ? 1.0 : deviations[pair.row] * deviations[pair.column];
            const std::size_t at = pair.row * n + pair.column;
            // The mean of the two mirrored cells, each halved before adding so that two very large
            // values cannot overflow in the sum. 0.90 and 0.91 give 0.905, which neither cell
            // printed, hence the choice of digit below.
            const double before = 0.5 * values[at] + 0.5 * values[pair.column * n + pair.row];
            // As the table printed it ("0.90"), where both halves of the pair agree.
            const std::int16_t digit =
                digits.size() == n * n && values[at] == values[pair.column * n + pair.row]
                    ? digits[at]
                    : kExactValue;
            note += " " + CellName(read.matrix.labels, pair.row, pair.column) + " holds " +
                    ShownAsPrinted(before, digit, read.matrix.mark) + " (" +
                    ShownApproximately(pair.after * scale) + " alone would restore it most);";
        }
        // Each suspect ends in a semicolon, and the last one becomes the full stop. With no
        // suspects it is the colon of the introduction that gets replaced.
        note.back() = '.';
        note += " Written: the nearest " + kind + " matrix.";
        break;
    }
    }
    WriteLine(err, note);
}

// Works in correlation units throughout: check the input, turn a covariance into correlations,
// repair those, scale back with the original variances, check the result, and only then write. The
// matrix goes to out or to the export, and all remarks go to err, so piped output holds nothing
// but the matrix.
int Nearest(MatrixCommand& command, std::ostream& out, std::ostream& err, const ReadInputs& read,
            const NearestOptions& options) {
    const bool correlation = TextOf(command.matrix) == InputText::Correlation;
    const std::size_t n = read.n;
    const std::span<const double> values = read.matrix.matrix.values;
    const std::vector<std::string>& labels = read.matrix.labels;
    const PrintedDigits digits = read.matrix.matrix.lastDigits;
    const std::vector<Finding> findings =
        correlation ? CheckCorrelation(values, n, labels, digits, read.matrix.mark)
                    : CheckCovariance(values, n, labels, digits, read.matrix.mark);
    // Refused whatever --force says: nothing to compute with.
    const auto impossible = [correlation](const Finding& finding) {
        return finding.fault == Fault::NotFinite ||
               (!correlation &&
                (finding.fault == Fault::NegativeVariance || finding.fault == Fault::ZeroVariance));
    };
    // A covariance beyond its variances (as pairwise deletion gives) is what the repair mends.
    const auto repairable = [](const Finding& finding) {
        return finding.fault == Fault::CovarianceBeyondVariances;
    };
    // Two grounds for refusing: faults that leave nothing to compute with, which --force cannot
    // lift, and other refusing faults, which it can. A covariance too large for its variances
    // counts as neither, so it is repaired without --force.
    const bool refuse = std::any_of(findings.begin(), findings.end(), impossible) ||
                        (!command.force &&
                         std::any_of(findings.begin(), findings.end(), [&](const Finding& finding) {
                             return finding.Refuses() && !repairable(finding);
                         }));
    for (const Finding& finding : findings) {
        // A refusal lists the faults that refuse. Otherwise the findings appear as notes, except
        // the lack of positive definiteness, which is what this command is run to repair.
        if (refuse ? finding.Refuses() || impossible(finding)
                   : finding.fault != Fault::NotPositiveDefinite) {
            WriteLine(err, std::string(kProgram) + ": " + (refuse ? "" : "note: ") +
                               Shown(command.matrix) + ": " + finding.text);
        }
    }
    if (refuse) {
        // An impossible fault outranks the rest when the reason is chosen, so the advice to use
        // --force appears only where --force would help.
        return Refused(err, std::any_of(findings.begin(), findings.end(), impossible)
                                ? (correlation ? "nothing written: the nearest matrix needs a "
                                                 "finite number in every cell."
                                               : "nothing written: the nearest covariance keeps "
                                                 "the variances and repairs the correlations, "
                                                 "which need finite variances above 0.")
                                : "nothing written; correct the input, or repair it as it is "
                                  "with --force.");
    }

    // All ones for a correlation matrix, so scaling by them changes nothing.
    std::vector<double> deviations(n, 1.0);
    std::vector<double> correlations; // of a covariance matrix
    if (!correlation) {
        for (std::size_t i = 0; i < n; ++i) {
            // Needs variances above 0, which is why this comes after the refusal for negative and
            // zero ones. A variance of 4 gives a deviation of 2.
            deviations[i] = std::sqrt(values[i * n + i]);
        }
        correlations = CorrelationsOf(values, n);
    }
    // A view, not a copy: correlations is declared outside the if above so that it still exists
    // while the repair reads from it.
    const std::span<const double> start = correlation ? values : correlations;
    RoundingRepair repair;
    try {
        if (command.withinRounding) {
            // The deviations let the search relate the digits printed for covariances to the
            // correlations it works on. A correlation matrix needs no such scale and passes an
            // empty span.
            repair = RepairWithinRounding(start, n, digits, options,
                                          correlation ? std::span<const double>() : deviations);
        } else {
            // Only the result is filled in here; repair.rounding keeps its initial value, so later
            // code must test command.withinRounding before relying on it.
            repair.result = NearestCorrelation(start, n, options);
        }
    } catch (const std::invalid_argument& error) {
        return Refused(err, "nothing written: " + Shown(command.matrix) + ": " + error.what());
    }
    NearestResult& result = repair.result;
    // An unfinished search still leaves values in the result, but they are dropped: nothing is
    // written unless it converged.
    if (!result.converged) {
        return Refused(err, "nothing written: no convergence in " +
                                std::to_string(result.iterations) + " iterations.");
    }
    double largestChange = result.largestChange;
    if (result.unchanged) {
        // Copies the input itself back. Dividing a covariance by its deviations and multiplying
        // again could alter last digits of a matrix that is reported as unchanged.
        result.values.assign(values.begin(), values.end());
    } else if (!correlation) {
        // The library's figure is in correlations, so it is measured afresh in covariance units.
        // With deviations 2 and 5, a correlation moved from 0.9 to 0.8 is a covariance moved from
        // 9 to 8, a change of 1, not 0.1.
        largestChange = 0.0;
        for (std::size_t i = 0; i < n * n; ++i) {
            const std::size_t row = i / n;
            const std::size_t column = i % n;
            // The deviations multiplied first, so that (i, j) and (j, i) stay exactly equal.
            result.values[i] = row == column
                                   ? values[i]
                                   : result.values[i] * (deviations[row] * deviations[column]);
            largestChange = std::max(largestChange, std::abs(result.values[i] - values[i]));
        }
    }
    // What is written must be what it says: checked as check checks it, the floor asked too.
    const std::vector<Finding> after =
        correlation ? CheckCorrelation(result.values, n) : CheckCovariance(result.values, n);
    // Without --min-eigenvalue the floor is 0, so a smallest eigenvalue below zero is still
    // refused.
    const double floor = options.minEigenvalue.value_or(0.0);
    if (!after.empty() || result.smallestEigenvalue < floor) {
        return Refused(err, "nothing written: the repaired matrix failed its own check (" +
                                (after.empty() ? "smallest eigenvalue " +
                                                     ShownApproximately(result.smallestEigenvalue)
                                               : after.front().text) +
                                "); please report this with the input.");
    }
    // Asked of the input values, not the repaired ones, and said only once the result has passed
    // its check, so a refused run does not mention averaging.
    if (const std::optional<Finding> averaged =
            AveragedPairs(values, n, TextOf(command.matrix), labels, digits, read.matrix.mark)) {
        WriteLine(err, std::string(kProgram) + ": note: " + Shown(command.matrix) + ": " +
                           averaged->text);
    }
    if (command.exported) {
        ExportMatrix matrix;
        matrix.correlation = correlation;
        matrix.n = n;
        matrix.values = result.values;
        matrix.labels = labels;
        // A failed export returns its own code at once, and none of the closing notes, which speak
        // of a matrix written, are shown.
        if (const int written = WriteExport(*command.exported, std::move(matrix), out, err);
            written != kExitSuccess) {
            return written;
        }
    } else {
        WriteExactMatrix(out, result.values, n, labels, command.format);
    }
    // Buffered output can fail as late as the flush, so the result is confirmed here before any
    // note calls the matrix written.
    const int code = ExitCodeAfterFlush(out, err);
    if (code != kExitSuccess) {
        return code;
    }
    const std::string smallest = "the smallest eigenvalue" +
                                 std::string(correlation ? "" : " of its correlations") + " is " +
                                 ShownApproximately(result.smallestEigenvalue);
    // Returns before the rounding note, because a matrix that needed no repair has no suspects to
    // report.
    if (result.unchanged) {
        WriteLine(err, std::string(kProgram) + ": note: the matrix is already a valid " +
                           (correlation ? "correlation" : "covariance") + " matrix" +
                           (options.minEigenvalue
                                ? ", with every eigenvalue" +
                                      std::string(correlation ? "" : " of its correlations") +
                                      " at least " + ShownApproximately(floor)
                                : std::string()) +
                           ": written unchanged; " + smallest + ".");
        return kExitSuccess;
    }
    // Only a search that succeeded within the rounding is credited to it. Any other outcome wrote
    // the ordinary nearest matrix, so the wording and the name of the method below change
    // together.
    const bool within = command.withinRounding && repair.rounding == Rounding::Within;
    if (command.withinRounding) {
        WriteRoundingNote(err, command, read, repair, deviations);
    }
    const std::string what =
        std::string(within        ? "the nearest matrix within the rounding"
                    : correlation ? "the nearest correlation matrix"
                                  : "the nearest covariance matrix with the same variances");
    const std::string method =
        within ? " iterations of alternating projections" : " Newton iterations";
    // The count reads naturally in each case: none needed, or "after 1 Newton iteration", where
    // the final "s" is cut from the method's name, or "after 5 Newton iterations".
    WriteLine(err, std::string(kProgram) + ": note: " + what + ", " +
                       (result.iterations == 0
                            ? std::string("with no iteration needed")
                            : "after " + std::to_string(result.iterations) +
                                  (result.iterations == 1 ? method.substr(0, method.size() - 1)
                                                          : method)) +
                       "; the largest change of any value is " + ShownApproximately(largestChange) +
                       "; " + smallest + ".");
    return kExitSuccess;
}

} // namespace

int RunMatrixCommand(MatrixCommand& command, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    NearestOptions options;
    // Checked before any file is opened, so a mistyped number fails at once and leaves standard
    // input unread. Here and for Read below, an empty optional means success and a value is the
    // exit code to return.
    if (const auto failed = ParseMinEigenvalue(command.minEigenvalue, err, options)) {
        return *failed;
    }
    ReadInputs read;
    if (const auto failed = Read(command, in, err, read)) {
        return *failed;
    }
    if (command.nearest) {
        return Nearest(command, out, err, read, options);
    }
    const bool valid = Report(out, command, read);
    const int code = ExitCodeAfterFlush(out, err);
    // A failed write outranks the verdict: a script must not take an incomplete report for a
    // judgement. Otherwise an invalid matrix gives kExitRefused, so the exit code alone answers
    // the check.
    return code != kExitSuccess ? code : valid ? kExitSuccess : kExitRefused;
}

} // namespace zenthra::cli
