/*
 * Turns one token of a table's text into a number under a given decimal mark, and tells which
 * marks the token could have been written with. NumberWithMark does the reading: it rewrites the
 * token with '.' as the mark and no digit groups, then hands that to ParseNumber. EvidenceOf runs
 * it under both marks and compares the outcomes. PrintedNumber tries the token as it stands, then
 * what PrintedBody leaves of it without quotes, trailing stars or daggers and a typographic minus.
 * The remaining tests recognise tokens that are no numbers: ordinals, lone dashes, runs of marks.
 * Nothing is kept between calls.
 */
#include "numbers.h"

#include <array>

namespace zenthra::tables {

namespace {

constexpr std::string_view kMinusSign = "\xE2\x88\x92"; // U+2212, as PDFs print a minus
constexpr std::string_view kEnDash = "\xE2\x80\x93";
constexpr std::string_view kEmDash = "\xE2\x80\x94";
constexpr std::string_view kDagger = "\xE2\x80\xA0";
constexpr std::string_view kDoubleDagger = "\xE2\x80\xA1";
constexpr std::string_view kNarrowNoBreakSpace = "\xE2\x80\xAF";
constexpr std::string_view kRightQuote = "\xE2\x80\x99";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// Neither list holds its own decimal mark, so a character is never both group and mark in one
// reading.
constexpr std::array<std::string_view, 4> kPointGroups = {",", "'", kRightQuote,
                                                          kNarrowNoBreakSpace};
constexpr std::array<std::string_view, 6> kCommaGroups = {
    ".", " ", kNoBreakSpace, kNarrowNoBreakSpace, "'", kRightQuote};

// Compares directly, so the bytes of a UTF-8 sign are never digits, even where char is signed.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t DigitsAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end])) {
        ++end;
    }
    return end - at;
}

// The group character at text[at], one of the mark's, or an empty view.
std::string_view GroupAt(std::string_view text, std::size_t at, DecimalMark mark) {
    // Generic because the two lists are arrays of different sizes. `at` may equal the text's
    // length but not pass it, or substr throws.
    const auto check = [&](const auto& groups) -> std::string_view {
        for (const std::string_view group : groups) {
            if (text.substr(at).starts_with(group)) {
                return group;
            }
        }
        return {};
    };
    return mark == DecimalMark::Point ? check(kPointGroups) : check(kCommaGroups);
}

} // namespace

// With Point, "1,234.5" becomes "1234.5"; with Comma, "1.234,5" does too. The whole token must be
// used up, so a second kind of group character or trailing text gives nothing.
std::optional<double> NumberWithMark(std::string_view token, DecimalMark mark) {
    std::string plain;
    std::size_t i = 0;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        plain += token[0];
        i = 1;
    }
    if (i < token.size() && !IsDigit(token[i]) && token[i] != '.' && token[i] != ',') {
        return ParseNumber(token); // inf, nan, or nothing
    }
    const std::size_t leading = DigitsAt(token, i);
    plain.append(token.substr(i, leading));
    i += leading;
    // Digit groups: one group character throughout, then exactly three digits each time.
    const std::string_view group = GroupAt(token, i, mark);
    // A group character counts only before a digit; otherwise it stays unread and the length check
    // below rejects the token.
    if (!group.empty() && i + group.size() < token.size() && IsDigit(token[i + group.size()])) {
        // Groups follow one to three digits that don't start with 0: "0,123" is no grouped number
        // under Point, which leaves it to Comma as 0.123.
        if (leading < 1 || leading > 3 || token[i - leading] == '0') {
            return std::nullopt;
        }
        while (token.substr(i).starts_with(group)) {
            i += group.size();
            if (DigitsAt(token, i) != 3) {
                return std::nullopt;
            }
            plain.append(token.substr(i, 3));
            i += 3;
        }
    }
    const char decimal = mark == DecimalMark::Point ? '.' : ',';
    std::size_t decimals = 0;
    if (i < token.size() && token[i] == decimal) {
        ++i;
        decimals = DigitsAt(token, i);
        plain += '.';
        plain.append(token.substr(i, decimals));
        i += decimals;
    }
    // Rejects a sign or a mark without digits, such as "-" or "."; ".5" and "5." pass.
    if (leading + decimals == 0) {
        return std::nullopt;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        plain.append(token.substr(i)); // the plain grammar checks the exponent
        i = token.size();
    }
    if (i != token.size()) {
        return std::nullopt;
    }
    return ParseNumber(plain);
}

