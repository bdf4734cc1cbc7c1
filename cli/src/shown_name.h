#pragma once

#include <string>

namespace zenthra::cli {

// A file name as messages quote it: in double quotes, cut when very long, and with control
// characters and bytes that are not UTF-8 written as \xNN.
std::string ShownName(const std::string& name);

} // namespace zenthra::cli
