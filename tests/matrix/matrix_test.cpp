#include <gtest/gtest.h>
#include <zenthra/matrix.h>
#include <zenthra/number_text.h>
#include <zenthra/reader.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zenthra {
namespace {

TEST(Matrix, ReportsTheTextsShapeNotTheExpectedOne) {
    const Matrix threeByTwo(2, 2, "1 2\r\n3 4\r\n5 6\r\n");
    EXPECT_EQ(NumRows(threeByTwo), 3);
    EXPECT_EQ(NumColumns(threeByTwo), 2);
    EXPECT_EQ(threeByTwo.Element(2, 1), 6.0);

    const Matrix oneLine(3, 1, "5.43 3.77 2.98");
    EXPECT_EQ(NumRows(oneLine), 1);
    EXPECT_EQ(NumColumns(oneLine), 3);
}

TEST(Matrix, RefusesElementsOutsideIt) {
    const Matrix m(2, 2, "1 0.5\r\n0.5 1\r\n");
    EXPECT_EQ(m.Element(1, 0), 0.5);
    EXPECT_THROW(static_cast<void>(m.Element(2, 0)), MatrixError);
    EXPECT_THROW(static_cast<void>(m.Element(0, -1)), MatrixError);
    EXPECT_THROW(static_cast<void>(Matrix(0, 0, "").Element(0, 0)), MatrixError);
}

TEST(Matrix, MultipliesWithTheLeftOperandOnTheLeft) {
    const Matrix a(2, 2, "1 2\n3 4\n");
    const Matrix b(2, 2, "5 6\n7 8\n");
    const Matrix ab = a.Operator_Multiply(b);
    EXPECT_EQ(ab.Str(), "19   22\r\n43   50\r\n");
    EXPECT_EQ((b * a).Str(), "23   34\r\n31   46\r\n");
    EXPECT_EQ(a.Str(), "1   2\r\n3   4\r\n"); // operands unchanged

    const Matrix column(2, 1, "1\n-1\n");
    EXPECT_EQ((a * column).Str(), "-1\r\n-1\r\n");
    EXPECT_THROW(static_cast<void>(column * a), MatrixError);
}

TEST(Matrix, MultipliesNonFiniteValuesAsIeeeArithmeticDoes) {
    // A zero times an infinity is nan; skipping zero factors must not hide that.
    const Matrix diagonal(2, 2, "1 0\n0 1\n");
    const Matrix withInfinity(2, 2, "inf 1\n2 3\n");
    EXPECT_EQ((diagonal * withInfinity).Str(), "inf   1\r\nnan   3\r\n");
    EXPECT_EQ((withInfinity * diagonal).Str(), "inf   nan\r\n  2     3\r\n");
    // The same for a diagonal large enough that its rows are taken as sparse.
    const Matrix diagonal4(4, 4, "2 0 0 0\n0 3 0 0\n0 0 4 0\n0 0 0 5\n");
    const Matrix withInfinity4(4, 4, "inf 1 1 1\n1 1 1 1\n1 1 1 1\n1 1 1 1\n");
    EXPECT_EQ((withInfinity4 * diagonal4).Str().substr(0, 21), "inf   nan   nan   nan");
}

// Every product, with a diagonal factor on either side or none, is the plain sum over k in order
// from +0, bit for bit: zeros of either sign, infinities and nan included.
TEST(Matrix, MultipliesAsThePlainSumInOrderWhateverTheFactorsHold) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::array<double, 8> special = {
        0.0, -0.0, 1.5, -2.25, kInf, -kInf, std::numeric_limits<double>::quiet_NaN(), 1e-300};
    std::mt19937 random(20261217);
    const auto text = [](const std::vector<double>& values, std::size_t columns) {
        std::string out;
        for (std::size_t i = 0; i < values.size(); ++i) {
            out += DefaultNumberText(values[i]) + ((i + 1) % columns == 0 ? "\n" : " ");
        }
        return out;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::size_t n = 1 + random() % 6;
        const std::size_t m = 1 + random() % 6;
        // A diagonal n by n (its diagonal sometimes special), and an n by m or m by n other.
        std::vector<double> diagonal(n * n, random() % 4 == 0 ? -0.0 : 0.0);
        std::vector<double> other(n * m);
        const bool specials = random() % 3 == 0;
        const auto draw = [&] {
            return specials && random() % 4 == 0
                       ? special[random() % special.size()]
                       : static_cast<double>(static_cast<int>(random() % 21) - 10) / 4.0;
        };
        for (std::size_t i = 0; i < n; ++i) {
            diagonal[i * n + i] = draw();
        }
        for (double& value : other) {
            value = draw();
        }
        const bool left = random() % 2 == 0;
        const std::size_t rows = left ? n : m;
        const std::size_t inner = n;
        const std::size_t columns = left ? m : n;
        const Matrix d(static_cast<std::int64_t>(n), static_cast<std::int64_t>(n),
                       text(diagonal, n));
        const Matrix o(static_cast<std::int64_t>(left ? n : m),
                       static_cast<std::int64_t>(left ? m : n), text(other, left ? m : n));
        const Matrix product = left ? d * o : o * d;
        const Matrix& a = left ? d : o;
        const Matrix& b = left ? o : d;
        for (std::size_t i = 0; i < rows; ++i) {
            for (std::size_t j = 0; j < columns; ++j) {
                double sum = 0.0;
                for (std::size_t k = 0; k < inner; ++k) {
                    sum += a.Element(static_cast<std::int64_t>(i), static_cast<std::int64_t>(k)) *
                           b.Element(static_cast<std::int64_t>(k), static_cast<std::int64_t>(j));
                }
                const double got =
                    product.Element(static_cast<std::int64_t>(i), static_cast<std::int64_t>(j));
                ASSERT_TRUE(std::isnan(sum) ? std::isnan(got)
                                            : std::bit_cast<std::uint64_t>(got) ==
                                                  std::bit_cast<std::uint64_t>(sum))
                    << (left ? "D * A" : "A * D") << " at " << i << ", " << j << ": " << got
                    << " instead of " << sum << "\n"
                    << text(diagonal, n) << "with\n"
                    << text(other, left ? m : n);
            }
        }
    }
}

