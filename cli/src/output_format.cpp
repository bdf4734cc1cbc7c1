#include "output_format.h"

#include "cli.h"

#include <zenthra/matrix.h>
#include <zenthra/number_text.h>
#include <zenthra/reader.h>
#include <zenthra/result_text.h>
#include <zenthra/table.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <ostream>

namespace zenthra::cli {

namespace {

char Separator(Format format) {
    return format == Format::Csv ? ',' : '\t';
}

// A cell as the format needs it: csv quotes a cell that holds its separator, a quote or a line
// end; tsv cannot hold a tab or a line end in a cell, so those become spaces.
std::string CellText(std::string_view text, Format format) {
    std::string cell(text);
    if (format == Format::Csv) {
        if (cell.find_first_of(",\"\r\n") != std::string::npos) {
            std::string quoted = "\"";
            for (const char c : cell) {
                quoted += c;
                if (c == '"') {
                    quoted += '"';
                }
            }
            return quoted + "\"";
        }
        return cell;
    }
    for (char& c : cell) {
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return cell;
}

// A tsv or csv table of rows by columns values, appended by `append` (value i, row by row), with a
// header row and a first column of the labels when they name the rows and the columns.
template <typename Append>
std::string Table(std::size_t rows, std::size_t columns, const std::vector<std::string>& labels,
                  Format format, const Append& append) {
    const bool labelled = labels.size() == columns && labels.size() == rows;
    const char separator = Separator(format);
    std::string out;
    if (labelled) {
        for (const std::string& label : labels) {
            out += separator;
            out += CellText(label, format);
        }
        out += '\n';
    }
    for (std::size_t row = 0; row < rows; ++row) {
        if (labelled) {
            out += CellText(labels[row], format);
            out += separator;
        }
        for (std::size_t column = 0; column < columns; ++column) {
            if (column > 0) {
                out += separator;
            }
            append(out, row * columns + column);
        }
        out += '\n';
    }
    return out;
}

} // namespace

void WriteText(std::ostream& stream, std::string_view text) {
    // The line ends become the platform's on the way through a buffer of at most 16 KB: a result
    // of hundreds of kilobytes leaves in a few large writes, without a second copy of it. The
    // buffer comes from the heap, which has memory freed by the conversion to give, where a new
    // stretch of the stack would take fresh pages.
    const std::size_t size = std::clamp<std::size_t>(text.size(), 1, 16 * 1024); // never 0
    const auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::size_t used = 0;
    const auto put = [&](std::string_view piece) {
        while (!piece.empty()) {
            if (used == size) {
                stream.write(buffer.get(), static_cast<std::streamsize>(used));
                used = 0;
            }
            const std::size_t count = std::min(piece.size(), size - used);
            std::copy_n(piece.data(), count, buffer.get() + used);
            used += count;
            piece.remove_prefix(count);
        }
    };
    // Each kind of line end is searched for once over the whole text: the last CR and LF found
    // stand until they are passed.
    const auto find = [text](std::size_t from, char c) {
        const std::size_t at = text.find(c, from);
        return at == std::string_view::npos ? text.size() : at;
    };
    std::size_t nextCr = find(0, '\r');
    std::size_t nextLf = find(0, '\n');
    std::size_t at = 0;
    while (at < text.size()) {
        nextCr = nextCr < at ? find(at, '\r') : nextCr;
        nextLf = nextLf < at ? find(at, '\n') : nextLf;
        const std::size_t end = std::min(nextCr, nextLf);
        put(text.substr(at, end - at));
        if (end == text.size()) {
            break;
        }
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        // A lone CR is no line end of ours, and stays.
        put(text[end] == '\n' || crLf ? std::string_view(kPlatformLineEnd) : "\r");
        at = end + (crLf ? 2 : 1);
    }
    stream.write(buffer.get(), static_cast<std::streamsize>(used));
}

SplitResult SplitWarning(std::string_view resultText) {
    SplitResult split{resultText, false};
    if (split.matrix.ends_with(kVeryLargeWarning)) {
        split.matrix.remove_suffix(kVeryLargeWarning.size());
        split.warned = true;
    }
    while (split.matrix.ends_with("\r\n\r\n")) {
        split.matrix.remove_suffix(kLineEnd.size());
    }
    return split;
}

bool HoldsNonFiniteValue(std::string_view resultText) {
    for (const std::string_view word : {"nan", "inf"}) {
        for (std::size_t at = resultText.find(word); at != std::string_view::npos;
             at = resultText.find(word, at + 1)) {
            const bool startsToken = at == 0 || resultText[at - 1] == ' ' ||
                                     resultText[at - 1] == '-' || resultText[at - 1] == '\n';
            if (startsToken) {
                return true;
            }
        }
    }
    return false;
}

std::string MatrixOutput(std::string_view shown, const std::vector<std::string>& labels,
                         Format format) {
    if (format == Format::Text) {
        return std::string(shown);
    }
    const MatrixText matrix = ReadMatrixText(shown);
    return Table(matrix.rows, matrix.columns, labels, format,
                 [&matrix](std::string& out, std::size_t i) {
                     AppendWithMask(out, matrix.values[i],
                                    NumberMask::Correlation); // four decimals, no commas
                 });
}

void WriteExactMatrix(std::ostream& stream, std::span<const double> values, std::size_t n,
                      const std::vector<std::string>& labels, Format format) {
    // Line by line, each value written twice (to measure, then to write) rather than kept: at a
    // thousand variables a text per value would take eight times the matrix.
    char text[32];
    const auto shown = [&text](double value) {
        const auto result = std::to_chars(std::begin(text), std::end(text), value);
        return std::string_view(text, static_cast<std::size_t>(result.ptr - text));
    };
    std::string line;
    if (format == Format::Text) {
        // Right-aligned in columns, as the window shows a result.
        std::vector<std::size_t> widths(n, 0);
        for (std::size_t i = 0; i < n * n; ++i) {
            widths[i % n] = std::max(widths[i % n], shown(values[i]).size());
        }
        for (std::size_t row = 0; row < n; ++row) {
            line.clear();
            for (std::size_t column = 0; column < n; ++column) {
                const std::string_view cell = shown(values[row * n + column]);
                line.append(column == 0 ? 0 : kResultSeparator.size(), ' ');
                line.append(widths[column] - cell.size(), ' ');
                line += cell;
            }
            line += '\n';
            WriteText(stream, line);
        }
        return;
    }
    const bool labelled = labels.size() == n;
    const char separator = Separator(format);
    if (labelled) {
        for (const std::string& label : labels) {
            line += separator;
            line += CellText(label, format);
        }
        line += '\n';
        WriteText(stream, line);
    }
    for (std::size_t row = 0; row < n; ++row) {
        line.clear();
        if (labelled) {
            line += CellText(labels[row], format);
            line += separator;
        }
        for (std::size_t column = 0; column < n; ++column) {
            line.append(column == 0 ? 0 : 1, separator);
            line += shown(values[row * n + column]);
        }
        line += '\n';
        WriteText(stream, line);
    }
}

std::string DeviationsOutput(const std::vector<double>& deviations,
                             const std::vector<std::string>& labels, Format format) {
    // Text keeps every digit, so that corr2cov gives the covariances back exactly; tsv and csv are
    // tables for the next tool, with a header row and four decimals as the result has.
    if (format == Format::Text) {
        std::string out;
        for (const double deviation : deviations) {
            AppendDefaultNumberText(out, deviation);
            out += '\n';
        }
        return out;
    }
    const bool labelled = labels.size() == deviations.size();
    std::string out = labelled ? std::string(1, Separator(format)) + "sd\n" : "sd\n";
    for (std::size_t i = 0; i < deviations.size(); ++i) {
        if (labelled) {
            out += CellText(labels[i], format);
            out += Separator(format);
        }
        AppendWithMask(out, deviations[i], NumberMask::Correlation); // four decimals, no grouping
        out += '\n';
    }
    return out;
}

std::string FormsDescription(unsigned forms, const std::vector<std::string>& setAside) {
    const struct {
        unsigned form;
        const char* words;
    } parts[] = {
        {kSeparatedValues, "comma- or semicolon-separated values"},
        {kDecimalComma, "numbers with a decimal comma"},
        {kTriangle, "a triangle, filled in by symmetry"},
        {kLabels, "labels set aside"},
        {kIndexColumn, "a column numbering the rows set aside"},
        {kDiagonalFilled, "a missing or dashed diagonal taken as 1"},
        {kMarksDropped, "significance marks dropped"},
        {kPrintedMinus, "printed minus signs (\xE2\x88\x92, \xE2\x80\x93) read as minus"},
        {kOneLine, "values on one line, one per variable"},
    };
    std::string description;
    for (const auto& part : parts) {
        if ((forms & part.form) != 0) {
            description += description.empty() ? "" : "; ";
            description += part.words;
        }
    }
    for (const std::string& what : setAside) {
        description += description.empty() ? "" : "; ";
        description += what + " set aside";
    }
    return description;
}

} // namespace zenthra::cli
