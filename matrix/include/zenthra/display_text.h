#pragma once

#include "zenthra/matrix_export.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zenthra {

// A text as a message may quote it: at most `maxCharacters` characters followed by "..." when it
// was longer, control characters and bytes that are not UTF-8 written as \xNN, so the message is
// always clean UTF-8 whatever the bytes (a token of a matrix, a file name that is not UTF-8).
[[nodiscard]] ZENTHRA_MATRIX_EXPORT std::string DisplayText(std::string_view text,
                                                            std::size_t maxCharacters);

} // namespace zenthra
