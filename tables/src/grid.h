#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra::tables {

// A cell of a table as the text holds it, before anything is read from it.
struct Cell {
    std::string text;
    bool quoted = false; // written in quotes (CSV): a name or a number, never a separator
    // Where a cell cut at blanks ends on its line, in characters: a console print right-aligns a
    // column's name and values, so this tells which column a name heads. 0 where unknown.
    std::uint32_t end = 0;
};

// One line of the text that holds something, cut into cells.
struct Line {
    std::size_t number = 0;  // counted from 1 among all lines of the text
    std::vector<Cell> cells; // a tab or separator between two cells may leave an empty one
    bool separated = false;  // cut at tabs or separators, so a cell may hold blanks
    bool boxed = false;      // cut at the rules of a box table, one cell per column
};

struct Grid {
    std::vector<Line> lines;
    std::size_t rules = 0;   // lines of '-', '=', '_' or '+' under or around a header, left out
    bool pipes = false;      // '|' between cells, read as a blank
    char separator = 0;      // ',' or ';' for separated values; 0 for blanks and tabs
    bool quotedCell = false; // some cell was quoted, which only separated values do
};

// The words of a text between its blanks (space, tab, U+00A0), none of them empty.
[[nodiscard]] std::vector<std::string_view> Words(std::string_view text);

// The cells of a text whose values are separated by blanks: a line that holds a tab is cut at its
// tabs (a spreadsheet's cells, which may hold spaces, and empty cells between two tabs), any other
// at its blanks (space, tab, U+00A0) and at '|'. With `tabsAsCells` false, every line is cut at
// its runs of blanks, as the plain grammar reads them.
[[nodiscard]] Grid BlankGrid(std::string_view text, bool tabsAsCells = true);

// Whether some line has a tab beside another blank between two values ("2\t\t3", "2\t 3"), where
// reading runs of blanks as one separator differs from reading tabs as cells.
[[nodiscard]] bool HasBlankRuns(std::string_view text);

// The cells of comma- or semicolon-separated values (RFC 4180: a cell in quotes may hold the
// separator, line ends and "" for a quote; blanks around a cell are dropped). Nothing when a
// quote is left open or text follows a closing quote, with the line where that happened in
// `failedLine` when given.
[[nodiscard]] std::optional<Grid> SeparatedGrid(std::string_view text, char separator,
                                                std::size_t* failedLine = nullptr);

// The separator a reading as separated values would take: ';' where some line holds one outside
// quotes, else ',' where some line does; 0 when none does, or the text holds a tab.
[[nodiscard]] char SeparatorOf(std::string_view text);

} // namespace zenthra::tables
