#include "decimal_mark.h"

#include "numbers.h"

#include <zenthra/number_text.h>

namespace zenthra::tables {

namespace {

struct Evidence {
    std::string point;  // the first number that only a decimal point reads
    std::string comma;  // the first that only a decimal comma reads
    std::string either; // the first that reads as a different number with each
    // Every number that reads either way holds this group character ('.' or ','), or 0 when
    // they differ; and one of them ends in 0 ("45.210"), as grouped whole numbers do.
    char eitherGroup = 0;
    bool eitherMixed = false;
    bool eitherEndsInZero = false;
    bool bareWhole = false; // a whole number of two or more digits without any mark ("820")
};

void Weigh(const std::string& word, Evidence& evidence) {
    const std::string body = PrintedBody(word);
    switch (EvidenceOf(body)) {
    case MarkEvidence::Point:
        if (evidence.point.empty()) {
            evidence.point = word;
        }
        break;
    case MarkEvidence::Comma:
        if (evidence.comma.empty()) {
            evidence.comma = word;
        }
        break;
    case MarkEvidence::Either: {
        if (evidence.either.empty()) {
            evidence.either = body;
        }
        const char group = body.find('.') != std::string::npos ? '.' : ',';
        if (evidence.eitherGroup != 0 && evidence.eitherGroup != group) {
            evidence.eitherMixed = true;
        }
        evidence.eitherGroup = group;
        evidence.eitherEndsInZero = evidence.eitherEndsInZero || body.ends_with('0');
        break;
    }
    case MarkEvidence::Neutral: {
        const std::size_t start = body.starts_with('-') || body.starts_with('+') ? 1 : 0;
        evidence.bareWhole = evidence.bareWhole ||
                             (body.size() >= start + 2 &&
                              body.find_first_not_of("0123456789", start) == std::string::npos);
        break;
    }
    case MarkEvidence::NotNumber:
        break;
    }
}

// The words of a cell that may be numbers: the cell itself, or, when it is none, its
// blank-separated parts.
void WeighCell(const std::string& cell, Evidence& evidence) {
    const MarkEvidence whole = EvidenceOf(PrintedBody(cell));
    if (whole != MarkEvidence::NotNumber || cell.find_first_of(" \xC2") == std::string::npos) {
        Weigh(cell, evidence);
        return;
    }
    const std::vector<std::string_view> words = Words(cell);
    for (std::size_t w = 0; w < words.size(); ++w) {
        // "1. Anxiety" in one cell: the ordinal numbers the name.
        if (w == 0 && words.size() > 1 && IsOrdinal(words[0]) &&
            EvidenceOf(PrintedBody(words[1])) == MarkEvidence::NotNumber) {
            continue;
        }
        Weigh(std::string(words[w]), evidence);
    }
}

// A word of prose: no number, and none of what tables print among numbers (a dash for a value left
// out, significance marks, "<" before a p-value, "..." for columns a print left out).
bool IsWord(const std::string& cell) {
    return EvidenceOf(PrintedBody(cell)) == MarkEvidence::NotNumber && !IsDash(cell) &&
           !IsMarks(cell) && cell != "<" && cell != ">" && cell != "..." &&
           cell != "\xE2\x80\xA6" && !cell.empty();
}

// A sentence rather than a row: it begins with a word and has a word after a number ("Note:
// 45.210 was read as ...", "**. Correlation is significant at the 0.01 level").
bool IsProse(const Line& line) {
    if (line.cells.empty()) {
        return false;
    }
    if (line.cells.front().text.starts_with("Note")) {
        return true;
    }
    std::size_t c = 0;
    if (IsOrdinal(line.cells.front().text)) {
        ++c; // "1. Anxiety 0,45 1": the ordinal numbers the name
    }
    if (c >= line.cells.size() || !IsWord(line.cells[c].text)) {
        return false;
    }
    bool number = false;
    for (; c < line.cells.size(); ++c) {
        const std::string& text = line.cells[c].text;
        if (IsWord(text)) {
            if (number) {
                return true;
            }
        } else if (EvidenceOf(PrintedBody(text)) != MarkEvidence::NotNumber) {
            number = true;
        }
    }
    return false;
}

std::string MarkName(DecimalMark mark) {
    return mark == DecimalMark::Point ? "a decimal point" : "a decimal comma";
}

} // namespace

std::variant<MarkChoice, Refusal> ChooseMark(const Grid& grid, const TableOptions& options) {
    Evidence evidence;
    for (const Line& line : grid.lines) {
        if (IsProse(line)) {
            continue; // a title or footnote's numbers are written as its author writes prose
        }
        for (std::size_t c = 0; c < line.cells.size(); ++c) {
            // "1. Anxiety" numbers a name; its point says nothing of the numbers.
            if (c == 0 && line.cells.size() > 1 && IsOrdinal(line.cells[0].text) &&
                EvidenceOf(PrintedBody(line.cells[1].text)) == MarkEvidence::NotNumber) {
                continue;
            }
            WeighCell(line.cells[c].text, evidence);
        }
    }
    if (!evidence.point.empty() && !evidence.comma.empty()) {
        return Refusal{"The text writes numbers two ways: \"" + evidence.point +
                           "\" with a decimal point and \"" + evidence.comma +
                           "\" with a decimal comma. Write every number the same way.",
                       true};
    }
    const auto shown = !evidence.comma.empty()   ? std::optional(DecimalMark::Comma)
                       : !evidence.point.empty() ? std::optional(DecimalMark::Point)
                                                 : std::nullopt;
    const std::string shownBy = shown == DecimalMark::Comma ? evidence.comma : evidence.point;
    if (options.markChosen && shown && *shown != options.systemMark) {
        return Refusal{"\"" + shownBy + "\" is written with " + MarkName(*shown) +
                           ", but the numbers were to be read with " +
                           MarkName(options.systemMark) + ".",
                       true};
    }
    if (shown) {
        return MarkChoice{*shown, {}, shown, shownBy};
    }
    if (evidence.either.empty() || options.markChosen) {
        return MarkChoice{options.systemMark, {}, std::nullopt, {}};
    }
    // Only numbers that read either way: what else the text shows decides, before the system.
    const auto either = [&](DecimalMark mark, const std::string& why) {
        const auto value = NumberWithMark(evidence.either, mark);
        return MarkChoice{mark,
                          evidence.either + " was read as " +
                              DefaultNumberText(value.value_or(0.0)) + ", " + why + ".",
                          std::nullopt,
                          {}};
    };
    // What the layout shows counts as shown: another text of the call that shows the other mark
    // is refused beside it.
    const auto shownByLayout = [&](DecimalMark mark, const std::string& why) {
        MarkChoice choice = either(mark, why);
        choice.shown = mark;
        choice.shownBy = evidence.either;
        return choice;
    };
    if (evidence.eitherEndsInZero && evidence.bareWhole && !evidence.eitherMixed) {
        // "45.210" beside "820": a printer of three decimals would have written "820.000".
        return shownByLayout(evidence.eitherGroup == '.' ? DecimalMark::Comma : DecimalMark::Point,
                             "a whole number with its digits grouped, as \"" + evidence.either +
                                 "\" beside a number without decimals can only be");
    }
    if (grid.separator == ';') {
        return shownByLayout(DecimalMark::Comma, "as values separated by ';' write numbers");
    }
    if (options.callMark) {
        if (*options.callMark == DecimalMark::Point && options.systemMark == DecimalMark::Point) {
            return MarkChoice{DecimalMark::Point, {}, std::nullopt, {}}; // the plain reading
        }
        // Against the system's mark, or a comma: the note says which text decided.
        return either(*options.callMark,
                      options.callMarkShownBy.empty()
                          ? std::string("as the numbers given with it are written")
                          : "as \"" + options.callMarkShownBy + "\" beside it is written with " +
                                MarkName(*options.callMark));
    }
    MarkChoice choice{options.systemMark, {}, std::nullopt, {}};
    if (choice.mark == DecimalMark::Comma) {
        choice = either(DecimalMark::Comma, "as this system writes numbers");
    }
    return choice;
}

} // namespace zenthra::tables
