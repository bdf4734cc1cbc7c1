#include "input_file.h"

#include "shown_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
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

// Reads to the end, straight into the text: a file's size (`sizeHint`) is room enough at once,
// with one byte more that sees its end; a pipe's text grows as it comes.
std::string ReadStream(std::istream& stream, const std::string& shownName,
                       std::size_t sizeHint = 0) {
    constexpr std::size_t kChunk = 64 * 1024;
    std::string text(std::min(sizeHint, kMaxInputBytes) + 1, '\0');
    std::size_t length = 0;
    while (stream) {
        if (length == text.size()) {
            text.resize(
                std::min(text.size() + std::max(kChunk, text.size() / 2), kMaxInputBytes + 1));
        }
        stream.read(text.data() + length, static_cast<std::streamsize>(text.size() - length));
        length += static_cast<std::size_t>(stream.gcount());
        if (length > kMaxInputBytes) {
            text = std::string(); // its memory goes before the message is made
            throw FileError(shownName + " is larger than " +
                            std::to_string(kMaxInputBytes / (1024u * 1024u)) +
                            " MiB; a matrix text is never that large.");
        }
    }
    if (stream.bad()) {
        throw FileError("cannot read " + shownName + ": the read failed.");
    }
    text.resize(length);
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

// UTF-16 after its byte-order mark (Windows PowerShell 5.1 writes `>` so, and Excel its "Unicode
// Text") as UTF-8; nothing when it is no UTF-16 (an odd length, a surrogate without its pair).
std::optional<std::string> FromUtf16(std::string_view text, bool bigEndian) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    const auto unit = [&](std::size_t at) {
        const auto high = static_cast<unsigned char>(text[bigEndian ? at : at + 1]);
        const auto low = static_cast<unsigned char>(text[bigEndian ? at + 1 : at]);
        return static_cast<std::uint32_t>(high << 8 | low);
    };
    std::string utf8;
    utf8.reserve(text.size() / 2);
    for (std::size_t at = 0; at < text.size(); at += 2) {
        std::uint32_t code = unit(at);
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (at + 2 >= text.size() || unit(at + 2) < 0xDC00 || unit(at + 2) > 0xDFFF) {
                return std::nullopt;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::nullopt;
        }
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | code >> 6);
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | code >> 12);
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | code >> 18);
            utf8 += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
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
    } else if (StartsWith(text, "\xFF\xFE") || StartsWith(text, "\xFE\xFF")) {
        std::optional<std::string> utf8 =
            FromUtf16(std::string_view(text).substr(2), StartsWith(text, "\xFE\xFF"));
        if (!utf8) {
            throw FileError(shownName + " begins as UTF-16 text but is none; save it as UTF-8.");
        }
        return std::move(*utf8);
    } else if (LooksLikeUtf16(text)) {
        // Without its mark the byte order is a guess: no number is read from a guess.
        throw FileError(shownName +
                        " is UTF-16 text without a byte-order mark; save it as UTF-8, or as "
                        "UTF-16 with its mark.");
    }
    return text;
}

} // namespace zenthra::cli
