#pragma once

#include <string>

namespace zenthra::cli {

// Writes `text` into the file named by `name` (UTF-8 on Windows, the system's bytes elsewhere)
// so that a failure leaves it as it was and nothing else is touched:
//   - a regular file is replaced atomically: the text goes to a new, uniquely named file in the
//     same folder (created exclusively, never through a link), which then takes the name; the
//     new file keeps the old one's permissions (and owner, where that is allowed);
//   - a symbolic link is written through, to the file it leads to, and stays a link;
//   - a device, a pipe or any other special file is written in place, never replaced; so is a
//     file with other hard links (they keep sharing it) and a writable file in a folder that
//     takes no new files;
//   - on Windows, a file with the read-only attribute is refused and left as it is, and a file
//     replaced keeps its attributes and security (ReplaceFileW);
//   - a name that does not exist yet becomes a new file.
// Throws FileError with a sentence that names the file and the reason.
void WriteOutput(const std::string& name, const std::string& text);

// Throws the FileError that WriteOutput would for a name that can never be written (a folder, or
// a file in a folder that does not exist), so that a caller can refuse it before it starts.
void CheckOutputName(const std::string& name);

} // namespace zenthra::cli
