#pragma once

#include <zenthra/engine.h>

#include <cstdint>
#include <string>
#include <utility>

namespace zenthra {

// A request as the window builds one from its boxes.
inline ConversionRequest Request(std::int64_t which, std::string dim, std::string corr,
                                 std::string cov, std::string sd) {
    ConversionRequest request;
    request.which = which;
    request.dimText = std::move(dim);
    request.corrText = std::move(corr);
    request.covText = std::move(cov);
    request.sdText = std::move(sd);
    return request;
}

} // namespace zenthra