// "1.5" is Point, since under Comma one digit after a group character is too few. "1,234" is
// Either: 1234 or 1.234. "12" is Neutral.
MarkEvidence EvidenceOf(std::string_view token) {
    const std::optional<double> point = NumberWithMark(token, DecimalMark::Point);
    const std::optional<double> comma = NumberWithMark(token, DecimalMark::Comma);
    if (!point && !comma) {
        return MarkEvidence::NotNumber;
    }
    if (point && comma) {
        // NaN is unequal to itself, so two NaN readings need their own test to count as the same.
        const bool same = *point == *comma || (*point != *point && *comma != *comma);
        return same ? MarkEvidence::Neutral : MarkEvidence::Either;
    }
    return point ? MarkEvidence::Point : MarkEvidence::Comma;
}

std::string PrintedBody(std::string_view token) {
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
        // R prints a character matrix's cells quoted, padded with spaces inside the quotes.
        token = token.substr(1, token.size() - 2);
        while (!token.empty() && token.front() == ' ') {
            token.remove_prefix(1);
        }
        while (!token.empty() && token.back() == ' ') {
            token.remove_suffix(1);
        }
    }
    // Repeats until a pass drops nothing, as marks may be mixed in any order; the size check keeps
    // a token of marks alone from becoming empty.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const std::string_view mark : {std::string_view("*"), kDagger, kDoubleDagger}) {
            if (token.size() > mark.size() && token.ends_with(mark)) {
                token.remove_suffix(mark.size());
                dropped = true;
            }
        }
    }
    for (const std::string_view minus : {kMinusSign, kEnDash}) {
        if (token.starts_with(minus) && token.size() > minus.size()) {
            const char next = token[minus.size()];
            // Only a dash before a digit or a mark is a minus; a lone one stays as it is, for
            // IsDash to recognise.
            if (IsDigit(next) || next == '.' || next == ',') {
                std::string body(1, '-'); // appended, not "-" + ...: GCC 12 warns falsely on that
                body.append(token.substr(minus.size()));
                return body;
            }
        }
    }
    return std::string(token);
}

// Adds bits to `forms` only when the stripped token reads as a number, and leaves the bits already
// there.
std::optional<double> PrintedNumber(std::string_view token, DecimalMark mark, unsigned& forms) {
    if (auto value = NumberWithMark(token, mark)) {
        return value;
    }
    const std::string body = PrintedBody(token);
    const std::optional<double> value = NumberWithMark(body, mark);
    if (value) {
        const bool quoted = token.size() >= 2 && token.front() == '"';
        std::string_view rest = quoted ? token.substr(1, token.size() - 2) : token;
        if (rest.ends_with("*") || rest.ends_with(kDagger) || rest.ends_with(kDoubleDagger)) {
            forms |= kMarksDropped;
        }
        if (rest.starts_with(kMinusSign) || rest.starts_with(kEnDash)) {
            forms |= kPrintedMinus;
        }
    }
    return value;
}

bool IsOrdinal(std::string_view token) {
    // The first character that is no digit must be the last one: "12." and "3)" pass, "1.5." does
    // not.
    return token.size() >= 2 && (token.back() == '.' || token.back() == ')') &&
           token.find_first_not_of("0123456789") == token.size() - 1;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool IsDash(std::string_view token) {
    return token == "-" || token == kEnDash || token == kEmDash;
}

bool IsMarks(std::string_view token) {
    if (token.empty()) {
        return false;
    }
    while (!token.empty()) {
        if (token.starts_with("*")) {
            token.remove_prefix(1);
        } else if (token.starts_with(kDagger) || token.starts_with(kDoubleDagger)) {
            // Both daggers take three bytes in UTF-8, so one length serves for either.
            token.remove_prefix(kDagger.size());
        } else {
            return false;
        }
    }
    return true;
}

} // namespace zenthra::tables
