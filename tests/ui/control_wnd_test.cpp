#include "shell/zenthra_app.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"
#include "ui/main/dimension_filter.h"
#include "ui/main/font_hold.h"
#include "ui_test_support.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <zenthra/engine.h>

namespace {

namespace messages = zenthra::messages;

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class ControlWndTest : public QObject {
    Q_OBJECT

private:
    ControlWnd* w = nullptr;

    void Fill(const QString& dim, const QString& corr, const QString& cov, const QString& sd) {
        w->dimFld->setText(dim);
        w->corrFld->setPlainText(corr);
        w->covFld->setPlainText(cov);
        w->sdFld->setPlainText(sd);
    }

private slots:
    void initTestCase() {
        QCOMPARE(Module1::which, 1); // set before any window exists
        w = ControlWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void init() {
        w->activateWindow(); // a message box of the test before may have taken the activation
        QVERIFY(QTest::qWaitForWindowActive(w));
        Fill({}, {}, {}, {});
        Module1::which = 1;
        w->dimFld->setFocus();
    }

    void oneMainWindowAtStartWithNoDirectionShown() {
        QCOMPARE(ControlWnd::instance(), w);
        QVERIFY(!w->RadioButton1->isChecked());
        QVERIFY(!w->RadioButton2->isChecked());
        QVERIFY(w->scratchFld->isHidden());
        QCOMPARE(w->windowTitle(), QStringLiteral("Zenthra"));
    }

    void toolkitOptionsOnTheCommandLineChangeNothing() {
        // The test's main() gives the application "-reverse" (see ui_test_support.h).
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(QApplication::arguments().size(), 1);
    }

    void windowIsFixedAt800By650WithoutMaximise() {
        QCOMPARE(w->centralWidget()->size(), QSize(800, 650));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(w->centralWidget()->palette().color(QPalette::Window), QColor(0xFC, 0xEB, 0xF5));
    }

    void controlsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        const struct {
            const char* name;
            QRect geometry;
            const char* text;
        } rows[] = {{"Canvas1", {123, 25, 349, 70}, ""},
                    {"CalcBtn", {30, 600, 90, 40}, "Calculate"},
                    {"ClearSDBtn", {364, 531, 70, 20}, "Clear sd"},
                    {"InfoBtn", {680, 600, 90, 40}, "Info"},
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
                    {"ClearCorrBtn", {155, 531, 80, 20}, "Clear Corr"},
                    {"ClearCovBtn", {564, 531, 80, 20}, "Clear Cov"},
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
        if (!text.isEmpty()) {
            QCOMPARE(control->property("text").toString(), text);
        }
    }

    void laterControlsLieAboveEarlierOnes() {
        // Canvas6 overlaps the top of sdFld and dimFld the end of Label3: the later one is on top.
        const QObjectList& children = w->centralWidget()->children();
        QVERIFY(children.indexOf(w->Canvas6) > children.indexOf(w->sdFld));
        QVERIFY(children.indexOf(w->dimFld) > children.indexOf(w->Label3));
    }

    void tabWalksTheFocusOrder() {
        const QList<QWidget*> expected = {
            w->dimFld, w->corrFld,      w->covFld,       w->CalcBtn,      w->ClearSDBtn, w->InfoBtn,
            w->sdFld,  w->RadioButton1, w->RadioButton2, w->ClearCorrBtn, w->ClearCovBtn};
        QList<QWidget*> order;
        QWidget* widget = w->dimFld;
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(w) &&
                widget != w->centralWidget()) {
                order.append(widget);
            }
            widget = widget->nextInFocusChain();
        } while (widget != w->dimFld && order.size() < 30);
        QCOMPARE(order.mid(0, expected.size()), expected);
        for (QWidget* never : {static_cast<QWidget*>(w->Canvas1), static_cast<QWidget*>(w->Label1),
                               static_cast<QWidget*>(w->scratchFld)}) {
            QVERIFY(!order.contains(never));
        }
    }

    void tabTypesATabInTheMatrixBoxesOnly() {
        w->corrFld->setFocus();
        QTest::keyClick(w->corrFld, Qt::Key_Tab);
        QCOMPARE(w->corrFld->toPlainText(), QStringLiteral("\t"));
        QVERIFY(w->sdFld->tabChangesFocus());
        QVERIFY(!w->covFld->tabChangesFocus());
    }

