// A wide matrix as a console prints it: in blocks of columns, one under the other, each block
// with every row (R: a header of the block's column names, the rows' names again in each block;
// Octave: "Columns 1 through 8:" above each block). Proposed joined side by side.
#include "layout.h"

#include <algorithm>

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
        return {{std::move(layout)}, {}};
    }
    const std::size_t height = blocks.front().end - blocks.front().begin;
    for (Block& block : blocks) {
        if (block.end - block.begin != height || height < 2) {
            return {{std::move(layout)}, {}};
        }
        // The block's header: the text right above it, one name per column of the block.
        if (block.begin > 0 && rows[block.begin - 1].IsText() &&
            rows[block.begin - 1].names.size() + (rows[block.begin - 1].leadingEmpty ? 1 : 0) >=
                Widest(rows, block)) {
            block.header = block.begin - 1;
        }
    }
    const bool headers = blocks.front().header.has_value();
    for (std::size_t b = 1; b < blocks.size(); ++b) {
        if (blocks[b].header.has_value() != headers) {
            return {{std::move(layout)}, {}};
        }
        for (std::size_t r = 0; r < height; ++r) {
            if (rows[blocks[b].begin + r].Label() != rows[blocks.front().begin + r].Label()) {
                return {{std::move(layout)}, {}}; // another table, not the same rows again
            }
        }
    }
    Layout joined = layout;
    joined.rows.clear();
    const Block& first = blocks.front();
    const std::size_t top = headers ? *first.header : first.begin;
    joined.rows.assign(rows.begin(), rows.begin() + static_cast<long>(top));
    if (headers) {
        Row header = rows[*first.header];
        for (std::size_t b = 1; b < blocks.size(); ++b) {
            const Row& more = rows[*blocks[b].header];
            header.names.insert(header.names.end(), more.names.begin(), more.names.end());
        }
        joined.rows.push_back(std::move(header));
    }
    std::size_t between = 0;
    for (std::size_t b = 1; b < blocks.size(); ++b) {
        between += blocks[b].begin - blocks[b - 1].end - (headers ? 1 : 0);
    }
    for (std::size_t r = 0; r < height; ++r) {
        Row row = rows[first.begin + r];
        for (std::size_t b = 1; b < blocks.size(); ++b) {
            const Row& more = rows[blocks[b].begin + r];
            row.values.insert(row.values.end(), more.values.begin(), more.values.end());
        }
        joined.rows.push_back(std::move(row));
    }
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
