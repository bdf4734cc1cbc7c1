// Any direction code, dimension text and box texts through RunConversion. The request may end in a
// message, a result, or the library's own error; anything else (another exception, a crash, a
// sanitizer report, an outcome that is both or neither) is a fault.
#include <zenthra/engine.h>
#include <zenthra/matrix_error.h>
#include <zenthra/reader.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Cuts the next field, up to a NUL byte, from the front of `rest`.
std::string_view NextField(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return field;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    zenthra::ConversionRequest request;
    request.which = static_cast<std::int8_t>(data[0]) % 4; // -3 to 3: both directions and neither
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    request.dimText = NextField(rest);
    request.corrText = NextField(rest);
    request.covText = NextField(rest);
    request.sdText = NextField(rest);

    zenthra::ConversionOutcome outcome;
    try {
        outcome = zenthra::RunConversion(request);
    } catch (const zenthra::MatrixError&) {
        return 0;
    }
    const bool hasResult = outcome.resultBox != zenthra::ResultBox::None;
    if (outcome.refused() == hasResult || (hasResult && outcome.resultText.empty())) {
        std::abort();
    }
    if (hasResult) {
        // The box's text is the engine's own and must read back as a matrix (a covariance result
        // may end with its warning line, which is not matrix text).
        std::string_view text = outcome.resultText;
        const std::size_t warning = text.find("Very large");
        (void)zenthra::ReadMatrixText(text.substr(0, warning));
    }
    return 0;
}