    void radioButtonsSetTheDirection() {
        WhichGuard guard;
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        QCOMPARE(Module1::which, 2);
        QTest::mouseClick(w->RadioButton1, Qt::LeftButton);
        QCOMPARE(Module1::which, 1);
        QVERIFY(!w->RadioButton2->isChecked());
    }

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
        QTest::mouseClick(w->RadioButton2, Qt::LeftButton);
        w->covFld->setFocus();

        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);

        QCOMPARE(w->corrFld->toPlainText(), corrKept ? "corr" : "");
        QCOMPARE(w->covFld->toPlainText(), covKept ? "cov" : "");
        QCOMPARE(w->dimFld->text(), QString());
        QCOMPARE(w->sdFld->toPlainText(), QString());
        QCOMPARE(w->focusWidget(), w->dimFld);
        QCOMPARE(Module1::which, 0);
        QVERIFY(!w->RadioButton1->isChecked());
        QVERIFY(!w->RadioButton2->isChecked());

        // No direction now: Calculate asks for one until a radio button is chosen.
        MessageCatcher catcher;
        Fill("2", "1 0\n0 1", "", "1\n1");
        w->CalcBtn->click();
        QCOMPARE(catcher.texts, QStringList{Q(messages::kNoDirection)});
    }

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
        QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << none << false;
        QTest::newRow("Up") << int(Qt::Key_Up) << "" << none << false;
        QTest::newRow("Home") << int(Qt::Key_Home) << "" << none << false;
        QTest::newRow("Shift+letter") << int(Qt::Key_A) << "A" << shift << false;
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
        QCOMPARE(DimensionFilter::Admits(event), admitted);

        w->dimFld->setFocus();
        w->dimFld->setText("1");
        auto* filter = w->dimFld->findChild<DimensionFilter*>();
        QVERIFY(filter != nullptr);
        int beeps = 0;
        const QMetaObject::Connection counting =
            connect(filter, &DimensionFilter::Refused, this, [&beeps] { ++beeps; });
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(w->dimFld, &press);
        disconnect(counting);
        QCOMPARE(beeps, admitted ? 0 : 1);
        if (!admitted) {
            QCOMPARE(w->dimFld->text(), QStringLiteral("1"));
        }
    }

    void dimensionFieldTakesAtMostThreeDigits() {
        w->dimFld->setFocus();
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
        w->CalcBtn->click();

        QCOMPARE(catcher.texts, QStringList{message});
        QCOMPARE(w->focusWidget()->objectName(), focus);
        QCOMPARE(w->dimFld->text(), dim); // nothing typed is changed
        QCOMPARE(w->corrFld->toPlainText(), corr);
        QCOMPARE(w->covFld->toPlainText(), cov);
        QCOMPARE(w->sdFld->toPlainText(), sd);
    }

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

    void tablesFromACommaLocaleConvertToTheNumbersMeant_data() {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<QString>("sd");
        QTest::addColumn<QString>("result");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QString converted =
            QStringLiteral("4.0   1.8    4.0\n1.8   9.0    4.8\n4.0   4.8   16.0\n\n");
        QTest::newRow("English system") << QLocale::c() << "2\n3\n4" << converted;
        QTest::newRow("German system") << german << "2\n3\n4" << converted;
        // Deviations that read either way take this system's mark, and the result says so.
        QTest::newRow("either way, English")
            << QLocale::c() << "2\n3\n4.000"
            << QStringLiteral("4.0   1.8    4.0\n1.8   9.0    4.8\n4.0   4.8   16.0\n\n");
        QTest::newRow("either way, German")
            << german << "2\n3\n4.000"
            << QStringLiteral("   4.0      1.8       4000.0\n   1.8      9.0       4800.0\n"
                              "4000.0   4800.0   16000000.0\n\n"
                              "Note: 4.000 was read as 4000, as this system writes numbers.\n");
    }

    void tablesFromACommaLocaleConvertToTheNumbersMeant() {
        QFETCH(QLocale, system);
        QFETCH(QString, sd);
        QFETCH(QString, result);
        const QLocale before;
        QLocale::setDefault(system);
        // As a German spreadsheet copies three decimals.
        Fill("3", "1\t0,300\t0,500\n0,300\t1\t0,400\n0,500\t0,400\t1", "old", sd);
        MessageCatcher catcher;
        w->CalcBtn->click();
        QLocale::setDefault(before);
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(w->covFld->toPlainText(), result);
    }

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
        w->dimFld->setFocus();
        MessageCatcher catcher;
        QTest::mouseClick(w->CalcBtn, Qt::LeftButton); // through the application, as a user would
        QCOMPARE(catcher.texts, QStringList{message});
        QCOMPARE(w->focusWidget()->objectName(), focus);
        QCOMPARE(w->corrFld->toPlainText(), corr);
        QCOMPARE(w->covFld->toPlainText(), cov);
        QCOMPARE(w->sdFld->toPlainText(), sd);
    }

    void theProgramGoesOnAfterAnUnreadableText() {
        Fill("2", "1 0.5\n0.5 one", "kept", "1\n2");
        MessageCatcher catcher;
        QTest::mouseClick(w->CalcBtn, Qt::LeftButton);
        w->corrFld->setPlainText("1 0.5\n0.5 1");
        QTest::mouseClick(w->CalcBtn, Qt::LeftButton);
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("1   1\n1   4\n\n"));
        QCOMPARE(catcher.texts.size(), 1);
    }

    // Last: it ends the application's event loop.
    void closingTheMainWindowEndsTheProgramWithExitCodeZero() {
        QTimer::singleShot(0, w, [this] { w->close(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(ControlWnd::existing() == nullptr || !ControlWnd::existing()->isVisible());
    }
};

ZENTHRA_QT_TEST_MAIN(ControlWndTest)
#include "control_wnd_test.moc"
