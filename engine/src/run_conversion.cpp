#include "conversions.h"
#include "zenthra/engine.h"

#include <zenthra/reader.h>
#include <zenthra/table.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <vector>

namespace zenthra {

namespace {

constexpr double kMinDimension = 2.0;
constexpr std::size_t kMinDataCharacters = 2;

// The text without the white space around it: blanks as the matrix reader knows them (space,
// tab, no-break space), line ends, and the two other white-space controls (VT, FF).
std::string_view Trim(std::string_view text) {
    auto isLineSpace = [](char c) { return c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    for (;;) {
        text = TrimBlanks(text);
        if (!text.empty() && isLineSpace(text.front())) {
            text.remove_prefix(1);
        } else if (!text.empty() && isLineSpace(text.back())) {
            text.remove_suffix(1);
        } else {
            return text;
        }
    }
}

// The value of the decimal number at the start of the text, 0 when it does not begin with one
// ("7abc" is 7, "2.9" is 2.9, "abc", "inf" and "" are 0).
double LeadingNumber(std::string_view text) {
    std::size_t start = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        start = 1;
    }
    const bool digitFollows = start < text.size() && (text[start] >= '0' && text[start] <= '9');
    const bool pointThenDigit = start + 1 < text.size() && text[start] == '.' &&
                                text[start + 1] >= '0' && text[start + 1] <= '9';
    if (!digitFollows && !pointThenDigit) {
        return 0.0; // also keeps from_chars from reading "inf" or "nan"
    }
    double value = 0.0;
    const char* begin = text.data() + start;
    const auto result =
        std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        return 1e300; // an absurdly long number is out of range whichever way it is read
    }
    return (start == 1 && text[0] == '-') ? -value : value;
}

// Whether the text holds at least `least` characters (UTF-8 continuation bytes belong to the
// character before them); looks no further than it must.
bool HasCharacters(std::string_view text, std::size_t least) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++count >= least) {
            return true;
        }
    }
    return count >= least;
}

ConversionOutcome Refuse(std::string_view message, FocusBox focus) {
    ConversionOutcome outcome;
    outcome.message = std::string(message);
    outcome.focusBox = focus;
    return outcome;
}

// A refusal after texts were read: how they were read goes with it, for a caller that says what it
// set aside in a table of another shape.
ConversionOutcome RefuseRead(ConversionOutcome read, std::string_view message) {
    ConversionOutcome outcome = Refuse(message, FocusBox::None);
    outcome.readings = std::move(read.readings);
    return outcome;
}

// The result, with what the inputs were read as.
ConversionOutcome Result(ConversionOutcome read, ResultBox box, std::string text) {
    read.resultBox = box;
    read.resultText = std::move(text);
    return read;
}

// One of the request's texts as read: notes the printed forms it met and the labels it carried in
// `outcome`, and keeps the digits its values were printed with in `digits` when asked.
Matrix Kept(InputMatrix read, ConversionOutcome& outcome,
            std::vector<std::int16_t>* digits = nullptr, DecimalMark* mark = nullptr) {
    if (mark != nullptr) {
        *mark = read.mark;
    }
    if (read.reading) {
        outcome.readings.push_back(std::move(*read.reading));
    }
    if (outcome.labels.empty()) {
        outcome.labels = std::move(read.labels);
    }
    if (digits != nullptr) {
        *digits = std::move(read.matrix.lastDigits);
    }
    return Matrix::Of(std::move(read.matrix));
}

// Reads one of the request's texts: see Kept.
Matrix ReadInput(const ConversionRequest& request, InputText input, std::int64_t n,
                 ConversionOutcome& outcome, std::vector<std::int16_t>* digits = nullptr,
                 DecimalMark* mark = nullptr) {
    return Kept(ReadRequestInput(request, input, n), outcome, digits, mark);
}

bool HasShape(const MatrixText& matrix, std::int64_t rows, std::int64_t columns) {
    return matrix.rows == static_cast<std::size_t>(rows) &&
           matrix.columns == static_cast<std::size_t>(columns);
}

