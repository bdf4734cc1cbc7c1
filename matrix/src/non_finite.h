#pragma once

#include <cmath>
#include <string_view>

namespace zenthra::detail {

// How every text of the library writes a value that is not finite.
inline std::string_view NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value < 0 ? "-inf" : "inf";
}

} // namespace zenthra::detail
