/*
 * Decides whether two names, or a name and a standard stream, lead to the same file by asking the
 * system for the file's identity instead of comparing paths, so links and different spellings of a
 * path are seen through. Each platform has its own helpers behind the same three public functions.
 * Whatever cannot be opened or queried counts as not the same, so false can also mean unknown.
 */
#include "file_identity.h"

#ifdef _WIN32
#include <string>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zenthra::cli {

namespace {

#ifdef _WIN32

// A file's identity on Windows: its volume's serial number and its index on that volume.
struct Identity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const Identity&) const = default;
};

// Consoles and pipes are turned away by the file type: only disk files have a volume and index to
// compare.
bool IdentityOf(HANDLE handle, Identity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
        GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
        return false;
    }
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

bool IdentityOf(const std::string& name, Identity& identity) {
    // The length -1 makes the count include the terminating null, so even an empty name gives 1
    // and 0 means failure.
    const int length = MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.c_str(), -1, wide.data(), length);
    // Access 0 asks for attributes only, and full sharing avoids conflicts with other openers;
    // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened.
    HANDLE handle =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool known = IdentityOf(handle, identity);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
    return known;
}

bool IsStream(DWORD stream, const std::string& name) {
    Identity standard;
    Identity file;
    return IdentityOf(GetStdHandle(stream), standard) && IdentityOf(name, file) && standard == file;
}

#else

// Inode numbers are unique only within one file system, hence the device as well.
bool Same(const struct stat& first, const struct stat& second) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsStream(int descriptor, const std::string& name) {
    struct stat stream {};
    struct stat file {};
    // Only a regular file counts, so a stream on a terminal, a pipe or /dev/null never matches,
    // even when `name` is that same device.
    return fstat(descriptor, &stream) == 0 && S_ISREG(stream.st_mode) &&
           stat(name.c_str(), &file) == 0 && Same(stream, file);
}

#endif

} // namespace

bool SameFile(const std::string& first, const std::string& second) {
#ifdef _WIN32
    Identity one;
    Identity other;
    return IdentityOf(first, one) && IdentityOf(second, other) && one == other;
#else
    struct stat one {};
    struct stat other {};
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 && Same(one, other);
#endif
}

bool IsStandardInput(const std::string& name) {
#ifdef _WIN32
    return IsStream(STD_INPUT_HANDLE, name);
#else
    return IsStream(STDIN_FILENO, name);
#endif
}

bool IsStandardOutput(const std::string& name) {
#ifdef _WIN32
    return IsStream(STD_OUTPUT_HANDLE, name);
#else
    return IsStream(STDOUT_FILENO, name);
#endif
}

} // namespace zenthra::cli
