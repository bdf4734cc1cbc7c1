#include "ui/main/table_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

bool IsNumberLike(const QString& token) {
    // Enough to tell values from words: a sign, a digit or a point first, or inf or nan.
    static const QRegularExpression number(
        QStringLiteral(R"(^([+\-\x{2212}]?(\d|\.\d|inf|nan)).*$)"),
        QRegularExpression::CaseInsensitiveOption);
    return number.match(token).hasMatch();
}

// A cell that a spreadsheet should take as a number, as it is to be told so.
struct CellNumber {
    QString value;  // with a point and no grouping, as every locale reads it
    QString format; // the shown decimals and grouping as an en-US number format
};

// Only a cell that is all number is one (never "inf", nor ".45**" from a paper's table): a sign,
// ASCII digits with or without commas between groups of three, decimals and an exponent.
std::optional<CellNumber> NumberOfCell(const QString& cell) {
    static const QRegularExpression number(QStringLiteral(
        R"(^([+\-\x{2212}]?)([0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\.([0-9]+))?(?:[eE]([+\-]?[0-9]+))?$)"));
    const QRegularExpressionMatch match = number.match(cell);
    if (!match.hasMatch() || (match.capturedLength(2) == 0 && match.capturedLength(3) == 0)) {
        return std::nullopt;
    }
    const QString sign = match.captured(1);
    const QString integer = match.captured(2);
    const QString decimals = match.captured(3);
    const QString exponent = match.captured(4);
    CellNumber result;
    result.value = sign.isEmpty() || sign == QLatin1String("+") ? QString() : QStringLiteral("-");
    result.value +=
        integer.isEmpty() ? QStringLiteral("0") : QString(integer).remove(QLatin1Char(','));
    result.format =
        integer.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (!decimals.isEmpty()) {
        result.value += QLatin1Char('.') + decimals;
        result.format += QLatin1Char('.') + QString(decimals.size(), QLatin1Char('0'));
    }
    if (!exponent.isEmpty()) {
        result.value += QLatin1Char('E') + exponent;
        result.format += QStringLiteral("E+00");
    }
    return result;
}

// Marks the tables a data box copies.
constexpr QLatin1String kGenerator("<meta name=\"generator\" content=\"Zenthra\">");

} // namespace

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
    QString html =
        QStringLiteral("<meta charset=\"utf-8\">") + kGenerator + QStringLiteral("<table>");
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) {
            if (const std::optional<CellNumber> number = NumberOfCell(cell)) {
                // 1033;0: the format is written in English, and shown in the reader's locale.
                html += QStringLiteral("<td sdval=\"%1\" sdnum=\"1033;0;%2\" x:num=\"%1\">")
                            .arg(number->value, number->format);
            } else {
                html += QStringLiteral("<td>");
            }
            html += cell.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return html;
}

QByteArray GnumericCells(const QList<QStringList>& rows) {
    qsizetype columns = 0;
    QString cells;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        columns = std::max(columns, rows[row].size());
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            const QString& cell = rows[row][column];
            cells += QStringLiteral("<gnm:Cell Row=\"%1\" Col=\"%2\" ").arg(row).arg(column);
            if (const std::optional<CellNumber> number = NumberOfCell(cell)) {
                cells += QStringLiteral("ValueType=\"40\" ValueFormat=\"%1\">%2")
                             .arg(number->format, number->value);
            } else {
                QString text = cell.toHtmlEscaped();
                // XML has no place for the other control characters.
                text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
                cells += QStringLiteral("ValueType=\"60\">") + text;
            }
            cells += QStringLiteral("</gnm:Cell>\n");
        }
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<gnm:ClipboardRange xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\" "
                          "Cols=\"%1\" Rows=\"%2\" BaseCol=\"0\" BaseRow=\"0\">\n"
                          "<gnm:Cells>\n%3</gnm:Cells>\n</gnm:ClipboardRange>\n")
        .arg(columns)
        .arg(rows.size())
        .arg(cells)
        .toUtf8();
}

bool IsOwnCopy(QStringView html) {
    return html.contains(kGenerator);
}
