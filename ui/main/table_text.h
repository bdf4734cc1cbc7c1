#pragma once

#include <QString>

// Matrix text as it travels through the clipboard: out of other programs' tables into a data box,
// and out of a data box into a spreadsheet as cells.

// The plain text of an HTML fragment with its tables as rows of tab-separated cells, one row a
// line, as a spreadsheet would copy them; text outside tables keeps its lines, blank ones left
// out. For a clipboard that holds HTML and no plain text.
[[nodiscard]] QString TextOfHtml(const QString& html);

// Splits each line of matrix text into cells at its blanks. A line that is not all numbers (a
// warning under a result, say) stays one cell, and blank lines are dropped.
[[nodiscard]] QList<QStringList> TableCells(const QString& text);

// The same cells, tab-separated, one row a line ending with LF.
[[nodiscard]] QString TabSeparated(const QList<QStringList>& rows);

// The same cells as an HTML table, which spreadsheets paste cell by cell.
[[nodiscard]] QString HtmlTable(const QList<QStringList>& rows);
