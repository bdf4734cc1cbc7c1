// Correlation tables drawn at random from a small grammar of the ways papers, spreadsheets and
// statistics programs print them, each read back under both system decimal marks: every one must
// read, to exactly the values drawn. The seed is fixed, so a failure names a draw that fails again.
#include <gtest/gtest.h>
#include <zenthra/matrix_error.h>
#include <zenthra/table.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace zenthra {
namespace {

constexpr int kDraws = 4000;
const char* const kMinus = "\xE2\x88\x92";  // U+2212, as PDFs print a minus
const char* const kEmDash = "\xE2\x80\x94"; // a diagonal left out
// DrawOne draws at most eight variables and Print indexes this list by variable, so a larger n
// needs more names here.
const std::vector<std::string> kNames = {"Anxiety", "Depression", "Age",      "Income",
                                         "Stress",  "Sleep",      "Optimism", "Support"};

// DrawOne casts a random number to each of these four enums, so a new enumerator is drawn only
// once the matching pick count there is raised.
enum class Shape { Full, Lower, Upper };
enum class Diagonal { One, Decimals, Dash, None };
enum class Labels { None, Rows, Header, Both, NamedCorner, Numbered };
enum class Cutting { Spaces, Tabs, Commas, Semicolons };

// Not every combination can be printed: DrawOne settles the conflicts between the fields before
// Print sees them, for instance a decimal comma in a table cut at commas.
struct Draw {
    std::size_t n = 3;
    int decimals = 2;
    Shape shape = Shape::Full;
    Diagonal diagonal = Diagonal::One;
    Labels labels = Labels::None;
    Cutting cutting = Cutting::Spaces;
    bool comma = false;      // decimal comma
    bool leadingZero = true; // "0.45" or ".45"
    bool printedMinus = false;
    bool marks = false; // significance stars after some values
    bool title = false;
    bool note = false;
    bool crlf = false;        // Windows line ends
    bool emptyCells = false;  // a spreadsheet's triangle: the other half as empty cells
    bool quotedNames = false; // CSV writers quote text
};

// A valid correlation matrix: the correlations of a few random factors' loadings, rounded.
std::vector<std::vector<long long>> Correlations(std::size_t n, int decimals,
                                                 std::mt19937& random) {
    std::uniform_real_distribution<double> loading(-0.9, 0.9);
    std::vector<std::vector<double>> factors(n, std::vector<double>(2));
    for (auto& row : factors) {
        for (double& value : row) {
            value = loading(random);
        }
    }
    const double scale = std::pow(10.0, decimals);
    std::vector<std::vector<long long>> r(n, std::vector<long long>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            double dot = i == j ? 1.0 : 0.0;
            if (i != j) {
                // Each variable gets a variance of its own of 1 on top of its two loadings, which
                // keeps the matrix positive definite before rounding and every correlation off the
                // diagonal well inside -1 and 1. Loadings (0.6, 0.3) and (0.5, -0.2) give 0.24 /
                // sqrt(1.45 * 1.29), about 0.175, stored as 18 with two decimals.
                double ni = 1.0;
                double nj = 1.0;
                for (std::size_t k = 0; k < 2; ++k) {
                    dot += factors[i][k] * factors[j][k];
                    ni += factors[i][k] * factors[i][k];
                    nj += factors[j][k] * factors[j][k];
                }
                dot /= std::sqrt(ni * nj);
            }
            // Whole units let Printed and Value build their digits from the same integer, so what
            // is printed and what is expected cannot drift apart by rounding.
            r[i][j] = std::llround(dot * scale); // in units of the last decimal
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            r[i][j] = r[j][i];
        }
    }
    return r;
}

// A value in units of the last decimal, printed as the draw prints numbers.
std::string Printed(long long units, const Draw& draw, bool star) {
    // With two decimals the scale is 100, so -45 splits into 0 and "45" and prints as "-0.45", or
    // as "-,45" with a decimal comma and no leading zero. llround removes any small error that
    // std::pow leaves.
    const long long scale = std::llround(std::pow(10.0, draw.decimals));
    const long long size = units < 0 ? -units : units;
    std::string digits = std::to_string(size % scale);
    // Pads the decimals on the left: 5 units become "05", not "5". The remainder is below the
    // scale, so it has no more digits than there are decimals and the subtraction cannot wrap.
    digits.insert(0, static_cast<std::size_t>(draw.decimals) - digits.size(), '0');
    // The zero is dropped only when the whole part is 0, so a diagonal of 100 units still prints
    // as "1.00".
    std::string text = size / scale == 0 && !draw.leadingZero ? "" : std::to_string(size / scale);
    text += (draw.comma ? "," : ".") + digits;
    if (units < 0) {
        text.insert(0, draw.printedMinus ? kMinus : "-");
    }
    return text + (star ? "*" : "");
}

