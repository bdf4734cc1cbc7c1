#include "shown_name.h"

#include <zenthra/display_text.h>

namespace zenthra::cli {

std::string ShownName(const std::string& name) {
    constexpr std::size_t kMaxCharacters = 200;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "\"" + text.
    std::string shown(1, '"');
    shown += DisplayText(name, kMaxCharacters);
    shown += '"';
    return shown;
}

} // namespace zenthra::cli
