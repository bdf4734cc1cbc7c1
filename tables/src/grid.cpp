#include "grid.h"

#include <zenthra/reader.h>

namespace zenthra::tables {

namespace {

// A line drawn under or around a header: only '-', '=', '_', '+', '|' and blanks, with a run of
// the first three.
bool IsRule(std::string_view line) {
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '-' || c == '=' || c == '_') {
            ++drawn;
        } else if (c != '+' && c != '|' && c != ':' && BlankLength(line, i) == 0) {
            return false;
        }
    }
    return drawn >= 3;
}

bool HasContent(const Line& line) {
    for (const Cell& cell : line.cells) {
        if (!cell.text.empty() || cell.quoted) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && BlankLength(text, end) == 0) {
            ++end;
        }
        if (end > at) {
            words.push_back(text.substr(at, end - at));
        }
        at = end + (end < text.size() ? BlankLength(text, end) : 1);
    }
    return words;
}

Grid BlankGrid(std::string_view text, bool tabsAsCells) {
    Grid grid;
    std::size_t number = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        const std::string_view lineText = text.substr(start, i - start);
        ++number;
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
        if (IsRule(lineText)) {
            ++grid.rules;
            continue;
        }
        Line line;
        line.number = number;
        line.separated = tabsAsCells && lineText.find('\t') != std::string_view::npos;
        std::size_t at = 0;
        while (at <= lineText.size()) {
            std::size_t end = at;
            if (line.separated) {
                end = std::min(lineText.find('\t', at), lineText.size());
            } else {
                while (end < lineText.size() && BlankLength(lineText, end) == 0 &&
                       lineText[end] != '|') {
                    ++end;
                }
            }
            const std::string_view cell = TrimBlanks(lineText.substr(at, end - at));
            if (!line.separated && end < lineText.size() && lineText[end] == '|') {
                grid.pipes = true;
            }
            if (line.separated || !cell.empty()) {
                line.cells.push_back({std::string(cell), false});
            }
            at = end + (end < lineText.size() && BlankLength(lineText, end) == 2 ? 2 : 1);
        }
        if (HasContent(line)) {
            grid.lines.push_back(std::move(line));
        }
    }
    return grid;
}

std::optional<Grid> SeparatedGrid(std::string_view text, char separator) {
    Grid grid;
    grid.separator = separator;
    Line line;
    line.number = 1;
    line.separated = true;
    std::size_t number = 1;
    std::size_t i = 0;
    std::size_t lineStart = 0;
    auto endLine = [&] {
        if (IsRule(text.substr(lineStart, i - lineStart))) {
            ++grid.rules;
        } else if (HasContent(line)) {
            grid.lines.push_back(std::move(line));
        }
        line = Line{};
        line.separated = true;
        line.number = ++number;
    };
    while (i <= text.size()) {
        // One cell, from i to its separator or line end.
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        Cell cell;
        if (i < text.size() && text[i] == '"') {
            cell.quoted = true;
            grid.quotedCell = true;
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    return std::nullopt; // a quote left open
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n') {
                    ++number; // a line end inside quotes belongs to the cell
                }
                cell.text += text[i++];
            }
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
                ++i;
            }
            if (i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n') {
                return std::nullopt; // text after a closing quote
            }
        } else {
            const std::size_t from = i;
            while (i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n') {
                ++i;
            }
            cell.text = std::string(TrimBlanks(text.substr(from, i - from)));
        }
        line.cells.push_back(std::move(cell));
        if (i < text.size() && text[i] == separator) {
            ++i;
            continue;
        }
        // A line end, or the end of the text.
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
            endLine();
            i += 2;
        } else {
            endLine();
            ++i;
        }
        lineStart = i;
    }
    return grid;
}

bool HasBlankRuns(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if ((text[i] == '\t' && BlankLength(text, i + 1) > 0) ||
            (text[i + 1] == '\t' && BlankLength(text, i) > 0)) {
            // Between two values of the line, not at its start or end.
            std::size_t before = i;
            while (before > 0 && BlankLength(text, before - 1) > 0) {
                --before;
            }
            std::size_t after = i + 1;
            while (after < text.size() && BlankLength(text, after) > 0) {
                ++after;
            }
            const bool startsLine =
                before == 0 || text[before - 1] == '\n' || text[before - 1] == '\r';
            const bool endsLine =
                after == text.size() || text[after] == '\n' || text[after] == '\r';
            if (!startsLine && !endsLine) {
                return true;
            }
            i = after;
        }
    }
    return false;
}

char SeparatorOf(std::string_view text) {
    if (text.find('\t') != std::string_view::npos) {
        return 0;
    }
    bool comma = false;
    bool inQuotes = false;
    for (const char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == ';') {
            return ';';
        } else if (!inQuotes && c == ',') {
            comma = true;
        }
    }
    return comma ? ',' : 0;
}

} // namespace zenthra::tables
