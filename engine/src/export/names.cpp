// Variables' names as each program takes them.
#include <zenthra/export.h>

#include <algorithm>

namespace zenthra {

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

// The name with each run of what the program cannot take replaced by one '_' (none at its end),
// led by a letter, cut to the longest the program takes, kept off the program's own words.
std::string Taken(const std::string& name, const NameRules& rules) {
    std::string taken;
    bool replaced = false; // the last character of `taken` stands for what was left out
    for (const char c : name) {
        if (IsLetter(c) || IsDigit(c) || (c == '_' && rules.underscore) ||
            (c == '.' && rules.dot)) {
            taken += c;
            replaced = false;
        } else if (!replaced && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            taken += rules.underscore ? '_' : '.';
            replaced = true;
        }
    }
    if (replaced && taken.size() > 1) {
        taken.pop_back();
    }
    while (taken.size() > 1 && taken.back() == '.') {
        taken.pop_back(); // a name ends in a letter, a digit or _
    }
    if (taken.empty() || !IsLetter(taken.front())) {
        taken.insert(0, "V");
    }
    if (rules.longest > 0 && taken.size() > rules.longest) {
        taken.resize(rules.longest);
    }
    const std::string upper = Upper(taken);
    if (std::find(rules.reserved.begin(), rules.reserved.end(), upper) != rules.reserved.end()) {
        if (rules.longest > 0 && taken.size() >= rules.longest) {
            taken.pop_back();
        }
        taken += rules.underscore ? "_" : "V";
    }
    return taken;
}

} // namespace

std::vector<std::string> ProgramNames(const std::vector<std::string>& labels, std::size_t n,
                                      const NameRules& rules, std::vector<std::string>& notes) {
    std::vector<std::string> names;
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string given = i < labels.size() && labels.size() == n && !labels[i].empty()
                                      ? labels[i]
                                      : "V" + std::to_string(i + 1);
        std::string name = Taken(given, rules);
        // A name twice (programs compare them without case): a number at its end tells them apart.
        for (int suffix = 2;
             std::any_of(names.begin(), names.end(),
                         [&](const std::string& other) { return Upper(other) == Upper(name); });
             ++suffix) {
            const std::string digits = std::to_string(suffix);
            std::string base = Taken(given, rules);
            if (rules.longest > 0 && base.size() + digits.size() > rules.longest) {
                base.resize(rules.longest - digits.size());
            }
            name = base + digits;
        }
        if (name != given && i < labels.size() && labels.size() == n) {
            changed.push_back("\"" + given + "\" as " + name);
        }
        names.push_back(std::move(name));
    }
    if (!changed.empty()) {
        std::string note = std::string("names written as ") + rules.program + " takes them (";
        note += rules.longest > 0 ? "at most " + std::to_string(rules.longest) + " " : "";
        note += std::string("letters, digits") + (rules.underscore ? ", _" : "") +
                (rules.dot ? ", ." : "") + ", led by a letter): ";
        for (std::size_t i = 0; i < changed.size(); ++i) {
            note += (i == 0 ? "" : ", ") + changed[i];
        }
        notes.push_back(note + ".");
    }
    return names;
}

} // namespace zenthra
