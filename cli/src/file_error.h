#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace zenthra::cli {

// Raised when a file cannot be read or written; the text is a whole sentence naming the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why a file operation failed, as the end of a sentence: "permission denied.", "the name is too
// long.", ... for an errno value.
std::string Reason(int error);
// The same for an error code of std::filesystem, which on Windows is the system's own code
// (ERROR_ACCESS_DENIED, ...), not an errno value.
std::string Reason(const std::error_code& error);

} // namespace zenthra::cli
