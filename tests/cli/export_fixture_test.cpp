// What lavaan, sem, OpenMx and PSPP read from zenthra-cli's exports (tests/cli/fixtures/exports,
// made by make_fixtures.sh there with the real programs): today's exports are those the programs
// read, byte for byte, and what each program holds is the matrix Zenthra computed, every digit,
// under the names it wrote; the programs fitted a model to each.
#include "run_cli.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kFolder = ZENTHRA_EXPORT_FIXTURES;

std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The text with the platform's line ends as LF (Windows writes CR LF).
std::string WithLf(std::string text) {
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            lf += text[i];
        }
    }
    return lf;
}

std::vector<std::string> Words(const std::string& line, char separator = ' ') {
    std::vector<std::string> words;
    std::istringstream cells(line);
    for (std::string word; std::getline(cells, word, separator);) {
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    return words;
}

// A matrix a program holds, as the fixture script wrote it: a line of names, then n rows.
struct Held {
    std::vector<std::string> names;
    std::vector<double> values;
};

Held ReadHeld(const std::string& file) {
    std::istringstream lines(Contents(kFolder + "/" + file));
    Held held;
    std::string line;
    std::getline(lines, line);
    held.names = Words(line);
    while (std::getline(lines, line)) {
        for (const std::string& word : Words(line)) {
            held.values.push_back(std::stod(word));
        }
    }
    return held;
}

// PSPP's matrix file saved as CSV: ROWTYPE_, VARNAME_, then a column per variable.
Held ReadPspp(const std::string& file, std::vector<double>& deviations) {
    std::istringstream lines(Contents(kFolder + "/" + file));
    Held held;
    std::string line;
    std::getline(lines, line);
    held.names = Words(line, ',');
    held.names.erase(held.names.begin(), held.names.begin() + 2);
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) {
            cells.push_back(cell);
        }
        std::vector<double>& into = cells[0] == "STDDEV" ? deviations : held.values;
        if (cells[0] == "CORR" || cells[0] == "COV" || cells[0] == "STDDEV") {
            for (std::size_t c = 2; c < cells.size(); ++c) {
                into.push_back(std::stod(cells[c]));
            }
        }
    }
    return held;
}

// The lower triangle of Zenthra's `lower` export, every digit, filled in by symmetry.
std::vector<double> Exact(const std::string& lower, bool named, std::size_t& n) {
    std::istringstream lines(WithLf(lower));
    std::vector<std::vector<double>> rows;
    std::string line;
    if (named) {
        std::getline(lines, line);
    }
    while (std::getline(lines, line)) {
        rows.emplace_back();
        for (const std::string& word : Words(line)) {
            rows.back().push_back(std::stod(word));
        }
    }
    n = rows.size();
    std::vector<double> full(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            full[i * n + j] = full[j * n + i] = rows[i][j];
        }
    }
    return full;
}

void ExpectSame(const std::vector<double>& held, const std::vector<double>& exact,
                const std::string& what) {
    ASSERT_EQ(held.size(), exact.size()) << what;
    for (std::size_t i = 0; i < exact.size(); ++i) {
        EXPECT_LE(std::abs(held[i] - exact[i]), 1e-12 * std::max(1.0, std::abs(exact[i])))
            << what << ", value " << i << ": " << held[i] << " against " << exact[i];
    }
}

struct Case {
    std::string stem; // "three-corr2cov"
    std::vector<std::string> input;
    bool labelled = false;
    bool correlation = false; // the result: correlations (cov2corr), else covariances
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.stem;
}

class Exported : public testing::TestWithParam<Case> {};

