#include "ui/main/table_text.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Tables and their cells in the order they stand, each table row one line.
void CollectLines(QTextFrame* frame, QStringList& lines) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                for (int row = 0; row < table->rows(); ++row) {
                    QStringList cells;
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        if (cell.row() != row || cell.column() != column) {
                            continue; // the rest of a merged cell
                        }
                        QTextCursor cursor = cell.firstCursorPosition();
                        cursor.setPosition(cell.lastCursorPosition().position(),
                                           QTextCursor::KeepAnchor);
                        // A cell's own line breaks would split its row.
                        cells.append(cursor.selectedText()
                                         .replace(QChar::ParagraphSeparator, QLatin1Char(' '))
                                         .replace(QChar::LineSeparator, QLatin1Char(' '))
                                         .trimmed());
                    }
                    while (!cells.isEmpty() && cells.back().isEmpty()) {
                        cells.removeLast(); // the cells a shorter row leaves empty
                    }
                    lines.append(cells.join(QLatin1Char('\t')));
                }
            } else {
                CollectLines(child, lines);
            }
        } else {
            const QString text = it.currentBlock().text();
            if (!text.trimmed().isEmpty()) { // the document's empty blocks around its tables
                lines.append(QString(text).replace(QChar::LineSeparator, QLatin1Char('\n')));
            }
        }
    }
}

bool IsNumberLike(const QString& token) {
    // Enough to tell values from words: a sign, a digit or a point first, or inf or nan.
    static const QRegularExpression number(
        QStringLiteral(R"(^([+\-\x{2212}]?(\d|\.\d|inf|nan)).*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return number.match(token).hasMatch();
}

} // namespace

QString TextOfHtml(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    QStringList lines;
    CollectLines(document.rootFrame(), lines);
    return lines.join(QLatin1Char('\n'));
}

QList<QStringList> TableCells(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\x{00A0}]+"));
    QList<QStringList> rows;
    for (QString line :
         text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n|\\x{2029}")))) {
        line = line.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const QStringList tokens = line.split(blanks, Qt::SkipEmptyParts);
        const bool numbers = std::all_of(tokens.begin(), tokens.end(), IsNumberLike);
        rows.append(numbers ? tokens : QStringList{line});
    }
    return rows;
}

QString TabSeparated(const QList<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows) {
        text += row.join(QLatin1Char('\t'));
        text += QLatin1Char('\n');
    }
    return text;
}

QString HtmlTable(const QList<QStringList>& rows) {
    QString html = QStringLiteral("<meta charset=\"utf-8\"><table>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) {
            html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return html;
}
