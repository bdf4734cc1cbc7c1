// Figures for the engine at the sizes users paste: `build/bin/engine_bench`. Each conversion
// also reports its page faults per call (getrusage), and the program first prints the very first
// conversion of its life, with a fresh allocator. Benchmarks print figures; they never fail a
// build.

#include <benchmark/benchmark.h>
#include <zenthra/engine.h>
#include <zenthra/matrix.h>
#include <zenthra/number_text.h>
#include <zenthra/reader.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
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

} // namespace

int main(int argc, char** argv) {
    PrintColdConversion();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
