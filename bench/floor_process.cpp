// The floor zenthra-cli's whole-process time is held against: a process that does the least a
// correlation-to-covariance conversion of two files can do, in one pass and with nothing checked
// (whitespace-separated numbers only, no forms, no messages). bench/cli_bench.sh times both.
//   floor_process CORR_FILE SD_FILE
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<double> ReadNumbers(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::vector<double> values;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        double value = 0;
        const auto [next, ec] = std::from_chars(p, end, value);
        if (ec == std::errc{}) {
            values.push_back(value);
            p = next;
        } else {
            ++p;
        }
    }
    return values;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::vector<double> corr = ReadNumbers(argv[1]);
    const std::vector<double> sd = ReadNumbers(argv[2]);
    const std::size_t n = sd.size();
    if (corr.size() != n * n) {
        return 1;
    }
    std::string out;
    char buffer[400];
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const double value = sd[i] * corr[i * n + j] * sd[j];
            out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                             std::chars_format::fixed, 4)
                                   .ptr);
            out += "   ";
        }
        out += "\r\n";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
