#pragma once

#include <zenthra/table.h>

#include <optional>
#include <string>
#include <string_view>

namespace zenthra::tables {

// The value of a number written with the given decimal mark, or nothing when the token is not
// one. With a point, commas, apostrophes (' and U+2019) and U+202F may group the integer digits
// in threes ("1,234.5", "1'234.5"); with a comma, points, spaces, U+00A0, U+202F and apostrophes
// may ("1.234,5", "1 234,5"). One group character per number; the first group has 1 to 3 digits
// and is never 0 or led by 0, so "0,300" is never three hundred. Signs, exponents, inf and nan
// as ParseNumber takes them.
[[nodiscard]] std::optional<double> NumberWithMark(std::string_view token, DecimalMark mark);

// What a token shows of the mark it was written with.
enum class MarkEvidence {
    NotNumber, // a number with neither mark
    Neutral,   // the same number with either ("12", "1e5")
    Point,     // a number only with a point ("0.5", "1,234.5")
    Comma,     // a number only with a comma ("0,5", "1.234,5")
    Either,    // a different number with each ("5,432", "45.210")
};
[[nodiscard]] MarkEvidence EvidenceOf(std::string_view token);

// A number as papers and programs print it: quotes around it, a minus printed as U+2212 or an en
// dash, significance marks (*, **, ***, daggers) after it. Adds the forms it met to `forms`.
[[nodiscard]] std::optional<double> PrintedNumber(std::string_view token, DecimalMark mark,
                                                  unsigned& forms);
// The token without what PrintedNumber sets aside, for judging its mark.
[[nodiscard]] std::string PrintedBody(std::string_view token);

// A number that numbers a name: "1." or "12)" before "Anxiety".
[[nodiscard]] bool IsOrdinal(std::string_view token);
// The text with ASCII capitals made small, for matching row and column names.
[[nodiscard]] std::string LowerAscii(std::string text);

// A dash standing for a value left out: "-", "–", "—".
[[nodiscard]] bool IsDash(std::string_view token);
// Significance marks alone ("*", "**", "†"), printed apart from their number.
[[nodiscard]] bool IsMarks(std::string_view token);

} // namespace zenthra::tables
