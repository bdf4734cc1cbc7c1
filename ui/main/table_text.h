#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Matrix text as it travels through the clipboard: out of other programs' tables into a data box,
// and out of a data box into a spreadsheet as cells.

// Splits each line of matrix text into cells at its blanks. A line that is not all numbers (a
// warning under a result, say) stays one cell, and blank lines are dropped.
[[nodiscard]] QList<QStringList> TableCells(const QString& text);

// The same cells, tab-separated, one row a line ending with LF.
[[nodiscard]] QString TabSeparated(const QList<QStringList>& rows);

// The same cells as an HTML table, which spreadsheets paste cell by cell. A cell that is a number
// also carries its value as the attributes spreadsheets read in place of its text (LibreOffice's
// sdval and sdnum, Excel's x:num): read with a decimal comma, 29.4849 would be 294849.
[[nodiscard]] QString HtmlTable(const QList<QStringList>& rows);

// Gnumeric's own clipboard type, which it pastes before any other. It reads an HTML table's cells
// as if typed in its locale and has no attribute for a value, so only this keeps the numbers.
inline constexpr char kGnumericCellsType[] = "application/x-gnumeric";

// The same cells in Gnumeric's clipboard XML: numbers as values, shown with their decimals and
// grouping, and the rest as text.
[[nodiscard]] QByteArray GnumericCells(const QList<QStringList>& rows);

// Whether the HTML is a data box's own copy (HtmlTable), whose plain text is the box's text.
[[nodiscard]] bool IsOwnCopy(QStringView html);
