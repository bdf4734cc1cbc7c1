// Figures for the engine at the sizes users paste: `build/bin/engine_bench`. Each conversion
// also reports its page faults per call (getrusage), and the program first prints the very first
// conversion of its life, with a fresh allocator. Benchmarks print figures; they never fail a
// build.

#include <benchmark/benchmark.h>
#include <zenthra/engine.h>
#include <zenthra/matrix.h>
#include <zenthra/number_text.h>
#include <zenthra/reader.h>
#include <zenthra/validity.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>

namespace {

using zenthra::ConversionRequest;

// A correlation-like matrix with four decimals, as papers print them.
std::string CorrelationText(std::int64_t n) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> digits(-9999, 9999);
    std::string text;
    for (std::int64_t i = 0; i < n; ++i) {
        for (std::int64_t j = 0; j < n; ++j) {
            const int value = i == j ? 10000 : digits(random);
            text += zenthra::FormatWithMask(value / 10000.0, zenthra::NumberMask::Correlation);
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

std::string DeviationsText(std::int64_t n) {
    std::string text;
    for (std::int64_t i = 0; i < n; ++i) {
        text += std::to_string(1 + i % 17) + ".25\r\n";
    }
    return text;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs the request as often as the benchmark asks, reporting the page faults of a call.
void Convert(benchmark::State& state, const ConversionRequest& request) {
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zenthra::RunConversion(request));
    }
    state.counters["faults_per_call"] =
        static_cast<double>(MinorFaults() - faultsBefore) / static_cast<double>(state.iterations());
}

ConversionRequest CorrToCovRequest(std::int64_t n) {
    ConversionRequest request;
    request.which = zenthra::kCorrToCov;
    request.dimText = std::to_string(n);
    request.corrText = CorrelationText(n);
    request.sdText = DeviationsText(n);
    return request;
}

ConversionRequest CovToCorrRequest(std::int64_t n) {
    ConversionRequest request;
    request.which = zenthra::kCovToCorr;
    request.dimText = std::to_string(n);
    request.covText = zenthra::RunConversion(CorrToCovRequest(n)).resultText;
    return request;
}

void CorrToCov(benchmark::State& state) {
    Convert(state, CorrToCovRequest(state.range(0)));
}
BENCHMARK(CorrToCov)->Arg(3)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void CovToCorr(benchmark::State& state) {
    Convert(state, CovToCorrRequest(state.range(0)));
}
BENCHMARK(CovToCorr)->Arg(3)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same request as a German spreadsheet copies it (tabs, decimal commas), and as a statistics
// program's output block: the table reader's forms instead of the plain matrix text.
void CorrToCovTable(benchmark::State& state) {
    ConversionRequest request = CorrToCovRequest(100);
    std::string spreadsheet;
    for (const char c : request.corrText) {
        spreadsheet += c == '.' ? ',' : c == ' ' ? '\t' : c;
    }
    if (state.range(0) == 0) {
        request.corrText = spreadsheet;
    } else {
        std::string block = "Correlations\r\n";
        std::size_t start = 0;
        for (int row = 0; row < 100; ++row) {
            const std::size_t end = request.corrText.find("\r\n", start);
            block += "V" + std::to_string(row) + "\tPearson Correlation\t" +
                     request.corrText.substr(start, end - start) + "\r\n\tSig. (2-tailed)\t" +
                     std::string(99, '\t') + ".000\r\n\tN\t200\r\n";
            start = end + 2;
        }
        request.corrText = block;
    }
    Convert(state, request);
}
BENCHMARK(CorrToCovTable)->Arg(0)->Arg(1)->ArgName("block")->Unit(benchmark::kMicrosecond);

// A valid correlation matrix as papers print it: symmetric, positive definite (0.6 to the power
// |i - j|), four decimals.
std::string ValidCorrelationText(std::int64_t n) {
    std::string text;
    for (std::int64_t i = 0; i < n; ++i) {
        for (std::int64_t j = 0; j < n; ++j) {
            text += zenthra::FormatWithMask(std::pow(0.6, static_cast<double>(std::abs(i - j))),
                                            zenthra::NumberMask::Correlation);
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

// Symmetric, 1 on the diagonal, uniform off it: far from positive definite.
std::string IndefiniteCorrelationText(std::int64_t n) {
    const zenthra::MatrixText random = zenthra::ReadMatrixText(CorrelationText(n));
    std::string text;
    const auto size = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < size; ++i) {
        for (std::size_t j = 0; j < size; ++j) {
            text +=
                zenthra::DefaultNumberText(random.values[std::min(i, j) * size + std::max(i, j)]);
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

// Valid inputs, so that the checks go all the way (a Cholesky factorisation).
void CorrToCovValid(benchmark::State& state) {
    ConversionRequest request = CorrToCovRequest(state.range(0));
    request.corrText = ValidCorrelationText(state.range(0));
    Convert(state, request);
}
BENCHMARK(CorrToCovValid)->Arg(100)->Unit(benchmark::kMicrosecond);

void CovToCorrValid(benchmark::State& state) {
    ConversionRequest covariance = CorrToCovRequest(state.range(0));
    covariance.corrText = ValidCorrelationText(state.range(0));
    ConversionRequest request;
    request.which = zenthra::kCovToCorr;
    request.dimText = covariance.dimText;
    request.covText = zenthra::RunConversion(covariance).resultText;
    Convert(state, request);
}
BENCHMARK(CovToCorrValid)->Arg(100)->Unit(benchmark::kMicrosecond);

// The checks alone, at n = 100: what they add to a conversion. Arg 0: a valid matrix; 1: the
// random one of CorrToCov/100 (not symmetric); 2: symmetric but indefinite (its eigenvalues).
void CheckCorrelation(benchmark::State& state) {
    const std::string text = state.range(0) == 0   ? ValidCorrelationText(100)
                             : state.range(0) == 1 ? CorrelationText(100)
                                                   : IndefiniteCorrelationText(100);
    const std::vector<double> values = zenthra::ReadMatrixText(text).values;
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zenthra::CheckCorrelation(values, 100));
    }
    state.counters["faults_per_call"] =
        static_cast<double>(MinorFaults() - faultsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(CheckCorrelation)->Arg(0)->Arg(1)->Arg(2)->ArgName("kind")->Unit(benchmark::kMicrosecond);

// R's 100 x 100 correlations of pairwise-complete data (tests/engine/fixtures/nearest).
std::vector<double> Pairwise100() {
    std::ifstream file(std::string(ZENTHRA_NEAREST_FIXTURES) + "/pairwise100-input.txt");
    std::stringstream text;
    text << file.rdbuf();
    return zenthra::ReadMatrixText(text.str()).values;
}

void Nearest100(benchmark::State& state) {
    const std::vector<double> values = Pairwise100();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zenthra::NearestCorrelation(values, 100));
    }
}
BENCHMARK(Nearest100)->Unit(benchmark::kMillisecond);

void ReadMatrix100(benchmark::State& state) {
    const std::string text = CorrelationText(100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zenthra::ReadMatrixText(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ReadMatrix100)->Unit(benchmark::kMicrosecond);

void Str100(benchmark::State& state) {
    const zenthra::Matrix matrix(100, 100, CorrelationText(100));
    for (auto _ : state) {
        benchmark::DoNotOptimize(matrix.Str());
    }
}
BENCHMARK(Str100)->Unit(benchmark::kMicrosecond);

void Multiply100(benchmark::State& state) {
    const zenthra::Matrix matrix(100, 100, CorrelationText(100));
    for (auto _ : state) {
        benchmark::DoNotOptimize(matrix * matrix);
    }
}
BENCHMARK(Multiply100)->Unit(benchmark::kMicrosecond);

// The first conversion of the process: nothing warmed, every page fault counted.
void PrintColdConversion() {
    const ConversionRequest request = CorrToCovRequest(100);
    const long faultsBefore = MinorFaults();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(zenthra::RunConversion(request));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("Cold first CorrToCov/100: %.3f ms, %ld page faults\n",
                std::chrono::duration<double, std::milli>(elapsed).count(),
                MinorFaults() - faultsBefore);
}

// The first checks and the first nearest matrix of the process, after its first conversion.
void PrintColdChecks() {
    const std::vector<double> valid = zenthra::ReadMatrixText(ValidCorrelationText(100)).values;
    const std::vector<double> pairwise = Pairwise100();
    long faultsBefore = MinorFaults();
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(zenthra::CheckCorrelation(valid, 100));
    auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("Cold first CheckCorrelation/100 (valid): %.3f ms, %ld page faults\n",
                std::chrono::duration<double, std::milli>(elapsed).count(),
                MinorFaults() - faultsBefore);
    faultsBefore = MinorFaults();
    start = std::chrono::steady_clock::now();
    const zenthra::NearestResult nearest = zenthra::NearestCorrelation(pairwise, 100);
    elapsed = std::chrono::steady_clock::now() - start;
    std::printf("Cold first Nearest100 (%d iterations): %.3f ms, %ld page faults\n",
                nearest.iterations, std::chrono::duration<double, std::milli>(elapsed).count(),
                MinorFaults() - faultsBefore);
}

} // namespace

int main(int argc, char** argv) {
    PrintColdConversion();
    PrintColdChecks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