// The value drawn, as the decimal it stands for.
double Value(long long units, int decimals) {
    const long long scale = std::llround(std::pow(10.0, decimals));
    const long long size = units < 0 ? -units : units;
    std::string digits = std::to_string(size % scale);
    digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
    // Written with a point whatever the draw prints. Parsing this text gives the double nearest to
    // the printed decimal, which is what lets the test compare for exact equality.
    const std::string text = std::to_string(size / scale) + "." + digits;
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return units < 0 ? -value : value;
}

std::string Separator(const Draw& draw) {
    switch (draw.cutting) {
    case Cutting::Spaces:
        // Wider than the single space inside a numbered name such as "1. Anxiety".
        return "  ";
    case Cutting::Tabs:
        return "\t";
    case Cutting::Commas:
        return ",";
    case Cutting::Semicolons:
        return ";";
    }
    return " ";
}

struct Table {
    std::string text;
    std::vector<double> values; // n by n, row by row
};

// Draws the correlations first, then writes title, header, rows and note in the order they stand
// on a page, and converts the line ends last. The expected values are the full square matrix, even
// where the text shows a triangle.
Table Print(const Draw& draw, std::mt19937& random) {
    const std::size_t n = draw.n;
    const auto r = Correlations(n, draw.decimals, random);
    Table table;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // The diagonal is expected to be 1 however it is printed: as "1", as "1.00", as a dash
            // or not at all.
            table.values.push_back(i == j ? 1.0 : Value(r[i][j], draw.decimals));
        }
    }
    const std::string sep = Separator(draw);
    const bool separated = draw.cutting == Cutting::Commas || draw.cutting == Cutting::Semicolons;
    std::bernoulli_distribution star(0.3);
    std::string& text = table.text;
    if (draw.title) {
        text += "Table 2. Correlations among the study variables\n";
    }
    const bool rowNames = draw.labels == Labels::Rows || draw.labels == Labels::Both ||
                          draw.labels == Labels::NamedCorner || draw.labels == Labels::Numbered;
    const bool header = draw.labels == Labels::Header || draw.labels == Labels::Both ||
                        draw.labels == Labels::NamedCorner || draw.labels == Labels::Numbered;
    if (header) {
        std::string line;
        if (draw.labels == Labels::NamedCorner) {
            line = "Variable";
        } else if (rowNames) {
            // Without a name for the corner, a cut table starts with an empty cell, as in
            // ",Anxiety,Depression", and a spaced one with ten blanks above the row names.
            line = separated || draw.cutting == Cutting::Tabs ? "" : "          ";
        }
        for (std::size_t j = 0; j < n; ++j) {
            // An empty line with row names still takes a separator, which forms the empty corner
            // cell. Without row names the first heading must start the line.
            if (!line.empty() || rowNames) {
                line += sep;
            }
            // Numbered tables head their columns with "1", "2" and so on, and the row names carry
            // the same numbers: "1. Anxiety".
            const std::string name =
                draw.labels == Labels::Numbered ? std::to_string(j + 1) : kNames[j];
            line += draw.quotedNames ? "\"" + name + "\"" : name;
        }
        text += line + "\n";
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::string> cells;
        if (rowNames) {
            const std::string name = draw.labels == Labels::Numbered
                                         ? std::to_string(i + 1) + ". " + kNames[i]
                                         : kNames[i];
            cells.push_back(draw.quotedNames ? "\"" + name + "\"" : name);
        }
        for (std::size_t j = 0; j < n; ++j) {
            const bool inShape =
                draw.shape == Shape::Full || (draw.shape == Shape::Lower ? j <= i : j >= i);
            if (!inShape) {
                // Empty cells keep each row at n values wide. The second row of a lower triangle
                // of three then reads "0.45,1," and not "0.45,1".
                if (draw.emptyCells) {
                    cells.emplace_back(); // the empty cells of the half left out
                }
                continue;
            }
            if (i == j) {
                switch (draw.diagonal) {
                case Diagonal::One:
                    cells.emplace_back("1");
                    break;
                case Diagonal::Decimals:
                    cells.push_back(
                        Printed(std::llround(std::pow(10.0, draw.decimals)), draw, false));
                    break;
                case Diagonal::Dash:
                    cells.emplace_back(kEmDash);
                    break;
                // Adds no cell, so row i of the lower triangle holds just its i values to the left
                // of the diagonal.
                case Diagonal::None:
                    break;
                }
                continue;
            }
            // A star is drawn only when marks are on, so tables without marks take no random
            // numbers here.
            cells.push_back(Printed(r[i][j], draw, draw.marks && star(random)));
        }
        // Needs the rule kept by DrawOne that a diagonal is left out of lower triangles alone. In
        // another shape this would drop the first row's values.
        if (draw.diagonal == Diagonal::None && i == 0) {
            // A lower triangle without its diagonal: its first row is a name alone, or none.
            if (rowNames) {
                text += cells.front() + "\n";
            }
            continue;
        }
        std::string line;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            line += (c == 0 ? "" : sep) + cells[c];
        }
        // An upper triangle's rows start under their own column, as programs print them.
        if (draw.shape == Shape::Upper && i > 0 && !separated && draw.cutting != Cutting::Tabs) {
            // The padding goes in after the row's name, or at the start of the line when there is
            // none: 8 blanks for the second row, 16 for the third. Tables cut at tabs, commas or
            // semicolons get no such padding.
            line.insert(rowNames ? cells.front().size() : 0, std::string(i * 8, ' '));
        }
        text += line + "\n";
    }
    if (draw.note) {
        text += "Note. N = 212. * p < .05.\n";
    }
    if (draw.crlf) {
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 2)) {
            text.insert(at, "\r");
        }
    }
    return table;
}

