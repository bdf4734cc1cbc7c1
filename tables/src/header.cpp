// The header row, and the lines of text above and below a table (a title, footnotes, the
// program's own note or warning under a result), which are set aside.
#include "layout.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zenthra::tables {

namespace {

bool IsInteger(const Token& token, double expected) {
    return token.kind == Token::Kind::Number && token.value == expected &&
           token.text.find_first_not_of("0123456789") == std::string::npos;
}

// Values 1, 2, ..., k (or, after an empty first cell, 0, 1, ...), written as plain integers.
bool IsNumbering(const Row& row, double first) {
    if (row.values.empty() || row.strayPlace != 0) {
        return false;
    }
    for (std::size_t i = 0; i < row.values.size(); ++i) {
        if (!IsInteger(row.values[i], first + static_cast<double>(i))) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> NamesOf(const Row& row, std::vector<std::uint32_t>& ends) {
    std::vector<std::string> names = row.names;
    ends = row.nameEnds;
    ends.resize(names.size());
    if (row.leadingEmpty) {
        names.insert(names.begin(), ""); // the corner cell
        ends.insert(ends.begin(), 0);
    }
    for (const Token& token : row.values) {
        names.push_back(token.text);
        ends.push_back(token.end);
    }
    return names;
}

// A line under a table that notes something: "*", "**.", "a.", "Note", "Listwise N = 200".
bool IsFootnote(const Row& row) {
    if (row.names.empty()) {
        return false;
    }
    const std::string& first = row.names.front();
    if (first.starts_with("*") || first.starts_with("\xE2\x80\xA0") || first.starts_with("Note") ||
        first.starts_with("Listwise")) {
        return true;
    }
    return first.size() == 2 && first[0] >= 'a' && first[0] <= 'z' &&
           (first[1] == '.' || first[1] == ')');
}

// A line of words that names the matrix rather than its columns: "R =", "Columns 1 through 8:",
// one word over a matrix's several columns.
bool IsTitle(const Row& row, TableKind kind) {
    if (row.prose) {
        return true;
    }
    for (const std::string& name : row.names) {
        if (name == "=" || name.ends_with(":") || name.ends_with("=")) {
            return true;
        }
    }
    return kind != TableKind::Vector && row.names.size() == 1 && !row.leadingEmpty;
}

std::string Lines(std::size_t count, const char* where) {
    return (count == 1 ? std::string("a line") : std::to_string(count) + " lines") + " of text " +
           where + " the table";
}

bool IsData(const Row& row) {
    return !row.values.empty() && row.strayPlace == 0;
}

// The layout with its header (if any) taken from rows[header], its matrix rows[body, last), and
// every other line set aside.
Layout WithHeader(Layout& from, bool take, std::optional<std::size_t> header, std::size_t body,
                  std::size_t last, bool separated) {
    Layout layout;
    layout.mark = from.mark;
    layout.forms = from.forms;
    layout.setAside = from.setAside;
    layout.weight = from.weight;
    const std::vector<Row>& rows = from.rows;
    if (header) {
        layout.header = NamesOf(rows[*header], layout.headerEnds);
        layout.headerFound = true;
        // Names over the columns show a header; numbers alone ("1 2 3") may be a row's values.
        if ((layout.header.size() >= 2 || separated) && rows[*header].IsText()) {
            layout.weight += 1;
        }
        layout.forms |= kLabels;
    }
    const std::size_t top = header ? *header : body;
    if (top > 0) {
        layout.setAside.push_back(Lines(top, "above"));
        layout.forms |= kSetAside;
    }
    // Below the last row of values: text, footnotes, the program's own note or warning.
    std::size_t below = 0;
    for (std::size_t i = last; i < rows.size(); ++i) {
        if (!rows[i].IsText() && !IsFootnote(rows[i])) {
            last = i + 1; // a row with a stray word: the matrix's own, reported as such
            below = 0;
            continue;
        }
        ++below;
    }
    if (below > 0) {
        layout.setAside.push_back(Lines(below, "below"));
        layout.forms |= kSetAside;
    }
    const auto begin = from.rows.begin() + static_cast<long>(body);
    const auto end = from.rows.begin() + static_cast<long>(last);
    if (take) {
        layout.rows.assign(std::make_move_iterator(begin), std::make_move_iterator(end));
    } else {
        layout.rows.assign(begin, end);
    }
    return layout;
}

} // namespace

Proposals ProposeHeaders(Layout layout, std::size_t n, TableKind kind, bool separated) {
    (void)n;
    const std::vector<Row>& rows = layout.rows;
    std::size_t last = rows.size();
    while (last > 0 && (!IsData(rows[last - 1]) || IsFootnote(rows[last - 1]))) {
        --last;
    }
    if (last == 0) {
        return Unchanged(std::move(layout)); // no values at all: the shape says what is wrong
    }
    // The table is the rows up from its last row of values to the text right above them (its
    // header); rows with a stray word among them belong to it, and are reported as such. What
    // stands above that text is a title, even where it holds numbers ("Correlation
    // Coefficients, using the observations 1 - 48").
    std::size_t first = last - 1;
    while (first > 0 && !rows[first - 1].IsText()) {
        --first;
    }
    // Each reading's header and first row of values; the layouts are made once all are known,
    // the last one from the layout's own rows (a large table's rows are copied only for a second
    // reading).
    std::vector<std::pair<std::optional<std::size_t>, std::size_t>> readings;
    auto propose = [&](std::optional<std::size_t> header, std::size_t body) {
        if (body <= last) {
            readings.emplace_back(header, body);
        }
    };
    // "1 2 3 4" over named rows, or a CSV's ",0,1,2": a header that numbers the columns. A row
    // "a 1" is also the first row of a labelled triangle: both readings are proposed.
    const bool named = first + 1 < last && !rows[first + 1].names.empty();
    // After an empty corner the columns count from 0 (pandas) or 1 (a spreadsheet's copy).
    if ((IsNumbering(rows[first], 1.0) ||
         (rows[first].leadingEmpty && IsNumbering(rows[first], 0.0))) &&
        (rows[first].leadingEmpty || named)) {
        std::size_t body = first + 1;
        while (body < last && !IsData(rows[body]) && rows[body].strayPlace == 0) {
            ++body; // the name alone of a triangle's first row, below a numbered header
        }
        if (body > first + 1 && rows[body - 1].IsText() && rows[body - 1].names.size() == 1) {
            --body;
        }
        propose(first, body);
    }
    const bool textAbove = first > 0 && rows[first - 1].IsText();
    if (textAbove) {
        // The text row above the values: the header, or a triangle's first row when it holds
        // one name beside named rows (the header, if any, above it).
        const std::size_t above = first - 1;
        if (rows[above].names.size() == 1 && !rows[first].names.empty() &&
            kind != TableKind::Vector) {
            const bool headed =
                above > 0 && ((rows[above - 1].IsText() && !IsTitle(rows[above - 1], kind)) ||
                              IsNumbering(rows[above - 1], 1.0) ||
                              (rows[above - 1].leadingEmpty && IsNumbering(rows[above - 1], 0.0)));
            propose(headed ? std::optional(above - 1) : std::nullopt, above);
        }
        if (!IsTitle(rows[above], kind)) {
            propose(above, first);
        }
    }
    if (!textAbove || IsTitle(rows[first - 1], kind)) {
        propose(std::nullopt, first);
    }
    Proposals proposals;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const auto [header, body] = readings[i];
        proposals.layouts.push_back(
            WithHeader(layout, i + 1 == readings.size(), header, body, last, separated));
    }
    return proposals;
}

} // namespace zenthra::tables
