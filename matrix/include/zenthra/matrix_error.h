#pragma once

#include "zenthra/matrix_export.h"

#include <stdexcept>
#include <string>

namespace zenthra {

// The one error the matrix library raises. Its text is written for the person who typed the
// matrix: it says where the trouble is and what it is, e.g. `Row 2, value 3: "abc" is not a
// number.`
class ZENTHRA_MATRIX_EXPORT MatrixError : public std::runtime_error {
public:
    explicit MatrixError(const std::string& message);
};

} // namespace zenthra
