#pragma once

#include "grid.h"
#include "layout.h"

#include <zenthra/table.h>

#include <string>
#include <variant>

namespace zenthra::tables {

struct MarkChoice {
    DecimalMark mark = DecimalMark::Point;
    std::string note; // when the system's mark decided a text that reads either way
};

// The one decimal mark a text is read with: the one its numbers show; the system's (or the
// chosen one) when they show neither but some number reads either way; else a point. A text that
// shows both is refused, naming a number of each.
[[nodiscard]] std::variant<MarkChoice, Refusal> ChooseMark(const Grid& grid,
                                                           const TableOptions& options);

} // namespace zenthra::tables
