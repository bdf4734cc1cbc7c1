#pragma once

#include <zenthra/input_text.h>
#include <zenthra/matrix_error.h>
#include <zenthra/table.h>
#include <zenthra/validity.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra {

// The most variables the window converts, and the most the command line does.
inline constexpr std::int64_t kLargestWindowDimension = 100;
inline constexpr std::int64_t kLargestCommandLineDimension = 1000;

// Direction codes, as the window keeps them in Module1::which.
inline constexpr std::int64_t kCorrToCov = 1;
inline constexpr std::int64_t kCovToCorr = 2;

// What Calculate is given: the direction and the boxes' texts exactly as they stand.
struct ConversionRequest {
    std::int64_t which = 0; // kCorrToCov, kCovToCorr, anything else: no direction chosen
    std::string dimText;    // dimension of the matrix
    std::string corrText;   // correlation matrix
    std::string covText;    // covariance matrix
    std::string sdText;     // standard deviations, one per line

    // How this system writes numbers (the window: the system locale; the CLI: LC_NUMERIC or
    // LANG). It decides only a text that reads either way ("45.210"), and the outcome says so.
    DecimalMark decimalMark = DecimalMark::Point;
    bool decimalMarkChosen = false; // the person chose it for this request: no note, no doubt
    std::vector<InputText> separatedValues; // texts known to be CSV (a .csv file, say)
    // The most variables a request may have: the window keeps to 100; the command line takes more.
    std::int64_t largestDimension = kLargestWindowDimension;
    // Keep the result's values as computed, before they are rounded, for the forms other programs
    // read (see export.h).
    bool keepExact = false;
};

enum class FocusBox { None, dimFld, corrFld, covFld };
enum class ResultBox { None, covFld, corrFld };

// A text that was read through one of the forms papers, spreadsheets and statistics programs
// print (a triangle, labels, a filled-in diagonal, significance marks, a printed minus, one line
// of values, CSV, decimal commas, lines set aside), as zenthra::TableForm bits, with what was set
// aside and, where the system's decimal mark decided, the note that says so.
struct InputReading {
    InputText input = InputText::Correlation;
    unsigned forms = 0;
    std::vector<std::string> setAside;
    std::string markNote; // "45.210 was read as 45210, as this system writes numbers."
    // Where the header's names are not the rows' (an abbreviated header): which names were taken.
    std::string labelsNote;
};

// One of the request's texts read as a conversion reads it, for a caller that checks a matrix
// without converting it: the values with the shape the text has (n by n, or n values, expected),
// the variables' names when a matrix carried them as labels, and how it was read when that was
// through a printed form. Throws UnreadableInput when the text cannot be read.
struct InputMatrix {
    MatrixText matrix;
    std::vector<std::string> labels;
    std::optional<InputReading> reading;
    // The decimal mark the text's own numbers (or its layout) show, and the first number that
    // shows it: see TableReading::shownMark.
    std::optional<DecimalMark> shownMark;
    std::string shownBy;
    DecimalMark mark = DecimalMark::Point; // the mark it was read with
};
// `beside`: another text of the same call, whose mark decides this text's numbers that read
// either way (see TableOptions::callMark).
[[nodiscard]] InputMatrix ReadRequestInput(const ConversionRequest& request, InputText input,
                                           std::int64_t n, const InputMatrix* beside = nullptr);

// One decimal mark for a call: reads `input` beside `first` (the call's other text, read from
// `firstInput`) with the mark `first` shows; when only `input` shows one, reads `first` again with
// it, so that its numbers that read either way ("11.324") are read as the other text writes
// numbers. Throws UnreadableInput (naming `input`) when the two show different marks.
[[nodiscard]] InputMatrix ReadBeside(const ConversionRequest& request, InputText input,
                                     std::int64_t n, InputMatrix& first, InputText firstInput);

// The reader's options for one of the request's texts.
[[nodiscard]] TableOptions OptionsFor(const ConversionRequest& request, InputText input);

