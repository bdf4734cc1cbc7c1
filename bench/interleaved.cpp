// Whole processes timed in turns: each round runs every command once, one after the other, so that
// a machine whose speed drifts (a shared one) drifts alike for all of them, which timing one
// command's runs and then the next one's does not give. Prints each command's median, mean,
// tenth percentile and fastest wall time in milliseconds. Standard output and error go to
// /dev/null. Linux only.
//   interleaved ROUNDS -- COMMAND ARGS... -- COMMAND ARGS... [-- ...]
// Benchmarks print figures; they never fail a build.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWarmUpRounds = 20;

// One run of the command; its wall time in milliseconds, or a negative value when it failed.
double TimedRun(const std::vector<char*>& command, int devNull) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execv(command.front(), command.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 127) {
        return -1.0;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::vector<char*>> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--") {
            commands.emplace_back();
        } else if (!commands.empty()) {
            commands.back().push_back(argv[i]);
        }
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (rounds <= 0 || commands.empty() ||
        std::any_of(commands.begin(), commands.end(), [](const auto& c) { return c.empty(); })) {
        std::fprintf(stderr, "usage: interleaved ROUNDS -- COMMAND ARGS... [-- COMMAND ARGS...]\n");
        return 2;
    }
    const int devNull = open("/dev/null", O_WRONLY);
    std::vector<std::vector<double>> times(commands.size());
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            std::vector<char*> command = commands[c];
            command.push_back(nullptr);
            const double milliseconds = TimedRun(command, devNull);
            if (milliseconds < 0.0) {
                std::fprintf(stderr, "interleaved: %s did not run\n", commands[c].front());
                return 1;
            }
            if (round >= kWarmUpRounds) {
                times[c].push_back(milliseconds);
            }
        }
    }
    for (std::size_t c = 0; c < commands.size(); ++c) {
        std::vector<double>& t = times[c];
        std::sort(t.begin(), t.end());
        double sum = 0.0;
        for (const double value : t) {
            sum += value;
        }
        std::string shown;
        for (const char* arg : commands[c]) {
            shown += (shown.empty() ? "" : " ") + std::string(arg);
        }
        std::printf("median %.3f  mean %.3f  p10 %.3f  min %.3f ms  %s\n", t[t.size() / 2],
                    sum / static_cast<double>(t.size()), t[t.size() / 10], t.front(),
                    shown.c_str());
    }
    return 0;
}
