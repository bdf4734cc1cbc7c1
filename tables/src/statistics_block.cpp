// Statistics programs print a correlation table as blocks: for each variable a row of
// correlations, then rows of p-values (or significance) and case counts. The correlations are the
// matrix; the other rows are set aside.
#include "layout.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zenthra::tables {

namespace {

// Row names that print correlations, lower case.
constexpr std::array<std::string_view, 18> kCorrelationRows = {
    "pearson correlation",
    "pearson korrelation",
    "korelacja pearsona",
    "correlaci\xC3\xB3n de pearson",
    "correla\xC3\xA7\xC3\xA3o de pearson",
    "correlazione di pearson",
    "pearson's r",
    "pearson\xE2\x80\x99s r",
    "pearson r",
    "correlation coefficient",
    "correlation",
    "spearman's rho",
    "kendall's tau_b",
    "kendall's tau-b",
    "korrelation nach pearson",
    "korrelationskoeffizient",
    "corr\xC3\xA9lation de pearson",
    "r"};

// Row names that print something else about each correlation.
constexpr std::array<std::string_view, 24> kOtherRows = {"sig. (2-tailed)",
                                                         "sig. (2-seitig)",
                                                         "sig. (1-seitig)",
                                                         "sign. (2-colas)",
                                                         "sign. (1-cola)",
                                                         "sig. (bicaudal)",
                                                         "sig. (unicaudal)",
                                                         "istotno\xC5\x9B\xC4\x87 (2-stronna)",
                                                         "istotno\xC5\x9B\xC4\x87 (1-stronna)",
                                                         "sig. (1-tailed)",
                                                         "sig.",
                                                         "p-value",
                                                         "p value",
                                                         "p",
                                                         "n",
                                                         "df",
                                                         "signifikanz (2-seitig)",
                                                         "signifikanz (1-seitig)",
                                                         "sig. (bilat\xC3\xA9rale)",
                                                         "sig. (unilat\xC3\xA9rale)",
                                                         "sig. (bilateral)",
                                                         "sig. (unilateral)",
                                                         "upper 95% ci"};

// The label without the comparison printed before a value ("p-value <" of "p-value < .001").
std::string WithoutComparison(std::string label) {
    for (const std::string_view sign : {" <", " >", " =", " \xE2\x89\xA4", " \xE2\x89\xA5"}) {
        if (label.ends_with(sign)) {
            label.resize(label.size() - sign.size());
        }
    }
    return label;
}

// The length of the phrase that ends the label, or 0.
template <std::size_t N>
std::size_t EndingPhrase(const std::string& label, const std::array<std::string_view, N>& phrases) {
    for (const std::string_view phrase : phrases) {
        if (label == phrase ||
            (label.ends_with(phrase) && label[label.size() - phrase.size() - 1] == ' ')) {
            return phrase.size();
        }
    }
    return 0;
}

std::string Variable(const std::string& label, std::size_t phrase) {
    std::string variable = label.substr(0, label.size() - phrase);
    while (!variable.empty() && variable.back() == ' ') {
        variable.pop_back();
    }
    return variable;
}

} // namespace

Proposals ProposeStatistics(Layout layout) {
    // Each kind of row named in words at least once: variables called r, p and n are a matrix's.
    bool correlations = false;
    bool others = false;
    for (const Row& row : layout.rows) {
        const std::string label = LowerAscii(WithoutComparison(row.Label()));
        correlations = correlations || EndingPhrase(label, kCorrelationRows) > 1;
        others = others || EndingPhrase(label, kOtherRows) > 1;
    }
    if (!correlations || !others) {
        return Unchanged(std::move(layout));
    }
    Proposals proposals;
    proposals.layouts.push_back(layout); // the rows as they are, should they be a matrix's own
    std::vector<Row> kept;
    std::vector<std::string> dropped;
    std::string carried; // a variable's name printed on one of its other rows
    for (Row& row : layout.rows) {
        if (row.Label().starts_with("*")) {
            kept.push_back(std::move(row)); // a footnote on the marks, for the header's step
            continue;
        }
        const std::string label = WithoutComparison(row.Label());
        const std::string lower = LowerAscii(label);
        if (const std::size_t phrase = EndingPhrase(lower, kOtherRows); phrase > 0) {
            const std::string name = label.substr(label.size() - phrase);
            if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) {
                dropped.push_back(name);
            }
            if (const std::string variable = Variable(label, phrase); !variable.empty()) {
                carried = variable;
            }
            continue;
        }
        if (const std::size_t phrase = EndingPhrase(lower, kCorrelationRows); phrase > 0) {
            std::string variable = Variable(label, phrase);
            if (variable.empty()) {
                variable = carried;
            }
            row.names.clear();
            if (!variable.empty()) {
                row.names.push_back(variable);
            }
            carried.clear();
        }
        kept.push_back(std::move(row));
    }
    std::string what = "the ";
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        what += i == 0 ? "" : (i + 1 == dropped.size() ? " and " : ", ");
        what += "\"" + dropped[i] + "\"";
    }
    what += " rows";
    layout.setAside.push_back(what);
    layout.rows = std::move(kept);
    layout.forms |= kSetAside;
    layout.weight += 2;
    proposals.layouts.insert(proposals.layouts.begin(), std::move(layout));
    return proposals;
}

} // namespace zenthra::tables
