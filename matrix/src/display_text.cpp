/*
 * Turns arbitrary bytes into printable UTF-8 of bounded length. DisplayText walks the text from
 * the front and asks CharacterLength whether a whole character starts at each position. It copies
 * that character, or escapes one byte and tries again at the next.
 */
#include "zenthra/display_text.h"

namespace zenthra {

namespace {

// Plain char may be signed, and bytes from 0x80 up would then fail the range tests as negative
// numbers.
unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// The length of the valid UTF-8 character of printable text at text[i], or 0.
std::size_t CharacterLength(std::string_view text, std::size_t i) {
    const unsigned char lead = Byte(text[i]);
    std::size_t length = 0;
    if (lead >= 0x20 && lead < 0x7F) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    // Past this check length is at least 2, so reading text[i + 1] below stays inside the text.
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((Byte(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Overlong forms, surrogates, code points past U+10FFFF and C1 controls are not shown.
    const unsigned char second = Byte(text[i + 1]);
    const bool valid = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second > 0x9F) &&
                       !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second > 0x8F) &&
                       !(lead == 0xC2 && second < 0xA0);
    return valid ? length : 0;
}

} // namespace

std::string DisplayText(std::string_view text, std::size_t maxCharacters) {
    std::string shown;
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size() && characters < maxCharacters) {
        if (const std::size_t length = CharacterLength(text, i); length > 0) {
            shown.append(text.substr(i, length));
            i += length;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const unsigned char byte = Byte(text[i]);
            shown += "\\x";
            shown.push_back(kHex[byte >> 4]);
            shown.push_back(kHex[byte & 0x0F]);
            i += 1;
        }
        // An escape counts as one character though it prints four: a text ending in the cut-off
        // bytes E2 82 shows \xE2\x82 and uses up two.
        ++characters;
    }
    if (i < text.size()) {
        shown += "...";
    }
    return shown;
}

} // namespace zenthra
