// Edit, Copy for: the last result on the clipboard in the forms other programs read, as
// zenthra-cli --format writes them (every digit, the deviations with correlations), the sample size
// asked once; reachable by the keyboard through the Edit menu.
#include "shell/menu_bar1.h"
#include "shell/module1.h"
#include "shell/zenthra_app.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <zenthra/export.h>

namespace {

// Answers the next sample-size question with `size` (or cancels it) once it shows, and counts
// the questions.
class SampleSizeAnswer {
public:
    // The question is modal and holds up the call that raised it, so a test cannot answer it from
    // the line after Dispatch. The timer keeps running in the dialog's own event loop and answers
    // from there.
    explicit SampleSizeAnswer(int size) : size_(size) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast gives null both when nothing modal is open and when another kind of modal
            // window is, so only a QInputDialog is ever answered or counted.
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            ++asked;
            if (size_ > 0) {
                dialog->setIntValue(size_);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        timer_.start(20);
    }

    int asked = 0;

private:
    int size_;
    // Destroyed with the object, which ends the connection, so the lambda's captured pointer is
    // not used once the test's scope closes.
    QTimer timer_;
};

} // namespace

// Qt Test runs the private slots in the order written, initTestCase once and init before each
// test. They share one window and the program's remembered sample size, so a test that expects the
// question again has to clear that size first.
class CopyForTest : public QObject {
    Q_OBJECT

private:
    ControlWnd* w = nullptr;

    // Mode 1 takes correlations and deviations, mode 2 covariances; the inputs a mode does not
    // need are passed empty, which also empties their boxes. The dimension is fixed at 3, so a
    // matrix given here must be 3 x 3.
    void Calculate(int which, const QString& corr, const QString& cov, const QString& sd) {
        (which == 1 ? w->RadioButton1 : w->RadioButton2)->click();
        Module1::which = which;
        w->dimFld->setText(QStringLiteral("3"));
        w->corrFld->setPlainText(corr);
        w->covFld->setPlainText(cov);
        w->sdFld->setPlainText(sd);
        w->CalcBtn->click();
    }

    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }

