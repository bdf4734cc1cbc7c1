/*
 * Drives the main window as a user would, by filling its boxes, clicking and typing, then compares
 * the texts, the focus, the chosen direction and the messages caught. One window serves the whole
 * run: initTestCase creates it, and init empties its boxes and resets the direction before each
 * test and each data row. A function whose name ends in _data supplies the rows for the test of
 * the same name, which reads them with QFETCH. The direction lives in the global Module1::which,
 * beside the two radio buttons that set it, so a test may set the number without touching the
 * buttons. Qt Test runs the slots in the order declared: the tests of the start state come first,
 * and the one that closes the window comes last.
 */
#include "shell/menu_bar1.h"
#include "shell/zenthra_app.h"
#include "ui/info/about_wnd.h"
#include "ui/info/help_wnd.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"
#include "ui/main/dimension_filter.h"
#include "ui/main/font_hold.h"
#include "ui/main/result_notes.h"
#include "ui_test_support.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <zenthra/engine.h>

namespace {

namespace messages = zenthra::messages;

// The length is passed along because a string_view need not end in a zero byte. The cast turns its
// unsigned size into the signed one that QString takes.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Qt Test runs the private slots as tests. The helpers stand in the plain private section so that
// they are not taken for tests themselves.
class ControlWndTest : public QObject {
    Q_OBJECT

private:
    // Null until initTestCase sets it, then shared by the tests. The last test closes the window,
    // which may destroy it, so no test may be added after that one.
    ControlWnd* w = nullptr;

    // Sets the texts from code, not by keys. In Qt's text edits and line edits this also drops the
    // undo history, so a test that needs something to undo types into the box with TypeLines after
    // calling this. The chosen direction is not touched.
    void Fill(const QString& dim, const QString& corr, const QString& cov, const QString& sd) {
        w->dimFld->setText(dim);
        w->corrFld->setPlainText(corr);
        w->covFld->setPlainText(cov);
        w->sdFld->setPlainText(sd);
    }

    // Types the lines as a user does, Return between them.
    static void TypeLines(QWidget* box, const QStringList& lines) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Return goes in front of every line but the first, so {"2", "3"} gives "2\n3" with no
            // line break at the end.
            if (i > 0) {
                QTest::keyClick(box, Qt::Key_Return);
            }
            QTest::keyClicks(box, lines[i]);
        }
    }

    // No direction chosen, and the focus on `focused` a moment before: as after a Clear button.
    void NoDirectionAfterFocusOn(QWidget* focused) {
        // The focus has to be set first, because clearing moves it on to the dimension box.
        // Clearing also empties the dimension and the deviations, so call this before Fill; the
        // other way round, Fill's values would be lost.
        focused->setFocus();
        w->ClearSDBtn_Action();
    }

    // Finds a control by its object name, which lets a data row name it as text. An unknown name
    // gives null, and the callers use the result unchecked, so a new row must spell the name as
    // the window does.
    QWidget* Control(const QString& name) const { return w->findChild<QWidget*>(name); }