// What a conversion notes of its input. A singular matrix (only semidefinite) is left to check:
// it is what a correct covariance matrix with a redundant variable is (a total beside its items,
// or the help's first example), so a conversion says nothing of it; an indefinite one no data can
// give.
std::vector<Finding> ConversionFindings(std::vector<Finding> findings) {
    std::erase_if(findings, [](const Finding& finding) {
        return finding.fault == Fault::NotPositiveDefinite &&
               finding.spectrum.definiteness == Definiteness::Semidefinite;
    });
    return findings;
}

bool HasShape(const Matrix& matrix, std::int64_t rows, std::int64_t columns) {
    return NumRows(matrix) == rows && NumColumns(matrix) == columns;
}

// When the pairs of the matrix read differ only within the digits they are printed with, the
// matrix of their means, which a conversion converts so that its result is symmetric; that is
// noted in `findings`. Nothing otherwise: the matrix read is converted.
std::optional<Matrix> Averaged(const Matrix& read, std::int64_t n, InputText input,
                               const std::vector<std::string>& labels,
                               const std::vector<std::int16_t>& digits, DecimalMark mark,
                               std::vector<Finding>& findings) {
    const auto size = static_cast<std::size_t>(n);
    std::optional<Finding> averaged =
        AveragedPairs(read.Values(), size, input, labels, digits, mark);
    if (!averaged) {
        return std::nullopt;
    }
    findings.push_back(std::move(*averaged));
    MatrixText means;
    means.rows = size;
    means.columns = size;
    means.values = SymmetricMeans(read.Values(), size);
    return Matrix::Of(std::move(means));
}

ConversionOutcome CorrToCov(const ConversionRequest& request, std::int64_t n) {
    if (!HasCharacters(request.corrText, kMinDataCharacters)) {
        return Refuse(messages::kNoCorrelation, FocusBox::corrFld);
    }
    ConversionOutcome read;
    std::vector<std::int16_t> digits;
    InputMatrix correlationRead = ReadRequestInput(request, InputText::Correlation, n);
    if (!HasShape(correlationRead.matrix, n, n)) {
        Kept(std::move(correlationRead), read);
        return RefuseRead(std::move(read), messages::kCorrelationShape);
    }
    if (!HasCharacters(request.sdText, kMinDataCharacters)) {
        return Refuse(messages::kNoStandardDeviations, FocusBox::None);
    }
    InputMatrix deviationsRead = ReadBeside(request, InputText::StandardDeviations, n,
                                            correlationRead, InputText::Correlation);
    DecimalMark mark = DecimalMark::Point;
    const Matrix correlation = Kept(std::move(correlationRead), read, &digits, &mark);
    std::vector<std::int16_t> deviationDigits;
    const Matrix deviations = Kept(std::move(deviationsRead), read, &deviationDigits);
    if (!HasShape(deviations, n, 1)) {
        return RefuseRead(std::move(read), messages::kStandardDeviationShape);
    }
    const auto size = static_cast<std::size_t>(n);
    std::vector<Finding> findings =
        ConversionFindings(CheckCorrelation(correlation.Values(), size, read.labels, digits, mark));
    std::vector<Finding> more =
        CheckDeviations(deviations.Values().first(size), read.labels, deviationDigits, mark);
    std::move(more.begin(), more.end(), std::back_inserter(findings));
    const std::optional<Matrix> means =
        Averaged(correlation, n, InputText::Correlation, read.labels, digits, mark, findings);
    std::vector<double> exact;
    ConversionOutcome outcome =
        Result(std::move(read), ResultBox::covFld,
               CorrelationToCovariance(means ? *means : correlation, deviations, n,
                                       request.keepExact ? &exact : nullptr));
    outcome.findings = std::move(findings);
    if (request.keepExact) {
        outcome.exactValues = std::move(exact);
        outcome.deviations.assign(deviations.Values().begin(),
                                  deviations.Values().begin() + static_cast<long>(size));
    }
    return outcome;
}

