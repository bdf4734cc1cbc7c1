// Figures for the engine at the sizes users paste: `build/bin/engine_bench`.
// Benchmarks print figures; they never fail a build.

#include <benchmark/benchmark.h>
#include <zenthra/engine.h>
#include <zenthra/matrix.h>
#include <zenthra/number_text.h>
#include <zenthra/reader.h>

#include <cstdint>
#include <random>
#include <string>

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

void CorrToCov(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const ConversionRequest request{zenthra::kCorrToCov, std::to_string(n), CorrelationText(n), "",
                                    DeviationsText(n)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(zenthra::RunConversion(request));
    }
    state.SetComplexityN(n * n);
}
BENCHMARK(CorrToCov)->Arg(3)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void CovToCorr(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const ConversionRequest corrToCov{zenthra::kCorrToCov, std::to_string(n), CorrelationText(n),
                                      "", DeviationsText(n)};
    const std::string covariance = zenthra::RunConversion(corrToCov).resultText;
    const ConversionRequest request{zenthra::kCovToCorr, std::to_string(n), "", covariance, ""};
    for (auto _ : state) {
        benchmark::DoNotOptimize(zenthra::RunConversion(request));
    }
}
BENCHMARK(CovToCorr)->Arg(3)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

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

} // namespace
