#include "input_file.h"

#include "shown_name.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string_view>
#include <system_error>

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

// Reads to the end; `sizeHint` (a file's size) lets the text take its memory at once.
std::string ReadStream(std::istream& stream, const std::string& shownName,
                       std::size_t sizeHint = 0) {
    std::string text;
    text.reserve(std::min(sizeHint, kMaxInputBytes) + 1);
    std::array<char, 64 * 1024> buffer{};
    while (stream) {
        stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (text.size() + got > kMaxInputBytes) {
            text = std::string(); // its memory goes before the message is made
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

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// UTF-16 without a byte-order mark: among the first characters, every other byte is zero, as
// ASCII digits and blanks are in either byte order.
bool LooksLikeUtf16(std::string_view text) {
    const std::size_t checked = std::min<std::size_t>(text.size() & ~std::size_t{1}, 64);
    if (checked < 2) {
        return false;
    }
    bool evenZero = true;
    bool oddZero = true;
    for (std::size_t i = 0; i < checked; i += 2) {
        evenZero = evenZero && text[i] == '\0' && text[i + 1] != '\0';
        oddZero = oddZero && text[i + 1] == '\0' && text[i] != '\0';
    }
    return evenZero || oddZero;
}

} // namespace

std::string ReadInput(const std::string& name, std::istream& in) {
    const std::string shownName = name == "-" ? std::string("standard input") : ShownName(name);
    std::string text;
    if (name == "-") {
        text = ReadStream(in, shownName);
    } else {
        const fs::path path = PathOf(name);
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            throw FileError("cannot read " + shownName + ": " +
                            (error ? Reason(error) : Reason(ENOENT)));
        }
        if (fs::is_directory(status)) {
            throw FileError("cannot read " + shownName + ": " + Reason(EISDIR));
        }
        errno = 0;
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            throw FileError(
                "cannot read " + shownName + ": " +
                (errno != 0 ? Reason(errno) : std::string("the file cannot be opened.")));
        }
        const std::uintmax_t size = fs::file_size(path, error);
        text = ReadStream(file, shownName, error ? 0 : static_cast<std::size_t>(size));
    }
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    if (StartsWith(text, kUtf8Bom)) {
        text.erase(0, kUtf8Bom.size());
    } else if (StartsWith(text, "\xFF\xFE") || StartsWith(text, "\xFE\xFF") ||
               LooksLikeUtf16(text)) {
        throw FileError(shownName + " is UTF-16 text; save it as UTF-8 or plain text.");
    }
    return text;
}

} // namespace zenthra::cli
