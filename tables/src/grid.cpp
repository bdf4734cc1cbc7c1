#include "grid.h"

#include <zenthra/reader.h>

#include <algorithm>

namespace zenthra::tables {

namespace {

// The length of a column rule at text[i]: '|', or the box-drawing verticals U+2502 and U+2503 that
// statistics programs draw tables with; 0 for anything else.
std::size_t PipeAt(std::string_view text, std::size_t i) {
    if (text[i] == '|') {
        return 1;
    }
    if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xE2 &&
        static_cast<unsigned char>(text[i + 1]) == 0x94 &&
        (static_cast<unsigned char>(text[i + 2]) == 0x82 ||
         static_cast<unsigned char>(text[i + 2]) == 0x83)) {
        return 3;
    }
    return 0;
}

// A line drawn under or around a header: only '-', '=', '_', '+', '|', ':', the box-drawing
// characters (U+2500 to U+257F) and blanks, with a run of three drawn.
bool IsRule(std::string_view line) {
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '-' || c == '=' || c == '_') {
            ++drawn;
        } else if (i + 2 < line.size() && static_cast<unsigned char>(c) == 0xE2 &&
                   (static_cast<unsigned char>(line[i + 1]) == 0x94 ||
                    static_cast<unsigned char>(line[i + 1]) == 0x95)) {
            ++drawn;
            i += 2;
        } else if (c != '+' && c != '|' && c != ':' && BlankLength(line, i) == 0) {
            return false;
        }
    }
    return drawn >= 3;
}

// The line without the rules that frame it ("|a|b|" is "a|b"), and how many rules stand between
// its cells.
std::string_view Unframed(std::string_view line, std::size_t& inner) {
    line = TrimBlanks(line);
    if (!line.empty() && PipeAt(line, 0) > 0) {
        line.remove_prefix(PipeAt(line, 0));
    }
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}}) {
        if (line.size() >= size && PipeAt(line, line.size() - size) == size) {
            line.remove_suffix(size);
            break;
        }
    }
    inner = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (const std::size_t pipe = PipeAt(line, i); pipe > 0) {
            ++inner;
            i += pipe - 1;
        }
    }
    return line;
}

// The characters of UTF-8 text: its bytes that begin one.
std::size_t Characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Room for a line's cells, from the line before: a table's lines hold alike, and a triangle's one
// more each. Grown by doubling instead, a large table's cells would take up to twice their room.
std::size_t RoomFor(std::size_t cellsBefore) {
    return cellsBefore + cellsBefore / 8 + 2;
}

bool HasDigit(const Cell& cell) {
    return cell.text.find_first_of("0123456789") != std::string::npos;
}

// A box table's cells that span two lines: a header of two lines ("Std." over "Deviation"), a
// row's name wrapped onto the next line with nothing else on it.
void JoinWrappedCells(std::vector<Line>& lines) {
    std::vector<Line> joined;
    for (Line& line : lines) {
        if (!joined.empty() && line.boxed && joined.back().boxed &&
            line.cells.size() == joined.back().cells.size() &&
            line.number == joined.back().number + 1) {
            Line& above = joined.back();
            const bool words = std::none_of(line.cells.begin(), line.cells.end(), HasDigit) &&
                               std::none_of(above.cells.begin(), above.cells.end(), HasDigit);
            const bool nameOnly = !line.cells.front().text.empty() &&
                                  std::all_of(line.cells.begin() + 1, line.cells.end(),
                                              [](const Cell& cell) { return cell.text.empty(); }) &&
                                  std::any_of(above.cells.begin() + 1, above.cells.end(),
                                              [](const Cell& cell) { return !cell.text.empty(); });
            if (words || nameOnly) {
                for (std::size_t c = 0; c < line.cells.size(); ++c) {
                    std::string& text = above.cells[c].text;
                    if (!line.cells[c].text.empty()) {
                        // "Sig. (2-" over "tailed)": a word broken at its hyphen.
                        text +=
                            (text.empty() || text.ends_with('-') ? "" : " ") + line.cells[c].text;
                    }
                }
                above.number = line.number;
                continue;
            }
        }
        joined.push_back(std::move(line));
    }
    lines = std::move(joined);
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
    std::size_t cellsBefore = 0;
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
        line.cells.reserve(RoomFor(cellsBefore));
        std::size_t inner = 0;
        const std::string_view unframed = Unframed(lineText, inner);
        // A box table (a rule between every two cells) is cut at its rules, like a spreadsheet's
        // cells at tabs; a line with one rule ("anxiety |  1.0000  0.5900") at its blanks too.
        line.boxed = inner >= 2;
        line.separated =
            line.boxed || (tabsAsCells && lineText.find('\t') != std::string_view::npos);
        grid.pipes = grid.pipes || inner > 0 || unframed.size() != TrimBlanks(lineText).size();
        const std::string_view cut = line.boxed ? unframed : lineText;
        std::size_t at = 0;
        std::size_t characters = 0; // in cut[0, at)
        while (at <= cut.size()) {
            std::size_t end = at;
            std::size_t step = 1;
            if (line.boxed) {
                while (end < cut.size() && PipeAt(cut, end) == 0) {
                    ++end;
                }
                step = end < cut.size() ? PipeAt(cut, end) : 1;
            } else if (line.separated) {
                end = std::min(cut.find('\t', at), cut.size());
            } else {
                // R prints a character matrix's cells in quotes, padded with spaces inside them.
                if (at < cut.size() && cut[at] == '"') {
                    if (const std::size_t close = cut.find('"', at + 1);
                        close != std::string_view::npos) {
                        end = close + 1;
                    }
                }
                while (end < cut.size() && BlankLength(cut, end) == 0 && PipeAt(cut, end) == 0) {
                    ++end;
                }
                step = end >= cut.size()           ? 1
                       : BlankLength(cut, end) > 0 ? BlankLength(cut, end)
                                                   : PipeAt(cut, end);
            }
            const std::string_view cell = TrimBlanks(cut.substr(at, end - at));
            characters += Characters(cut.substr(at, end - at));
            if (line.separated || !cell.empty()) {
                line.cells.push_back(
                    {std::string(cell), false,
                     line.separated ? 0u : static_cast<std::uint32_t>(characters)});
            }
            characters += end < cut.size() ? Characters(cut.substr(end, step)) : 0;
            at = end + step;
        }
        if (HasContent(line)) {
            cellsBefore = line.cells.size();
            grid.lines.push_back(std::move(line));
        }
    }
    JoinWrappedCells(grid.lines);
    return grid;
}

std::optional<Grid> SeparatedGrid(std::string_view text, char separator, std::size_t* failedLine) {
    Grid grid;
    grid.separator = separator;
    Line line;
    line.number = 1;
    line.separated = true;
    std::size_t number = 1;
    std::size_t i = 0;
    std::size_t lineStart = 0;
    auto endLine = [&] {
        const std::size_t cells = line.cells.size();
        if (IsRule(text.substr(lineStart, i - lineStart))) {
            ++grid.rules;
        } else if (HasContent(line)) {
            grid.lines.push_back(std::move(line));
        }
        line = Line{};
        line.separated = true;
        line.number = ++number;
        line.cells.reserve(RoomFor(cells));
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
                    if (failedLine != nullptr) {
                        *failedLine = line.number;
                    }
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
                if (failedLine != nullptr) {
                    *failedLine = number;
                }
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
