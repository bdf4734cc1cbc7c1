#include "conversions.h"
#include "zenthra/engine.h"

#include <zenthra/reader.h>

#include <charconv>
#include <cmath>

namespace zenthra {

namespace {

constexpr double kMinDimension = 2.0;
constexpr double kMaxDimension = 100.0;
constexpr std::size_t kMinDataCharacters = 2;

// The length of the white space at text[i]: a blank as the matrix reader knows it (space, tab,
// no-break space), a line end, or one of the two other white-space controls (VT, FF); else 0.
std::size_t SpaceLength(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == '\v' || c == '\f') {
        return 1;
    }
    return BlankLength(text, i);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = SpaceLength(text, 0);
        if (length == 0) {
            break;
        }
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const std::size_t last = text.size() - 1;
        if (SpaceLength(text, last) == 1) {
            text.remove_suffix(1);
        } else if (last >= 1 && SpaceLength(text, last - 1) == 2) {
            text.remove_suffix(2); // the no-break space's two bytes
        } else {
            break;
        }
    }
    return text;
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

ConversionOutcome Result(ResultBox box, std::string text) {
    ConversionOutcome outcome;
    outcome.resultBox = box;
    outcome.resultText = std::move(text);
    return outcome;
}

// Reads one of the request's texts, saying which one when the library cannot.
Matrix ReadInput(InputText input, std::int64_t rows, std::int64_t columns,
                 const std::string& text) {
    try {
        // Only a matrix of the expected shape goes on: no need to keep more values than that.
        return Matrix::ReadExpected(rows, columns, text);
    } catch (const MatrixError& error) {
        throw UnreadableInput(input, error);
    }
}

bool HasShape(const Matrix& matrix, std::int64_t rows, std::int64_t columns) {
    return NumRows(matrix) == rows && NumColumns(matrix) == columns;
}

ConversionOutcome CorrToCov(const ConversionRequest& request, std::int64_t n) {
    if (!HasCharacters(request.corrText, kMinDataCharacters)) {
        return Refuse(messages::kNoCorrelation, FocusBox::corrFld);
    }
    const Matrix correlation = ReadInput(InputText::Correlation, n, n, request.corrText);
    if (!HasShape(correlation, n, n)) {
        return Refuse(messages::kCorrelationShape, FocusBox::None);
    }
    if (!HasCharacters(request.sdText, kMinDataCharacters)) {
        return Refuse(messages::kNoStandardDeviations, FocusBox::None);
    }
    const Matrix deviations = ReadInput(InputText::StandardDeviations, n, 1, request.sdText);
    if (!HasShape(deviations, n, 1)) {
        return Refuse(messages::kStandardDeviationShape, FocusBox::None);
    }
    return Result(ResultBox::covFld, CorrelationToCovariance(correlation, deviations, n));
}

ConversionOutcome CovToCorr(const ConversionRequest& request, std::int64_t n) {
    if (!HasCharacters(request.covText, kMinDataCharacters)) {
        return Refuse(messages::kNoCovariance, FocusBox::covFld);
    }
    const Matrix covariance = ReadInput(InputText::Covariance, n, n, request.covText);
    if (!HasShape(covariance, n, n)) {
        return Refuse(messages::kCovarianceShape, FocusBox::None);
    }
    return Result(ResultBox::corrFld, CovarianceToCorrelation(covariance, n));
}

} // namespace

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

std::optional<std::int64_t> ReadDimension(std::string_view dimText) {
    const double dimension = LeadingNumber(Trim(dimText));
    if (dimension < kMinDimension || dimension > kMaxDimension) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::trunc(dimension));
}

ConversionOutcome RunConversion(const ConversionRequest& request) {
    if (request.which != kCorrToCov && request.which != kCovToCorr) {
        return Refuse(messages::kNoDirection, FocusBox::None);
    }
    const std::optional<std::int64_t> n = ReadDimension(request.dimText);
    if (!n) {
        return Refuse(messages::kDimension, FocusBox::dimFld);
    }
    return request.which == kCorrToCov ? CorrToCov(request, *n) : CovToCorr(request, *n);
}

} // namespace zenthra
