#pragma once

#include "file_error.h"

#include <cstddef>
#include <iosfwd>
#include <string>

namespace zenthra::cli {

// Larger inputs are refused rather than read: a 100 by 100 matrix is a few hundred kilobytes,
// and a pipe from a device that never ends must not keep the program reading forever.
inline constexpr std::size_t kMaxInputBytes = 64u * 1024u * 1024u;

// Reads the whole file named by `name` (UTF-8), or `in` when the name is "-". A UTF-8 byte-order
// mark at the start is dropped; UTF-16 text (with a byte-order mark FF FE or FE FF, or without
// one but with every other byte zero) is refused with a FileError that says to save it as UTF-8.
// Throws FileError, saying why, when the file is missing, is a folder, may not be read, has too
// long a name, cannot be read or is larger than kMaxInputBytes.
std::string ReadInput(const std::string& name, std::istream& in);

} // namespace zenthra::cli
