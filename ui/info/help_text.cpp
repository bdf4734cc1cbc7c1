/*
 * Holds the help text as a fixed table of lines and hands it out as one continuous string. The
 * table is built at compile time; the first call to HelpText() has Join() glue its entries
 * together with line ends, and later calls reuse that string. The help window turns the result
 * into its own text form and then sets the first kHelpTitleLength characters bold, so the first
 * two entries, the title and the blank line after it, have to stay in step with that constant: 7
 * letters and 2 line breaks make 9.
 */
#include "ui/info/help_text.h"

#include <zenthra/version.h>

#include <array>
#include <string>

namespace {

// One entry per line. \u00A0 is a no-break space: the examples' correlation rows are aligned
// with them as they were typed, so they must survive exactly.
constexpr std::array<std::string_view, 62> kLines = {
    "Zenthra",
    "",
    "Some statistical calculations call for a correlation matrix whereas others require a "
    "covariance matrix. Many statistical programs will compute and use the appropriate matrix. "
    "On occasion, however, a correlation matrix is available but a covariance matrix is needed "
    "or vice versa. Zenthra is for those occasions. It converts between the two matrices when "
    "given sufficient information.",
    "",
    "Using matrix algebra notation, the Cor to Cov direction is computed by (SD)*R*(SD) where SD "
    "is a diagonal matrix of standard deviations and R is the symmetrical correlation matrix. The "
    "Cov to Cor formula is (D`)*V*(D`) where (D`) is a diagonal matrix of inverse standard "
    "deviations and V is the covariance matrix. ",
    "",
    "Input",
    "Select the conversion direction (correlation to covariance or covariance to correlation) and "
    "supply the dimension of the matrix. Since both correlation and covariance matrices are "
    "square, the dimension is simply the number of variables used in computation of the "
    "matrices. For 5 variables, there is a 5 x 5 matrix so the dimension is 5.",
    "",
    "Given its nature, the correlation matrix must also be symmetrical. That is, upper and lower "
    "triangles are equal. The standard deviation for each variable must also be provided to "
    "compute the covariance matrix from the correlation matrix.",
    "",
    "Enter the correlation or covariance matrix into the appropriate box. Row values must be "
    "separated by a space or tab and each row must end with a carriage return. Enter the standard "
    "deviation values into the sd box in column format with one value per row and each value "
    "followed with a carriage return.",
    "",
    "Caution",
    "Extra spaces within the data values or inclusion of non-printing characters may cause the "
    "program to misinterpret the input and thereby produce inaccurate results. For instance, 3.1 "
    "2 (see space between 1 and 2) is not the same as 3.12. Please check your data input to "
    "verify its accuracy.",
    "",
    "Example 1 from page 70 of Kline (2016).",
    "Covariance Matrix =",
    "1.00    0.30    0.65",
    "0.30    2.00    1.15",
    "0.65    1.15    0.90",
    "",
    "Correlation Matrix =",
    "1.0000\u00A0 \u00A0 \u00A0 \u00A0 0.2121 \u00A0   0.6852",
    "\u00A00.2121       1.0000 \u00A0 \u00A0 0.8572",
    "\u00A00.6852 \u00A0     0.8572 \u00A0   1.0000",
    "",
    "Standard Deviation Vector  =",
    "1.0000",
    "1.4142",
    "0.9487",
    "",
    "Example 2 from page 69 of Carroll, Green, and Chaturvedi (1997).",
    "Covariance Matrix =",
    "29.4849   19.4475   14.4014",
    "19.4475   14.2129   10.6729",
    "14.4014   10.6729    8.8804",
    "",
    "Correlation Matrix =",
    "1.00\u00A0 \u00A0 \u00A0 \u00A0 0.95 \u00A0   0.89",
    "\u00A00.95       1.00 \u00A0 \u00A0 0.95",
    "\u00A00.89 \u00A0     0.95 \u00A0   1.00",
    "",
    "Standard Deviation Vector  =",
    "5.43",
    "3.77",
    "2.98",
    "",
    "Some values may slightly off due to the loss of precision in multiple computations. For "
    "example, a correlation of 1 and standard deviation of 4.690 will result in a covariance value "
    "of 21.9961 instead of the correct value of 22. Check your results to determine if a value "
    "should be rounded.",
    "",
    "References",
    "Carroll, J. D., Green, P. E., & Chaturvedi, A. (1997). Mathematical tools for applied "
    "multivariate analysis (Rev. ed.). San Diego, CA: Academic Press.",
    "",
    "Kline, R. B. (2016). Principles and practice of structural equation modeling (4th ed.). New "
    "York, NY: Guilford Press.",
    "",
    "Matrix multiplication is done by the Zenthra matrix library, which its authors, The Zenthra "
    "Authors, have contributed to the public domain.",
    "     *****************************************************************************"
    "********",
    "Zenthra is copyright (c) 2020-2026 The Zenthra Authors. It may be used, copied, changed and "
    "passed on, free of charge, under the terms of the MIT License, provided the copyright notice "
    "and the license text go with every copy.",
    "",
    "To cite this program: The Zenthra Authors (2020). Zenthra, version " ZENTHRA_VERSION_SHORT
    " [Computer software]. Internet: The Zenthra Authors.",
    "",
    "Disclaimer: This software is provided as is, without warranty of any kind, express or "
    "implied. It is to be used with care, with professional judgment, by users qualified to judge "
    "its results. The user bears full responsibility for any decision based on its results, and "
    "the authors accept no liability for any damages arising from miscalculation or misuse.",
};

// Builds the whole text in table order. The commas in the table decide where lines end:
// neighbouring literals without a comma between them are one entry, so a long paragraph comes out
// as a single line however many source lines it takes, and a comma lost between two entries would
// merge them. With fewer than 62 entries the array would be filled up with empty views, which
// would come out here as blank lines at the end.
std::string Join() {
    std::string text;
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        // An empty entry adds nothing itself; the separator after it makes the blank line. The
        // first three entries thus give "Zenthra", CR LF, CR LF, "Some statistical...".
        text += kLines[i];
        // Separators go between entries only. At i = 61, the last of 62, the test is 62 < 62 and
        // fails, so 61 separators are written.
        if (i + 1 < kLines.size()) {
            text += "\r\n";
        }
    }
    return text;
}

} // namespace

// The view points into a string that lives until the program's static objects are destroyed, so
// callers may keep it without copying and need not free it.
std::string_view HelpText() {
    // Static because a view of an ordinary local string would dangle on return. The language runs
    // Join() once, on the first call, even if several threads arrive together, and const keeps the
    // characters from moving under views already given out.
    static const std::string text = Join();
    return text;
}
