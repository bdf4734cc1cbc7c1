// The nearest correlation matrix in process: the first call (nothing warmed, the allocator fresh)
// and then the median of further calls, with the iterations, the distance ||A - X||_F and the
// smallest eigenvalue, for one matrix file (values as the plain reader reads them).
//   nearest_time FILE [CALLS]      (default: 5 further calls)
#include <zenthra/reader.h>
#include <zenthra/validity.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

double Milliseconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nearest_time FILE [CALLS]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const zenthra::MatrixText matrix = zenthra::ReadMatrixText(text.str());
    const int calls = argc > 2 ? std::atoi(argv[2]) : 5;

    auto start = std::chrono::steady_clock::now();
    const zenthra::NearestResult first = zenthra::NearestCorrelation(matrix.values, matrix.rows);
    const double cold = Milliseconds(std::chrono::steady_clock::now() - start);
    std::vector<double> warm;
    for (int call = 0; call < calls; ++call) {
        start = std::chrono::steady_clock::now();
        const zenthra::NearestResult again =
            zenthra::NearestCorrelation(matrix.values, matrix.rows);
        warm.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    std::sort(warm.begin(), warm.end());
    std::printf("zenthra n=%zu iterations=%d distance=%.15g smallest=%.3g cold=%.1f ms "
                "warm median=%.1f ms (of %d)\n",
                matrix.rows, first.iterations, first.distance, first.smallestEigenvalue, cold,
                warm.empty() ? 0.0 : warm[warm.size() / 2], calls);
    return 0;
}
