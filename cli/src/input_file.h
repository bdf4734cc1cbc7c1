#pragma once

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace zenthra::cli {

// Raised when a file cannot be read or written; the text is a whole sentence naming the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Larger inputs are refused rather than read: a 100 by 100 matrix is a few hundred kilobytes,
// and a pipe from a device that never ends must not keep the program reading forever.
inline constexpr std::size_t kMaxInputBytes = 64u * 1024u * 1024u;

// Reads the whole file named by `name` (UTF-8), or `in` when the name is "-". A UTF-8 byte-order
// mark at the start is dropped; UTF-16 text (a byte-order mark FF FE or FE FF) is refused with a
// FileError that says to save it as UTF-8. Throws FileError when the file is missing, is a folder,
// cannot be read or is larger than kMaxInputBytes.
std::string ReadInput(const std::string& name, std::istream& in);

// Writes `text` to the file named by `name` (UTF-8), replacing it. The text goes to a new file
// beside it first and then takes its name, so a failed write leaves the old file as it was.
// Throws FileError.
void WriteOutput(const std::string& name, const std::string& text);

// True when both names lead to the same existing file.
bool SameFile(const std::string& first, const std::string& second);

// True when the process's standard input is the existing file of that name (redirected from it).
bool IsStandardInput(const std::string& name);

} // namespace zenthra::cli
