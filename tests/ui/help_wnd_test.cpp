// The help window and its text.
#include "shell/zenthra_app.h"
#include "ui/info/help_text.h"
#include "ui/info/help_wnd.h"
#include "ui/window_look.h"
#include "ui_test_support.h"

#include <QClipboard>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

const QString kNbsp = QString(QChar(0x00A0));

QStringList HelpLines() {
    const std::string_view text = HelpText();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
        .split(QStringLiteral("\r\n"));
}

// Writes a spacing pattern ("s" a space, "n" a no-break space) as text.
QString Spacing(const QString& pattern) {
    QString spacing;
    for (const QChar c : pattern) {
        // Anything but 'n' counts as a space: "snsns" gives space, U+00A0, space, U+00A0, space.
        spacing += c == 'n' ? kNbsp : QStringLiteral(" ");
    }
    return spacing;
}

// position is the 0-based index of the character to test, and position + 1 must still be a place
// in the document. Weights heavier than Bold count as bold too.
bool IsBold(QTextEdit* box, int position) {
    QTextCursor cursor(box->document());
    cursor.setPosition(position + 1); // the format of the character before the cursor
    return cursor.charFormat().fontWeight() >= QFont::Bold;
}

} // namespace

// Qt Test runs the private slots in the order they stand. The first ones read HelpText() alone;
// the rest use helpWnd::instance(), which hands out the same window until it is closed.
// windowShowsTheTextWithOnlyTheTitleBold expects the opening size and leaves the window open, so
// it has to run before textAreaFollowsTheWindowsSize, which resizes that window. The later tests
// close it and wait until existing() returns null.
class HelpWndTest : public QObject {
    Q_OBJECT

private slots:
    void textHasSixtyTwoLinesAndOnlyAsciiOrNoBreakSpaces() {
        const std::string_view text = HelpText();
        QCOMPARE(HelpLines().size(), 62);
        QVERIFY(!text.ends_with("\r\n"));
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // 0xC2 opens a two-byte UTF-8 sequence, and only 0xA0 may follow it, which together
            // make U+00A0. The ++i in the check steps over that second byte, which the ASCII
            // branch would otherwise reject.
            if (byte == 0xC2) {
                QCOMPARE(static_cast<unsigned char>(text[++i]), 0xA0U);
            } else {
                QVERIFY2(byte < 0x80 && (byte >= 0x20 || byte == '\r' || byte == '\n'),
                         qPrintable(QString::number(i)));
            }
        }
        // A CR only ever starts a line break, and every LF ends one.
        QCOMPARE(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).count('\r'),
                 61);
        // Splitting into 62 lines already accounts for 61 CR LF pairs, so totals of exactly 61
        // leave no lone CR or LF over.
        QCOMPARE(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).count('\n'),
                 61);
    }

    // The numbers are 1-based lines of the text. Long paragraphs are left to
    // paragraphsAndTheirQuotedWords; the titles, blank lines and matrix rows here must match in
    // full.
    void quotedLinesStandAsWritten_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("title") << 1 << "Zenthra";
        for (const int line :
             {2, 4, 6, 9, 11, 13, 16, 22, 27, 32, 38, 43, 48, 50, 53, 55, 59, 61}) {
            QTest::addRow("empty %d", line) << line << "";
        }
        QTest::newRow("input") << 7 << "Input";
        QTest::newRow("caution") << 14 << "Caution";
        QTest::newRow("cov 1") << 18 << "Covariance Matrix =";
        // The figures depend on each other. The deviations are the roots of the diagonal, so 2.00
        // gives 1.4142 and 0.90 gives 0.9487. A correlation is the covariance divided by both
        // deviations: 0.30 / (1.0000 * 1.4142) = 0.2121, as in row 24.
        QTest::newRow("row 19") << 19 << "1.00    0.30    0.65";
        QTest::newRow("row 20") << 20 << "0.30    2.00    1.15";
        QTest::newRow("row 21") << 21 << "0.65    1.15    0.90";
        QTest::newRow("corr 1") << 23 << "Correlation Matrix =";
        QTest::newRow("sd 1") << 28 << "Standard Deviation Vector  =";
        QTest::newRow("sd 29") << 29 << "1.0000";
        QTest::newRow("sd 30") << 30 << "1.4142";
        QTest::newRow("sd 31") << 31 << "0.9487";
        QTest::newRow("cov 2") << 34 << "Covariance Matrix =";
        QTest::newRow("row 35") << 35 << "29.4849   19.4475   14.4014";
        QTest::newRow("row 36") << 36 << "19.4475   14.2129   10.6729";
        QTest::newRow("row 37") << 37 << "14.4014   10.6729    8.8804";
        QTest::newRow("corr 2") << 39 << "Correlation Matrix =";
        QTest::newRow("sd 2") << 44 << "Standard Deviation Vector  =";
        QTest::newRow("sd 45") << 45 << "5.43";
        QTest::newRow("sd 46") << 46 << "3.77";
        QTest::newRow("sd 47") << 47 << "2.98";
        QTest::newRow("references") << 51 << "References";
        QTest::newRow("separator") << 57 << QString(5, ' ') + QString(85, '*');
        // Correlation rows: the spacing between the values is part of the text.
        const auto row = [](const QString& before, const QStringList& values, const QString& gap1,
                            const QString& gap2) {
            // Needs three values. Row 25 becomes U+00A0, 0.2121, seven spaces, 1.0000, the
            // five-character mix "snsns", then 0.8572. A plain space in place of a no-break one
            // looks alike but fails the comparison.
            return Spacing(before) + values[0] + Spacing(gap1) + values[1] + Spacing(gap2) +
                   values[2];
        };
        QTest::newRow("row 24") << 24
                                << row("", {"1.0000", "0.2121", "0.6852"}, "nsnsnsns", "snsss");
        QTest::newRow("row 25") << 25
                                << row("n", {"0.2121", "1.0000", "0.8572"}, "sssssss", "snsns");
        QTest::newRow("row 26") << 26
                                << row("n", {"0.6852", "0.8572", "1.0000"}, "snsssss", "snsss");
        QTest::newRow("row 40") << 40 << row("", {"1.00", "0.95", "0.89"}, "nsnsnsns", "snsss");
        QTest::newRow("row 41") << 41 << row("n", {"0.95", "1.00", "0.95"}, "sssssss", "snsns");
        QTest::newRow("row 42") << 42 << row("n", {"0.89", "0.95", "1.00"}, "snsssss", "snsss");
    }
    void quotedLinesStandAsWritten() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QCOMPARE(HelpLines().at(line - 1), text);
    }

    void paragraphsAndTheirQuotedWords() {
        const QStringList lines = HelpLines();
        QVERIFY(lines[2].startsWith("Some statistical calculations call for a correlation"));
        QVERIFY(lines[2].endsWith("It converts between the two matrices when given sufficient "
                                  "information."));
        QCOMPARE(
            lines[4],
            QStringLiteral(
                "Using matrix algebra notation, the Cor to Cov direction is computed by "
                "(SD)*R*(SD) where SD is a diagonal matrix of standard deviations and R is the "
                "symmetrical correlation matrix. The Cov to Cor formula is (D`)*V*(D`) where "
                "(D`) is a diagonal matrix of inverse standard deviations and V is the "
                "covariance matrix. "));
        QVERIFY(lines[7].endsWith("For 5 variables, there is a 5 x 5 matrix so the dimension is "
                                  "5."));
        QVERIFY(lines[14].contains("For instance, 3.1 2 (see space between 1 and 2) is not the "
                                   "same as 3.12."));
        QVERIFY(lines[16].startsWith("Example 1 from page 70 of ") && lines[16].contains("2016"));
        QVERIFY(lines[32].startsWith("Example 2 from page 69 of ") && lines[32].contains("1997"));
        QVERIFY(lines[48].contains("standard deviation of 4.690 will result in a covariance value "
                                   "of 21.9961 instead of the correct value of 22."));
        QVERIFY(lines[51].contains("1997") && lines[53].contains("2016"));
        QVERIFY(lines[55].contains("public domain"));
        QVERIFY(lines[57].contains("The Zenthra Authors"));
        QVERIFY(lines[59].contains("2020") && lines[59].contains("[Computer software]"));
        QVERIFY(lines[61].startsWith("Disclaimer"));
    }

    void windowShowsTheTextWithOnlyTheTitleBold() {
        helpWnd* help = helpWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->windowTitle(), QStringLiteral("Info"));
        QCOMPARE(help->centralWidget()->size(), QSize(550, 500));
        // The box starts one pixel outside the central widget at the left and top; its width is
        // 550 + 1 and its height 500 - 2. The same rule gives 701 by 398 for a central widget of
        // 700 by 400.
        QCOMPARE(help->EditField1->geometry(), QRect(-1, -1, 551, 498));
        QCOMPARE(help->minimumSize(), QSize(64, 64));
        QVERIFY(!(help->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(help->EditField1->tabChangesFocus());
        QVERIFY(help->EditField1->isReadOnly());
        QCOMPARE(help->EditField1->font().pointSize(), 12);

        // The box keeps the no-break spaces (the raw text separates paragraphs with U+2029).
        QString expected = HelpLines().join(QChar(QChar::ParagraphSeparator));
        // toPlainText() would turn U+00A0 into ordinary spaces and hide a lost one, so the raw
        // text is compared.
        QCOMPARE(help->EditField1->document()->toRawText(), expected);

        // The two positions just before kHelpTitleLength are checked by neither this loop nor the
        // next.
        for (int position = 0; position < kHelpTitleLength - 2; ++position) {
            QVERIFY2(IsBold(help->EditField1, position), qPrintable(QString::number(position)));
        }
        const int length = static_cast<int>(expected.size());
        // Every 97th position is sampled rather than each one. expected leaves out the document's
        // closing paragraph mark, so position + 1 stays a valid cursor place.
        for (int position = kHelpTitleLength; position < length; position += 97) {
            QVERIFY2(!IsBold(help->EditField1, position), qPrintable(QString::number(position)));
        }
    }

    void textAreaFollowsTheWindowsSize() {
        helpWnd* help = helpWnd::instance();
        const int bar = help->menuBar()->height();
        // resize() sets the window with its menu bar, so the bar's height is added to leave 400
        // for the central widget.
        help->resize(700, 400 + bar);
        QTRY_COMPARE(help->centralWidget()->size(), QSize(700, 400));
        QCOMPARE(help->EditField1->geometry(), QRect(-1, -1, 701, 398));
        help->resize(10, 10);
        QTRY_VERIFY(help->width() >= 64 && help->height() >= 64);
    }

    void escapeAndCtrlWCloseIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }

    void escapeAndCtrlWCloseIt() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        helpWnd* help = helpWnd::instance();
        BringToFront(help);
        QVERIFY(QTest::qWaitForWindowActive(help));
        help->EditField1->setFocus();
        QTest::keyClick(help->EditField1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Closing may finish only once events are handled, hence the wait. The next data row then
        // starts with a new window.
        QTRY_VERIFY(helpWnd::existing() == nullptr);
    }

    void typingChangesNothingButTheTextCanBeSelectedAndCopied() {
        helpWnd* help = helpWnd::instance();
        BringToFront(help);
        QVERIFY(QTest::qWaitForWindowActive(help));
        const QString text = help->EditField1->document()->toRawText();
        help->EditField1->setFocus();
        QTest::keyClicks(help->EditField1, "my notes");
        for (const int key : {int(Qt::Key_Backspace), int(Qt::Key_Delete), int(Qt::Key_Return)}) {
            QTest::keyClick(help->EditField1, Qt::Key(key));
        }
        // With known text on the clipboard, a paste that got through would show; an empty
        // clipboard would prove nothing.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(help->EditField1, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(help->EditField1, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(help->EditField1->document()->toRawText(), text);
        QVERIFY(IsBold(help->EditField1, 0));

        // Selected from the keyboard and copied.
        QTest::keyClick(help->EditField1, Qt::Key_Home, Qt::ControlModifier);
        // Seven steps to the right from the start cover the seven letters of "Zenthra" and stop
        // before the line break.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(help->EditField1, Qt::Key_Right, Qt::ShiftModifier);
        }
        QTest::keyClick(help->EditField1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Zenthra"));

        // Closed and opened again: the same text, the title bold, nothing to undo.
        help->close();
        // The old window must be gone first, or instance() could return it instead of a new one.
        QTRY_VERIFY(helpWnd::existing() == nullptr);
        helpWnd* again = helpWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(again));
        QCOMPARE(again->EditField1->document()->toRawText(),
                 HelpLines().join(QChar(QChar::ParagraphSeparator)));
        QVERIFY(IsBold(again->EditField1, 0));
        // Filling the window must leave no undo step that could take the help text away again.
        QVERIFY(!again->EditField1->document()->isUndoAvailable());
        again->close();
    }
};

ZENTHRA_QT_TEST_MAIN(HelpWndTest)
#include "help_wnd_test.moc"
