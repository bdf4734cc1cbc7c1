// Tables that statistics tools print or export, as their users copy them: R's console, pandas,
// PSPP, gretl, GNU Octave and LibreOffice Calc, under English and decimal-comma locales
// (tests/tables/fixtures/tools, made by make_tool_fixtures.sh there from raw data). Each reads, as
// a .csv file where its name says so and as the same text pasted, under either system decimal
// mark, to the shape asked for and to values within what its printing rounded away. The expected
// values are numpy's, from the same raw data, never the reader's.
#include <gtest/gtest.h>
#include <zenthra/matrix_error.h>
#include <zenthra/table.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace zenthra {
namespace {

const std::string kFolder = ZENTHRA_TOOL_FIXTURES;

std::string Contents(const std::string& name) {
    std::ifstream file(kFolder + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct ToolFixture {
    std::string file;
    TableKind kind = TableKind::Matrix;
    std::size_t n = 0;
    std::string expected;
    double tolerance = 0; // the largest difference a right reading can have from `expected`
};

// Plain point-decimal numbers between blanks and line ends, read without the reader under test.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\n' || text[at] == '\t') {
            ++at;
            continue;
        }
        double value = 0;
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + text.size(), value);
        if (error != std::errc{}) {
            ADD_FAILURE() << "not a plain number at byte " << at << " of an expected file";
            return {};
        }
        numbers.push_back(value);
        at = static_cast<std::size_t>(end - text.data());
    }
    return numbers;
}

std::vector<ToolFixture> Manifest() {
    std::istringstream lines(Contents("MANIFEST.tsv"));
    std::vector<ToolFixture> fixtures;
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "file\tkind\tn\ttool\tcall\tlocale\texpected\ttolerance\tlabels\tnote");
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        if (fields.size() != 10) {
            ADD_FAILURE() << "a manifest row without its 10 fields: " << line;
            continue;
        }
        const TableKind kind = fields[1] == "correlation" ? TableKind::Correlation
                               : fields[1] == "sd"        ? TableKind::Vector
                                                          : TableKind::Matrix;
        const std::vector<double> tolerance = Numbers(fields[7]);
        fixtures.push_back({fields[0], kind, std::stoul(fields[2]), fields[6],
                            tolerance.size() == 1 ? tolerance.front() : -1.0});
    }
    return fixtures;
}

std::size_t Cells(const ToolFixture& fixture) {
    return fixture.kind == TableKind::Vector ? fixture.n : fixture.n * fixture.n;
}

// What is wrong with a reading, or nothing when it is right.
std::string Mismatch(const TableReading& reading, const ToolFixture& fixture,
                     const std::vector<double>& expected) {
    const MatrixText& matrix = reading.matrix;
    const std::size_t columns = fixture.kind == TableKind::Vector ? 1 : fixture.n;
    if (matrix.rows != fixture.n || matrix.columns != columns ||
        matrix.values.size() != expected.size()) {
        return "read as " + std::to_string(matrix.rows) + " by " + std::to_string(matrix.columns) +
               " with " + std::to_string(matrix.values.size()) + " values, not " +
               std::to_string(fixture.n) + " by " + std::to_string(columns);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!(std::abs(matrix.values[i] - expected[i]) <= fixture.tolerance)) {
            std::ostringstream say;
            say.precision(17);
            say << "row " << i / columns + 1 << ", column " << i % columns + 1 << " read as "
                << matrix.values[i] << ", expected " << expected[i] << " within "
                << fixture.tolerance;
            return say.str();
        }
    }
    return {};
}

TEST(ToolFixtures, ManifestListsEveryFileWithItsExpectedValues) {
    const std::vector<ToolFixture> fixtures = Manifest();
    ASSERT_GE(fixtures.size(), 100u) << "the manifest in " << kFolder;
    for (const ToolFixture& fixture : fixtures) {
        EXPECT_FALSE(Contents(fixture.file).empty()) << fixture.file;
        EXPECT_EQ(Numbers(Contents(fixture.expected)).size(), Cells(fixture)) << fixture.file;
        // Loose enough for the print's rounding, far too tight for a misread mark or group.
        EXPECT_GT(fixture.tolerance, 0) << fixture.file;
        EXPECT_LT(fixture.tolerance, 1e4) << fixture.file;
    }
}

TEST(ToolFixtures, EveryFileReadsToItsValuesWithinItsPrintedDigits) {
    for (const ToolFixture& fixture : Manifest()) {
        const std::string text = Contents(fixture.file);
        const std::vector<double> expected = Numbers(Contents(fixture.expected));
        ASSERT_EQ(expected.size(), Cells(fixture)) << fixture.expected;
        std::vector<bool> modes = {false};
        if (fixture.file.ends_with(".csv")) {
            modes.push_back(true);
        }
        for (const bool csv : modes) {
            for (const DecimalMark system : {DecimalMark::Point, DecimalMark::Comma}) {
                TableOptions options;
                options.csv = csv;
                options.systemMark = system;
                const std::string what =
                    fixture.file + (csv ? " as a .csv file" : " pasted") +
                    (system == DecimalMark::Comma ? ", comma system" : ", point system");
                try {
                    const TableReading reading = ReadTable(text, fixture.n, fixture.kind, options);
                    const std::string mismatch = Mismatch(reading, fixture, expected);
                    if (!mismatch.empty()) {
                        ADD_FAILURE() << what << ": " << mismatch;
                    }
                } catch (const MatrixError& error) {
                    ADD_FAILURE() << what << ": " << error.what();
                } catch (const std::exception& error) {
                    ADD_FAILURE() << what << ": unexpected error: " << error.what();
                }
            }
        }
    }
}

} // namespace
} // namespace zenthra
