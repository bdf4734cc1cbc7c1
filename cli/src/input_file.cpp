#include "input_file.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zenthra::cli {

namespace fs = std::filesystem;

namespace {

// On Windows file names arrive as UTF-8 (main converts the wide arguments); elsewhere they are the
// system's own bytes, which need not be UTF-8 at all.
fs::path PathOf(const std::string& name) {
#ifdef _WIN32
    return fs::path(std::u8string(name.begin(), name.end()));
#else
    return fs::path(name);
#endif
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string ReadStream(std::istream& stream, const std::string& shownName) {
    std::string text;
    std::array<char, 64 * 1024> buffer{};
    while (stream) {
        stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (text.size() + got > kMaxInputBytes) {
            throw FileError(shownName + " is larger than " +
                            std::to_string(kMaxInputBytes / (1024u * 1024u)) +
                            " MiB; a matrix text is never that large.");
        }
        text.append(buffer.data(), got);
    }
    if (stream.bad()) {
        throw FileError("cannot read " + shownName + ": the read failed.");
    }
    return text;
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string ReadInput(const std::string& name, std::istream& in) {
    std::string shownName = name == "-" ? std::string("standard input") : Quoted(name);
    std::string text;
    if (name == "-") {
        text = ReadStream(in, shownName);
    } else {
        const fs::path path = PathOf(name);
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (!fs::exists(status)) {
            throw FileError("cannot read " + shownName + ": there is no such file.");
        }
        if (fs::is_directory(status)) {
            throw FileError("cannot read " + shownName + ": it is a folder, not a file.");
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            throw FileError("cannot read " + shownName + ": the file cannot be opened.");
        }
        text = ReadStream(file, shownName);
    }
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    if (StartsWith(text, kUtf8Bom)) {
        text.erase(0, kUtf8Bom.size());
    } else if (StartsWith(text, "\xFF\xFE") || StartsWith(text, "\xFE\xFF")) {
        throw FileError(shownName + " is UTF-16 text; save it as UTF-8 or plain text.");
    }
    return text;
}

void WriteOutput(const std::string& name, const std::string& text) {
    const fs::path target = PathOf(name);
    fs::path temporary = target;
    temporary += ".zenthra-new";
    std::error_code error;
    if (fs::is_directory(target, error)) {
        throw FileError("cannot write " + Quoted(name) + ": it is a folder, not a file.");
    }
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            throw FileError("cannot write " + Quoted(name) + ": the file cannot be created.");
        }
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.close();
        if (!file) {
            fs::remove(temporary, error);
            throw FileError("cannot write " + Quoted(name) + ": the write failed.");
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        throw FileError("cannot write " + Quoted(name) + ": the file cannot be replaced.");
    }
}

bool SameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    return fs::equivalent(PathOf(first), PathOf(second), error) && !error;
}

bool IsStandardInput(const std::string& name) {
#ifdef _WIN32
    (void)name;
    return false; // Windows has no inode to compare; the shell's redirection opens the file
#else
    struct stat input {};
    struct stat file {};
    const std::string path = PathOf(name).string();
    return fstat(STDIN_FILENO, &input) == 0 && stat(path.c_str(), &file) == 0 &&
           S_ISREG(input.st_mode) && input.st_dev == file.st_dev && input.st_ino == file.st_ino;
#endif
}

} // namespace zenthra::cli
