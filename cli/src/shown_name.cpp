#include "shown_name.h"

#include <zenthra/display_text.h>

namespace zenthra::cli {

std::string ShownName(const std::string& name) {
    constexpr std::size_t kMaxCharacters = 200;
    return "\"" + DisplayText(name, kMaxCharacters) + "\"";
}

} // namespace zenthra::cli
