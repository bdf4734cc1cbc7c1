// The engine's refusals as the command line says them: what was found in the files, not the
// window's sentences about its boxes and its dimension field.
#include "cli.h"
#include "command.h"

#include <zenthra/engine.h>
#include <zenthra/reader.h>

#include <ostream>

namespace zenthra::cli {

namespace {

// Only a count of exactly 1 takes the singular, so 0 reads "0 rows" and 1 reads "1 row".
std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Every option other than --corr and --cov counts as standard deviations, so an option for another
// kind of text needs its own branch here.
InputText TextOf(const Input& input) {
    return input.option == "--corr"  ? InputText::Correlation
           : input.option == "--cov" ? InputText::Covariance
                                     : InputText::StandardDeviations;
}

// The first input of that kind wins. The pointer leads into `inputs` and holds only while that
// vector is unchanged; null means that no input of the kind was given.
const Input* InputFor(const std::vector<Input>& inputs, InputText text) {
    for (const Input& input : inputs) {
        if (TextOf(input) == text) {
            return &input;
        }
    }
    return nullptr;
}

// The shape a text has as the engine reads it at n, or nothing when it cannot be read at all.
std::optional<MatrixText> ShapeRead(const ConversionRequest& request, InputText text,
                                    std::int64_t n) {
    try {
        // The matrix comes back with the shape the text has, which may differ from n; the caller
        // builds its sentence on that difference.
        return ReadRequestInput(request, text, n).matrix;
    } catch (const MatrixError&) {
        return std::nullopt;
    }
}

} // namespace

// Picks the sentence by comparing `message` with the engine's constants, so a message worded
// otherwise falls through to the last lines and is printed as it stands. `inputs` must not be
// empty, and its first entry is taken as the matrix that the standard deviations belong to.
int WriteRefusal(std::ostream& err, std::string_view message, const ConversionRequest& request,
                 const std::vector<Input>& inputs, bool dimGiven) {
    const Input& matrix = inputs.front();
    const std::string largest = std::to_string(request.largestDimension);
    if (message == messages::kDimension) {
        // With --dim the number typed is at fault; without it the rows of the matrix text are
        // counted instead. With a limit of 1000, 1200 rows give "at most 1000 variables are read."
        if (dimGiven) {
            return Fail(err, "--dim \"" + request.dimText +
                                 "\": give the number of variables, a whole number from 2 to " +
                                 largest + ".");
        }
        // The texts may have moved into the request.
        const InputText text = TextOf(matrix);
        const std::size_t rows = CountRows(text == InputText::Correlation  ? request.corrText
                                           : text == InputText::Covariance ? request.covText
                                                                           : request.sdText);
        WriteLine(err, std::string(kProgram) + ": " + Shown(matrix) + " holds " +
                           Plural(rows, "row", "rows") + " of values; " +
                           (rows < 2 ? std::string("a matrix has at least 2 variables.")
                                     : "at most " + largest + " variables are read."));
        return kExitRefused;
    }
    // Empty when the dimension cannot be read; the shape sentences below need a size and are then
    // passed over.
    const std::optional<std::int64_t> n = ReadDimension(request.dimText, request.largestDimension);
    for (const auto& [empty, text] :
         {std::pair{messages::kNoCorrelation, InputText::Correlation},
          std::pair{messages::kNoCovariance, InputText::Covariance},
          std::pair{messages::kNoStandardDeviations, InputText::StandardDeviations}}) {
        if (message == empty && InputFor(inputs, text) != nullptr) {
            WriteLine(err, std::string(kProgram) + ": " + Shown(*InputFor(inputs, text)) +
                               " holds nothing to read.");
            return kExitRefused;
        }
    }
    for (const auto& [shape, text] :
         {std::pair{messages::kCorrelationShape, InputText::Correlation},
          std::pair{messages::kCovarianceShape, InputText::Covariance},
          std::pair{messages::kStandardDeviationShape, InputText::StandardDeviations}}) {
        const Input* input = InputFor(inputs, text);
        if (message != shape || input == nullptr || !n) {
            continue;
        }
        const std::optional<MatrixText> read = ShapeRead(request, text, *n);
        const std::string size = std::to_string(*n);
        // Square at another size, yet no size read it: what the reader says at that size is
        // the news (a header of more names than the rows have values, say).
        if (read && !dimGiven && text != InputText::StandardDeviations &&
            read->rows == read->columns && static_cast<std::int64_t>(read->rows) != *n &&
            read->rows >= 2) {
            // If n is 3 and the text reads as 4 by 4, it is read again at 4, only to see whether
            // that throws. When it does not, the values are dropped and the general sentence below
            // is used.
            try {
                (void)ReadRequestInput(request, text, static_cast<std::int64_t>(read->rows));
            } catch (const MatrixError& error) {
                // what() does not say which text it is about, so the input's name is put in front.
                WriteLine(err, std::string(kProgram) + ": " + Shown(*input) + ": " + error.what());
                return kExitRefused;
            }
        }
        // A 3 by 4 reading gives "3 rows of 4 values"; a text that could not be read at all has no
        // counts to give.
        std::string found = read ? Plural(read->rows, "row", "rows") + " of " +
                                       (read->rows > 0 && read->columns == 1
                                            ? std::string("1 value")
                                            : Plural(read->columns, "value", "values"))
                                 : std::string("another table");
        std::string line = std::string(kProgram) + ": " + Shown(*input) + " holds " + found;
        if (text == InputText::StandardDeviations) {
            line += ", but " + size + " standard deviations were expected (one per line, or all " +
                    "on one line), one for each variable of " + Shown(matrix) + ".";
        } else if (dimGiven) {
            // The size is the number as read, while --dim repeats what was typed: "2.9" gives "a 2
            // by 2 matrix was expected (--dim 2.9)".
            line += ", but a " + size + " by " + size + " matrix was expected (--dim " +
                    request.dimText + ").";
        } else {
            // Without --dim nobody stated a size, so the sentence gives the rule for a square
            // matrix instead of an expected size.
            line += ": a matrix has as many values in each row as it has rows.";
        }
        WriteLine(err, line);
        return kExitRefused;
    }
    // Also reached by an empty-text or shape message whose input was not given on the command
    // line.
    WriteLine(err, std::string(kProgram) + ": " + std::string(message));
    return kExitRefused;
}

} // namespace zenthra::cli