// Exactly one form is filled: a message (with the box to focus once it is closed), or the new
// whole text of one result box.
struct ConversionOutcome {
    std::string message;
    FocusBox focusBox = FocusBox::None;
    ResultBox resultBox = ResultBox::None;
    std::string resultText; // rows end with CR LF

    // With a result: the variables' names, when an input carried them as labels (n of them),
    // and the inputs that were read through a printed form. A window shows each markNote as a
    // line "Note: ..." under the result.
    std::vector<std::string> labels;
    std::vector<InputReading> readings;
    // What the inputs' numbers say of the matrices they were given as (see CheckCorrelation):
    // faults that make the result a number the person did not mean, and notes, among them an
    // indefinite matrix (a singular one is not noted). Empty for a valid input. A window shows
    // each as a line "Note: ..." under the result.
    std::vector<Finding> findings;

    // With ConversionRequest::keepExact: the result's n by n values before they are rounded (a
    // correlation's diagonal exactly 1), and the standard deviations they go with (those given,
    // or the square roots of the variances).
    std::vector<double> exactValues;
    std::vector<double> deviations;

    [[nodiscard]] bool refused() const noexcept { return !message.empty(); }
};

// The fixed messages, one per refused check, in the order the checks run.
namespace messages {
inline constexpr std::string_view kNoDirection =
    "Please select either correlation to covariance or covariance to correlation";
inline constexpr std::string_view kDimension =
    "Please enter the dimension of the matrix. 2-100 allowed.";
inline constexpr std::string_view kNoCorrelation = "Enter data for correlation matrix.";
inline constexpr std::string_view kCorrelationShape =
    "Check data. Number of rows and columns do not match the dimension specified for the "
    "correlation matrix.";
inline constexpr std::string_view kNoStandardDeviations = "Enter standard deviations";
inline constexpr std::string_view kStandardDeviationShape =
    "Check data. Number of rows and columns do not match the dimension specified for the "
    "standard deviation vector.";
inline constexpr std::string_view kNoCovariance = "Enter data for covariance matrix.";
inline constexpr std::string_view kCovarianceShape =
    "Check data. Number of rows and columns do not match the dimension specified for the "
    "covariance matrix.";
} // namespace messages

// What the person typing calls that text: "Correlation matrix", "Covariance matrix",
// "Standard deviations".
[[nodiscard]] std::string_view InputName(InputText input) noexcept;

// A text of the request that the matrix library could not read, and which one it was. what() is
// the library's own text ("Row 2, value 3: ..."), so a caller that knows only MatrixError sees
// it unchanged.
class UnreadableInput : public MatrixError {
public:
    UnreadableInput(InputText input, const MatrixError& error);

    [[nodiscard]] InputText input() const noexcept { return input_; }
    // The library's text led by the text's name, so that it says which box is meant:
    // `Correlation matrix, row 2, value 3: "abc" is not a number.`
    [[nodiscard]] std::string Described() const;

private:
    InputText input_;
};

// The dimension as the request's second check reads it: the number at the start of the trimmed
// text with its fraction cut off ("2.9" is 2, " 7 " is 7), or nothing when that number is below 2
// or above `largest` (100 in the window) or the text does not begin with a number.
[[nodiscard]] std::optional<std::int64_t>
ReadDimension(std::string_view dimText, std::int64_t largest = kLargestWindowDimension);

// Checks the request in a fixed order and either refuses it with the first failed check's
// message or converts. Never touches a window. Each thread keeps the memory of its working texts
// for its next call, and nothing else: no call sees what another did. So any number of calls may
// run at once on different threads (sharing a request they only read), and what one returns or
// throws may be used and destroyed on any thread.
// A text that cannot be read (for instance a word where a number should be) raises
// UnreadableInput, a MatrixError with the library's text that also says which text it was; no
// outcome is produced then.
[[nodiscard]] ConversionOutcome RunConversion(const ConversionRequest& request);

} // namespace zenthra