// Draws each field, then corrects what cannot go with the fields before it, so the order of the
// steps matters. The picks share one random stream: an added, removed or moved pick changes the
// tables of all later draws for the same seed.
Draw DrawOne(std::mt19937& random) {
    auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    Draw draw;
    draw.n = static_cast<std::size_t>(2 + pick(7));
    draw.decimals = 2 + pick(2);
    // Two variables print in full, and triangles start at three.
    draw.shape = draw.n < 3 ? Shape::Full : static_cast<Shape>(pick(3));
    draw.diagonal = static_cast<Diagonal>(pick(4));
    if (draw.shape == Shape::Full && draw.diagonal != Diagonal::Decimals) {
        draw.diagonal = Diagonal::One; // a full matrix prints its diagonal
    }
    // Print can leave out the diagonal of a lower triangle only, so an upper one gets a dash here.
    // If the table is cut at commas or semicolons, the step below turns that dash into a 1.
    if (draw.diagonal == Diagonal::None && draw.shape != Shape::Lower) {
        draw.diagonal = Diagonal::Dash;
    }
    draw.labels = static_cast<Labels>(pick(6));
    draw.cutting = static_cast<Cutting>(pick(4));
    // A decimal comma in a table cut at commas would split each number into two cells.
    draw.comma = draw.cutting != Cutting::Commas && pick(2) == 1;
    if (draw.cutting == Cutting::Commas || draw.cutting == Cutting::Semicolons) {
        // Spreadsheets and CSV writers print neither dashes nor marks, nor numbered names.
        draw.diagonal = draw.diagonal == Diagonal::Dash ? Diagonal::One : draw.diagonal;
        if (draw.labels == Labels::Numbered || draw.labels == Labels::NamedCorner) {
            draw.labels = Labels::Both;
        }
        draw.quotedNames = pick(2) == 1;
        // A half left out can show as empty cells only if the diagonal is printed, because Print
        // writes the first row of a table without a diagonal as a name alone, with no cells after
        // it.
        draw.emptyCells =
            draw.shape != Shape::Full && draw.diagonal != Diagonal::None && pick(2) == 1;
    } else {
        draw.marks = pick(3) == 0;
        draw.title = pick(4) == 0;
        draw.note = pick(4) == 0;
        draw.printedMinus = pick(3) == 0;
    }
    if (draw.cutting == Cutting::Tabs) {
        draw.emptyCells =
            draw.shape != Shape::Full && draw.diagonal != Diagonal::None && pick(2) == 1;
    }
    draw.leadingZero = pick(3) != 0;
    draw.crlf = pick(3) == 0;
    return draw;
}

TEST(GeneratedTables, EveryDrawReadsToTheValuesDrawnUnderEitherSystemMark) {
    std::mt19937 random(20261214);
    int failures = 0;
    // No new draw starts once ten failures are counted, which keeps the log short. Each table is
    // read twice, so the count can end at eleven.
    for (int d = 0; d < kDraws && failures < 10; ++d) {
        const Draw draw = DrawOne(random);
        const Table table = Print(draw, random);
        for (const DecimalMark system : {DecimalMark::Point, DecimalMark::Comma}) {
            TableOptions options;
            options.systemMark = system;
            const std::string what = "draw " + std::to_string(d) +
                                     (system == DecimalMark::Comma ? ", comma" : ", point") +
                                     " system:\n" + table.text;
            try {
                const TableReading reading =
                    ReadTable(table.text, draw.n, TableKind::Correlation, options);
                if (reading.matrix.values != table.values || reading.matrix.rows != draw.n) {
                    ADD_FAILURE() << what << "read as " << reading.matrix.rows << " by "
                                  << reading.matrix.columns;
                    ++failures;
                }
            } catch (const MatrixError& error) {
                ADD_FAILURE() << what << "refused: " << error.what();
                ++failures;
            }
        }
    }
}

} // namespace
} // namespace zenthra