ConversionOutcome CovToCorr(const ConversionRequest& request, std::int64_t n) {
    if (!HasCharacters(request.covText, kMinDataCharacters)) {
        return Refuse(messages::kNoCovariance, FocusBox::covFld);
    }
    ConversionOutcome read;
    std::vector<std::int16_t> digits;
    DecimalMark mark = DecimalMark::Point;
    const Matrix covariance = ReadInput(request, InputText::Covariance, n, read, &digits, &mark);
    if (!HasShape(covariance, n, n)) {
        return RefuseRead(std::move(read), messages::kCovarianceShape);
    }
    std::vector<Finding> findings = ConversionFindings(CheckCovariance(
        covariance.Values(), static_cast<std::size_t>(n), read.labels, digits, mark));
    const std::optional<Matrix> means =
        Averaged(covariance, n, InputText::Covariance, read.labels, digits, mark, findings);
    std::vector<double> exact;
    const Matrix& converted = means ? *means : covariance;
    ConversionOutcome outcome =
        Result(std::move(read), ResultBox::corrFld,
               CovarianceToCorrelation(converted, n, request.keepExact ? &exact : nullptr));
    outcome.findings = std::move(findings);
    if (request.keepExact) {
        outcome.exactValues = std::move(exact);
        const auto size = static_cast<std::size_t>(n);
        for (std::size_t i = 0; i < size; ++i) {
            outcome.deviations.push_back(std::sqrt(converted.Values()[i * size + i]));
        }
    }
    return outcome;
}

} // namespace

InputMatrix ReadRequestInput(const ConversionRequest& request, InputText input, std::int64_t n,
                             const InputMatrix* beside) {
    const TableKind kind = input == InputText::Correlation  ? TableKind::Correlation
                           : input == InputText::Covariance ? TableKind::Matrix
                                                            : TableKind::Vector;
    const std::string& text = input == InputText::Correlation  ? request.corrText
                              : input == InputText::Covariance ? request.covText
                                                               : request.sdText;
    TableReading reading;
    TableOptions options = OptionsFor(request, input);
    if (beside != nullptr) {
        options.callMark = beside->shownMark;
        options.callMarkShownBy = beside->shownBy;
    }
    try {
        reading = ReadTable(text, static_cast<std::size_t>(n), kind, options);
    } catch (const MatrixError& error) {
        throw UnreadableInput(input, error);
    }
    InputMatrix read;
    read.shownMark = reading.shownMark;
    read.shownBy = reading.shownBy;
    read.mark = reading.mark;
    if (reading.forms != 0 || !reading.markNote.empty()) {
        read.reading = InputReading{
            input, reading.forms, std::move(reading.setAside), std::move(reading.markNote), {}};
    }
    const auto size = static_cast<std::size_t>(n);
    // The header's names, unless it only numbers the columns ("1 2 3") beside the rows' names.
    const bool numbered = std::all_of(
        reading.columnLabels.begin(), reading.columnLabels.end(), [](const std::string& label) {
            return !label.empty() && label.find_first_not_of("0123456789") == std::string::npos;
        });
    // A header whose names are not the rows' ("Anx Dep Age" over rows "Anxiety Depression Age",
    // or another table's): the rows name their own values, and the note says so.
    std::string labelsNote;
    // Names are the same variable's where one holds the other ("Anxiety" and "1. Anxiety score",
    // "Anx" and "Anxiety"), whatever the case.
    const auto same = [](std::string one, std::string other) {
        for (std::string* name : {&one, &other}) {
            for (char& c : *name) {
                c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            }
        }
        return one.find(other) != std::string::npos || other.find(one) != std::string::npos;
    };
    const bool differ = !numbered && reading.columnLabels.size() == size &&
                        reading.rowLabels.size() == size &&
                        !std::equal(reading.columnLabels.begin(), reading.columnLabels.end(),
                                    reading.rowLabels.begin(), same);
    if (differ) {
        const auto listed = [](const std::vector<std::string>& names) {
            std::string list;
            for (const std::string& name : names) {
                list += (list.empty() ? "" : ", ") + name;
            }
            return list;
        };
        labelsNote = "the header names " + listed(reading.columnLabels) + ", the rows " +
                     listed(reading.rowLabels) + ": the rows' names were taken.";
    }
    auto* first = numbered || differ ? &reading.rowLabels : &reading.columnLabels;
    auto* second = numbered || differ ? &reading.columnLabels : &reading.rowLabels;
    for (auto* labels : {first, second}) {
        if (read.labels.empty() && kind != TableKind::Vector && labels->size() == size) {
            read.labels = std::move(*labels);
        }
    }
    if (differ && kind != TableKind::Vector) {
        if (!read.reading) {
            read.reading = InputReading{input, reading.forms, {}, {}, {}};
        }
        read.reading->labelsNote = std::move(labelsNote);
    }
    read.matrix = std::move(reading.matrix);
    return read;
}

