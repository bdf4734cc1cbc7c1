// A large table read once, as a person pastes it or a program writes it: the time of ReadTable and
// the memory it takes at its peak (the process's peak resident size before and after, from
// getrusage), beside the size of the text. One read per process, so that each peak is its own:
//   table_bench FORM N      FORM: plain, tabs-comma, labelled, csv, semicolon, r-print or lower
//                           (see TableText); N: the variables
// Benchmarks print figures; they never fail a build.

#include <zenthra/matrix_error.h>
#include <zenthra/table.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/resource.h>

namespace {

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A valid correlation matrix with four decimals (0.3 to the power |i - j|), in the form asked for:
// plain (blanks), tabs-comma (a spreadsheet's copy with decimal commas), labelled (tabs, names over
// the columns and before the rows), csv (a header of names, commas between cells), semicolon (R's
// write.csv2: quoted names, ';' between cells, decimal commas), r-print (R's console print: names
// and values right-aligned in columns of blanks), lower (a labelled lower triangle with tabs).
std::string TableText(std::string_view form, std::size_t n) {
    const bool comma = form == "tabs-comma" || form == "semicolon";
    const bool labelled = form == "labelled" || form == "csv" || form == "semicolon" ||
                          form == "r-print" || form == "lower";
    const bool quoted = form == "semicolon";
    const bool aligned = form == "r-print";
    const char separator = form == "csv"         ? ','
                           : form == "semicolon" ? ';'
                           : form == "plain"     ? ' '
                           : aligned             ? ' '
                                                 : '\t';
    const auto name = [&](std::size_t i) {
        const std::string plain = "V" + std::to_string(i + 1);
        return quoted ? "\"" + plain + "\"" : plain;
    };
    // R pads every column to its widest cell, the names' column too.
    const auto pad = [&](std::string cell, std::size_t width) {
        return aligned && cell.size() < width ? std::string(width - cell.size(), ' ') + cell : cell;
    };
    const std::size_t nameWidth = name(n - 1).size();
    const std::size_t width = std::max<std::size_t>(nameWidth, 7);
    std::string text;
    if (labelled && form != "lower") {
        text += aligned ? std::string(nameWidth, ' ') : "";
        for (std::size_t j = 0; j < n; ++j) {
            text += separator;
            text += pad(name(j), width);
        }
        text += '\n';
    }
    char cell[32];
    for (std::size_t i = 0; i < n; ++i) {
        if (labelled) {
            text += aligned ? name(i) + std::string(nameWidth - name(i).size(), ' ') : name(i);
            text += separator;
        }
        const std::size_t columns = form == "lower" ? i + 1 : n;
        for (std::size_t j = 0; j < columns; ++j) {
            const double value = std::pow(0.3, static_cast<double>(i > j ? i - j : j - i));
            std::snprintf(cell, sizeof cell, "%.4f", value);
            std::string written(cell);
            if (comma) {
                written[written.find('.')] = ',';
            }
            text += pad(written, width);
            text += j + 1 < columns ? separator : '\n';
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: table_bench "
                             "plain|tabs-comma|labelled|csv|semicolon|r-print|lower N\n");
        return 2;
    }
    const std::string_view form = argv[1];
    const auto n = static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10));
    const std::string text = TableText(form, n);
    zenthra::TableOptions options;
    options.csv = form == "csv" || form == "semicolon";
    const long before = PeakKiB();
    const auto start = std::chrono::steady_clock::now();
    std::size_t rows = 0;
    try {
        rows = zenthra::ReadTable(text, n, zenthra::TableKind::Correlation, options).matrix.rows;
    } catch (const zenthra::MatrixError& error) {
        std::printf("%s n = %zu: refused: %s\n", argv[1], n, error.what());
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const long peak = PeakKiB() - before;
    std::printf("ReadTable %s, n = %zu (%zu rows read), %.1f MB of text: %.0f ms, peak memory "
                "+%.1f MB (%.1f times the text)\n",
                argv[1], n, rows, static_cast<double>(text.size()) / 1e6,
                std::chrono::duration<double, std::milli>(elapsed).count(),
                static_cast<double>(peak) * 1024.0 / 1e6,
                static_cast<double>(peak) * 1024.0 / static_cast<double>(text.size()));
    return 0;
}