private slots:
    void initTestCase() {
        w = ControlWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void init() {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void everyFormIsTheTextTheCommandLineWrites() {
        WhichGuard guard;
        // A sum in the product that four decimals would round away: every digit is kept.
        Calculate(1,
                  QStringLiteral("\tAnxiety\tDepression\tAge\nAnxiety\t1\t.45\t-.32\n"
                                 "Depression\t.45\t1\t.51\nAge\t-.32\t.51\t1"),
                  {}, QStringLiteral("1.1\n2.3\n3.7"));
        zenthra::ExportMatrix expected;
        expected.n = 3;
        const std::vector<double> deviations = {1.1, 2.3, 3.7};
        const std::vector<double> correlations = {1, .45, -.32, .45, 1, .51, -.32, .51, 1};
        for (std::size_t i = 0; i < 9; ++i) {
            // i / 3 is the row and i % 3 the column: i = 5 is row 1, column 2, so 2.3 * .51 * 3.7
            // = 4.3401. Keep the order of the factors: the texts are compared to the last digit,
            // and floating-point products can differ with it.
            expected.values.push_back(deviations[i / 3] * correlations[i] * deviations[i % 3]);
        }
        expected.labels = {"Anxiety", "Depression", "Age"};
        expected.sampleSize = 250;
        // Outlives the loop, so its count covers all six copies below.
        SampleSizeAnswer answer(250);
        for (const auto& [item, format] :
             {std::pair{"CopyForLavaan", zenthra::ExportFormat::Lavaan},
              std::pair{"CopyForLisrel", zenthra::ExportFormat::Lisrel},
              std::pair{"CopyForSpss", zenthra::ExportFormat::Spss},
              std::pair{"CopyForMplus", zenthra::ExportFormat::Mplus},
              std::pair{"CopyForLower", zenthra::ExportFormat::Lower}}) {
            MessageCatcher catcher;
            w->activateWindow(); // back from the question, as a click on the window would be
            QTRY_VERIFY(QApplication::activeWindow() == w);
            QVERIFY(MenuBar1::instance()->Dispatch(QString::fromLatin1(item)));
            // Mplus and LISREL take names of 8 characters: the window says which it changed.
            const bool shortNames =
                format == zenthra::ExportFormat::Mplus || format == zenthra::ExportFormat::Lisrel;
            QTRY_COMPARE(catcher.texts.size(), shortNames ? 1 : 0);
            if (shortNames) {
                QVERIFY2(
                    catcher.texts.front().startsWith(QStringLiteral("Copied; names written as")) &&
                        catcher.texts.front().contains(
                            QStringLiteral("\"Depression\" as Depressi")),
                    qPrintable(catcher.texts.front()));
            }
            QCOMPARE(Clipboard().toStdString(), zenthra::Export(expected, format).text);
        }
        w->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == w);
        MessageCatcher catcher; // the names it changed, again
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("CopyForMplusCommands")));
        QTRY_COMPARE(catcher.texts.size(), 1);
        QCOMPARE(Clipboard().toStdString(),
                 zenthra::Export(expected, zenthra::ExportFormat::Mplus).syntax);
        QCOMPARE(answer.asked, 1); // once for all of them
    }

    void correlationsGoWithTheirDeviations() {
        WhichGuard guard;
        Calculate(2, {}, QStringLiteral("4 3 0.5\n3 9 1\n0.5 1 16"), {});
        // 80 differs from the 250 answered above, so a size left over from that test would show in
        // the copied text.
        SampleSizeAnswer answer(80);
        w->ClearSDBtn->click(); // a Clear forgets the sample size...
        Calculate(2, {}, QStringLiteral("4 3 0.5\n3 9 1\n0.5 1 16"), {});
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("CopyForLavaan")));
        QCOMPARE(answer.asked, 1); // ...so it is asked again
        // The deviations are the roots of the diagonal 4, 9, 16. The first correlation follows
        // from them: 3 / (2 * 3) = 0.5, the start of the second row looked for next.
        QVERIFY2(Clipboard().contains(QStringLiteral("sds = c(2, 3, 4)")), qPrintable(Clipboard()));
        QVERIFY(Clipboard().contains(QStringLiteral("0.5 1\n")));
        QVERIFY(Clipboard().contains(QStringLiteral("sample.nobs <- 80")));
    }

    void nothingIsCopiedBeforeACalculationOrOnceTheResultIsEdited() {
        WhichGuard guard;
        Calculate(2, {}, QStringLiteral("4 3 0.5\n3 9 1\n0.5 1 16"), {});
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // A valid matrix of the right size, so the refusal comes from the edit and not from bad
        // numbers.
        w->corrFld->setPlainText(QStringLiteral("1 0 0\n0 1 0\n0 0 1"));
        MessageCatcher catcher;
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("CopyForLower")));
        QCOMPARE(catcher.texts.size(), 1);
        QVERIFY(catcher.texts.front().contains(QStringLiteral("press Calculate first")));
        QCOMPARE(Clipboard(), QStringLiteral("before"));
    }

    void cancellingTheSampleSizeCopiesNothing() {
        WhichGuard guard;
        Calculate(2, {}, QStringLiteral("4 3 0.5\n3 9 1\n0.5 1 16"), {});
        // A size answered in an earlier test would otherwise serve, and no question would come to
        // be cancelled. The calculation is then run again so that there is a result to copy.
        w->ClearSDBtn->click();
        Calculate(2, {}, QStringLiteral("4 3 0.5\n3 9 1\n0.5 1 16"), {});
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        SampleSizeAnswer answer(0);
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("CopyForSpss")));
        // Shows that the copy got as far as the question; the unchanged clipboard alone would also
        // fit a command that did nothing.
        QCOMPARE(answer.asked, 1);
        QCOMPARE(Clipboard(), QStringLiteral("before"));
    }

    void theKeyboardReachesItThroughTheEditMenu() {
        WhichGuard guard;
        Calculate(2, {}, QStringLiteral("4 3 0.5\n3 9 1\n0.5 1 16"), {});
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w->corrFld->setFocus();
        // Alt+E opens Edit, F its Copy for, T its lower triangle.
        QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_F);
        // The Edit menu is a popup itself, so a popup being open proves nothing yet; the object
        // name tells when the submenu has taken its place and can receive the T.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr &&
                    QApplication::activePopupWidget()->objectName() ==
                        QLatin1String("CopyForMenu"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_T);
        // Five characters are the first row "1", its line end and the "0.5" that 3 / (2 * 3) gives
        // in the second row.
        QTRY_COMPARE(Clipboard().left(5), QStringLiteral("1\n0.5"));
    }
};

ZENTHRA_QT_TEST_MAIN(CopyForTest)
#include "copy_for_test.moc"