TEST(Matrix, ReadExpectedKeepsTheShapeOfAHugeTextButOnlyTheExpectedValues) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "1\n";
    }
    const Matrix huge = Matrix::ReadExpected(2, 1, text);
    EXPECT_EQ(NumRows(huge), 100000);
    EXPECT_EQ(NumColumns(huge), 1);
    EXPECT_EQ(huge.Values().size(), 2U);
    EXPECT_EQ(huge.Element(1, 0), 1.0);
    EXPECT_THROW(static_cast<void>(huge.Element(2, 0)), MatrixError);
    EXPECT_THROW(static_cast<void>(huge.Str()), MatrixError);
    EXPECT_THROW(static_cast<void>(huge * Matrix(1, 1, "1")), MatrixError);
    // A word anywhere is still reported, as by the constructor.
    EXPECT_THROW(static_cast<void>(Matrix::ReadExpected(2, 1, text + "x\n")), MatrixError);
    // A text of the expected shape reads as the constructor reads it.
    EXPECT_EQ(Matrix::ReadExpected(3, 3, "1\n.5 1\n.2 .3 1\n").Str(),
              Matrix(3, 3, "1\n.5 1\n.2 .3 1\n").Str());
}

TEST(Matrix, StrPadsDecimalsAndAlignsColumns) {
    const struct {
        const char* text;
        const char* str;
    } cases[] = {
        {"1 0.2121 0.6852\n", "1.0000   0.2121   0.6852\r\n"},
        {"-0.5 10\n100 -0\n", " -0.5   10.0\r\n100.0    0.0\r\n"},
        {"1234567.8900 2\n", "1234567.89   2.00\r\n"},
        {"1e21 1e-6 0.5\n", "1e+21   1e-06   0.5\r\n"},
        {"inf -inf nan\n", "inf   -inf   nan\r\n"},
        // Beyond about 9e11 a double holds fewer than four decimals: the digits shown are the
        // value's own (its shortest text is 52322186723123.85), never padding zeros.
        {"52322186723123.8516 0.1234\n", "52322186723123.8516   0.1234\r\n"},
        {"1682161773518482.25 2639.34\n", "1682161773518482.25   2639.34\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Matrix(1, 1, c.text).Str(), c.str) << c.text;
    }
}

// Str's text read back holds the matrix's values exactly (nan as nan).
void ExpectStrReadsBack(const Matrix& m) {
    const MatrixText again = ReadMatrixText(m.Str());
    ASSERT_EQ(again.rows, static_cast<std::size_t>(NumRows(m)));
    ASSERT_EQ(again.columns, static_cast<std::size_t>(NumColumns(m)));
    for (std::size_t i = 0; i < again.values.size(); ++i) {
        const double value = m.Values()[i];
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(again.values[i])) << m.Str();
        } else {
            EXPECT_EQ(again.values[i], value) << DefaultNumberText(value) << " in\n" << m.Str();
        }
    }
}

