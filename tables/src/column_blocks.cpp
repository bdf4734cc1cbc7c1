// A wide matrix as a console prints it: in blocks of columns, one under the other (R: a header of
// the block's column names and the rows' names again in each block; pandas: the same, with a "\"
// after a header that goes on; Octave: "Columns 1 through 8:" above each block; gretl: an upper
// triangle whose blocks hold only the rows that reach their columns). Proposed joined side by
// side: named rows by their names, unnamed ones by their places.
#include "layout.h"
#include "numbers.h"

#include <algorithm>
#include <iterator>

namespace zenthra::tables {

namespace {

struct Block {
    std::size_t begin = 0; // its first row of values
    std::size_t end = 0;   // one past its last
    std::optional<std::size_t> header;
};

bool IsData(const Row& row) {
    return !row.values.empty() && row.strayPlace == 0;
}

std::size_t Widest(const std::vector<Row>& rows, const Block& block) {
    std::size_t widest = 0;
    for (std::size_t i = block.begin; i < block.end; ++i) {
        widest = std::max(widest, rows[i].values.size());
    }
    return widest;
}

// "Columns 1 through 8:", "Columns 9 and 10:", "Column 11:" (Octave, MATLAB).
bool IsCaption(const Row& row) {
    if (row.names.empty()) {
        return false;
    }
    const std::string first = LowerAscii(row.names.front());
    return first == "columns" || first == "column" || first == "spalten" || first == "spalte";
}

// A header's names without the "\" pandas prints after a header that goes on below.
std::vector<std::string> HeaderNames(const Row& row) {
    std::vector<std::string> names = row.names;
    if (!names.empty() && names.back() == "\\") {
        names.pop_back();
    }
    return names;
}

} // namespace

Proposals ProposeColumnBlocks(Layout layout) {
    const std::vector<Row>& rows = layout.rows;
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!IsData(rows[i])) {
            continue;
        }
        if (blocks.empty() || blocks.back().end != i) {
            blocks.push_back({i, i, std::nullopt});
        }
        blocks.back().end = i + 1;
    }
    if (blocks.size() < 2) {
        return Unchanged(std::move(layout));
    }
    for (Block& block : blocks) {
        // The block's header: the text right above it, one name per column of the block.
        if (block.begin > 0 && rows[block.begin - 1].IsText() &&
            !IsCaption(rows[block.begin - 1]) &&
            HeaderNames(rows[block.begin - 1]).size() >= Widest(rows, block)) {
            block.header = block.begin - 1;
        }
    }
    // Rows above the first block with a header, where later blocks have one, are text above the
    // table ("Correlation Coefficients, using the observations 1 - 48"), not a block.
    const auto headed = std::find_if(blocks.begin(), blocks.end(),
                                     [](const Block& block) { return block.header.has_value(); });
    if (headed != blocks.end() && headed != blocks.begin()) {
        blocks.erase(blocks.begin(), headed);
        if (blocks.size() < 2) {
            return Unchanged(std::move(layout));
        }
    }
    bool named = true;
    bool unnamed = true;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        for (std::size_t i = block.begin; i < block.end; ++i) {
            named = named && !rows[i].names.empty();
            unnamed = unnamed && rows[i].names.empty();
        }
        // Between blocks, nothing but their headers, captions and text.
        for (std::size_t i = b == 0 ? block.begin : blocks[b - 1].end; i < block.begin; ++i) {
            if (!rows[i].IsText() && !IsCaption(rows[i])) {
                return Unchanged(std::move(layout));
            }
        }
    }
    const bool headers = blocks.front().header.has_value();
    const std::size_t height = blocks.front().end - blocks.front().begin;
    for (const Block& block : blocks) {
        if (block.header.has_value() != headers || (!named && !unnamed) ||
            (unnamed && block.end - block.begin != height)) {
            return Unchanged(std::move(layout));
        }
    }
    // The rows in order of their first appearance, each with its values from every block.
    std::vector<Row> joinedRows;
    if (unnamed) {
        for (std::size_t r = 0; r < height; ++r) {
            Row row = rows[blocks.front().begin + r];
            for (std::size_t b = 1; b < blocks.size(); ++b) {
                const Row& more = rows[blocks[b].begin + r];
                row.values.insert(row.values.end(), more.values.begin(), more.values.end());
            }
            joinedRows.push_back(std::move(row));
        }
    } else {
        for (const Block& block : blocks) {
            std::vector<std::string> seen;
            for (std::size_t i = block.begin; i < block.end; ++i) {
                const std::string label = rows[i].Label();
                if (std::find(seen.begin(), seen.end(), label) != seen.end()) {
                    return Unchanged(std::move(layout)); // a name twice in one block: no matrix
                }
                seen.push_back(label);
                const auto same =
                    std::find_if(joinedRows.begin(), joinedRows.end(),
                                 [&](const Row& row) { return row.Label() == label; });
                if (same == joinedRows.end()) {
                    joinedRows.push_back(rows[i]);
                } else {
                    same->values.insert(same->values.end(), rows[i].values.begin(),
                                        rows[i].values.end());
                }
            }
        }
    }
    Layout joined = layout;
    joined.rows.clear();
    const Block& first = blocks.front();
    // Above the first block: its header, and captions that are no title.
    std::size_t top = headers ? *first.header : first.begin;
    while (top > 0 && IsCaption(rows[top - 1])) {
        --top;
    }
    joined.rows.assign(rows.begin(), rows.begin() + static_cast<long>(top));
    if (headers) {
        Row header = rows[*first.header];
        header.names = HeaderNames(header);
        header.nameEnds.clear();
        for (std::size_t b = 1; b < blocks.size(); ++b) {
            const std::vector<std::string> more = HeaderNames(rows[*blocks[b].header]);
            header.names.insert(header.names.end(), more.begin(), more.end());
        }
        joined.rows.push_back(std::move(header));
    }
    std::size_t between = 0;
    for (std::size_t b = 1; b < blocks.size(); ++b) {
        between += blocks[b].begin - blocks[b - 1].end - (headers ? 1 : 0);
    }
    std::move(joinedRows.begin(), joinedRows.end(), std::back_inserter(joined.rows));
    joined.rows.insert(joined.rows.end(), rows.begin() + static_cast<long>(blocks.back().end),
                       rows.end());
    joined.forms |= kColumnBlocks;
    joined.weight += 2;
    if (between > 0) {
        joined.forms |= kSetAside;
        joined.setAside.push_back(std::to_string(between) + (between == 1 ? " line" : " lines") +
                                  " between column blocks");
    }
    Proposals proposals;
    proposals.layouts.push_back(std::move(joined));
    proposals.layouts.push_back(std::move(layout));
    return proposals;
}

} // namespace zenthra::tables
