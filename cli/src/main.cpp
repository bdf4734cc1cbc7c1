#include "cli.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
// clang-format off
#include <windows.h> // first: the other Windows headers build on it
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The arguments as UTF-8. Windows hands narrow arguments over in the ANSI code page, which
// cannot hold every file name, so they are taken from the wide command line instead.
std::vector<std::string> Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
    std::vector<std::string> args;
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide != nullptr && i < count; ++i) {
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
        if (bytes > 1) {
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), bytes, nullptr, nullptr);
        }
        args.push_back(std::move(arg));
    }
    LocalFree(wide);
#else
    args.assign(argv, argv + argc);
#endif
    return args;
}

#ifdef _WIN32
// The console shows UTF-8 while the program runs (messages quote the user's text, which is UTF-8),
// and the user's own code page again once it ends, whichever way it ends.
class Utf8Console {
public:
    Utf8Console() : previous_(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
    ~Utf8Console() {
        if (previous_ != 0) {
            SetConsoleOutputCP(previous_);
        }
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT previous_; // 0 without a console
};
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Line ends are written by the program itself; the C runtime must not add CRs of its own.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const Utf8Console console;
#endif
    // The standard streams stay synchronised with C's: the program reads and writes whole texts,
    // which go straight to fread and fwrite, and the streams' own buffers would only take memory
    // at start-up (seven page faults of a run).
    try {
        return zenthra::cli::Run(Arguments(argc, argv), std::cin, std::cout, std::cerr);
    } catch (const std::exception& error) { // out of memory, or a fault of ours
        std::cerr << "zenthra-cli: unexpected error: " << error.what()
                  << zenthra::cli::kPlatformLineEnd;
        return zenthra::cli::kExitFailure;
    }
}
