#pragma once

#include <string>

namespace zenthra::cli {

// True when both names lead to the same existing file.
bool SameFile(const std::string& first, const std::string& second);

// True when the process's standard input is read from the existing file of that name (the shell
// redirected it from there).
bool IsStandardInput(const std::string& name);

// True when the process's standard output goes into the existing file of that name.
bool IsStandardOutput(const std::string& name);

} // namespace zenthra::cli
