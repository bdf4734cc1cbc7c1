// Tables that R, pandas, numpy and Gnumeric really wrote, under English, German, French and Swiss
// locales (tests/tables/fixtures, made by make_fixtures.sh there): each reads to exactly the values
// it holds, as a .csv file and as the same text pasted, under either system decimal mark.
#include <gtest/gtest.h>
#include <zenthra/matrix_error.h>
#include <zenthra/table.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zenthra {
namespace {

const std::string kFolder = ZENTHRA_TABLE_FIXTURES;

std::string Contents(const std::string& name) {
    // Binary mode keeps the line ends as the programs wrote them. A file that cannot be opened
    // gives an empty string, not an error.
    std::ifstream file(kFolder + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Fixture {
    std::string file;
    TableKind kind = TableKind::Matrix;
    std::size_t n = 0;
    std::string expected;
};

// Each line is split at tabs: field 0 names the file, field 1 its kind, field 2 is n and field 6
// names the file of expected values. Lines with fewer than seven fields are skipped, and
// std::stoul throws if n is not a number.
std::vector<Fixture> Manifest() {
    std::istringstream lines(Contents("MANIFEST.tsv"));
    std::vector<Fixture> fixtures;
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        if (fields.size() < 7) {
            continue;
        }
        const TableKind kind = fields[1] == "correlation" ? TableKind::Correlation
                               : fields[1] == "sd"        ? TableKind::Vector
                                                          : TableKind::Matrix;
        fixtures.push_back({fields[0], kind, std::stoul(fields[2]), fields[6]});
    }
    return fixtures;
}

// The expected values go through the plain matrix reader, so they do not depend on ReadTable,
// which is under test.
std::vector<double> Expected(const std::string& name) {
    const MatrixText text = ReadMatrixText(Contents(name));
    return text.values;
}

TEST(ExportFixtures, EveryFileReadsToTheValuesItHolds) {
    const std::vector<Fixture> fixtures = Manifest();
    // A manifest that is missing or cut short would otherwise leave the loop with little or
    // nothing to do, and the test would pass.
    ASSERT_GE(fixtures.size(), 40u) << "the manifest in " << kFolder;
    for (const Fixture& fixture : fixtures) {
        const std::string text = Contents(fixture.file);
        const bool csvName = fixture.file.ends_with(".csv");
        for (const bool asFile : {true, false}) {
            for (const DecimalMark system : {DecimalMark::Point, DecimalMark::Comma}) {
                TableOptions options;
                // True only for a .csv name in the first pass. Files with other names are read as
                // pasted text in both passes.
                options.csv = asFile && csvName;
                options.systemMark = system;
                const std::string what = fixture.file +
                                         (options.csv ? " as a .csv file" : " pasted") +
                                         (system == DecimalMark::Comma ? ", comma system" : "");
                try {
                    const TableReading reading = ReadTable(text, fixture.n, fixture.kind, options);
                    // The values are compared exactly, with no tolerance, so a reader that rounds
                    // differently by one bit fails.
                    EXPECT_EQ(reading.matrix.values, Expected(fixture.expected)) << what;
                    EXPECT_EQ(reading.matrix.rows, fixture.n) << what;
                } catch (const MatrixError& error) {
                    ADD_FAILURE() << what << ": " << error.what();
                }
            }
        }
    }
}

} // namespace
} // namespace zenthra
