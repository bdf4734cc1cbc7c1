// The three data boxes of the main window as a user fills and empties them: clipboard contents
// as spreadsheets, web pages and word processors leave them, undo, the data font, the layout of
// values in the narrow deviations box, the selection and the focus ring.
#include "shell/module1.h"
#include "shell/zenthra_app.h"
#include "ui/main/cell_values.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"
#include "ui/main/font_hold.h"
#include "ui/main/table_text.h"
#include "ui_test_support.h"

#include <QClipboard>
#include <QFile>
#include <QFocusFrame>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QXmlStreamReader>
#include <zenthra/engine.h>

namespace {

// The help's first example: a covariance matrix and the correlations it converts to.
const QString kCovarianceCells =
    QStringLiteral("1.00\t0.30\t0.65\n0.30\t2.00\t1.15\n0.65\t1.15\t0.90");
// Each covariance divided by the roots of its two variances: 0.30 / sqrt(1.00 * 2.00) = 0.2121,
// 0.65 / sqrt(1.00 * 0.90) = 0.6852 and 1.15 / sqrt(2.00 * 0.90) = 0.8572.
const QString kCorrelationResult = QStringLiteral(
    "1.0000   0.2121   0.6852\n0.2121   1.0000   0.8572\n0.6852   0.8572   1.0000\n");

// Builds a table without sdval attributes, so a paste has only the shown text to go by. The first
// cell of each row carries a foreign font and size, which the data font checks would notice if a
// paste let it through.
QString HtmlTableOf(const QString& tsv) {
    QString html = QStringLiteral("<html><body><table border=1>");
    for (const QString& line : tsv.split(QLatin1Char('\n'))) {
        html += QStringLiteral("<tr><td style=\"font-family:serif; font-size:18pt\">") +
                line.split(QLatin1Char('\t')).join(QStringLiteral("</td><td>")) +
                QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}

// A copied cell that spreadsheets are to read as the number `value`, shown with the number format
// `format` (written in English).
QString NumberCell(const QString& shown, const QString& value, const QString& format) {
    // One arg call with three strings fills the places in a single pass, so a per cent sign inside
    // a value would not be taken for another place. The value goes into both sdval and x:num.
    return QStringLiteral("<td sdval=\"%2\" sdnum=\"1033;0;%3\" x:num=\"%2\">%1</td>")
        .arg(shown, value, format);
}

// The cells of Gnumeric's clipboard XML, one a string: "row,column value format" for a number,
// "row,column text" for text; first the range's size, "columns x rows".
QStringList GnumericCellsOf(const QByteArray& data) {
    QStringList cells;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        // Reads from the element the reader stands on, so it is good only until the reader moves
        // on; an absent attribute gives an empty string.
        const auto attribute = [&xml](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toString();
        };
        // name() leaves out the namespace prefix, so gnm:ClipboardRange and gnm:Cell match here
        // whatever prefix the writer chose.
        if (xml.name() == QLatin1String("ClipboardRange")) {
            cells << attribute("Cols") + "x" + attribute("Rows");
        } else if (xml.name() == QLatin1String("Cell")) {
            // Position and format are taken before readElementText, which moves the reader to the
            // cell's end tag, where the attributes are gone.
            const QString at = attribute("Row") + "," + attribute("Col") + " ";
            const QString format =
                attribute("ValueType") == "40" ? " " + attribute("ValueFormat") : QString();
            cells << at + xml.readElementText() + format;
        }
    }
    // Broken XML ends the loop early. The error joins the list as one more entry, so the
    // comparison in the test fails and prints the reason instead of showing only a shorter list.
    if (xml.hasError()) {
        cells << xml.errorString();
    }
    return cells;
}

// LibreOffice Calc's HTML copy of some cells, as version 7.4 writes it: each cell as shown, and
// a number's value in its sdval attribute, in the language sdnum names.
QString CalcHtml(const QString& rows) {
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n\t<meta http-equiv=\"content-type\" "
                          "content=\"text/html; charset=utf-8\"/>\n\t<meta name=\"generator\" "
                          "content=\"LibreOffice 7.4.7.2 (Linux)\"/>\n</head>\n<body>\n<table "
                          "cellspacing=\"0\" border=\"0\">\n\t<colgroup span=\"3\" "
                          "width=\"84\"></colgroup>\n") +
           rows + QStringLiteral("</table>\n</body>\n</html>\n");
}

// A file that the real spreadsheets wrote (tests/ui/fixtures/clipboard, made by make_fixtures.sh
// there).
QByteArray Fixture(const QString& name) {
    // The macro is joined to "/" as adjacent string literals, so the build has to define it as a
    // quoted path, not as a bare word.
    QFile file(QStringLiteral(ZENTHRA_CLIPBOARD_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // Stops the whole run, because an empty result would otherwise look like an empty
        // clipboard format, or like an expected text that is empty.
        qFatal("cannot read %s", qPrintable(file.fileName()));
    }
    return file.readAll();
}

// What a spreadsheet's Ctrl+C leaves on the clipboard: LibreOffice Calc's HTML and text;
// Gnumeric's own cells beside its HTML and text.
QMimeData* SpreadsheetCopy(const QString& stem) {
    // Handed over without a parent: the caller passes it to QClipboard::setMimeData, which takes
    // ownership, so it must be neither deleted nor reused afterwards.
    auto* data = new QMimeData();
    data->setHtml(QString::fromUtf8(Fixture(stem + ".html")));
    data->setText(QString::fromUtf8(Fixture(stem + ".txt")));
    // The stem picks both files and formats: "gnumeric-de_DE-labels" reads the .html, .txt and
    // .xml files of that name, while "calc-de_DE-labels" has no .xml and leaves that format out.
    if (stem.startsWith(QLatin1String("gnumeric"))) {
        data->setData(QLatin1String(kGnumericCellsType), Fixture(stem + ".xml"));
    }
    return data;
}

// Gnumeric's clipboard cells around the given <gnm:Cell> elements.
QByteArray GnumericRange(const QString& cells) {
    // The range starts at row 1, column 1, counted from 0, so a cell with Row 1 and Col 1 is the
    // first one pasted and Col 0 lies outside. In A1 notation that first cell is B2, which matters
    // for the formulas in the tests.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gnm:ClipboardRange "
                           "xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\" Cols=\"3\" Rows=\"2\" "
                           "BaseCol=\"1\" BaseRow=\"1\"><gnm:Cells>") +
            cells + QStringLiteral("</gnm:Cells></gnm:ClipboardRange>\n"))
        .toUtf8();
}

