#pragma once

#include "grid.h"
#include "layout.h"

#include <zenthra/table.h>

#include <optional>
#include <string>
#include <variant>

namespace zenthra::tables {

struct MarkChoice {
    DecimalMark mark = DecimalMark::Point;
    std::string note; // when the system's (or the call's) mark decided a text that reads either way
    std::optional<DecimalMark> shown; // what the numbers themselves show, and the first that does
    std::string shownBy;
};

// The one decimal mark a text is read with: the one its numbers show; else the one its layout shows
// (';' between values goes with a decimal comma; "45.210" beside a bare "820" is a grouped whole
// number, which no printer of decimals writes beside a number without them); else the one another
// text of the call shows; else the system's (or the chosen one). A text that shows both is refused,
// naming a number of each. Dashes, significance marks and ordinals ("1." before a name) are no
// prose: a row that holds them still shows its numbers' mark.
[[nodiscard]] std::variant<MarkChoice, Refusal> ChooseMark(const Grid& grid,
                                                           const TableOptions& options);

} // namespace zenthra::tables
