#pragma once

#include <string_view>

// The help window's text: 62 lines separated by CR LF, no line end after the last. Apart from
// ASCII it holds only no-break spaces (U+00A0, UTF-8 C2 A0), which align the example matrices.
[[nodiscard]] std::string_view HelpText();

// Characters of the title that are set bold when the help text opens: "Zenthra" and the line
// breaks after it.
inline constexpr int kHelpTitleLength = 9;
