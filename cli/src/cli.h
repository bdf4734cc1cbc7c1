#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zenthra::cli {

// Exit codes of zenthra-cli.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 1; // the engine refused the request with its fixed message
inline constexpr int kExitFailure = 2; // usage error, unreadable file or unreadable matrix text

// The platform's line end for text written by the program.
#ifdef _WIN32
inline constexpr const char* kPlatformLineEnd = "\r\n";
#else
inline constexpr const char* kPlatformLineEnd = "\n";
#endif

// Runs zenthra-cli with the arguments (the program name first, all UTF-8), reading "-" from
// `in` and writing the result to `out` and every message to `err`. Streams are used as binary:
// the line ends written are kPlatformLineEnd. Returns the exit code. Nothing reaches `out` unless
// the request succeeds.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

} // namespace zenthra::cli