private slots:
    // Qt Test calls this once, before the first test. If a check here fails, the tests are not
    // run, so none of them has to cope with a null window.
    void initTestCase() {
        QCOMPARE(Module1::which, 1); // set before any window exists
        w = ControlWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // QApplication::focusWidget() is null as long as no window of the program is active, so
        // the window is first exposed, then activated, and only then asked for its focus.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), w->dimFld); // where the keyboard starts
    }

    // Qt Test calls this before each test function and again before each data row, so a row does
    // not see the texts that the row before it left in the boxes.
    void init() {
        w->activateWindow(); // a message box of the test before may have taken the activation
        QVERIFY(QTest::qWaitForWindowActive(w));
        Fill({}, {}, {}, {});
        // Only the number is reset; the radio buttons keep what the test before left in them. A
        // test that depends on what they show has to click one or clear them with
        // NoDirectionAfterFocusOn.
        Module1::which = 1;
        w->dimFld->setFocus();
    }

    // Must run before any test that clicks a direction. At the start neither button is checked
    // although Module1::which is already 1, so Calculate works from correlations to covariances
    // without a choice.
    void oneMainWindowAtStartWithNoDirectionShown() {
        QCOMPARE(ControlWnd::instance(), w);
        QVERIFY(!w->RadioButton1->isChecked());
        QVERIFY(!w->RadioButton2->isChecked());
        // isHidden() is true for a widget that was itself hidden, not for one that merely sits in
        // a window not yet shown.
        QVERIFY(w->scratchFld->isHidden());
        QCOMPARE(w->windowTitle(), QStringLiteral("Zenthra"));
    }

    // Qt itself understands "-reverse" and would lay the windows out from right to left. That
    // would mirror the layout, so the direction is checked here.
    void toolkitOptionsOnTheCommandLineChangeNothing() {
        // The test's main() gives the application "-reverse" (see ui_test_support.h).
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        // The one argument left is the program's own name; the option does not remain among them.
        QCOMPARE(QApplication::arguments().size(), 1);
    }

    void windowIsFixedAt800By650WithoutMaximise() {
        QCOMPARE(w->centralWidget()->size(), QSize(800, 650));
        // Equal minimum and maximum sizes are what keep the user from resizing the window. The 800
        // by 650 belongs to the central widget, so the window itself is larger by whatever the
        // menu bar takes.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(w->centralWidget()->palette().color(QPalette::Window), QColor(0xFC, 0xEB, 0xF5));
    }

    // Each row holds an object name, a rectangle as x, y, width and height within the parent, and
    // the text. The ampersand in a text marks the access key, so it is part of what is compared.
    // scratchFld starts at y = 665, below the 650 pixels of the central widget, so it would be out
    // of sight even if it were shown.
    void controlsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        const struct {
            const char* name;
            QRect geometry;
            const char* text;
        } rows[] = {{"Canvas1", {123, 25, 349, 70}, ""},
                    {"CalcBtn", {30, 600, 90, 40}, "&Calculate"},
                    {"ClearSDBtn", {364, 531, 70, 20}, "Clear &sd"},
                    {"InfoBtn", {680, 600, 90, 40}, "&Info"},
                    {"corrFld", {35, 229, 320, 300}, ""},
                    {"covFld", {444, 229, 320, 300}, ""},
                    {"Canvas3", {20, 20, 102, 101}, ""},
                    {"Label3", {35, 202, 186, 20}, "Dimension of matrix (2-100):"},
                    {"dimFld", {217, 202, 50, 20}, ""},
                    {"scratchFld", {-12, 665, 30, 10}, ""},
                    {"Canvas4", {20, 313, 15, 102}, ""},
                    {"Canvas5", {765, 313, 15, 102}, ""},
                    {"sdFld", {364, 229, 70, 300}, ""},
                    {"Canvas6", {383, 217, 28, 15}, ""},
                    {"RadioButton2", {660, 201, 93, 20}, "Cov to Corr"},
                    {"RadioButton1", {558, 201, 100, 20}, "Corr to Cov"},
                    {"ClearCorrBtn", {155, 531, 80, 20}, "Clear Co&rr"},
                    {"ClearCovBtn", {564, 531, 80, 20}, "Clear Co&v"},
                    {"Label1", {123, 91, 349, 20}, "by The Zenthra Authors"}};
        for (const auto& row : rows) {
            QTest::newRow(row.name)
                << QString::fromLatin1(row.name) << row.geometry << QString::fromLatin1(row.text);
        }
    }

    void controlsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto* control = w->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), geometry);
        // An empty text in a row means that there is nothing to compare, not that the control must
        // be empty.
        if (!text.isEmpty()) {
            // The text is read as a property because labels, buttons and line edits have no common
            // base class with a text() function; found as a plain QWidget, the control can still
            // be asked by name.
            QCOMPARE(control->property("text").toString(), text);
        }
    }

    void laterControlsLieAboveEarlierOnes() {
        // Canvas6 overlaps the top of sdFld and dimFld the end of Label3: the later one is on top.
        const QObjectList& children = w->centralWidget()->children();
        // Qt paints sibling widgets in the order of this list, the last on top. Canvas6 covers y
        // 217 to 231 and sdFld begins at 229, so they share three rows of pixels. Label3 reaches x
        // 220 and dimFld begins at 217, so they share four columns. Creating the controls in
        // another order would change which one is seen there.
        QVERIFY(children.indexOf(w->Canvas6) > children.indexOf(w->sdFld));
        QVERIFY(children.indexOf(w->dimFld) > children.indexOf(w->Label3));
    }

    void tabWalksTheFocusOrder() {
        // As the window reads: the dimension, the boxes left to right, the directions, the Clear
        // buttons under the boxes, then Calculate and Info.
        const QList<QWidget*> expected = {w->dimFld,       w->corrFld,      w->sdFld,
                                          w->covFld,       w->RadioButton1, w->RadioButton2,
                                          w->ClearCorrBtn, w->ClearSDBtn,   w->ClearCovBtn,
                                          w->CalcBtn,      w->InfoBtn};
        // The two directions are one stop of Tab between them (see the tests of the group).
        QCOMPARE(((w->RadioButton1->focusPolicy() & Qt::TabFocus) ? 1 : 0) +
                     ((w->RadioButton2->focusPolicy() & Qt::TabFocus) ? 1 : 0),
                 1);
        // Walks Qt's focus chain, a ring through the widgets of the window, from the dimension box
        // until it comes round again. The limit of 30 ends the walk should the chain not lead back
        // to its start.
        QList<QWidget*> order;
        QWidget* widget = w->dimFld;
        do {
            // Keeps what can take the focus in some way, not just by Tab. That is why both radio
            // buttons are expected in the order, although only one of them is a stop of Tab at a
            // time.
            if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(w) &&
                widget != w->centralWidget()) {
                order.append(widget);
            }
            widget = widget->nextInFocusChain();
        } while (widget != w->dimFld && order.size() < 30);
        // Compares the first eleven stops; other widgets that can take the focus may follow them
        // in the chain.
        QCOMPARE(order.mid(0, expected.size()), expected);
        for (QWidget* never : {static_cast<QWidget*>(w->Canvas1), static_cast<QWidget*>(w->Label1),
                               static_cast<QWidget*>(w->scratchFld)}) {
            QVERIFY(!order.contains(never));
        }
    }

    // In the two matrix boxes Tab is a character of the text, while in the deviations it moves the
    // focus on. This is why the tests that leave a matrix box by keyboard press Ctrl+Tab.
    void tabTypesATabInTheMatrixBoxesOnly() {
        w->corrFld->setFocus();
        QTest::keyClick(w->corrFld, Qt::Key_Tab);
        QCOMPARE(w->corrFld->toPlainText(), QStringLiteral("\t"));
        QVERIFY(w->sdFld->tabChangesFocus());
        QVERIFY(!w->covFld->tabChangesFocus());
    }

    void radioButtonsSetTheDirection() {
        WhichGuard guard;
        // The second direction comes first because init has already set the number to 1: a click
        // on RadioButton1 that did nothing would otherwise pass.
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        QCOMPARE(Module1::which, 2);
        QTest::mouseClick(w->RadioButton1, Qt::LeftButton);
        QCOMPARE(Module1::which, 1);
        QVERIFY(!w->RadioButton2->isChecked());
    }

    // The columns tell the three buttons apart by the matrix that each leaves alone. The
    // dimension, the deviations and the direction need no column, since each of the buttons
    // empties them.
    void clearButtonsEmptyTheirBoxesAndTheDirection_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("corrKept");
        QTest::addColumn<bool>("covKept");
        QTest::newRow("Clear Corr") << "ClearCorrBtn" << false << true;
        QTest::newRow("Clear Cov") << "ClearCovBtn" << true << false;
        QTest::newRow("Clear sd") << "ClearSDBtn" << true << true;
    }

    void clearButtonsEmptyTheirBoxesAndTheDirection() {
        QFETCH(QString, button);
        QFETCH(bool, corrKept);
        QFETCH(bool, covKept);
        WhichGuard guard;
        Fill("3", "corr", "cov", "sd");
        // Gives the Clear button something to undo: a chosen direction, and a focus that is not
        // yet on the dimension. Without this the checks on both below would prove nothing.
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        w->covFld->setFocus();

        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);

        QCOMPARE(w->corrFld->toPlainText(), corrKept ? "corr" : "");
        QCOMPARE(w->covFld->toPlainText(), covKept ? "cov" : "");
        QCOMPARE(w->dimFld->text(), QString());
        QCOMPARE(w->sdFld->toPlainText(), QString());
        // Asks the window for its own focus widget, which is known even while another window is
        // active; QApplication::focusWidget() would be null or a widget elsewhere.
        QCOMPARE(w->focusWidget(), w->dimFld);
        QCOMPARE(Module1::which, 0);
        QVERIFY(!w->RadioButton1->isChecked());
        QVERIFY(!w->RadioButton2->isChecked());

        // No direction now: Calculate asks for one until a radio button is chosen.
        MessageCatcher catcher;
        // The input is complete and valid for a conversion of correlations, so the missing
        // direction is the one thing left to refuse.
        Fill("2", "1 0\n0 1", "", "1\n1");
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList{Q(messages::kNoDirection)});
    }

    // Digits, Backspace, Delete, Tab, Left and Right are admitted, as are modifier keys pressed
    // alone and combinations with Ctrl or Alt, which are commands. Up and Home are refused
    // although they carry no text, so an empty text alone does not admit a key.
    void dimensionFilterBeepsOnlyForKeysThatWouldTypeARefusedCharacter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("admitted");
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << none << false;
        QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << none << false;
        QTest::newRow("point") << int(Qt::Key_Period) << "." << none << false;
        QTest::newRow("space") << int(Qt::Key_Space) << " " << none << false;
        QTest::newRow("Up") << int(Qt::Key_Up) << "" << none << false;
        QTest::newRow("Home") << int(Qt::Key_Home) << "" << none << false;
        QTest::newRow("Shift+letter") << int(Qt::Key_A) << "A" << shift << false;
        // Windows reports AltGr as Ctrl and Alt together. This combination counts as typing,
        // unlike Ctrl or Alt alone, so the @ is refused where Ctrl+V and Alt+F pass.
        QTest::newRow("AltGr on Windows typing @")
            << int(Qt::Key_At) << "@" << int(Qt::ControlModifier | Qt::AltModifier) << false;
        QTest::newRow("digit") << int(Qt::Key_7) << "7" << none << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << none << true;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "\x7f" << none << true;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << "\t" << none << true;
        QTest::newRow("Left") << int(Qt::Key_Left) << "" << none << true;
        QTest::newRow("Right") << int(Qt::Key_Right) << "" << none << true;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << "" << shift << true;
        QTest::newRow("Alt alone") << int(Qt::Key_Alt) << "" << int(Qt::AltModifier) << true;
        QTest::newRow("Super alone") << int(Qt::Key_Super_L) << "" << none << true;
        QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << "" << none << true;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << "" << shift << true;
        QTest::newRow("access key Alt+F") << int(Qt::Key_F) << "f" << int(Qt::AltModifier) << true;
        QTest::newRow("shortcut Ctrl+V")
            << int(Qt::Key_V) << "\x16" << int(Qt::ControlModifier) << true;
        // On a French keyboard the digits are Shift+&, Shift+é, ...
        QTest::newRow("AZERTY Shift+1") << int(Qt::Key_1) << "1" << shift << true;
    }

    void dimensionFilterBeepsOnlyForKeysThatWouldTypeARefusedCharacter() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(bool, admitted);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        // First the rule is asked by itself, then the same key is sent to the box, which shows
        // that the filter is installed there and follows the rule.
        QCOMPARE(DimensionFilter::Admits(event), admitted);

        w->dimFld->setFocus();
        // A known text to compare with: after a refused key it must still be "1".
        w->dimFld->setText("1");
        auto* filter = w->dimFld->findChild<DimensionFilter*>();
        QVERIFY(filter != nullptr);
        int beeps = 0;
        const QMetaObject::Connection counting =
            connect(filter, &DimensionFilter::Refused, this, [&beeps] { ++beeps; });
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(w->dimFld, &press);
        // The lambda holds a reference to the local counter while the connection is tied to the
        // test object, which lives on. It must be cut before the function returns, and before the
        // first check, because a failing QCOMPARE returns at once. Otherwise the next refused key
        // would write to a variable that is gone.
        disconnect(counting);
        QCOMPARE(beeps, admitted ? 0 : 1);
        // The text is compared for refused keys only, since admitted ones may rightly change it: 7
        // adds a digit and Backspace removes one.
        if (!admitted) {
            QCOMPARE(w->dimFld->text(), QStringLiteral("1"));
        }
    }

    void dimensionFieldTakesAtMostThreeDigits() {
        w->dimFld->setFocus();
        // The fourth digit is dropped, leaving "123". Left puts the cursor between 2 and 3,
        // Backspace takes the 2 and Delete the 3, so "1" remains with the cursor behind it. "4x"
        // is then refused whole, not cut down to its digit, and "00" gives "100", exactly the
        // three characters allowed.
        QTest::keyClicks(w->dimFld, "1234");
        QCOMPARE(w->dimFld->text(), QStringLiteral("123"));
        QTest::keyClick(w->dimFld, Qt::Key_Left);
        QTest::keyClick(w->dimFld, Qt::Key_Backspace);
        QCOMPARE(w->dimFld->text(), QStringLiteral("13"));
        QTest::keyClick(w->dimFld, Qt::Key_Delete);
        QCOMPARE(w->dimFld->text(), QStringLiteral("1"));

        QApplication::clipboard()->setText(QStringLiteral("4x"));
        w->dimFld->paste();
        QCOMPARE(w->dimFld->text(), QStringLiteral("1")); // a pasted non-digit is refused
        QApplication::clipboard()->setText(QStringLiteral("00"));
        w->dimFld->paste();
        QCOMPARE(w->dimFld->text(), QStringLiteral("100"));
    }

    // The rows also fix the order of the checks. With everything empty the direction is asked for
    // first, ahead of the dimension. The deviations are empty in all four rows, yet the message is
    // about something else, so they are not what is complained of first.
    void calculateRefusesWithTheMessageAndMovesTheFocus_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("dim");
        QTest::addColumn<QString>("corr");
        QTest::addColumn<QString>("cov");
        QTest::addColumn<QString>("sd");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The engine's own tests cover every refusal; the window only maps a message to the box
        // that gets the focus: one row per box, and one where the focus stays.
        const struct {
            const char* name;
            int which;
            const char* dim;
            const char* corr;
            const char* cov;
            std::string_view message;
            const char* focus;
        } rows[] = {
            {"no direction: the focus stays", 0, "", "", "", messages::kNoDirection, "sdFld"},
            {"dimension", 1, "101", "", "", messages::kDimension, "dimFld"},
            {"no correlation", 1, "2", "1", "", messages::kNoCorrelation, "corrFld"},
            {"no covariance", 2, "2", "x", "", messages::kNoCovariance, "covFld"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.name) << row.which << row.dim << row.corr << row.cov << QString()
                                    << Q(row.message) << row.focus;
        }
    }

    void calculateRefusesWithTheMessageAndMovesTheFocus() {
        QFETCH(int, which);
        QFETCH(QString, dim);
        QFETCH(QString, corr);
        QFETCH(QString, cov);
        QFETCH(QString, sd);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        WhichGuard guard;
        Module1::which = which;
        Fill(dim, corr, cov, sd);
        w->sdFld->setFocus(); // where the focus stays when the message names no box

        MessageCatcher catcher;
        // click() leaves the focus where it is, while a mouse click could move it to the button.
        // The first row needs that, as it expects the focus still on the deviations.
        w->CalcBtn->click();

        // Comparing the whole list also checks that exactly one message came, not a chain of them.
        QCOMPARE(catcher.texts, QStringList{message});
        QCOMPARE(w->focusWidget()->objectName(), focus);
        QCOMPARE(w->dimFld->text(), dim); // nothing typed is changed
        QCOMPARE(w->corrFld->toPlainText(), corr);
        QCOMPARE(w->covFld->toPlainText(), cov);
        QCOMPARE(w->sdFld->toPlainText(), sd);
    }

    // Relies on the direction 1 that init sets, without clicking a radio button. Each covariance
    // is the correlation times both deviations: 1 x 2 x 2 = 4, 0.5 x 2 x 3 = 3 and 1 x 3 x 3 = 9.
    // The result replaces "old" and ends with an empty line, which the comparison includes.
    void calculateRightAfterStartConvertsCorrelationToCovariance() {
        Fill("2", "1 0.5\n0.5 1", "old", "2\n3");
        w->sdFld->setFocus();
        MessageCatcher catcher;
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("4   3\n3   9\n\n"));
        QCOMPARE(w->corrFld->toPlainText(), QStringLiteral("1 0.5\n0.5 1"));
        QCOMPARE(w->sdFld->toPlainText(), QStringLiteral("2\n3"));
        QCOMPARE(w->dimFld->text(), QStringLiteral("2"));
        QCOMPARE(w->focusWidget(), w->sdFld);
        QVERIFY(AllInDataFont(w->covFld));
    }

    // Each correlation is the covariance divided by the root of the product of the two variances:
    // 0.30 / sqrt(1.00 x 2.00) = 0.2121, and 1.15 / sqrt(2.00 x 0.90) = 0.8572. The deviations are
    // not needed this way: two values for three variables raise no message and stay as typed.
    void calculateConvertsCovarianceToCorrelationAndKeepsTheDeviations() {
        WhichGuard guard;
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        // The help text's first example, with its no-break spaces.
        Fill("3", "old", "1.00    0.30    0.65\n0.30    2.00    1.15\n0.65    1.15    0.90",
             "9\n9");
        MessageCatcher catcher;
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(w->corrFld->toPlainText(),
                 QStringLiteral("1.0000   0.2121   0.6852\n0.2121   1.0000   0.8572\n"
                                "0.6852   0.8572   1.0000\n"));
        QCOMPARE(w->sdFld->toPlainText(), QStringLiteral("9\n9"));
    }

    // A matrix that can be read but is wrong in substance is still converted, with no message box;
    // the objection goes under the result as a note. This differs from text that cannot be read,
    // which stops the conversion.
    void calculateConvertsWhatIsWrongAndSaysWhatUnderTheResult() {
        WhichGuard guard;
        QTest::mouseClick(w->RadioButton1, Qt::LeftButton);
        // Standard deviations printed on the diagonal of a correlation table.
        Fill("3", "2.00 .30 .50\n.30 3.00 .40\n.50 .40 4.00", "", "2\n3\n4");
        MessageCatcher catcher;
        // The diagonal is used as typed and not replaced by 1: 2.00 x 2 x 2 = 8.0, 3.00 x 3 x 3 =
        // 27.0 and 4.00 x 4 x 4 = 64.0. Off the diagonal, .30 x 2 x 3 = 1.8.
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        // Each note wrapped at the box's width (everyNoteLineFitsTheResultBox), and its first
        // words say what is wrong.
        QCOMPARE(WithNotesJoined(w->covFld->toPlainText()),
                 QStringLiteral("8.0    1.8    4.0\n1.8   27.0    4.8\n4.0    4.8   64.0\n\n"
                                "Note: not a correlation matrix: row 1, column 1 holds 2.00, but "
                                "a correlation matrix has 1 on its diagonal.\n"));

        // Correlations no data can give: the note gives the smallest eigenvalue.
        Fill("3", "1 .9 .1\n.9 1 .9\n.1 .9 1", "", "1\n1\n1");
        // With deviations of 1 the covariances equal the correlations, so the way back below must
        // give the same numbers. The smallest eigenvalue is 1.05 - sqrt(0.05 x 0.05 + 2 x 0.9 x
        // 0.9), which is about -0.224.
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        QVERIFY2(WithNotesJoined(w->covFld->toPlainText())
                     .endsWith(QStringLiteral(
                         "\n\nNote: the correlation matrix is not positive definite (smallest "
                         "eigenvalue -0.224); structural equation software will refuse it.\n"
                         "Note: Edit, Nearest valid matrix (Ctrl+Shift+N) puts the nearest valid "
                         "matrix in its place, first looking within the rounding of its printed "
                         "values.\n")),
                 qPrintable(w->covFld->toPlainText()));

        // The result with its note reads back as the matrix alone.
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        // Reads the covariance box just as the click above left it, with two notes under the
        // matrix. Were they taken for data, a message would be caught or the matrix would not come
        // out as it went in.
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        QVERIFY2(w->corrFld->toPlainText().startsWith(QStringLiteral("1.0   0.9   0.1\n")),
                 qPrintable(w->corrFld->toPlainText()));
    }

    // Takes a table through the reader that has just a lower triangle, with dashes for the
    // diagonal, and checks that each liberty taken with the text is named in a note. The
    // comparisons look for whole notes within the text and leave the matrix itself to other tests.
    void theResultSaysWhatTheReaderSetAsideOrTookForWhat() {
        // A table as a paper prints it: a title above, a dashed diagonal, significance marks, a
        // footnote; the header's names are not the rows'.
        Fill("3",
             "Table 2. Correlations\n\tX1\tX2\tX3\nAnxiety\t-\nDepression\t.45**\t-\n"
             "Age\t-.12\t.08\t-\n** p < .01",
             "", "2\n3\n4");
        MessageCatcher catcher;
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        // The notes are wrapped to the width of the box, so a line break could fall inside the
        // sentence looked for. Joining them first makes the search independent of the font.
        const QString shown = WithNotesJoined(w->covFld->toPlainText());
        QVERIFY2(shown.contains(QStringLiteral(
                     "Note: the correlation matrix was read as printed: a missing or dashed "
                     "diagonal taken as 1; significance marks dropped; a line of text above the "
                     "table set aside; a line of text below the table set aside.\n")),
                 qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral(
                     "Note: correlation matrix: the header names X1, X2, X3, the rows Anxiety, "
                     "Depression, Age: the rows' names were taken.\n")),
                 qPrintable(shown));

        // Converted back, the window's own notes under its result are set aside without a word.
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        // The box now holds a matrix and notes that speak of things set aside. The new result must
        // not mention its own predecessor's notes as lines set aside.
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        QVERIFY2(!w->corrFld->toPlainText().contains(QStringLiteral("set aside")),
                 qPrintable(w->corrFld->toPlainText()));
    }

    // Each input is tried under an English and a German default locale with the same expected
    // result, so the meaning of a number must come from the text and not from the system.
    void tablesFromACommaLocaleConvertToTheNumbersMeant_data() {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<QString>("sd");
        QTest::addColumn<QString>("result");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QString converted =
            QStringLiteral("4.0   1.8    4.0\n1.8   9.0    4.8\n4.0   4.8   16.0\n\n");
        // The correlations are 0.3, 0.5 and 0.4, so with deviations 2, 3 and 4 the values are 0.3
        // x 2 x 3 = 1.8, 0.5 x 2 x 4 = 4.0 and 0.4 x 3 x 4 = 4.8.
        QTest::newRow("English system") << QLocale::c() << "2\n3\n4" << converted;
        QTest::newRow("German system") << german << "2\n3\n4" << converted;
        // Deviations that read either way take the mark the correlations show, whatever the
        // system's, and the result says so.
        const QString grouped =
            QStringLiteral("   4.0      1.8       4000.0\n   1.8      9.0       4800.0\n"
                           "4000.0   4800.0   16000000.0\n\n"
                           "Note: 4.000 was read as 4000, as \"0,300\" beside it is written with "
                           "a decimal comma.\n");
        // "4.000" could be four or four thousand. Since the correlations use the comma as decimal
        // mark, the point can only group digits, and the deviation is 4000: 0.5 x 2 x 4000 = 4000
        // and 4000 x 4000 = 16000000.
        QTest::newRow("either way, English") << QLocale::c() << "2\n3\n4.000" << grouped;
        QTest::newRow("either way, German") << german << "2\n3\n4.000" << grouped;
    }

    void tablesFromACommaLocaleConvertToTheNumbersMeant() {
        QFETCH(QLocale, system);
        QFETCH(QString, sd);
        QFETCH(QString, result);
        // A QLocale built without arguments is a copy of the current default, kept here to be put
        // back.
        const QLocale before;
        QLocale::setDefault(system);
        // As a German spreadsheet copies three decimals.
        Fill("3", "1\t0,300\t0,500\n0,300\t1\t0,400\n0,500\t0,400\t1", "old", sd);
        MessageCatcher catcher;
        w->CalcBtn->click();
        // Put back before the checks, not at the end: a failing QCOMPARE returns from the
        // function, and later tests would then run under the locale of this row.
        QLocale::setDefault(before);
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(WithNotesJoined(w->covFld->toPlainText()), result);
    }

    // The last column gives the beginnings of the notes expected, and their number is checked too,
    // so an extra note fails a row. The first row has a name too long to share a line easily, the
    // second brings three notes at once, and the third covers the other direction.
    void everyNoteLineFitsTheResultBox_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("corr");
        QTest::addColumn<QString>("cov");
        QTest::addColumn<QString>("sd");
        QTest::addColumn<QStringList>("beginnings");
        QTest::newRow("deviations on the diagonal, labelled")
            << 1
            << "\tAnxiety_and_depression_at_intake_score\tB\tC\n"
               "Anxiety_and_depression_at_intake_score\t2.00\t.30\t.50\nB\t.30\t3.00\t.40\n"
               "C\t.50\t.40\t4.00"
            << ""
            << "2\n3\n4" << QStringList{"Note: not a correlation matrix:"};
        QTest::newRow("not positive definite, a deviation of 0")
            << 1 << "1 .9 .1\n.9 1 .9\n.1 .9 1"
            << ""
            << "1\n0\n1"
            << QStringList{"Note: the correlation matrix is not positive",
                           "Note: a constant variable:", "Note: Edit, Nearest valid matrix"};
        QTest::newRow("not symmetric")
            << 2 << ""
            << "4 3 1\n2.5 9 1\n1 1 4"
            << "" << QStringList{"Note: the covariance matrix is not symmetric:"};
    }

    void everyNoteLineFitsTheResultBox() {
        QFETCH(int, which);
        QFETCH(QString, corr);
        QFETCH(QString, cov);
        QFETCH(QString, sd);
        QFETCH(QStringList, beginnings);
        WhichGuard guard;
        Module1::which = which;
        Fill("3", corr, cov, sd);
        MessageCatcher catcher;
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        // The result goes to the box opposite the source: covariances for direction 1,
        // correlations for direction 2.
        DataBox* box = which == 1 ? w->covFld : w->corrFld;
        const QStringList lines = box->toPlainText().split(QLatin1Char('\n'));
        // The index must be above 0 because the matrix stands before the notes; it would be -1 if
        // there were no note at all.
        const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral("^Note: .*")));
        QVERIFY2(first > 0, qPrintable(box->toPlainText()));
        // The text has the width of the viewport less the document's margin on both sides.
        // Measuring against the full width would let a line pass that the box breaks once more.
        const qreal room = box->viewport()->width() - 2 * box->document()->documentMargin();
        const QFontMetricsF metrics(box->font());
        QStringList notes;
        qsizetype shownLines = 0;
        for (const QString& line : lines.mid(first)) {
            if (line.isEmpty()) {
                continue;
            }
            ++shownLines;
            // Each line whole in the box; a long name may stand alone on its own line.
            const bool oneWord = !line.trimmed().contains(QLatin1Char(' '));
            // A single word wider than the box cannot be broken at a space, so it may run over as
            // long as it has the line to itself.
            QVERIFY2(oneWord || metrics.horizontalAdvance(line) <= room, qPrintable(line));
            if (line.startsWith(QLatin1String("Note: "))) {
                notes << line;
            } else {
                // A continuation line begins with exactly six spaces, the length of "Note: ", so
                // its text lines up with the text of the note. The seventh character must not be a
                // space as well.
                QVERIFY2(line.startsWith(QLatin1String("      ")) && line[6] != QLatin1Char(' '),
                         qPrintable(line));
            }
        }
        // The equal count together with the search below means that no note is missing and none is
        // unexpected. Their order is left open.
        QCOMPARE(notes.size(), beginnings.size());
        for (const QString& beginning : beginnings) {
            QVERIFY2(std::any_of(notes.begin(), notes.end(),
                                 [&](const QString& note) { return note.startsWith(beginning); }),
                     qPrintable(box->toPlainText()));
        }
        QVERIFY(shownLines > notes.size()); // each of these is longer than a line

        // The result with its wrapped notes reads back as the matrix alone.
        Module1::which = which == 1 ? 2 : 1;
        // The third row starts from covariances and gives no deviations, but its way back, from
        // correlations to covariances, needs them. Ones are enough, as only the absence of a
        // message is checked.
        w->sdFld->setPlainText(QStringLiteral("1\n1\n1"));
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
    }

    // Three layouts of the same correlations, .45, -.32 and .51, with deviations 2, 3 and 4, so
    // that one expected matrix serves the three rows.
    void tablesAsPapersAndProgramsPrintThemConvert_data() {
        QTest::addColumn<QString>("corr");
        QTest::addColumn<QString>("sd");
        // Between the rows of correlations stand rows of significances and counts, which must not
        // be read as further rows of the matrix.
        const QString spss = QStringLiteral(
            "Correlations\n\t\tAnxiety\tDepression\tStress\n"
            "Anxiety\tPearson Correlation\t1\t.450**\t-.320**\n\tSig. (2-tailed)\t\t.000\t.000\n"
            "\tN\t120\t120\t120\nDepression\tPearson Correlation\t.450**\t1\t.510**\n"
            "\tSig. (2-tailed)\t.000\t\t.000\n\tN\t120\t120\t120\n"
            "Stress\tPearson Correlation\t-.320**\t.510**\t1\n\tSig. (2-tailed)\t.000\t.000\t\n"
            "\tN\t120\t120\t120\n**. Correlation is significant at the 0.01 level (2-tailed).");
        // A paper's table 1, pasted whole into both boxes.
        const QString paper = QStringLiteral("Variable\tM\tSD\t1\t2\t3\n1. Anxiety\t12.1\t2.00\t—\n"
                                             "2. Depression\t8.4\t3.00\t.45**\t—\n"
                                             "3. Stress\t20.9\t4.00\t−.32**\t.51**\t—");
        QTest::newRow("statistics output") << spss << "2\n3\n4";
        // The same text goes into both boxes: the one must take the triangle of correlations from
        // it, the other the SD column with 2.00, 3.00 and 4.00, passing over the means.
        QTest::newRow("descriptive table in both boxes") << paper << paper;
        QTest::newRow("csv with quoted names")
            << "\"\",\"A\",\"B\",\"C\"\n\"A\",1,0.45,-0.32\n\"B\",0.45,1,0.51\n\"C\",-0.32,0.51,1"
            << "2;3;4";
    }

    void tablesAsPapersAndProgramsPrintThemConvert() {
        QFETCH(QString, corr);
        QFETCH(QString, sd);
        Fill("3", corr, "old", sd);
        MessageCatcher catcher;
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        const QString shown = w->covFld->toPlainText();
        // The products are .45 x 2 x 3 = 2.70, -.32 x 2 x 4 = -2.56 and .51 x 3 x 4 = 6.12, with
        // the squared deviations on the diagonal.
        const QString matrix =
            QStringLiteral(" 4.00   2.70   -2.56\n 2.70   9.00    6.12\n-2.56   6.12   16.00\n\n");
        QVERIFY2(shown.startsWith(matrix), qPrintable(shown));
        // Under it, only notes: what was set aside or dropped.
        QVERIFY2(shown == matrix || shown.mid(matrix.size()).startsWith(QLatin1String("Note: ")),
                 qPrintable(shown));
    }

    // Rows and values in the messages count from 1. "kept" stands in the box that the conversion
    // does not read, so it would be overwritten if a result were written in spite of the refusal.
    // A column heading such as "SD" is refused here because it stands below a number, where a
    // value is expected.
    void unreadableTextIsReportedWithItsBoxAndChangesNothing_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("corr");
        QTest::addColumn<QString>("cov");
        QTest::addColumn<QString>("sd");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const struct {
            const char* name;
            int which;
            const char* corr;
            const char* cov;
            const char* sd;
            const char* message;
            const char* focus;
        } rows[] = {
            {"correlation", 1, "1 0.5\n0.5 one", "kept", "1\n2",
             "Correlation matrix, row 2, value 2: \"one\" is not a number.", "corrFld"},
            {"deviations", 1, "1 0.5\n0.5 1", "kept", "1\nSD",
             "Standard deviations, row 2, value 1: \"SD\" is not a number.", "sdFld"},
            {"covariance", 2, "kept", "4 x\n3 9", "",
             "Covariance matrix, row 1, value 2: \"x\" is not a number.", "covFld"},
            {"both decimal marks", 1, "1 0.5\n0.5 1", "kept", "1.5\n2,5",
             "Standard deviations, the text writes numbers two ways: \"1.5\" with a decimal point "
             "and \"2,5\" with a decimal comma. Write every number the same way.",
             "sdFld"},
            {"a header of another count", 1, "a b c\na 1 .5\nb .5 1", "kept", "1\n2",
             "Correlation matrix, the header names 3 variables, but the rows hold 2 values.",
             "corrFld"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.name)
                << row.which << row.corr << row.cov << row.sd << row.message << row.focus;
        }
    }

    void unreadableTextIsReportedWithItsBoxAndChangesNothing() {
        QFETCH(int, which);
        QFETCH(QString, corr);
        QFETCH(QString, cov);
        QFETCH(QString, sd);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        WhichGuard guard;
        Module1::which = which;
        Fill("2", corr, cov, sd);
        // The dimension is the one box that no row names as the place of the error, so a focus
        // that failed to move would show.
        w->dimFld->setFocus();
        MessageCatcher catcher;
        QTest::mouseClick(w->CalcBtn, Qt::LeftButton); // through the application, as a user would
        QCOMPARE(catcher.texts, QStringList{message});
        QCOMPARE(w->focusWidget()->objectName(), focus);
        QCOMPARE(w->corrFld->toPlainText(), corr);
        QCOMPARE(w->covFld->toPlainText(), cov);
        QCOMPARE(w->sdFld->toPlainText(), sd);
    }

    // A refusal must leave nothing behind that hinders the next try. The corrected text gives 0.5
    // x 1 x 2 = 1 between variances of 1 and 4, and the count of one message covers both clicks,
    // so the second brought none.
    void theProgramGoesOnAfterAnUnreadableText() {
        Fill("2", "1 0.5\n0.5 one", "kept", "1\n2");
        MessageCatcher catcher;
        QTest::mouseClick(w->CalcBtn, Qt::LeftButton);
        w->corrFld->setPlainText("1 0.5\n0.5 1");
        QTest::mouseClick(w->CalcBtn, Qt::LeftButton);
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("1   1\n1   4\n\n"));
        QCOMPARE(catcher.texts.size(), 1);
    }

    // Both usual keys for Redo are tried in both directions. The two matrices belong together:
    // with deviations 2 and 3, a correlation of 0.5 is a covariance of 3.
    void aResultIsOneUndoStepOfItsBox_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("redoKey");
        QTest::addColumn<int>("redoModifiers");
        QTest::addColumn<QString>("converted");
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        const QString correlations = QStringLiteral("1.0   0.5\n0.5   1.0\n");
        const QString covariances = QStringLiteral("4   3\n3   9\n\n");
        QTest::newRow("Cov to Corr, Ctrl+Y") << 2 << int(Qt::Key_Y) << ctrl << correlations;
        QTest::newRow("Cov to Corr, Ctrl+Shift+Z")
            << 2 << int(Qt::Key_Z) << ctrlShift << correlations;
        QTest::newRow("Corr to Cov, Ctrl+Y") << 1 << int(Qt::Key_Y) << ctrl << covariances;
        QTest::newRow("Corr to Cov, Ctrl+Shift+Z")
            << 1 << int(Qt::Key_Z) << ctrlShift << covariances;
    }

    void aResultIsOneUndoStepOfItsBox() {
        QFETCH(int, which);
        QFETCH(int, redoKey);
        QFETCH(int, redoModifiers);
        QFETCH(QString, converted);
        WhichGuard guard;
        // Stands before Fill because clearing empties the dimension and the deviations, which the
        // conversion needs.
        NoDirectionAfterFocusOn(w->dimFld);
        Fill("2", "1 0.5\n0.5 1", "4 3\n3 9", "2\n3");
        (which == 1 ? w->RadioButton1 : w->RadioButton2)->click();
        DataBox* result = which == 1 ? w->covFld : w->corrFld;
        // The user's own matrix in the box that the result goes to.
        result->clear();
        result->setFocus();
        // Typed by keys, so the box has an undo history of its own. The result must be added to
        // that history and not replace it.
        TypeLines(result, {"1 0.3", "0.3 1"});
        const QString typed = QStringLiteral("1 0.3\n0.3 1");
        QCOMPARE(result->toPlainText(), typed);

        MessageCatcher catcher;
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(result->toPlainText(), converted);

        result->setFocus();
        // A single Ctrl+Z must bring back the whole typed matrix. If the result were written as a
        // deletion and then an insertion, one undo would leave the box empty.
        QTest::keyClick(result, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(result->toPlainText(), typed);
        QTest::keyClick(result, Qt::Key(redoKey), Qt::KeyboardModifiers(redoModifiers));
        QCOMPARE(result->toPlainText(), converted);
        QVERIFY(AllInDataFont(result));
        MenuBar1::instance()->Dispatch(QStringLiteral("EditUndo")); // the menu's Undo too
        QCOMPARE(result->toPlainText(), typed);
    }

    // Clearing touches several boxes and the direction, while a text box knows only its own
    // history. The rows therefore press the keys in the emptied box, in another box, on a button
    // and on a direction, and one goes through the menu.
    void oneUndoFromAnyControlBringsBackAllAClearEmptied_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("byMenu");
        const QStringList corr{"corrFld", "sdFld"};
        const QStringList cov{"covFld", "sdFld"};
        const QStringList sd{"sdFld"};
        // The focus where Clear leaves it (the dimension), and moved elsewhere before Ctrl+Z.
        QTest::newRow("Clear Corr, dimension") << "ClearCorrBtn" << corr << "dimFld" << false;
        QTest::newRow("Clear Corr, the emptied box")
            << "ClearCorrBtn" << corr << "corrFld" << false;
        QTest::newRow("Clear Corr, the other box") << "ClearCorrBtn" << corr << "covFld" << false;
        QTest::newRow("Clear Cov, a button") << "ClearCovBtn" << cov << "InfoBtn" << false;
        QTest::newRow("Clear Cov, the deviations") << "ClearCovBtn" << cov << "sdFld" << false;
        QTest::newRow("Clear sd, a direction") << "ClearSDBtn" << sd << "RadioButton1" << false;
        QTest::newRow("Clear sd, the menu") << "ClearSDBtn" << sd << "dimFld" << true;
    }

    void oneUndoFromAnyControlBringsBackAllAClearEmptied() {
        QFETCH(QString, button);
        QFETCH(QStringList, emptied);
        QFETCH(QString, focus);
        QFETCH(bool, byMenu);
        WhichGuard guard;
        Fill("3", {}, {}, {});
        // Each box gets its own name as content, typed by keys, so a text brought back into the
        // wrong box would be noticed.
        for (DataBox* box : {w->corrFld, w->covFld, w->sdFld}) {
            box->setFocus();
            TypeLines(box, {box->objectName()});
        }
        // Choosing the first before the second makes the second click a real change, even if an
        // earlier test left that button checked.
        w->RadioButton1->click();
        w->RadioButton2->click();
        // Everything a Clear may change, as seven strings: the dimension, the three boxes, the
        // number of the direction and a mark for each radio button. Comparing such lists shows at
        // once whether an undo restored the whole state.
        const auto shown = [this] {
            return QStringList{w->dimFld->text(),
                               w->corrFld->toPlainText(),
                               w->covFld->toPlainText(),
                               w->sdFld->toPlainText(),
                               QString::number(Module1::which),
                               w->RadioButton1->isChecked() ? "first" : "-",
                               w->RadioButton2->isChecked() ? "second" : "-"};
        };
        const QStringList before = shown();
        QCOMPARE(before, (QStringList{"3", "corrFld", "covFld", "sdFld", "2", "-", "second"}));

        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        const QStringList cleared = shown();
        for (DataBox* box : {w->corrFld, w->covFld, w->sdFld}) {
            const bool isEmptied = emptied.contains(box->objectName());
            QCOMPARE(box->toPlainText(), isEmptied ? QString() : box->objectName());
        }
        // From index 4 on the list holds the direction alone: the number 0 and neither button
        // checked.
        QCOMPARE(cleared.mid(4), (QStringList{"0", "-", "-"}));

        QWidget* focused = Control(focus);
        focused->setFocus();
        if (byMenu) {
            MenuBar1::instance()->Dispatch(QStringLiteral("EditUndo"));
        } else {
            QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
        }
        QCOMPARE(shown(), before);
        QTest::keyClick(focused, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(shown(), cleared);
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shown(), cleared); // nothing more to bring again
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shown(), before);
    }

    // Follows one history across two controls: the result in the covariance box and a digit typed
    // into the dimension are taken back in the reverse of the order in which they happened.
    void oneUndoFromAnyControlTakesBackAResult() {
        WhichGuard guard;
        Fill("2", "1 0.5\n0.5 1", "", "2\n3");
        w->covFld->setFocus();
        TypeLines(w->covFld, {"my own"});
        MessageCatcher catcher;
        // A real mouse click, unlike click() in other tests, because the key presses that follow
        // are sent to the button as the control last used.
        QTest::mouseClick(w->CalcBtn, Qt::LeftButton);
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("4   3\n3   9\n\n"));
        // The focus on Calculate, clicked: Ctrl+Z goes to the menu's Undo.
        QTest::keyClick(w->CalcBtn, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("my own"));
        QTest::keyClick(w->CalcBtn, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("4   3\n3   9\n\n"));

        // Typed after it, the typing is the last thing done: Undo takes that back first.
        w->dimFld->setFocus();
        // Puts the cursor behind the 2 with nothing selected, so the key adds a digit and gives
        // "25".
        w->dimFld->end(false);
        QTest::keyClick(w->dimFld, Qt::Key_5);
        QCOMPARE(w->dimFld->text(), QStringLiteral("25"));
        QTest::keyClick(w->dimFld, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->dimFld->text(), QStringLiteral("2"));
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("4   3\n3   9\n\n"));
        // The focus is still in the dimension, but its typing is already undone, so this second
        // Ctrl+Z reaches past the box to the result before it.
        QTest::keyClick(w->dimFld, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("my own"));
        QCOMPARE(catcher.texts, QStringList());
    }

    // The stops follow the order that tabWalksTheFocusOrder checks. Going back is tried both as
    // Backtab and as Tab with Shift held, since a key press may be reported in either form. With
    // no direction chosen, the group is entered at RadioButton1 from both sides.
    void ctrlTabLeavesEveryBoxEitherWay_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("to");
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        const int tab = Qt::Key_Tab;
        const int backtab = Qt::Key_Backtab;
        QTest::newRow("correlations, on") << "corrFld" << tab << ctrl << "sdFld";
        QTest::newRow("covariances, on") << "covFld" << tab << ctrl << "RadioButton1";
        QTest::newRow("covariances, back") << "covFld" << backtab << ctrlShift << "sdFld";
        QTest::newRow("correlations, back as Shift+Tab")
            << "corrFld" << tab << ctrlShift << "dimFld";
        QTest::newRow("deviations, on") << "sdFld" << tab << ctrl << "covFld";
        QTest::newRow("deviations, back") << "sdFld" << backtab << ctrlShift << "corrFld";
        QTest::newRow("dimension, on") << "dimFld" << tab << ctrl << "corrFld";
        QTest::newRow("Clear Corr, back")
            << "ClearCorrBtn" << backtab << ctrlShift << "RadioButton1";
        QTest::newRow("Calculate, back") << "CalcBtn" << backtab << ctrlShift << "ClearCovBtn";
    }

    void ctrlTabLeavesEveryBoxEitherWay() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, to);
        WhichGuard guard;
        // The second direction has the focus just before the clearing, so the rows that enter the
        // group show that it does not remember it.
        NoDirectionAfterFocusOn(w->RadioButton2);
        Fill("2", "corr", "cov", "sd");
        QWidget* start = Control(from);
        start->setFocus();
        QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w->focusWidget()->objectName(), to);
        // The letters and the digit are compared to show that the tab character did not go into a
        // box as it would with a plain Tab.
        QCOMPARE(w->dimFld->text(), QStringLiteral("2")); // nothing typed on the way
        QCOMPARE(w->corrFld->toPlainText(), QStringLiteral("corr"));
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("cov"));
        QCOMPARE(w->sdFld->toPlainText(), QStringLiteral("sd"));
    }

    void returnAndEnterPressTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int none = Qt::NoModifier;
        QTest::newRow("Return on Calculate") << "CalcBtn" << int(Qt::Key_Return) << none;
        // The Enter key of the number pad is a key of its own in Qt and carries the keypad
        // modifier, so it is tried apart from Return.
        QTest::newRow("Enter on Calculate")
            << "CalcBtn" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space on Calculate") << "CalcBtn" << int(Qt::Key_Space) << none;
        QTest::newRow("Return on Clear sd") << "ClearSDBtn" << int(Qt::Key_Return) << none;
        QTest::newRow("Enter on Clear Corr")
            << "ClearCorrBtn" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Return on Clear Cov") << "ClearCovBtn" << int(Qt::Key_Return) << none;
        QTest::newRow("Return on Info") << "InfoBtn" << int(Qt::Key_Return) << none;
    }

    void returnAndEnterPressTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        WhichGuard guard;
        auto* pressed = w->findChild<QPushButton*>(button);
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        pressed->setFocus();
        {
            MessageCatcher catcher; // Calculate with empty boxes asks for the dimension
            QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Waits for the click because a button may report it only after a short pressed state,
            // not within the key press itself.
            QTRY_COMPARE(clicks.count(), 1);
        }
        // The Info row opens the help window. It is closed and its end awaited, so that it does
        // not take the activation from the rows and tests that follow.
        if (helpWnd* help = helpWnd::existing(); help != nullptr) {
            help->close();
            QTRY_VERIFY(helpWnd::existing() == nullptr);
        }
    }

    // Plain Return calculates from the dimension, where it has no other use; in the text boxes it
    // begins a new line, so Ctrl is needed there.
    void returnCalculatesFromTheDimensionAndCtrlReturnFromAnyControl_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Return in the dimension") << "dimFld" << int(Qt::Key_Return) << none;
        QTest::newRow("Enter in the dimension")
            << "dimFld" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Ctrl+Return in the dimension") << "dimFld" << int(Qt::Key_Return) << ctrl;
        QTest::newRow("Ctrl+Return in the correlations")
            << "corrFld" << int(Qt::Key_Return) << ctrl;
        QTest::newRow("Ctrl+Return in the deviations") << "sdFld" << int(Qt::Key_Return) << ctrl;
        QTest::newRow("Ctrl+Return in the covariances") << "covFld" << int(Qt::Key_Return) << ctrl;
        QTest::newRow("Ctrl+Return on a direction")
            << "RadioButton1" << int(Qt::Key_Return) << ctrl;
        QTest::newRow("Ctrl+Return on Clear sd") << "ClearSDBtn" << int(Qt::Key_Return) << ctrl;
    }

    void returnCalculatesFromTheDimensionAndCtrlReturnFromAnyControl() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        WhichGuard guard;
        Fill("2", "1 0.5\n0.5 1", "", "2\n3");
        auto* filter = w->dimFld->findChild<DimensionFilter*>();
        // Counts the refusals of the dimension's key filter: Return types no digit, yet it must
        // pass without a beep.
        QSignalSpy beeps(filter, &DimensionFilter::Refused);
        QWidget* focused = Control(control);
        focused->setFocus();
        MessageCatcher catcher;
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("4   3\n3   9\n\n"));
        QCOMPARE(beeps.count(), 0);
        QCOMPARE(w->dimFld->text(), QStringLiteral("2"));
        QCOMPARE(w->corrFld->toPlainText(), QStringLiteral("1 0.5\n0.5 1"));
        QCOMPARE(w->sdFld->toPlainText(), QStringLiteral("2\n3"));
        // Qt lets the default button answer Return by itself in dialogs. In a main window the flag
        // alone would not make the key presses above work.
        QVERIFY(w->CalcBtn->isDefault());
    }

    // The covariance box stays empty, which shows that Return did not start a conversion on the
    // way, although the input was complete once the 3 was typed.
    void returnInTheDeviationsBeginsANewLine() {
        Fill("2", "1 0.5\n0.5 1", "", "");
        w->sdFld->setFocus();
        TypeLines(w->sdFld, {"2", "3"});
        QCOMPARE(w->sdFld->toPlainText(), QStringLiteral("2\n3"));
        QCOMPARE(w->covFld->toPlainText(), QString());
    }

    void f1OpensTheHelpFromAnyControl() {
        for (QWidget* focused :
             {static_cast<QWidget*>(w->dimFld), static_cast<QWidget*>(w->corrFld),
              static_cast<QWidget*>(w->CalcBtn)}) {
            focused->setFocus();
            QTest::keyClick(focused, Qt::Key_F1);
            QTRY_VERIFY(helpWnd::existing() != nullptr);
            helpWnd::existing()->close();
            QTRY_VERIFY(helpWnd::existing() == nullptr);
            // The help window had the activation. Until the main window has it back, setFocus in
            // the next round would not make its control the one that receives the keys.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
        }
    }

    void theAboutWindowOpensCentredOnTheMainWindow() {
        const QPoint home = w->pos();
        // Two positions are needed: an About window placed once, or centred on the screen, could
        // match the first by chance, but not the one moved by 60 and 40 pixels.
        for (const QPoint at : {home, home + QPoint(60, 40)}) {
            w->move(at);
            // A window system may carry out a move later, so the position is awaited before
            // anything is measured against it.
            QTRY_COMPARE(w->pos(), at);
            QVERIFY(w->AboutItem_Action());
            AboutWnd* about = AboutWnd::instance();
            QVERIFY(QTest::qWaitForWindowExposed(about));
            // Uses the frames, title bars included, as these are what the user sees centred. The
            // centres are rounded to whole pixels, hence the allowance of 2 for both directions
            // together.
            const QPoint offset = about->frameGeometry().center() - w->frameGeometry().center();
            QVERIFY2(offset.manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
            about->Timer1_Action(); // hides it, as its hand-over does; the next showing moves it
        }
        w->move(home);
        AboutWnd::instance()->close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void accessKeysPressTheirButtonsFromAnyBox_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("box");
        QTest::newRow("Alt+C, Calculate") << "CalcBtn" << int(Qt::Key_C) << "corrFld";
        QTest::newRow("Alt+S, Clear sd") << "ClearSDBtn" << int(Qt::Key_S) << "sdFld";
        QTest::newRow("Alt+R, Clear Corr") << "ClearCorrBtn" << int(Qt::Key_R) << "covFld";
        QTest::newRow("Alt+V, Clear Cov") << "ClearCovBtn" << int(Qt::Key_V) << "dimFld";
        QTest::newRow("Alt+I, Info") << "InfoBtn" << int(Qt::Key_I) << "corrFld";
    }

    void accessKeysPressTheirButtonsFromAnyBox() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, box);
        WhichGuard guard;
        auto* pressed = w->findChild<QPushButton*>(button);
        // Derives the key from the ampersand in the text, so "Clear Co&rr" must give Alt+R. This
        // ties the row to the label, and a renamed button fails here and not in a puzzling way
        // below.
        QCOMPARE(QKeySequence::mnemonic(pressed->text()), QKeySequence(Qt::ALT | Qt::Key(key)));
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        QWidget* focused = Control(box);
        focused->setFocus();
        {
            MessageCatcher catcher;
            QTest::keyClick(focused, Qt::Key(key), Qt::AltModifier);
            QTRY_COMPARE(clicks.count(), 1);
        }
        // init left the boxes empty, so a single letter in one of them would mean that the key
        // press was also taken as typing.
        for (DataBox* data : {w->corrFld, w->covFld, w->sdFld}) {
            QCOMPARE(data->toPlainText(), QString()); // the letter typed nowhere
        }
        QCOMPARE(w->dimFld->text(), QString());
        if (helpWnd* help = helpWnd::existing(); help != nullptr) {
            help->close();
            QTRY_VERIFY(helpWnd::existing() == nullptr);
        }
    }

    void accessKeysAreOneEachAndNoneIsAMenus() {
        QList<QKeySequence> keys;
        for (QAction* menu : w->menuBar()->actions()) {
            keys << QKeySequence::mnemonic(menu->text());
        }
        for (QPushButton* button :
             {w->CalcBtn, w->ClearSDBtn, w->InfoBtn, w->ClearCorrBtn, w->ClearCovBtn}) {
            keys << QKeySequence::mnemonic(button->text());
        }
        // The five buttons and three menus. A new menu changes this number and needs an access key
        // that none of the others uses.
        QCOMPARE(keys.size(), 8);
        for (const QKeySequence& key : keys) {
            // Qt presses neither of two controls that share an access key but moves between them,
            // so each key must occur once in the list.
            QVERIFY2(!key.isEmpty() && keys.count(key) == 1, qPrintable(key.toString()));
        }
    }

    // One column holds the character that the key event carries, the other what may arrive in the
    // box. They differ for Alt, with or without Shift, and agree for AltGr.
    void altCombinationsNeverTypeIntoABox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        const int alt = Qt::AltModifier;
        const int altShift = Qt::AltModifier | Qt::ShiftModifier;
        QTest::newRow("Alt+Q, correlations") << "corrFld" << int(Qt::Key_Q) << alt << "q"
                                             << "";
        QTest::newRow("Alt+Shift+K, covariances") << "covFld" << int(Qt::Key_K) << altShift << "K"
                                                  << "";
        QTest::newRow("Alt+1, deviations") << "sdFld" << int(Qt::Key_1) << alt << "1"
                                           << "";
        QTest::newRow("Alt+3, dimension") << "dimFld" << int(Qt::Key_3) << alt << "3"
                                          << "";
        // Windows reports AltGr as Ctrl+Alt: that is typing.
        QTest::newRow("AltGr on Windows, correlations")
            << "corrFld" << int(Qt::Key_At) << int(Qt::ControlModifier | Qt::AltModifier) << "@"
            << "@";
    }

    void altCombinationsNeverTypeIntoABox() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QWidget* focused = Control(box);
        focused->setFocus();
        // Sends the character explicitly, as a keyboard would. Left to derive it from the key, the
        // test could send an event without the text that it is about.
        QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        // A line edit calls its content text and the larger boxes call it plainText, so the box is
        // asked by the property that it has.
        const QString now = box == QLatin1String("dimFld")
                                ? w->dimFld->text()
                                : focused->property("plainText").toString();
        QCOMPARE(now, typed);
    }

    // With two directions, each arrow leads to the one that does not have the focus, going round
    // at either end. When none is chosen, the step starts from the focused button and not from a
    // checked one.
    void arrowKeysChooseTheDirection_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        const struct {
            const char* name;
            int chosen;
            const char* focused;
            Qt::Key key;
            int expected;
        } rows[] = {
            {"none, Right from the first", 0, "RadioButton1", Qt::Key_Right, 2},
            {"none, Down from the first", 0, "RadioButton1", Qt::Key_Down, 2},
            {"none, Left from the first goes round", 0, "RadioButton1", Qt::Key_Left, 2},
            {"none, Left from the second", 0, "RadioButton2", Qt::Key_Left, 1},
            {"second, Left", 2, "RadioButton2", Qt::Key_Left, 1},
            {"second, Right goes round", 2, "RadioButton2", Qt::Key_Right, 1},
            {"first, Up goes round", 1, "RadioButton1", Qt::Key_Up, 2},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.name) << row.chosen << row.focused << int(row.key) << row.expected;
        }
    }

    void arrowKeysChooseTheDirection() {
        QFETCH(int, chosen);
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(int, expected);
        WhichGuard guard;
        // init sets the number to 1 without touching the buttons; clearing brings both to "none
        // chosen", the state from which the first four rows start.
        NoDirectionAfterFocusOn(w->dimFld);
        if (chosen != 0) {
            (chosen == 1 ? w->RadioButton1 : w->RadioButton2)->click();
        }
        QWidget* start = Control(focused);
        start->setFocus();
        QTest::keyClick(start, Qt::Key(key));
        QRadioButton* chosenNow = expected == 1 ? w->RadioButton1 : w->RadioButton2;
        QVERIFY(chosenNow->isChecked());
        QCOMPARE(w->focusWidget(), chosenNow);
        QCOMPARE(Module1::which, expected);
    }

    // The group is entered at the chosen button, or at the first if none is chosen, whichever
    // button had the focus before. The rows where the other button had it last guard against a
    // group that returns to where the focus was.
    void tabEntersTheDirectionsAtTheChosenOneOrTheFirst_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("focusedBefore");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("entered");
        const struct {
            const char* name;
            int chosen;
            const char* focusedBefore;
            bool forward;
            const char* entered;
        } rows[] = {
            {"none, Tab", 0, "dimFld", true, "RadioButton1"},
            {"none, Shift+Tab", 0, "dimFld", false, "RadioButton1"},
            {"none after the second had the focus, Tab", 0, "RadioButton2", true, "RadioButton1"},
            {"none after the second had the focus, Shift+Tab", 0, "RadioButton2", false,
             "RadioButton1"},
            {"first, Shift+Tab", 1, "dimFld", false, "RadioButton1"},
            {"second, Tab", 2, "dimFld", true, "RadioButton2"},
            {"second, Shift+Tab", 2, "dimFld", false, "RadioButton2"},
            {"second after the first had the focus, Tab", 2, "RadioButton1", true, "RadioButton2"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row.name)
                << row.chosen << row.focusedBefore << row.forward << row.entered;
        }
    }

    void tabEntersTheDirectionsAtTheChosenOneOrTheFirst() {
        QFETCH(int, chosen);
        QFETCH(QString, focusedBefore);
        QFETCH(bool, forward);
        QFETCH(QString, entered);
        WhichGuard guard;
        // The order matters: the focus is set, the clearing resets the direction, and the click
        // after it makes the choice of the row. Clearing later would undo that choice.
        NoDirectionAfterFocusOn(Control(focusedBefore));
        if (chosen != 0) {
            (chosen == 1 ? w->RadioButton1 : w->RadioButton2)->click();
        }
        // The controls on either side of the group in the focus order; from the covariance box,
        // where Tab types a tab, Ctrl+Tab moves on.
        QWidget* before = forward ? static_cast<QWidget*>(w->covFld) : w->ClearCorrBtn;
        QWidget* after = forward ? static_cast<QWidget*>(w->ClearCorrBtn) : w->covFld;
        // Ctrl is added just when leaving the covariance box. Backward the walk starts at a button
        // and then leaves the group, so Shift+Tab is enough.
        const auto step = [this, forward](QWidget* from) {
            const Qt::KeyboardModifiers ctrl =
                from == w->covFld ? Qt::ControlModifier : Qt::NoModifier;
            QTest::keyClick(from, Qt::Key_Tab,
                            forward ? ctrl : Qt::KeyboardModifiers(Qt::ShiftModifier));
        };
        before->setFocus();
        step(before);
        QCOMPARE(w->focusWidget()->objectName(), entered);
        step(w->focusWidget()); // one stop: the next key leaves the group
        QCOMPARE(w->focusWidget(), after);
        QCOMPARE(Module1::which, chosen); // Tab chooses nothing
    }

    // Last: it ends the application's event loop.
    void closingTheMainWindowEndsTheProgramWithExitCodeZero() {
        // The close is queued and runs once exec() has started the event loop. Closed before that,
        // the window could not end a loop that was not yet running.
        QTimer::singleShot(0, w, [this] { w->close(); });
        QCOMPARE(QApplication::exec(), 0);
        // Accepts both outcomes of closing, a destroyed window and a hidden one. It therefore asks
        // existing() and does not use w, which may point to nothing by now.
        QVERIFY(ControlWnd::existing() == nullptr || !ControlWnd::existing()->isVisible());
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so the code that moc
// generates for it has to be included here, after the class.
ZENTHRA_QT_TEST_MAIN(ControlWndTest)
#include "control_wnd_test.moc"
