/*
 * Turns error codes into the closing words of a message, point included, so callers can append
 * them to "cannot read X: ". Both overloads end in the same sentences: the one for std::error_code
 * translates its code to an errno value where it can and hands that to the errno switch. Codes
 * with no such translation keep the library's own text, with its ending made uniform.
 */
#include "file_error.h"

#include <cerrno>
#include <cstring>

namespace zenthra::cli {

std::string Reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "permission denied.";
    case ENAMETOOLONG:
        return "the name is too long.";
    case ENOENT:
        return "there is no such file.";
    case ENOTDIR:
        return "a part of its path is not a folder.";
    case EISDIR:
        return "it is a folder, not a file.";
    case EROFS:
        return "the file system is read-only.";
    case ENOSPC:
        return "the disk is full.";
    default:
        return std::string(std::strerror(error)) + ".";
    }
}

std::string Reason(const std::error_code& error) {
    const std::error_condition condition = error.default_error_condition();
    // Values of the generic category are errno values, so the other overload can take them as they
    // are.
    if (condition.category() == std::generic_category()) {
        return Reason(condition.value());
    }
#ifdef _WIN32
    // Windows' own codes for what the sentences above say, where the library leaves them unmapped.
    if (error.category() == std::system_category()) {
        switch (error.value()) {
        case 2: // ERROR_FILE_NOT_FOUND
        case 3: // ERROR_PATH_NOT_FOUND
            return Reason(ENOENT);
        case 5:  // ERROR_ACCESS_DENIED
        case 32: // ERROR_SHARING_VIOLATION
            return Reason(EACCES);
        case 19: // ERROR_WRITE_PROTECT
            return Reason(EROFS);
        case 112: // ERROR_DISK_FULL
            return Reason(ENOSPC);
        case 206: // ERROR_FILENAME_EXCED_RANGE
            return Reason(ENAMETOOLONG);
        case 267: // ERROR_DIRECTORY
            return Reason(ENOTDIR);
        default:
            break;
        }
    }
#endif
    std::string message = error.message();
    // The emptiness test comes first, since back() on an empty string is undefined. "Access is
    // denied.\r\n" loses three characters and gets one point back.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back(); // Windows' texts end with a point and a line end
    }
    return message + ".";
}

} // namespace zenthra::cli