// Takes the length from the view, so the message need not end in a null character.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text of each line the box's layout shows for its first block.
QStringList ShownLines(DataBox* box) {
    // Only the first block is looked at, so the text under test has to be a single paragraph; its
    // lines are then the ones that wrapping made.
    const QTextBlock block = box->document()->firstBlock();
    box->document()->documentLayout()->blockBoundingRect(block); // lays the block out
    QStringList lines;
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // A wrapped line keeps the blank it was broken at; trimming it lets a line be compared
        // with the bare value.
        lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    return lines;
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which Qt Test
// then runs once for each row, with init before each of these runs. The tests share one window, so
// what init does not reset carries over.
class DataBoxTest : public QObject {
    Q_OBJECT

private:
    ControlWnd* w = nullptr;

private slots:
    void initTestCase() {
        w = ControlWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void init() {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The stacks are emptied after the text, so that Undo cannot bring back what an earlier
        // test left and isUndoAvailable starts out false. Several tests below check exactly that
        // or count the steps.
        for (DataBox* box : {w->corrFld, w->covFld, w->sdFld}) {
            box->clear();
            box->document()->clearUndoRedoStacks();
        }
        // A paste gives the dimension only when the field is empty, so a number left from an
        // earlier test would change what the paste tests see.
        w->dimFld->clear();
    }

    void pasteTakesTheClipboardsTextAsSpreadsheetsAndPagesLeaveIt_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("html");
        // What a spreadsheet, a web page or a word processor's table puts on the clipboard.
        QTest::newRow("HTML table beside tab-separated text") << kCovarianceCells + "\n"
                                                              << HtmlTableOf(kCovarianceCells);
        // The null string makes the test leave the plain text format off the clipboard altogether,
        // so the text has to be drawn from the HTML.
        QTest::newRow("HTML table alone") << QString() << HtmlTableOf(kCovarianceCells);
        QTest::newRow("rich text alone")
            << QString()
            << QStringLiteral("<p style=\"font-family:Times; font-size:20pt\"><b>1.00</b> 0.30 "
                              "0.65</p><p><i>0.30 2.00 1.15</i></p><p>0.65 1.15 0.90</p>");
        QTest::newRow("plain text alone") << kCovarianceCells << QString();
    }

    void pasteTakesTheClipboardsTextAsSpreadsheetsAndPagesLeaveIt() {
        QFETCH(QString, plain);
        QFETCH(QString, html);
        auto* data = new QMimeData();
        // Setting an empty string would still put the format on the clipboard. Leaving it out is
        // what the rows with only one format are about.
        if (!plain.isEmpty()) {
            data->setText(plain);
        }
        if (!html.isEmpty()) {
            data->setHtml(html);
        }
        QApplication::clipboard()->setMimeData(data);

        w->covFld->setFocus();
        QTest::keyClick(w->covFld, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(AllInDataFont(w->covFld));
        // At least three, not exactly three: the first row's text ends in a line break, which can
        // leave an empty fourth block.
        QCOMPARE(w->covFld->document()->blockCount() >= 3, true);

        WhichGuard guard;
        // The calculation is the real check of the paste: rows or columns run together would give
        // a message or other correlations, while differences in blanks and tabs do not matter.
        Module1::which = 2;
        w->dimFld->setText(QStringLiteral("3"));
        MessageCatcher catcher;
        QTest::mouseClick(w->CalcBtn, Qt::LeftButton);
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(w->corrFld->toPlainText(), kCorrelationResult);
    }

    void tablesAsPapersAndSpreadsheetsPrintThemConvertLikeThePlainMatrix() {
        WhichGuard guard;
        Module1::which = 1;
        w->dimFld->setText(QStringLiteral("3"));
        w->sdFld->setPlainText(QStringLiteral("2 3 4"));
        MessageCatcher catcher;
        QStringList results;
        for (const QString& corr :
             {QStringLiteral("1 .45 -.32\n.45 1 .51\n-.32 .51 1"),
              QStringLiteral("\tAnxiety\tDepression\tStress\nAnxiety\t1\t.45\t-.32\n"
                             "Depression\t.45\t1\t.51\nStress\t-.32\t.51\t1"),
              QStringLiteral(".45**\n\u2212.32*\t.51***")}) {
            // Only the correlations change between the rounds; the covariance box is overwritten
            // by each result and read straight after the click.
            w->corrFld->setPlainText(corr);
            QTest::mouseClick(w->CalcBtn, Qt::LeftButton);
            results << w->covFld->toPlainText();
        }
        // No form may raise a message, not even the bare triangle with its significance stars; the
        // remark on how it was read belongs to the result text instead.
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(results.size(), 3);
        QCOMPARE(results[1], results[0]);
        // The same numbers, and a note of how the bare triangle was read.
        QVERIFY2(results[2].startsWith(results[0] + QStringLiteral("Note: ")),
                 qPrintable(results[2]));
        // With deviations 2, 3 and 4 the first row is 2 * 2 = 4.00, 2 * .45 * 3 = 2.70 and 2 *
        // -.32 * 4 = -2.56. It guards against three results that agree with each other but are all
        // wrong.
        QVERIFY(results[0].startsWith(QStringLiteral(" 4.00   2.70   -2.56\n")));
    }

    void dropTakesThePlainTextToo() {
        QMimeData data;
        data.setHtml(HtmlTableOf(QStringLiteral("4\t3\n3\t9")));
        const QPoint at = w->corrFld->viewport()->rect().center();
        // Drag events go to the viewport, the part of a scroll area that receives them. The enter
        // event comes first, as in a real drag, and has to be accepted before a drop would follow.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->corrFld->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->corrFld->viewport(), &drop);
        QCOMPARE(w->corrFld->toPlainText(), QStringLiteral("4\t3\n3\t9"));
        QVERIFY(AllInDataFont(w->corrFld));
    }

    void undoTakesBackTypingPastingCuttingAndDeletingStepByStep() {
        for (DataBox* box : {w->corrFld, w->covFld, w->sdFld}) {
            box->setFocus();
            // Set anew for each box, because the Ctrl+X further down replaces the clipboard with
            // the "5" it cuts.
            QApplication::clipboard()->setText(QStringLiteral("0.5"));
            QStringList states = {QString()};
            QTest::keyClicks(box, "abc");
            states << box->toPlainText();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            states << box->toPlainText();
            // Selects the last character only, so the cut turns "abc0.5" into "abc0." and the
            // Backspace after it leaves "abc0".
            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
            QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
            states << box->toPlainText();
            QTest::keyClick(box, Qt::Key_Backspace);
            states << box->toPlainText();
            QCOMPARE(states, (QStringList{"", "abc", "abc0.5", "abc0.", "abc0"}));
            QVERIFY(AllInDataFont(box));

            // Starts at the state before the last and walks back: five states need four undos,
            // giving "abc0.", "abc0.5", "abc" and then the empty box. A step that was merged or
            // split would put all later comparisons out.
            for (qsizetype i = states.size() - 2; i >= 0; --i) {
                QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
                QCOMPARE(box->toPlainText(), states[i]);
                QVERIFY(AllInDataFont(box));
            }
            QVERIFY(!box->document()->isUndoAvailable());
            // One redo brings back all three letters, so a run of typing counts as one step in
            // this direction too.
            box->redo();
            QCOMPARE(box->toPlainText(), QStringLiteral("abc"));
        }
    }

    void copyOffersTheSelectionAsTableCellsThatPasteBackAsTheSameValues() {
        const QString result = QStringLiteral(
            "29.4849   19.4475\n19.4475   14.2129\n\nVery large number encountered. Check "
            "results and accept with caution.");
        w->covFld->setPlainText(result);
        w->covFld->setFocus();
        QTest::keyClick(w->covFld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->covFld, Qt::Key_C, Qt::ControlModifier);

        const QMimeData* copied = QApplication::clipboard()->mimeData();
        // The plain text is the selection unchanged, with its runs of blanks and the empty line;
        // only the table formats divide it into cells.
        QCOMPARE(copied->text(), result);
        // Values that stand several blanks apart become cells, while the warning, with single
        // blanks between its words, stays one cell. The empty line makes no row, and the last row
        // ends in a line break as well.
        const QString tsv = QString::fromUtf8(copied->data("text/tab-separated-values"));
        QCOMPARE(tsv, QStringLiteral("29.4849\t19.4475\n19.4475\t14.2129\nVery large number "
                                     "encountered. Check results and accept with caution.\n"));
        // A spreadsheet's copy of those cells gives the same rows again.
        QCOMPARE(TextOfHtml(copied->html()) + "\n", tsv);

        w->corrFld->setFocus();
        QTest::keyClick(w->corrFld, Qt::Key_V, Qt::ControlModifier);
        // The box's own copy comes back with its blanks and its empty line, not rewritten with
        // tabs, although the table formats lie on the same clipboard.
        QCOMPARE(w->corrFld->toPlainText(), result);
    }

    void copyGivesSpreadsheetsEachNumberAsItsValueWhateverTheirLocale_data() {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("htmlRows");
        QTest::addColumn<QStringList>("gnumericCells");
        // The format follows how a number is shown: one with a grouping comma gets the grouped
        // form, the others the plain one, so both can occur within a row. Either keeps the four
        // decimals visible in the spreadsheet.
        const QString four = QStringLiteral("0.0000");
        const QString grouped = QStringLiteral("#,##0.0000");
        QTest::newRow("four decimals")
            << QStringLiteral("1.0000   0.2121\n0.2121   1.0000\n")
            << QStringList{"<tr>" + NumberCell("1.0000", "1.0000", four) +
                               NumberCell("0.2121", "0.2121", four) + "</tr>",
                           "<tr>" + NumberCell("0.2121", "0.2121", four) +
                               NumberCell("1.0000", "1.0000", four) + "</tr>"}
            << QStringList{"2x2", "0,0 1.0000 0.0000", "0,1 0.2121 0.0000", "1,0 0.2121 0.0000",
                           "1,1 1.0000 0.0000"};
        // The commas are for display only: "12,345,678.9000" is offered as the value 12345678.9000
        // with the grouped format, whereas 19.4475 in the same row keeps the plain format.
        QTest::newRow("grouping commas")
            << QStringLiteral("1,234.5678   12,345,678.9000   19.4475\n")
            << QStringList{"<tr>" + NumberCell("1,234.5678", "1234.5678", grouped) +
                           NumberCell("12,345,678.9000", "12345678.9000", grouped) +
                           NumberCell("19.4475", "19.4475", four) + "</tr>"}
            << QStringList{"3x1", "0,0 1234.5678 #,##0.0000", "0,1 12345678.9000 #,##0.0000",
                           "0,2 19.4475 0.0000"};
        QTest::newRow("negative") << QStringLiteral("-0.6852   -1,234.5000")
                                  << QStringList{"<tr>" + NumberCell("-0.6852", "-0.6852", four) +
                                                 NumberCell("-1,234.5000", "-1234.5000", grouped) +
                                                 "</tr>"}
                                  << QStringList{"2x1", "0,0 -0.6852 0.0000",
                                                 "0,1 -1234.5000 #,##0.0000"};
        const QString warning =
            QStringLiteral("Very large number encountered. Check results and accept with caution.");
        // Text gets a cell without value or format. The empty line before it is skipped, so the
        // warning is in row 1 and the range is 2 x 2, although its second row has one cell only.
        QTest::newRow("warning line")
            << QStringLiteral("29.4849   19.4475\n\n") + warning
            << QStringList{"<tr>" + NumberCell("29.4849", "29.4849", four) +
                               NumberCell("19.4475", "19.4475", four) + "</tr>",
                           "<tr><td>" + warning + "</td></tr>"}
            << QStringList{"2x2", "0,0 29.4849 0.0000", "0,1 19.4475 0.0000", "1,0 " + warning};
    }

    void copyGivesSpreadsheetsEachNumberAsItsValueWhateverTheirLocale() {
        QFETCH(QString, result);
        QFETCH(QStringList, htmlRows);
        QFETCH(QStringList, gnumericCells);
        w->covFld->setPlainText(result);
        w->covFld->setFocus();
        QTest::keyClick(w->covFld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->covFld, Qt::Key_C, Qt::ControlModifier);

        // The clipboard owns this object; it is good to read here because nothing is copied
        // between this line and the last use.
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QStringList rows;
        // The lazy match stops at the first end tag, so each row is captured by itself; a greedy
        // one would take all rows on a line together. The dot does not cross line breaks, so a row
        // has to be written on one line.
        static const QRegularExpression row(QStringLiteral("<tr>.*?</tr>"));
        for (const QRegularExpressionMatch& match : row.globalMatch(copied->html())) {
            rows << match.captured();
        }
        QCOMPARE(rows, htmlRows);
        // Gnumeric reads an HTML table's cells in its own locale; it pastes its own XML first.
        QCOMPARE(GnumericCellsOf(copied->data(kGnumericCellsType)), gnumericCells);
    }

    void pasteTakesTheValuesOfASpreadsheetsCellsNotTheirRoundedLocalText_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("pasted");
        // The text shows -0,320, rounded and with a decimal comma; the sdval holds -0,31987, which
        // must arrive as -0.31987. The 1,000 is a German one, not a thousand, and comes out as 1.
        // The last cells lack end tags, and the empty corner cell must still give the leading tab.
        QTest::newRow("German Calc")
            << QStringLiteral("\tAnxiety\tStress\nAnxiety\t1,000\t-0,320\nStress\t-0,320\t1,000\n")
            << CalcHtml(QStringLiteral(
                   "<tr><td height=\"17\" align=\"left\"><br></td><td align=\"left\">Anxiety</td>"
                   "<td align=\"left\">Stress</td></tr>\n<tr><td align=\"left\">Anxiety</td>"
                   "<td align=\"right\" sdval=\"1\" sdnum=\"1031;0;0,000\">1,000</td>"
                   "<td align=\"right\" sdval=\"-0,31987\" sdnum=\"1031;0;0,000\"><font "
                   "color=\"#000000\">-0,320</font></td></tr>\n<tr><td align=\"left\">Stress</td>"
                   "<td align=right valign=bottom sdval=\"-0,31987\" sdnum=\"1031;0;0,000\">-0,320"
                   "<td align=right valign=bottom sdval=\"1\" sdnum=\"1031;0;0,000\">1,000</tr>\n"))
            << QStringLiteral("\tAnxiety\tStress\nAnxiety\t1\t-0.31987\nStress\t-0.31987\t1");
        // In an English sheet the comma groups: 1,234.50 is pasted as 1234.5, and the 0.45 shown
        // gives way to the stored 0.452.
        QTest::newRow("English Calc, grouped")
            << QStringLiteral("1,234.50\t0.45\n")
            << CalcHtml(
                   QStringLiteral("<tr><td sdval=\"1234.5\" sdnum=\"1033;0;#,##0.00\">1,234.50</td>"
                                  "<td sdval=\"0.452\" sdnum=\"1033;0;0.00\">0.45</td></tr>\n"))
            << QStringLiteral("1234.5\t0.452");
    }

    void pasteTakesTheValuesOfASpreadsheetsCellsNotTheirRoundedLocalText() {
        QFETCH(QString, plain);
        QFETCH(QString, html);
        QFETCH(QString, pasted);
        auto* data = new QMimeData();
        // Both formats are offered together, so the test also shows that the values in the HTML
        // win over the plain text.
        data->setText(plain);
        data->setHtml(html);
        QApplication::clipboard()->setMimeData(data);

        w->corrFld->setFocus();
        QTest::keyClick(w->corrFld, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->corrFld->toPlainText(), pasted);
        QVERIFY(AllInDataFont(w->corrFld));
    }

    void pasteTakesTheFullValuesOfEverySpreadsheetsCopy_data() {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("expected");
        // Whatever the program and the locale, copies of the same sheet are held against one
        // expected file. A decimal comma that slips through or a value rounded as shown therefore
        // fails in at least one row.
        for (const char* program : {"calc", "gnumeric"}) {
            for (const char* locale : {"en_US", "de_DE"}) {
                QTest::addRow("%s, %s, labels", program, locale)
                    << QStringLiteral("%1-%2-labels").arg(program, locale)
                    << QStringLiteral("expected-labels.txt");
            }
            QTest::addRow("%s, de_DE, 100 x 100", program)
                << QStringLiteral("%1-de_DE-100").arg(program)
                << QStringLiteral("expected-100.txt");
        }
        // Only the numbers, with the upper triangle's formulas that Gnumeric writes once for
        // several cells: each refers to its mirror, whose value is there.
        for (const char* locale : {"en_US", "de_DE"}) {
            QTest::addRow("gnumeric, %s, numbers only", locale)
                << QStringLiteral("gnumeric-%1-numbers").arg(locale)
                << QStringLiteral("expected-numbers.txt");
        }
    }

    void pasteTakesTheFullValuesOfEverySpreadsheetsCopy() {
        QFETCH(QString, copy);
        QFETCH(QString, expected);
        QApplication::clipboard()->setMimeData(SpreadsheetCopy(copy));
        w->corrFld->setFocus();
        QTest::keyClick(w->corrFld, Qt::Key_V, Qt::ControlModifier);
        // Compared with the file byte for byte after decoding, so its line breaks and tabs count,
        // and so does a line break at its end.
        QCOMPARE(w->corrFld->toPlainText(), QString::fromUtf8(Fixture(expected)));
        QVERIFY(AllInDataFont(w->corrFld));
    }

    void aPasteFillsAnEmptyDimensionAsOneStepWithIt_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("dimension");
        QTest::addColumn<QString>("copy"); // the text, or a spreadsheet's copy from the fixtures
        QTest::addColumn<QString>("filled");
        QTest::newRow("3 x 3") << "corrFld"
                               << ""
                               << "1 .5 .3\n.5 1 .2\n.3 .2 1"
                               << "3";
        // The number of lines decides when the rows grow by one value each: four lines ending in
        // four values make dimension 4.
        QTest::newRow("a lower triangle") << "corrFld"
                                          << ""
                                          << "1\n.5 1\n.3 .2 1\n.1 .1 .1 1"
                                          << "4";
        QTest::newRow("labels") << "covFld"
                                << ""
                                << "\tA\tB\nA\t4\t3\nB\t3\t9"
                                << "2";
        QTest::newRow("Calc's German 100 x 100") << "corrFld"
                                                 << ""
                                                 << "calc-de_DE-100"
                                                 << "100";
        QTest::newRow("Gnumeric's labelled copy") << "covFld"
                                                  << ""
                                                  << "gnumeric-de_DE-labels"
                                                  << "4";
        // Two lines of three values are neither square nor a triangle, so the field stays empty.
        QTest::newRow("rows and columns disagree") << "corrFld"
                                                   << ""
                                                   << "1 .5 .3\n.5 1 .2"
                                                   << "";
        // A single number is more likely a correction inside a matrix than a whole one, and gives
        // no dimension.
        QTest::newRow("one value") << "covFld"
                                   << ""
                                   << "0.5"
                                   << "";
        // A number already in the field stays, even though the pasted matrix is 2 x 2.
        QTest::newRow("a dimension typed already") << "corrFld"
                                                   << "5"
                                                   << "1 .5\n.5 1"
                                                   << "5";
        // Three deviations would suggest 3, but only the two matrix boxes give a dimension.
        QTest::newRow("the deviations") << "sdFld"
                                        << ""
                                        << "1\n2\n3"
                                        << "";
    }

    void aPasteFillsAnEmptyDimensionAsOneStepWithIt() {
        QFETCH(QString, box);
        QFETCH(QString, dimension);
        QFETCH(QString, copy);
        QFETCH(QString, filled);
        // The boxes are found by object name, so the names in the table have to match those set in
        // the window; a changed one gives null here.
        auto* into = w->findChild<DataBox*>(box);
        w->dimFld->setText(dimension);
        // The paste replaces this selected text, so Undo has something to bring back and the test
        // can tell an undone paste from an emptied box.
        into->setPlainText(QStringLiteral("old"));
        into->setFocus();
        into->selectAll();
        // A hyphen and no blank marks the stem of a fixture, such as "calc-de_DE-100". A new row
        // with negative numbers therefore needs a blank somewhere in its text, or it would be
        // looked up as a file.
        if (copy.contains(QLatin1Char('-')) && !copy.contains(QLatin1Char(' '))) {
            QApplication::clipboard()->setMimeData(SpreadsheetCopy(copy));
        } else {
            QApplication::clipboard()->setText(copy);
        }
        MessageCatcher catcher;
        QTest::keyClick(into, Qt::Key_V, Qt::ControlModifier);
        const QString pasted = into->toPlainText();
        QVERIFY(pasted != QStringLiteral("old"));
        QCOMPARE(w->dimFld->text(), filled);

        // One Undo takes back the paste and the dimension it gave, from wherever the focus is;
        // a paste alone is the box's own step.
        QWidget* from = filled != dimension ? static_cast<QWidget*>(w->ClearSDBtn) : into;
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(into->toPlainText(), QStringLiteral("old"));
        QCOMPARE(w->dimFld->text(), dimension);
        // Redo has to restore both as well; a step that kept only the text would leave the field
        // as it was before the paste.
        QTest::keyClick(from, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(into->toPlainText(), pasted);
        QCOMPARE(w->dimFld->text(), filled);
        QCOMPARE(catcher.texts, QStringList());
    }

    void aTypedMatrixLeavesTheDimensionToThePerson() {
        w->corrFld->setFocus();
        QTest::keyClicks(w->corrFld, "1 .5");
        QTest::keyClick(w->corrFld, Qt::Key_Return);
        QTest::keyClicks(w->corrFld, ".5 1");
        QCOMPARE(w->dimFld->text(), QString());
        WhichGuard guard;
        Module1::which = 1;
        // The deviations are given and valid, so the missing dimension is the one thing left for
        // Calculate to report.
        w->sdFld->setPlainText(QStringLiteral("1\n1"));
        MessageCatcher catcher;
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList{Q(zenthra::messages::kDimension)});
    }

    void htmlCopiesReadAsTheirTablesAndParagraphsShow_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // Without usable sdval attributes this equals the text column. The two differ just where a
        // cell's stored value replaces what it shows.
        QTest::addColumn<QString>("values"); // with the cells' sdval values
        QTest::newRow("head, style, script and title are no text")
            << "<html><head><title>Tables</title><style>td { color: red }</style><script>if (a "
               "< b) {}</script></head><body><table><tr><td>1</td><td>0.5</td></tr></table>"
               "</body></html>"
            << "1\t0.5"
            << "1\t0.5";
        // The line break and blanks inside "A &amp;\n  B" shrink to one blank, while the no-break
        // space in 45 210,5 is kept. Decimal and hexadecimal references give the same minus sign,
        // and an unknown reference stays as written.
        QTest::newRow("references, blanks collapsed, no-break spaces kept")
            << "<table><tr><td> A &amp;\n  B </td><td>&#8722;0,5</td><td>45&nbsp;210,5</td>"
               "<td>&lt; .001</td><td>&unknown; &#x2212;1</td></tr></table>"
            << QStringLiteral("A & B\t\u22120,5\t45\u00A0210,5\t< .001\t&unknown; \u22121")
            << QStringLiteral("A & B\t\u22120,5\t45\u00A0210,5\t< .001\t&unknown; \u22121");
        // A new td or tr ends the cell or row before it. The br becomes a blank, since a line
        // break there would split the matrix row in two.
        QTest::newRow("cells and rows without end tags, a line break in a cell")
            << "<table><tr><td>1<br>2<td>3<tr><td>4</table>"
            << "1 2\t3\n4"
            << "1 2\t3\n4";
        // Empty cells before or between values hold their columns, so they must keep their tabs;
        // the two at the end hold nothing in place and are dropped.
        QTest::newRow("empty cells: leading kept, trailing left out")
            << "<table><tr><td></td><td>a</td><td></td><td>b</td><td></td><td></td></tr></table>"
            << "\ta\t\tb"
            << "\ta\t\tb";
        // The table inside the comment must not add its 9, and the empty div at the end adds no
        // line. Only the values column turns 0,45 into the stored 0.452.
        QTest::newRow("paragraphs and a comment around a table")
            << "<p>Table 1. Correlations</p><!-- <table><tr><td>9</td></tr></table> -->"
               "<table><tr><th>x</th><td sdval=\"0,452\" sdnum=\"1031;0;0,00\">0,45</td></tr>"
               "</table><p>Note. N = 200</p><div></div>"
            << "Table 1. Correlations\nx\t0,45\nNote. N = 200"
            << "Table 1. Correlations\nx\t0.452\nNote. N = 200";
        // Covers single quotes, no quotes and capital letters in the attribute. A decimal comma
        // becomes a point and .5 gains its zero, while an sdval that is no number, or empty, falls
        // back to the text shown.
        QTest::newRow("values in every form Calc writes them")
            << "<table><tr><td sdval='-1,5E-3'>0</td><td sdval=\"12\">12</td>"
               "<td SDVAL=.5>1</td><td sdval=\"abc\">abc</td><td sdval=\"\">x</td></tr></table>"
            << "0\t12\t1\tabc\tx"
            << "-1.5E-3\t12\t0.5\tabc\tx";
        // An unfinished tag runs to the end of the input; the text before it still counts, and the
        // reader must not loop or read on.
        QTest::newRow("a tag never closed") << "<p>1 2</p><td title=\"a"
                                            << "1 2"
                                            << "1 2";
    }

    void htmlCopiesReadAsTheirTablesAndParagraphsShow() {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QString, values);
        QCOMPARE(TextOfHtml(html), text);
        const CellsRead read = TextOfCellValues(html);
        QCOMPARE(read.text, values);
        // Rows with usable values were chosen so that the two texts differ, which lets the
        // expected flag be worked out here. A new row whose sdval equals the shown text would need
        // a column of its own for it.
        QCOMPARE(read.anyValue,
                 html.contains(QLatin1String("sdval"), Qt::CaseInsensitive) && values != text);
        QVERIFY(!read.beyondLimit);
    }

    void gnumericCellsWithoutTheirValuesPasteAsShown_data() {
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<QString>("pasted");
        // The plain text that lies beside the XML in every row. Getting it back means the XML was
        // given up as a whole: even where one cell has its Value of 0.452, no mixture of the two
        // sources is pasted.
        const QString shown = QStringLiteral("0,45\t0,32");
        // Each shares a formula with the one before it; only a plain reference is followed.
        QTest::newRow("a sum written once for two cells")
            << GnumericRange("<gnm:Cell Row=\"1\" Col=\"1\" ExprID=\"1\" ValueType=\"40\" "
                             "Value=\"0.452\">=SUM(D5:D6)</gnm:Cell><gnm:Cell Row=\"1\" Col=\"2\" "
                             "ExprID=\"1\"/>")
            << shown;
        // D5 is outside the copied range, and the second cell shares that formula without a Value
        // of its own, so nothing on the clipboard tells its number.
        QTest::newRow("a reference to a cell not copied")
            << GnumericRange("<gnm:Cell Row=\"1\" Col=\"1\" ExprID=\"1\" ValueType=\"40\" "
                             "Value=\"0.452\">=D5</gnm:Cell><gnm:Cell Row=\"1\" Col=\"2\" "
                             "ExprID=\"1\"/>")
            << shown;
        // With the range starting at B2, the first cell is B2 and refers to C2, and C2 refers back
        // to B2. Following the references has to end instead of going round for ever.
        QTest::newRow("references in a circle")
            << GnumericRange("<gnm:Cell Row=\"1\" Col=\"1\">=C2</gnm:Cell>"
                             "<gnm:Cell Row=\"1\" Col=\"2\">=B2</gnm:Cell>")
            << shown;
        QTest::newRow("no clipboard range") << QByteArray("<gnm:Cells/>") << shown;
        QTest::newRow("broken XML") << QByteArray("<gnm:ClipboardRange><gnm:Cell") << shown;
        // Column 0 lies before the range's first column 1, which would put the cell at position
        // -1.
        QTest::newRow("a cell left of the range")
            << GnumericRange("<gnm:Cell Row=\"1\" Col=\"0\" ValueType=\"40\">1</gnm:Cell>")
            << shown;
        // Values, texts and empty cells where Gnumeric writes them.
        QTest::newRow("values, a text, an empty cell between")
            << GnumericRange("<gnm:Cell Row=\"1\" Col=\"1\" ValueType=\"60\">Anxiety "
                             "&amp; stress</gnm:Cell><gnm:Cell Row=\"1\" Col=\"3\" "
                             "ValueType=\"40\">-1.00000000000000000001e-05</gnm:Cell>"
                             "<gnm:Cell Row=\"3\" Col=\"2\" ValueType=\"40\">1234567.5"
                             "</gnm:Cell><gnm:Cell Row=\"3\" Col=\"3\" ExprID=\"4\" "
                             "ValueType=\"40\" Value=\"0.333333333333333333342\">=1/3"
                             "</gnm:Cell>")
            << QStringLiteral("Anxiety & stress\t\t-0.00001\n\n\t1234567.5\t0.3333333333333333");
        // Gnumeric's long doubles as the values typed, whatever the width of a long double here:
        // through a double alone, -0.77248 came out -0.7724799999999999.
        QTest::newRow("long doubles, rounded as typed")
            << GnumericRange("<gnm:Cell Row=\"1\" Col=\"1\" ValueType=\"40\">"
                             "-0.772479999999999999982</gnm:Cell><gnm:Cell Row=\"1\" Col=\"2\" "
                             "ValueType=\"40\">99.9999999999999999999</gnm:Cell><gnm:Cell "
                             "Row=\"1\" Col=\"3\" ValueType=\"40\">1.23456789012345678901e+20"
                             "</gnm:Cell><gnm:Cell Row=\"1\" Col=\"4\" ValueType=\"40\">0"
                             "</gnm:Cell>")
            << QStringLiteral("-0.77248\t100\t1.2345678901234568e+20\t0");
    }

    void gnumericCellsWithoutTheirValuesPasteAsShown() {
        QFETCH(QByteArray, cells);
        QFETCH(QString, pasted);
        auto* data = new QMimeData();
        // The same text for all rows; it must agree with the string the data slot calls shown.
        data->setText(QStringLiteral("0,45\t0,32"));
        data->setData(QLatin1String(kGnumericCellsType), cells);
        QApplication::clipboard()->setMimeData(data);
        w->corrFld->setFocus();
        QTest::keyClick(w->corrFld, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->corrFld->toPlainText(), pasted);
    }

    void aCopyFarBeyondAnyMatrixIsRefusedAtOnceAndChangesNothing_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QByteArray>("gnumeric");
        QTest::addColumn<bool>("refused");
        // Joins with line breaks between the lines and none after the last, so 1000 really means
        // 1000 lines, without an empty one to push the count over.
        const auto lines = [](int count, const QString& line) {
            QStringList all;
            for (int i = 0; i < count; ++i) {
                all << line;
            }
            return all.join(QLatin1Char('\n'));
        };
        const auto values = [](int count) { return QStringLiteral("0.5 ").repeated(count); };
        const QString calcRow = QStringLiteral("<tr><td sdval=\"0,452\" sdnum=\"1031;0;0,00\">0,45"
                                               "</td></tr>\n");
        // The pairs of rows sit on both sides of a limit: 1000 lines pass and 1001 do not, and
        // further down 100,000 values pass and 100,001 do not.
        QTest::newRow("1000 lines") << lines(1000, "0.5") << QString() << QByteArray() << false;
        QTest::newRow("1001 lines") << lines(1001, "0.5") << QString() << QByteArray() << true;
        QTest::newRow("100,000 values on a line")
            << values(100000) << QString() << QByteArray() << false;
        QTest::newRow("100,001 values on a line")
            << values(100001) << QString() << QByteArray() << true;
        // 90,000 values on 300 lines stay below both limits, so a large but possible matrix still
        // goes in.
        QTest::newRow("300 x 300 values")
            << lines(300, values(300)) << QString() << QByteArray() << false;
        QTest::newRow("Calc's HTML of 1001 rows")
            << lines(1001, "0,45") << CalcHtml(calcRow.repeated(1001)) << QByteArray() << true;
        QTest::newRow("HTML alone, 1001 rows")
            << QString() << HtmlTableOf(lines(1001, "0.5")) << QByteArray() << true;
        // Two cells only, but rows 1 and 2001 would need 2001 lines. The extent counts, not the
        // number of cells, and the harmless plain text beside them is not used as a way out.
        QTest::newRow("Gnumeric's cells 2000 rows apart")
            << QStringLiteral("0,45") << QString()
            << GnumericRange("<gnm:Cell Row=\"1\" Col=\"1\" ValueType=\"40\">0.45</gnm:Cell>"
                             "<gnm:Cell Row=\"2001\" Col=\"1\" ValueType=\"40\">0.45"
                             "</gnm:Cell>")
            << true;
    }

    void aCopyFarBeyondAnyMatrixIsRefusedAtOnceAndChangesNothing() {
        QFETCH(QString, plain);
        QFETCH(QString, html);
        QFETCH(QByteArray, gnumeric);
        QFETCH(bool, refused);
        auto* data = new QMimeData();
        if (!plain.isEmpty()) {
            data->setText(plain);
        }
        if (!html.isEmpty()) {
            data->setHtml(html);
        }
        if (!gnumeric.isEmpty()) {
            data->setData(QLatin1String(kGnumericCellsType), gnumeric);
        }
        QApplication::clipboard()->setMimeData(data);
        w->covFld->setPlainText(QStringLiteral("kept"));
        w->covFld->setFocus();
        // Setting the text leaves the cursor at its start; at the end, an accepted paste gives
        // "kept" followed by the plain text.
        w->covFld->moveCursor(QTextCursor::End);
        MessageCatcher catcher;
        QTest::keyClick(w->covFld, Qt::Key_V, Qt::ControlModifier);
        if (refused) {
            QCOMPARE(catcher.texts, QStringList{Q(zenthra::messages::kDimension)});
            QCOMPARE(w->covFld->toPlainText(), QStringLiteral("kept"));
            // A refusal must not leave an empty step behind, which would make the next Undo seem
            // to do nothing.
            QVERIFY(!w->covFld->document()->isUndoAvailable());
        } else {
            QCOMPARE(catcher.texts, QStringList());
            QCOMPARE(w->covFld->toPlainText(), QStringLiteral("kept") + plain);
        }
    }

    void theDeviationsBoxShowsEachValueWholeOnItsLine_data() {
        QTest::addColumn<QString>("deviations");
        QTest::newRow("German") << QStringLiteral("12.345,67\n2.345,60\n8,25\n0,93");
        QTest::newRow("English") << QStringLiteral("12,345.67\n2,345.60\n8.25\n0.93");
        QTest::newRow("every digit") << QStringLiteral("1.0000\n123456.78901234\n-0.0001");
    }

    void theDeviationsBoxShowsEachValueWholeOnItsLine() {
        QFETCH(QString, deviations);
        QApplication::clipboard()->setText(deviations);
        w->sdFld->setFocus();
        QTest::keyClick(w->sdFld, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->sdFld->toPlainText(), deviations);
        const QTextDocument* document = w->sdFld->document();
        // Each value on one line of its own, never broken inside ...
        qreal widest = 0;
        // Goes through the blocks of the document, one for each value, and has each laid out
        // before its lines are counted. More than one line would mean the value was broken to fit
        // the narrow box.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            document->documentLayout()->blockBoundingRect(block);
            QCOMPARE(block.layout()->lineCount(), 1);
            widest = std::max(widest, block.layout()->lineAt(0).naturalTextWidth());
        }
        // ... and the widest reached by scrolling, never cut at the box's edge.
        const qreal reach =
            w->sdFld->viewport()->width() + w->sdFld->horizontalScrollBar()->maximum();
        // What can be seen is the viewport's width plus how far the scroll bar goes. The widest
        // value and the margin in front of it have to fit within that, or its last digits could
        // not be scrolled to.
        QVERIFY2(widest + document->documentMargin() <= reach,
                 qPrintable(QStringLiteral("%1 of %2").arg(widest).arg(reach)));
    }

    void theDeviationsBoxHoldsEachValueOfTheHelpsExamplesOnOneLine() {
        for (const char* value :
             {"1.0000", "1.4142", "0.9487", "5.43", "3.77", "2.98", "0.2121", "0.8572", "29.4849",
              "19.4475", "14.4014", "14.2129", "10.6729", "8.8804"}) {
            w->sdFld->setPlainText(QString::fromLatin1(value));
            QCOMPARE(ShownLines(w->sdFld), QStringList{QString::fromLatin1(value)});
        }
        // Values on one line wrap between values, never inside one.
        w->sdFld->setPlainText(QStringLiteral("5.4321 3.7712 2.9843 123456.7890123"));
        for (const QString& line : ShownLines(w->sdFld)) {
            // A value broken inside would leave pieces such as "123456." that are not in the list,
            // so it is enough to look each piece up.
            for (const QString& token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                QVERIFY2(
                    QStringList({"5.4321", "3.7712", "2.9843", "123456.7890123"}).contains(token),
                    qPrintable(token));
            }
        }
    }

    void theSelectionShowsOnlyWhileTheBoxHasTheFocusAndARingMarksIt() {
        w->corrFld->setPlainText(QStringLiteral("1 0.5\n0.5 1"));
        w->corrFld->setFocus();
        w->corrFld->selectAll();
        auto* ring = w->findChild<QFocusFrame*>();
        QVERIFY(ring != nullptr);
        QCOMPARE(ring->widget(), w->corrFld);
        QVERIFY(ring->isVisible());

        w->dimFld->setFocus();
        // The selection itself has to survive the loss of focus; only its highlight goes, which
        // the pixels below check.
        QVERIFY(w->corrFld->textCursor().hasSelection());
        QVERIFY(ring->widget() != w->corrFld);
        const QImage shown = w->corrFld->viewport()->grab().toImage();
        // Grey has equal red, green and blue, so a highlight shows as a difference between them.
        // The tolerance of 40 leaves room for a slight tint; a highlight colour closer to grey
        // than that would pass unseen.
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                // Only black text on white, and its anti-aliased greys: no highlight colour.
                QVERIFY2(qAbs(pixel.red() - pixel.blue()) < 40 &&
                             qAbs(pixel.red() - pixel.green()) < 40,
                         qPrintable(QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(pixel.name())));
            }
        }
    }
};

ZENTHRA_QT_TEST_MAIN(DataBoxTest)
#include "data_box_test.moc"
