// Conversions on two threads at once, as engine.h allows; run under ThreadSanitizer by
// `scripts/test.sh tsan` and under AddressSanitizer by `scripts/test.sh sanitize`.
#include <gtest/gtest.h>
#include <zenthra/engine.h>
#include <zenthra/matrix.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zenthra {
namespace {

ConversionRequest Request(std::int64_t which, std::string corr, std::string cov, std::string sd) {
    ConversionRequest request;
    request.which = which;
    request.dimText = std::to_string(3);
    request.corrText = std::move(corr);
    request.covText = std::move(cov);
    request.sdText = std::move(sd);
    return request;
}

TEST(Threads, ConvertInOppositeDirectionsAtOnceAndEndEachOthersMatrices) {
    const ConversionRequest toCovariance =
        Request(kCorrToCov, "1 0.5 0.3\n0.5 1 0.2\n0.3 0.2 1\n", "", "1\n2\n3\n");
    const ConversionRequest toCorrelation = Request(kCovToCorr, "", "4 1 0\n1 9 2\n0 2 16\n", "");
    const std::string covariance = RunConversion(toCovariance).resultText;
    const std::string correlation = RunConversion(toCorrelation).resultText;

    constexpr std::size_t kRounds = 200;
    // Each thread converts and keeps a matrix of every result; the other thread ends it later.
    auto convert = [](const ConversionRequest& request, const std::string& expected,
                      std::vector<std::optional<Matrix>>& made, bool& allSame) {
        for (auto& matrix : made) {
            const std::string text = RunConversion(request).resultText;
            allSame = allSame && text == expected;
            matrix.emplace(3, 3, text);
        }
    };
    std::vector<std::optional<Matrix>> madeByFirst(kRounds);
    std::vector<std::optional<Matrix>> madeBySecond(kRounds);
    bool firstSame = true;
    bool secondSame = true;
    std::thread first([&] { convert(toCovariance, covariance, madeByFirst, firstSame); });
    std::thread second([&] { convert(toCorrelation, correlation, madeBySecond, secondSame); });
    first.join();
    second.join();
    EXPECT_TRUE(firstSame);
    EXPECT_TRUE(secondSame);

    // Now each thread ends the other's matrices, converting again between them.
    std::thread endSecondsMatrices([&] {
        for (auto& matrix : madeBySecond) {
            matrix.reset();
            firstSame = firstSame && RunConversion(toCovariance).resultText == covariance;
        }
    });
    std::thread endFirstsMatrices([&] {
        for (auto& matrix : madeByFirst) {
            matrix.reset();
            secondSame = secondSame && RunConversion(toCorrelation).resultText == correlation;
        }
    });
    endSecondsMatrices.join();
    endFirstsMatrices.join();
    EXPECT_TRUE(firstSame);
    EXPECT_TRUE(secondSame);
}

} // namespace
} // namespace zenthra