TEST(Matrix, StrReadsBackToTheSameValues) {
    for (const char* text : {
             "0.1 -2.5e-9 123456.789\n1e300 -0 0.30000000000000004\n7 4.9e-324 -1e-5\n",
             // Around the largest magnitude whose four decimals are written straight from an
             // integer count of ten-thousandths: past it a double's own digits may need more.
             "249995243063.25485 1\n",
             "249995243063.25485 1e300\n", // beside a value of no fixed form
             "-233094560791.25754 6.170390111485882e+103\n",
             "99999999999.99998 0.5\n",
             "100000000000.00002 0.5\n",
             "-899999999999.9999 1e11\n",
         }) {
        ExpectStrReadsBack(Matrix(0, 0, text));
    }
}

// Random doubles, written shortest and with 17 significant digits, read back through the reader
// and through Str, beside values of four decimals and values around Str's fixed-point limit.
TEST(Matrix, ReaderAndStrKeepRandomDoublesExactly) {
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> nearLimit(1e10, 1e13);
    std::uniform_int_distribution<std::int64_t> tenThousandths(-100'000'000'000'000,
                                                               100'000'000'000'000);
    auto next = [&](int kind) {
        switch (kind) {
        case 0: { // any finite double, subnormals and extremes included
            double value = std::numeric_limits<double>::infinity();
            while (!std::isfinite(value)) {
                value = std::bit_cast<double>(random());
            }
            return value;
        }
        case 1:
            return nearLimit(random) * (random() % 2 == 0 ? 1 : -1);
        default:
            return static_cast<double>(tenThousandths(random)) / 1e4;
        }
    };
    for (int round = 0; round < 2000; ++round) {
        std::string shortest;
        std::string seventeen;
        std::vector<double> values;
        for (int column = 0; column < 4; ++column) {
            const double value = next((round + column) % 3);
            values.push_back(value);
            std::array<char, 64> buffer{};
            const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
            shortest.append(buffer.data(), written.ptr).append(" ");
            const int length = std::snprintf(buffer.data(), buffer.size(), "%.17g", value);
            seventeen.append(buffer.data(), static_cast<std::size_t>(length)).append(" ");
        }
        for (const std::string& text : {shortest, seventeen}) {
            const Matrix m(1, 4, text);
            ASSERT_EQ(NumColumns(m), 4) << text;
            EXPECT_TRUE(std::equal(values.begin(), values.end(), m.Values().begin())) << text;
            ExpectStrReadsBack(m);
        }
    }
}

