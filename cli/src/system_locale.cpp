#include "system_locale.h"

#include <array>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace zenthra::cli {

namespace {

// Languages whose numbers take a decimal comma, for a locale named but not installed.
constexpr std::array<std::string_view, 30> kCommaLanguages = {
    "bg", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fr", "gl", "hr", "hu", "id",
    "is", "it", "lt", "lv", "nb", "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sv"};

// The locale name the C library would take for numbers: LC_ALL, else LC_NUMERIC, else LANG.
std::string NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

} // namespace

DecimalMark SystemDecimalMark() {
    const std::string name = NumericLocaleName();
#ifndef _WIN32
    // The C and POSIX locales (C.UTF-8 too) write a decimal point: no locale files to load. (On
    // Windows the user's own settings decide, whatever these variables say.)
    if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.")) {
        return DecimalMark::Point;
    }
#endif
    // The C library knows every installed locale; the program itself keeps reading and writing
    // numbers in the "C" locale, so it is put back at once.
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    const std::string previous = current != nullptr ? current : "C";
    std::optional<DecimalMark> mark;
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const std::lconv* conventions = std::localeconv();
        if (conventions != nullptr && conventions->decimal_point != nullptr) {
            mark = std::string_view(conventions->decimal_point) == "," ? DecimalMark::Comma
                                                                       : DecimalMark::Point;
        }
        std::setlocale(LC_NUMERIC, previous.c_str());
    }
    if (mark) {
        return *mark;
    }
    for (const std::string_view language : kCommaLanguages) {
        if (name.starts_with(language) &&
            (name.size() == language.size() || name[language.size()] == '_' ||
             name[language.size()] == '.')) {
            return DecimalMark::Comma;
        }
    }
    return DecimalMark::Point;
}

} // namespace zenthra::cli
