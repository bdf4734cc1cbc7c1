// The reader's plain path (the matrix library's grammar, taken when nothing in the text could read
// otherwise) is only a shortcut: every text it reads, the forms read to the same values.
#include <gtest/gtest.h>
#include <zenthra/matrix_error.h>
#include <zenthra/table.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace zenthra {
namespace {

// The outcome of one reading as plain data, so that two can be compared field by field. After a
// refusal the shape stays 0 by 0 and the values empty.
struct Read {
    bool refused = false;
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<double> values;
};

// Runs ReadTable with the plain path allowed or not. A MatrixError becomes the refused flag, so
// the caller can go on to the other reading. The options are a copy, and the caller's stay as they
// were.
Read ReadWith(const std::string& text, std::size_t n, TableKind kind, TableOptions options,
              bool plainPath) {
    options.plainPathAllowed = plainPath;
    Read read;
    try {
        const TableReading reading = ReadTable(text, n, kind, options);
        read.rows = reading.matrix.rows;
        read.columns = reading.matrix.columns;
        read.values = reading.matrix.values;
    } catch (const MatrixError&) {
        read.refused = true;
    }
    return read;
}

// A number as people type one into a plain matrix.
std::string Number(std::mt19937& random) {
    auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    // Most whole parts are 0 to 2, and a quarter go up to 1999, written without group marks.
    const int whole = pick(4) == 0 ? pick(2000) : pick(3);
    std::string text = pick(5) == 0 ? "-" : (pick(20) == 0 ? "+" : "");
    switch (pick(7)) {
    case 0:
        return text + std::to_string(whole);
    case 1:
        // The number after the point is not padded, so 7 gives ".7" and not ".007". Zeros straight
        // after the point come from a case of their own below.
        return text + std::to_string(whole) + "." + std::to_string(pick(1000));
    case 2:
        return text + "." + std::to_string(pick(100));
    case 3:
        // The exponent runs from -3 to 3, and a positive one has no plus sign, as in "2.5e3".
        return text + std::to_string(whole) + "." + std::to_string(pick(10)) + "e" +
               std::to_string(pick(7) - 3);
    case 4:
        // Three digits after a point can also look like a group of thousands where the comma is
        // the decimal mark, as in "1.000", so both readings must settle on the same value.
        return text + std::to_string(whole) + ".000";
    case 5:
        return text + std::to_string(pick(10)) + "." +
               std::string(static_cast<std::size_t>(1 + pick(3)), '0') + std::to_string(pick(100));
    default:
        return text + "0." + std::to_string(pick(100000));
    }
}

std::string Blank(std::mt19937& random) {
    // The single space stands twice to make it more likely, at two in seven. The last entry is a
    // no-break space in UTF-8.
    static const std::vector<std::string> blanks = {" ",    " ",   "  ",      "\t",
                                                    "\t\t", " \t", "\xC2\xA0"};
    return blanks[std::uniform_int_distribution<std::size_t>(0, blanks.size() - 1)(random)];
}

TEST(PlainPath, EveryTextItReadsTheFormsReadToTheSameValues) {
    std::mt19937 random(7);
    auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    int compared = 0;
    for (int draw = 0; draw < 3000; ++draw) {
        const std::size_t n = static_cast<std::size_t>(2 + pick(6));
        const int shape = pick(4); // full, lower, upper, or ragged
        const TableKind kind = pick(4) == 0 ? TableKind::Vector : TableKind::Matrix;
        std::string text;
        const std::size_t rows = kind == TableKind::Vector && pick(2) == 0 ? 1 : n;
        for (std::size_t i = 0; i < rows; ++i) {
            // A vector is one line of n values or n lines of one. For n = 4 a matrix has rows of 4
            // each, of 1 to 4 for a lower triangle, of 4 down to 1 for an upper one, or of 1 to 4
            // at random when ragged.
            std::size_t width = kind == TableKind::Vector ? (rows == 1 ? n : 1)
                                : shape == 1              ? i + 1
                                : shape == 2              ? n - i
                                : shape == 3              ? static_cast<std::size_t>(1 + pick(4))
                                                          : n;
            if (pick(3) == 0) {
                text += Blank(random); // blanks before the first value
            }
            for (std::size_t j = 0; j < width; ++j) {
                text += (j == 0 ? "" : Blank(random)) + Number(random);
            }
            text += pick(4) == 0 ? Blank(random) : "";
            const int end = pick(6);
            text += end == 0 ? "\r\n" : end == 1 ? "\r" : "\n";
            if (pick(10) == 0) {
                text += "\n"; // a line that holds no row
            }
        }
        for (const DecimalMark system : {DecimalMark::Point, DecimalMark::Comma}) {
            TableOptions options;
            options.systemMark = system;
            // The same text and options are read twice, and the permission to take the plain path
            // is the only difference.
            const Read fast = ReadWith(text, n, kind, options, true);
            const Read slow = ReadWith(text, n, kind, options, false);
            const std::string what = "draw " + std::to_string(draw) + ", " +
                                     (system == DecimalMark::Point ? "point" : "comma") +
                                     " system, n = " + std::to_string(n) + ":\n" + text;
            // The check runs one way: a text refused with the plain path allowed is not held
            // against the forms, which may read more.
            if (fast.refused || fast.rows != n) {
                continue; // the plain path read nothing in the shape asked for
            }
            ++compared;
            ASSERT_FALSE(slow.refused) << what;
            EXPECT_EQ(slow.rows, fast.rows) << what;
            EXPECT_EQ(slow.columns, fast.columns) << what;
            // Stops the test when the sizes differ, because the loop below indexes both lists by
            // the length of one.
            ASSERT_EQ(slow.values.size(), fast.values.size()) << what;
            for (std::size_t k = 0; k < fast.values.size(); ++k) {
                // NaN is not equal to itself, so a NaN on both sides is counted as agreement
                // separately.
                ASSERT_TRUE(slow.values[k] == fast.values[k] ||
                            (std::isnan(slow.values[k]) && std::isnan(fast.values[k])))
                    << what << "value " << k << ": " << fast.values[k] << " against "
                    << slow.values[k];
            }
        }
    }
    // Each draw is compared at most twice, which makes 6000 at the most. Without this floor the
    // test would also pass if nearly every draw were skipped above.
    EXPECT_GT(compared, 2000); // the draws are mostly texts the plain path reads
}

} // namespace
} // namespace zenthra
