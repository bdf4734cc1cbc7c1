#include "layout.h"
#include "numbers.h"

#include <zenthra/reader.h>

#include <algorithm>

namespace zenthra::tables {

namespace {

// Digits with points and commas that make no number ("2,5,1", "1.2.3"): a value mistyped, never
// a name.
bool LooksLikeANumber(const std::string& text) {
    return text.find_first_of("0123456789") != std::string::npos &&
           text.find_first_not_of("0123456789.,+-") == std::string::npos;
}

// R pads the numbers it quotes with spaces; a tab or a no-break space inside quotes is the cell's
// own text.
std::string WithoutSpacePadding(const std::string& text) {
    std::size_t from = 0;
    while (from < text.size() && text[from] == ' ') {
        ++from;
    }
    std::size_t to = text.size();
    while (to > from && text[to - 1] == ' ') {
        --to;
    }
    return text.substr(from, to - from);
}

// The comparison that leads a p-value printed as a bound ("<", ">", U+2264, U+2265), or 0.
std::size_t ComparisonLength(std::string_view text) {
    if (text.starts_with("<") || text.starts_with(">")) {
        return 1;
    }
    return text.starts_with("\xE2\x89\xA4") || text.starts_with("\xE2\x89\xA5") ? 3 : 0;
}

Token Read(const std::string& text, DecimalMark mark, unsigned& forms) {
    if (IsDash(text)) {
        return {Token::Kind::Dash, text, 0.0};
    }
    if (const std::size_t comparison = ComparisonLength(text);
        comparison > 0 && comparison < text.size()) {
        unsigned met = 0;
        const std::string bound = std::string(TrimBlanks(text.substr(comparison)));
        if (const auto value = PrintedNumber(bound, mark, met)) {
            return {Token::Kind::Bound, text, *value};
        }
    }
    if (text == "..." || text == "\xE2\x80\xA6") {
        return {Token::Kind::Elided, text, 0.0}; // columns a print left out
    }
    if (const auto value = PrintedNumber(text, mark, forms)) {
        return {Token::Kind::Number, text, *value,
                LastPrintedDigit(PrintedBody(text), mark == DecimalMark::Comma ? ',' : '.')};
    }
    return {Token::Kind::Name, text, 0.0};
}

// A separated cell: one value, several blank-separated values, or a name (which may hold blanks).
void ReadCell(const Cell& cell, DecimalMark mark, bool oneValue, unsigned& forms,
              std::vector<Token>& tokens) {
    if (cell.text.empty()) {
        tokens.push_back({cell.quoted ? Token::Kind::Name : Token::Kind::Empty, "", 0.0});
        return;
    }
    unsigned met = 0;
    Token whole = Read(WithoutSpacePadding(cell.text), mark, met);
    if (whole.kind != Token::Kind::Name || IsMarks(cell.text) || oneValue) {
        forms |= met;
        tokens.push_back(std::move(whole));
        return;
    }
    std::vector<Token> parts;
    for (const std::string_view word : Words(cell.text)) {
        const std::string part(word);
        if (IsMarks(part)) {
            continue; // marks printed apart from their number
        }
        parts.push_back(Read(part, mark, met));
        if (parts.back().kind == Token::Kind::Name) {
            tokens.push_back(std::move(whole)); // a name that holds blanks
            return;
        }
    }
    forms |= met;
    tokens.insert(tokens.end(), parts.begin(), parts.end());
}

} // namespace

std::string Row::Label() const {
    std::string label;
    for (const std::string& name : names) {
        label += label.empty() ? "" : " ";
        label += name;
    }
    return label;
}

std::string RowName(const Row& row, std::size_t index) {
    std::string name = "Row " + std::to_string(index);
    if (!row.names.empty()) {
        name += " (\"" + row.Label() + "\")";
    }
    return name;
}

namespace {

Row RowOf(const Line& line, char separator, DecimalMark mark, unsigned& forms) {
    std::vector<Token> tokens;
    tokens.reserve(line.cells.size());
    for (const Cell& cell : line.cells) {
        if (line.separated) {
            ReadCell(cell, mark, separator != 0, forms, tokens);
        } else if (IsMarks(cell.text) && !tokens.empty()) {
            forms |= kMarksDropped; // "0.59 ***": the marks apart from their number
        } else {
            tokens.push_back(Read(cell.text, mark, forms));
            tokens.back().end = cell.end;
        }
    }
    // "<" apart from its number ("p-value  < .001") is one bound.
    for (std::size_t t = 0; t + 1 < tokens.size(); ++t) {
        if (tokens[t].kind == Token::Kind::Name &&
            tokens[t].text.size() == ComparisonLength(tokens[t].text) &&
            tokens[t + 1].kind == Token::Kind::Number) {
            tokens[t] = {Token::Kind::Bound, tokens[t].text + " " + tokens[t + 1].text,
                         tokens[t + 1].value};
            tokens.erase(tokens.begin() + static_cast<long>(t) + 1);
        }
    }
    // "..." among names ("count  mean  std  ...  max") is a name left out, not a value.
    if (std::none_of(tokens.begin(), tokens.end(), [](const Token& token) {
            return token.kind == Token::Kind::Number || token.kind == Token::Kind::Dash;
        })) {
        for (Token& token : tokens) {
            if (token.kind == Token::Kind::Elided) {
                token.kind = Token::Kind::Name;
            }
        }
    }
    Row row;
    row.line = line.number;
    row.separated = line.separated;
    row.leadingEmpty = !tokens.empty() && tokens.front().kind == Token::Kind::Empty;
    std::size_t i = 0;
    while (i < tokens.size() && tokens[i].kind == Token::Kind::Empty) {
        ++i;
    }
    // The name: a number before a name numbers it ("1. Anxiety"), then names and the empty
    // cells among them.
    // "1. Anxiety" is one name, however the line is cut.
    if (i + 1 < tokens.size() && IsOrdinal(tokens[i].text) &&
        tokens[i + 1].kind == Token::Kind::Name && !LooksLikeANumber(tokens[i + 1].text)) {
        row.names.push_back(tokens[i].text + " " + tokens[i + 1].text);
        row.nameEnds.push_back(tokens[i + 1].end);
        i += 2;
    }
    for (; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Name && !LooksLikeANumber(tokens[i].text)) {
            row.names.push_back(tokens[i].text);
            row.nameEnds.push_back(tokens[i].end);
        } else if (tokens[i].kind != Token::Kind::Empty) {
            break;
        }
    }
    // The values; empty cells after the last value (a lower triangle's) go without saying,
    // but not between two values.
    std::size_t last = tokens.size();
    while (last > i && tokens[last - 1].kind == Token::Kind::Empty) {
        --last;
    }
    row.values.reserve(last - i);
    for (; i < last; ++i) {
        if (tokens[i].kind == Token::Kind::Number || tokens[i].kind == Token::Kind::Dash ||
            tokens[i].kind == Token::Kind::Elided || tokens[i].kind == Token::Kind::Bound) {
            row.values.push_back(std::move(tokens[i]));
            continue;
        }
        if (row.strayPlace == 0) {
            row.stray = tokens[i].text; // empty for an empty cell
            row.strayPlace = row.values.size() + 1;
            row.strayEnds = i + 1 == last;
            row.prose =
                !row.names.empty() &&
                std::count_if(tokens.begin() + static_cast<long>(i),
                              tokens.begin() + static_cast<long>(last), [](const Token& token) {
                                  return token.kind == Token::Kind::Name &&
                                         !LooksLikeANumber(token.text);
                              }) >= 2;
        }
    }
    return row;
}

} // namespace

std::vector<Row> RowsOf(const Grid& grid, DecimalMark mark, unsigned& forms) {
    std::vector<Row> rows;
    rows.reserve(grid.lines.size());
    for (const Line& line : grid.lines) {
        rows.push_back(RowOf(line, grid.separator, mark, forms));
    }
    return rows;
}

std::vector<Row> RowsOf(Grid&& grid, DecimalMark mark, unsigned& forms) {
    std::vector<Row> rows;
    rows.reserve(grid.lines.size());
    for (Line& line : grid.lines) {
        rows.push_back(RowOf(line, grid.separator, mark, forms));
        std::vector<Cell>().swap(line.cells); // its tokens hold it now
    }
    return rows;
}

} // namespace zenthra::tables