InputMatrix ReadBeside(const ConversionRequest& request, InputText input, std::int64_t n,
                       InputMatrix& first, InputText firstInput) {
    InputMatrix read = ReadRequestInput(request, input, n, &first);
    const auto refuseTwoMarks = [&] {
        if (!first.shownMark || !read.shownMark || *first.shownMark == *read.shownMark) {
            return;
        }
        const auto mark = [](DecimalMark shown) {
            return shown == DecimalMark::Point ? "a decimal point" : "a decimal comma";
        };
        std::string other(InputName(firstInput));
        other[0] = static_cast<char>(other[0] - 'A' + 'a');
        throw UnreadableInput(
            input,
            MatrixError("\"" + read.shownBy + "\" is written with " + mark(*read.shownMark) +
                        ", but the " + other + " writes \"" + first.shownBy + "\" with " +
                        mark(*first.shownMark) + ". Write the numbers of both the same way."));
    };
    refuseTwoMarks();
    if (!first.shownMark && read.shownMark && *read.shownMark != request.decimalMark) {
        // The first text was read as plain numbers, which does not tell which mark it shows:
        // read again beside this one, it may show the other.
        first = ReadRequestInput(request, firstInput, n, &read);
        refuseTwoMarks();
    }
    return read;
}

TableOptions OptionsFor(const ConversionRequest& request, InputText input) {
    TableOptions options;
    options.systemMark = request.decimalMark;
    options.markChosen = request.decimalMarkChosen;
    options.csv = std::find(request.separatedValues.begin(), request.separatedValues.end(),
                            input) != request.separatedValues.end();
    return options;
}

std::string_view InputName(InputText input) noexcept {
    switch (input) {
    case InputText::Correlation:
        return "Correlation matrix";
    case InputText::Covariance:
        return "Covariance matrix";
    case InputText::StandardDeviations:
        break;
    }
    return "Standard deviations";
}

UnreadableInput::UnreadableInput(InputText input, const MatrixError& error)
    : MatrixError(error.what()), input_(input) {}

std::string UnreadableInput::Described() const {
    std::string text = what();
    // The library's texts begin a sentence ("Row 2, ..."); after the name they go on one.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return std::string(InputName(input_)) + ", " + text;
}

std::optional<std::int64_t> ReadDimension(std::string_view dimText, std::int64_t largest) {
    const double dimension = LeadingNumber(Trim(dimText));
    if (dimension < kMinDimension || dimension > static_cast<double>(largest)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::trunc(dimension));
}

ConversionOutcome RunConversion(const ConversionRequest& request) {
    if (request.which != kCorrToCov && request.which != kCovToCorr) {
        return Refuse(messages::kNoDirection, FocusBox::None);
    }
    const std::optional<std::int64_t> n = ReadDimension(request.dimText, request.largestDimension);
    if (!n) {
        return Refuse(messages::kDimension, FocusBox::dimFld);
    }
    return request.which == kCorrToCov ? CorrToCov(request, *n) : CovToCorr(request, *n);
}

} // namespace zenthra
