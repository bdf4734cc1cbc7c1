#include "output_file.h"

#include "file_error.h"
#include "shown_name.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <random>
#include <sys/stat.h>
#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zenthra::cli {

namespace {

[[noreturn]] void Fail(const std::string& name, int error) {
    throw FileError("cannot write " + ShownName(name) + ": " + Reason(error));
}

// On Windows file names arrive as UTF-8 (main converts the wide arguments); elsewhere they are the
// system's own bytes.
std::filesystem::path PathOf(const std::string& name) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return std::filesystem::path(name);
#endif
}

} // namespace

void CheckOutputName(const std::string& name) {
    std::error_code error;
    const std::filesystem::path path = PathOf(name);
    if (std::filesystem::is_directory(path, error)) {
        Fail(name, EISDIR);
    }
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, error)) {
        throw FileError("cannot write " + ShownName(name) + ": its folder does not exist.");
    }
}

#ifndef _WIN32

namespace {

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes into the file as it stands: a device or pipe as it is, a regular file truncated first.
// `create` also makes a file that does not exist (through a link that leads nowhere yet).
void WriteInPlace(const std::string& path, const std::string& name, const std::string& text,
                  bool create = false) {
    const int descriptor = open(
        path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0), 0666);
    if (descriptor < 0) {
        Fail(name, errno);
    }
    const bool written = WriteAll(descriptor, text);
    const int error = errno;
    if (close(descriptor) != 0 || !written) {
        Fail(name, written ? errno : error);
    }
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode() {
    const mode_t mask = umask(0); // the only way to read the mask; put back at once
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Writes a uniquely named new file beside `path` and renames it over `path`. False, with nothing
// left behind, when the folder takes no new file; throws on any other failure.
bool ReplaceAtomically(const std::string& path, const std::string& name, const std::string& text,
                       const struct stat* existing) {
    // A short name, so that a long target name never makes it too long.
    std::string temporary = FolderOf(path) + "/.zenthra-XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC); // O_CREAT | O_EXCL
    if (descriptor < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return false;
        }
        Fail(name, errno);
    }
    const mode_t mode = existing != nullptr ? (existing->st_mode & 07777) : NewFileMode();
    bool ok = fchmod(descriptor, mode) == 0;
    if (ok && existing != nullptr &&
        (existing->st_uid != geteuid() || existing->st_gid != getegid())) {
        // Only root may give a file away; for others the new file is theirs, as any editor's.
        [[maybe_unused]] const int owned = fchown(descriptor, existing->st_uid, existing->st_gid);
    }
    ok = ok && WriteAll(descriptor, text) && fsync(descriptor) == 0;
    int error = errno;
    if (close(descriptor) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        Fail(name, error);
    }
    return true;
}

} // namespace

void WriteOutput(const std::string& name, const std::string& text) {
    struct stat target {};
    if (stat(name.c_str(), &target) != 0) { // follows links
        if (errno != ENOENT) {
            Fail(name, errno);
        }
        struct stat folder {};
        if (stat(FolderOf(name).c_str(), &folder) != 0) {
            throw FileError("cannot write " + ShownName(name) + ": its folder does not exist.");
        }
        struct stat link {};
        if (lstat(name.c_str(), &link) == 0) {
            // A link to a file that does not exist yet: create that file, through the link.
            WriteInPlace(name, name, text, true);
            return;
        }
        if (!ReplaceAtomically(name, name, text, nullptr)) {
            Fail(name, EACCES);
        }
        return;
    }
    if (S_ISDIR(target.st_mode)) {
        Fail(name, EISDIR);
    }
    if (!S_ISREG(target.st_mode) || target.st_nlink > 1) {
        WriteInPlace(name, name, text);
        return;
    }
    // Through links to the file itself, so that the link stays a link.
    char resolved[PATH_MAX];
    if (realpath(name.c_str(), resolved) == nullptr) {
        Fail(name, errno);
    }
    if (!ReplaceAtomically(resolved, name, text, &target)) {
        WriteInPlace(resolved, name, text); // a writable file in a folder that takes no new file
    }
}

#else

namespace {

namespace fs = std::filesystem;

void WriteTo(int descriptor, const std::string& name, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const int chunk = static_cast<int>(std::min<std::size_t>(text.size() - done, 1u << 30));
        const int written = _write(descriptor, text.data() + done, static_cast<unsigned>(chunk));
        if (written < 0) {
            const int error = errno;
            _close(descriptor);
            Fail(name, error);
        }
        done += static_cast<std::size_t>(written);
    }
    if (_commit(descriptor) != 0 && errno != EBADF) {
        const int error = errno;
        _close(descriptor);
        Fail(name, error);
    }
    if (_close(descriptor) != 0) {
        Fail(name, errno);
    }
}

// How many names the file has (1 for most files); 1 when that cannot be told.
DWORD LinkCount(const fs::path& file) {
    const HANDLE handle =
        CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return 1;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    return known ? information.nNumberOfLinks : 1;
}

} // namespace

void WriteOutput(const std::string& name, const std::string& text) {
    std::error_code error;
    fs::path target = PathOf(name);
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status)) {
        Fail(name, EISDIR);
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A device such as NUL: written as it is.
        const int descriptor = _wopen(target.c_str(), _O_WRONLY | _O_BINARY);
        if (descriptor < 0) {
            Fail(name, errno);
        }
        WriteTo(descriptor, name, text);
        return;
    }
    if (fs::is_symlink(fs::symlink_status(target, error)) && fs::exists(status)) {
        target = fs::canonical(target, error);
    }
    const bool exists = fs::exists(status);
    if (exists) {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            // Replacing it would drop the attribute that says it must not change.
            throw FileError("cannot write " + ShownName(name) + ": the file is read-only.");
        }
        if (LinkCount(target) > 1) {
            // Other names share the file: written in place, so that they keep sharing it.
            const int descriptor = _wopen(target.c_str(), _O_WRONLY | _O_BINARY | _O_TRUNC);
            if (descriptor < 0) {
                Fail(name, errno);
            }
            WriteTo(descriptor, name, text);
            return;
        }
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temporary = folder / (L".zenthra-" + std::to_wstring(random()) + L".tmp");
        const int descriptor = _wopen(temporary.c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL,
                                      _S_IREAD | _S_IWRITE);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            Fail(name, errno);
        }
        try {
            WriteTo(descriptor, name, text);
        } catch (...) {
            fs::remove(temporary, error);
            throw;
        }
        // ReplaceFileW keeps the old file's attributes and security; a new name is only moved.
        const bool replaced =
            exists ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                   : MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (!replaced) {
            const std::error_code why(static_cast<int>(GetLastError()), std::system_category());
            fs::remove(temporary, error);
            throw FileError("cannot write " + ShownName(name) + ": " + Reason(why));
        }
        return;
    }
    Fail(name, EEXIST);
}

#endif

} // namespace zenthra::cli
