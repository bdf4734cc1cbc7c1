#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Spreadsheets' copies read for the values their cells hold rather than the text they show: a
// cell formatted to two decimals shows 0,45 in German where it holds 0.45237. Each reader takes
// time in proportion to the copy's size and stops as soon as the copy is beyond what a paste may
// hold.

// The most a paste may hold: ten times the lines and the values of the largest matrix the window
// converts (100 x 100), room for labels, a statistics program's p-value and N rows and a paper's
// descriptive columns. A copy beyond it is no table the window reads (a whole sheet of data,
// say), and would only keep the window busy.
inline constexpr qsizetype kMostLinesPasted = 1000;
inline constexpr qsizetype kMostValuesPasted = 100000;

// Whether a text holds more lines or more values (runs of characters between blanks, tabs,
// commas and semicolons) than a paste may. Stops counting at the limit.
[[nodiscard]] bool IsBeyondPasteLimit(QStringView text);

// What a reader found in a copy.
struct CellsRead {
    // The cells, one row a line and tab-separated, each cell that carries its value written as
    // that value with a point.
    QString text;
    bool anyValue = false;    // a cell carried its value
    bool beyondLimit = false; // more rows or cells than a paste may hold; text is empty then
};

// The text of an HTML copy (a spreadsheet's, a web page's, a word processor's) as a data box takes
// it: each table row a line of tab-separated cells, as a spreadsheet copies them (the empty cells
// a shorter row leaves at its end left out, a cell's own line breaks as blanks); text outside
// tables a line per paragraph, blank lines left out. Cells as they show.
[[nodiscard]] QString TextOfHtml(QStringView html);

// The same text, with each cell that carries its value (LibreOffice's sdval) as that value: the
// cell's own text is rounded and in the spreadsheet's locale (0,452 for 0.45237). Stops as soon as
// the copy is beyond what a paste may hold.
[[nodiscard]] CellsRead TextOfCellValues(QStringView html);

// Gnumeric's own clipboard cells (application/x-gnumeric), which carry each cell's value: a
// number as its value (Gnumeric writes 0.45237 as 0.452369999999999999995, its long double; the
// text is the shortest that reads back as the same double), anything else as its text. A
// formula's value is there too, except where Gnumeric writes a formula once for several cells;
// such a cell that only refers to another copied cell takes that cell's value. Empty text when
// a cell's value is not there (another formula), or the data is no such copy; else anyValue.
[[nodiscard]] CellsRead TextOfGnumericCells(const QByteArray& xml);