TEST(Matrix, ReadsLowerAndUpperTrianglesAsTheSymmetricMatrix) {
    const struct {
        std::int64_t n;
        const char* text;
        const char* str;
    } cases[] = {
        {3, "1\r\n0.5 1\r\n0.2 0.3 1\r\n",
         "1.0   0.5   0.2\r\n0.5   1.0   0.3\r\n0.2   0.3   1.0\r\n"},
        {3, "1 0.5 0.2\r\n    1 0.3\r\n        1\r\n",
         "1.0   0.5   0.2\r\n0.5   1.0   0.3\r\n0.2   0.3   1.0\r\n"},
        {4, "1\n.1 1\n.2 .3 1\n.4 .5 .6 1\n",
         "1.0   0.1   0.2   0.4\r\n0.1   1.0   0.3   0.5\r\n0.2   0.3   1.0   0.6\r\n"
         "0.4   0.5   0.6   1.0\r\n"},
        {4, "1 .1 .2 .4\n  1 .3 .5\n    1 .6\n      1\n",
         "1.0   0.1   0.2   0.4\r\n0.1   1.0   0.3   0.5\r\n0.2   0.3   1.0   0.6\r\n"
         "0.4   0.5   0.6   1.0\r\n"},
        // A full matrix is read exactly as it stands, symmetric or not.
        {2, "1 0.5\n0.2 1\n", "1.0   0.5\r\n0.2   1.0\r\n"},
    };
    for (const auto& c : cases) {
        const Matrix m(c.n, c.n, c.text);
        EXPECT_EQ(NumRows(m), c.n) << c.text;
        EXPECT_EQ(NumColumns(m), c.n) << c.text;
        EXPECT_EQ(m.Str(), c.str) << c.text;
    }
}

TEST(Matrix, RefusesRaggedTextsThatAreNoTriangle) {
    const struct {
        std::int64_t n;
        const char* text;
    } cases[] = {
        {3, "1\n2 1\n3 4 1 5\n"}, // one value too many in the last row
        {3, "1\n2 1\n"},          // a triangle of 2 rows where 3 were expected
        {4, "1\n2 1\n3 4 1\n"},   // too few rows
        {3, "1 2 3\n1\n4 5\n"},   // neither lower nor upper
        // Two rows are never a triangle: a 2 by 2 matrix with a value missing would read as one.
        {2, "1\n2 1\n"},
        {2, "1 0.5\n0.5\n"},
        {2, "4 3\n3\n"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(static_cast<void>(Matrix(c.n, c.n, c.text)), MatrixError) << c.text;
    }
    // Without an n by n expectation a triangle is just ragged.
    EXPECT_THROW(static_cast<void>(Matrix(2, 1, "1\n0.5 1\n")), MatrixError);
}

// A matrix may end after its thread's kept memory: a thread-local one made before anything was
// kept, or one at namespace scope (a static here), whose destructor runs after the main thread's
// thread-local objects.
TEST(MatrixDeathTest, OutlivingItsThreadsKeptMemoryEndsTheProgramCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        void (*keep)(const Matrix& source);
    } cases[] = {
        {"thread-local",
         [](const Matrix& source) {
             std::thread([&source] {
                 thread_local const Matrix kept = source; // a copy keeps nothing
                 static_cast<void>(kept * kept);
             }).join();
         }},
        {"static",
         [](const Matrix& source) {
             static const Matrix kept = source;
             static_cast<void>(kept * kept);
         }},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                c.keep(Matrix(2, 2, "1 2\n3 4\n"));
                std::exit(0);
            },
            testing::ExitedWithCode(0), "")
            << c.name;
    }
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Bytes the program has taken from the allocator and not given back.
std::size_t BytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(Matrix, KeepsNoMemoryOfAVeryLargeStrAfterIt) {
    // 1100 by 1100 values of 17 digits each, as the outer product of a column and a row.
    std::string column;
    std::string row;
    for (int i = 1; i <= 1100; ++i) {
        column += "0.3333333333333333\n";
        row += std::to_string(i) + " ";
    }
    const Matrix left(1100, 1, column);
    const Matrix right(1, 1100, row);
    static_cast<void>((Matrix(1, 1, "0.1") * Matrix(1, 1, "0.3")).Str()); // the thread's cells
    const std::size_t before = BytesInUse();
    EXPECT_GT((left * right).Str().size(), 1100U * 1100U * 17U);
    EXPECT_LT(BytesInUse(), before + 1'000'000);
}
#endif

} // namespace
} // namespace zenthra
