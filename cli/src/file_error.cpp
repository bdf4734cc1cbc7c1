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

} // namespace zenthra::cli