TEST_P(Exported, IsWhatTheProgramsReadAndHoldsTheValuesComputed) {
    const Case& c = GetParam();
    const ScratchFolder scratch;
    // Today's exports are byte for byte those the programs were run on.
    std::string lower;
    std::vector<std::string> lowerArgs = c.input;
    for (const std::string format : {"lower", "lavaan", "mplus", "lisrel", "spss"}) {
        std::vector<std::string> args = c.input;
        args.insert(args.end(), {"--format", format});
        if (std::string(format) != "lower") {
            args.insert(args.end(), {"--n", "200"});
        }
        const std::string syntax = scratch.Path("syntax.inp");
        if (std::string(format) == "mplus") {
            args.insert(args.end(), {"--syntax-out", syntax});
        }
        const CliOutcome outcome = RunCliInProcess(args);
        ASSERT_EQ(outcome.code, 0) << c.stem << " " << format << ": " << outcome.err;
        EXPECT_EQ(WithLf(outcome.out), Contents(kFolder + "/" + c.stem + "." + format))
            << c.stem << " " << format;
        if (std::string(format) == "mplus") {
            EXPECT_EQ(WithLf(Contents(syntax)), Contents(kFolder + "/" + c.stem + ".inp"));
        }
        if (std::string(format) == "lower") {
            lower = outcome.out;
        }
    }
    std::size_t n = 0;
    const std::vector<double> exact = Exact(lower, c.labelled, n);
    std::vector<double> deviations;
    if (c.correlation) {
        // The deviations the correlations go with, every digit: the Mplus data's first line.
        std::istringstream mplus(Contents(kFolder + "/" + c.stem + ".mplus"));
        std::string line;
        std::getline(mplus, line);
        for (const std::string& word : Words(line)) {
            deviations.push_back(std::stod(word));
        }
        ASSERT_EQ(deviations.size(), n);
    }
    // lavaan's getCov and OpenMx hold covariances: for correlations, with their deviations.
    std::vector<double> covariances = exact;
    for (std::size_t i = 0; i < n * n && c.correlation; ++i) {
        covariances[i] = deviations[i / n] * exact[i] * deviations[i % n];
    }
    const Held lavaan = ReadHeld(c.stem + ".lavaan.read");
    ExpectSame(lavaan.values, covariances, c.stem + " lavaan");
    ExpectSame(ReadHeld(c.stem + ".openmx.read").values, covariances, c.stem + " OpenMx");
    const Held sem = ReadHeld(c.stem + ".sem.read");
    ExpectSame(sem.values, exact, c.stem + " sem");
    std::vector<double> psppDeviations;
    const Held pspp = ReadPspp(c.stem + ".pspp.read", psppDeviations);
    ExpectSame(pspp.values, exact, c.stem + " PSPP");
    if (c.correlation) {
        ExpectSame(psppDeviations, deviations, c.stem + " PSPP's deviations");
    }
    // The names each program holds are those written: lavaan's own rules, SPSS's.
    if (c.labelled) {
        const std::vector<std::string> names = {"Anxiety", "Life_satisfaction", "Age"};
        EXPECT_EQ(lavaan.names, names);
        EXPECT_EQ(sem.names, names);
        EXPECT_EQ(pspp.names, names);
    }
    // Each program fitted a one-factor model to what it read.
    const std::string fit = Contents(kFolder + "/" + c.stem + ".fit");
    EXPECT_NE(fit.find("converged TRUE"), std::string::npos) << fit;
    EXPECT_NE(fit.find("status 0 "), std::string::npos) << fit;
    EXPECT_NE(fit.find("FACTOR extracted 1 factor"), std::string::npos) << fit;
}

std::vector<std::string> Input(const std::string& stem, bool correlation) {
    return correlation
               ? std::vector<std::string>{"cov2corr", "--cov",
                                          kFolder + "/" + stem + "-cov-input.txt"}
               : std::vector<std::string>{"corr2cov", "--corr", kFolder + "/" + stem + "-corr.txt",
                                          "--sd", kFolder + "/" + stem + "-sd.txt"};
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Exported,
    testing::Values(Case{"three-corr2cov", Input("three", false), true, false},
                    Case{"three-cov2corr", Input("three", true), true, true},
                    Case{"thirty-corr2cov", Input("thirty", false), false, false},
                    Case{"thirty-cov2corr", Input("thirty", true), false, true}),
    [](const auto& param) {
        std::string name = param.param.stem;
        name.erase(name.find('-'), 1);
        return name;
    });

} // namespace
