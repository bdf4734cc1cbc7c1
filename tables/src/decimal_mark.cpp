#include "decimal_mark.h"

#include "numbers.h"

#include <zenthra/number_text.h>

namespace zenthra::tables {

namespace {

struct Evidence {
    std::string point;  // the first number that only a decimal point reads
    std::string comma;  // the first that only a decimal comma reads
    std::string either; // the first that reads as a different number with each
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
    case MarkEvidence::Either:
        if (evidence.either.empty()) {
            evidence.either = body;
        }
        break;
    case MarkEvidence::NotNumber:
    case MarkEvidence::Neutral:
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
    for (const std::string_view word : Words(cell)) {
        Weigh(std::string(word), evidence);
    }
}

bool IsWord(const std::string& cell) {
    return EvidenceOf(PrintedBody(cell)) == MarkEvidence::NotNumber;
}

// A sentence rather than a row: it begins with a word and has a word after a number ("Note:
// 45.210 was read as ...", "**. Correlation is significant at the 0.01 level").
bool IsProse(const Line& line) {
    if (line.cells.empty() || !IsWord(line.cells.front().text) ||
        line.cells.front().text.starts_with("Note")) {
        return !line.cells.empty() && line.cells.front().text.starts_with("Note");
    }
    bool number = false;
    for (const Cell& cell : line.cells) {
        if (!IsWord(cell.text)) {
            number = true;
        } else if (number) {
            return true;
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
    if (options.markChosen && shown && *shown != options.systemMark) {
        return Refusal{"\"" + (*shown == DecimalMark::Comma ? evidence.comma : evidence.point) +
                           "\" is written with " + MarkName(*shown) +
                           ", but the numbers were to be " + "read with " +
                           MarkName(options.systemMark) + ".",
                       true};
    }
    if (shown) {
        return MarkChoice{*shown, {}};
    }
    MarkChoice choice{options.systemMark, {}};
    if (!evidence.either.empty() && choice.mark == DecimalMark::Comma && !options.markChosen) {
        const auto value = NumberWithMark(evidence.either, DecimalMark::Comma);
        choice.note = evidence.either + " was read as " + DefaultNumberText(value.value_or(0.0)) +
                      ", as this system writes numbers.";
    }
    return choice;
}

} // namespace zenthra::tables
