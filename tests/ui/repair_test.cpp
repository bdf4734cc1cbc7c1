// The window's repair of an invalid matrix where the person is: Edit, Nearest valid matrix (by
// its shortcut, its access keys or the menu) replaces the box the direction converts from as one
// undo step, converts it, and says under the result what changed.
#include "shell/menu_bar1.h"
#include "shell/zenthra_app.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"
#include "ui/main/result_notes.h"
#include "ui_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <zenthra/engine.h>
#include <zenthra/reader.h>

class RepairTest : public QObject {
    Q_OBJECT

private:
    ControlWnd* w = nullptr;

    void Fill(const QString& dim, const QString& corr, const QString& cov, const QString& sd) {
        w->dimFld->setText(dim);
        w->corrFld->setPlainText(corr);
        w->covFld->setPlainText(cov);
        w->sdFld->setPlainText(sd);
    }

    static std::vector<double> Values(const QString& text) {
        return zenthra::ReadMatrixText(text.toStdString()).values;
    }

private slots:
    void initTestCase() {
        w = ControlWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void init() {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        Fill({}, {}, {}, {});
    }

    void theShortcutMendsATableWithinItsRoundingAsOneUndoStep() {
        WhichGuard guard;
        w->RadioButton1->click();
        Module1::which = 1; // also when the button was already chosen
        // 0.27 is below the least two correlations of 0.8 with a third allow (0.28), but within
        // the rounding of two decimals of what they allow.
        const QString table = QStringLiteral("1 .80 .27\n.80 1 .80\n.27 .80 1");
        Fill("3", table, "", "1\n2\n3");
        MessageCatcher catcher;
        w->CalcBtn->click();
        // The notes as one line each (the window wraps them at the box's width).
        QVERIFY2(WithNotesJoined(w->covFld->toPlainText())
                     .endsWith(QStringLiteral(
                         "Note: Edit, Nearest valid matrix (Ctrl+Shift+N) puts the "
                         "nearest valid matrix in its place, first looking within the "
                         "rounding of its printed values.\n")),
                 qPrintable(w->covFld->toPlainText()));

        w->corrFld->setFocus();
        QTest::keyClick(w->corrFld, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(catcher.texts, QStringList());
        const std::vector<double> printed = Values(table);
        const std::vector<double> repaired = Values(w->corrFld->toPlainText());
        QCOMPARE(repaired.size(), printed.size());
        for (std::size_t i = 0; i < printed.size(); ++i) {
            QVERIFY2(std::abs(repaired[i] - printed[i]) < 0.005, qPrintable(QString::number(i)));
        }
        QVERIFY(repaired != printed);
        // Converted at once: the result is valid, and its last line says what changed.
        const QString result = WithNotesJoined(w->covFld->toPlainText());
        QVERIFY2(!result.contains(QStringLiteral("not positive definite")), qPrintable(result));
        QVERIFY2(result.contains(QStringLiteral(
                     "\nNote: Nearest valid matrix: within the printed rounding, every value still "
                     "rounding to the one typed; largest change ")),
                 qPrintable(result));
        QVERIFY2(result.contains(QStringLiteral("; smallest eigenvalue -0.00")) &&
                     result.contains(QStringLiteral("changed: row 1, column 2 0.80 \u2192 0.79")),
                 qPrintable(result));
        // Copying the result gives the repaired numbers, as a conversion of them gives them.
        w->covFld->setFocus();
        QTest::keyClick(w->covFld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->covFld, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), w->covFld->toPlainText());

        // One undo step takes the repair back; the focus was left in the repaired box.
        w->corrFld->setFocus();
        QTest::keyClick(w->corrFld, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->corrFld->toPlainText(), table);
    }

    void theMenuMendsACovarianceMatrixAndKeepsItsVariances() {
        WhichGuard guard;
        w->RadioButton2->click();
        Module1::which = 2; // also when the button was already chosen
        Fill("3", "", QStringLiteral("4 3.2 1.04\n3.2 4 3.2\n1.04 3.2 4"), "");
        MessageCatcher catcher;
        w->covFld->setFocus();
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("EditNearest")));
        QCOMPARE(catcher.texts, QStringList());
        const std::vector<double> repaired = Values(w->covFld->toPlainText());
        QCOMPARE(repaired.size(), std::size_t{9});
        QCOMPARE(repaired[0], 4.0);
        QCOMPARE(repaired[4], 4.0);
        QCOMPARE(repaired[8], 4.0);
        QVERIFY(WithNotesJoined(w->corrFld->toPlainText())
                    .contains(QStringLiteral("Note: Nearest valid matrix: ")));
        QCOMPARE(QApplication::focusWidget(), w->covFld);
    }

    void aCovarianceBeyondItsVariancesIsOfferedTheRepairToo() {
        WhichGuard guard;
        w->RadioButton2->click();
        Module1::which = 2; // also when the button was already chosen
        // As pairwise deletion gives: 5 is more than two variances of 4 allow.
        Fill("2", "", QStringLiteral("4 5\n5 4"), "");
        MessageCatcher catcher;
        w->CalcBtn->click();
        QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join('|')));
        QVERIFY2(w->corrFld->toPlainText().contains(
                     QStringLiteral("Note: Edit, Nearest valid matrix (Ctrl+Shift+N)")),
                 qPrintable(w->corrFld->toPlainText()));
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("EditNearest")));
        QCOMPARE(catcher.texts, QStringList());
        const std::vector<double> repaired = Values(w->covFld->toPlainText());
        QCOMPARE(repaired.size(), std::size_t{4});
        QVERIFY(std::abs(repaired[1]) <= 4.0);
        QCOMPARE(repaired[1], repaired[2]);
    }

    void aValidMatrixStaysAndTheNoteSaysSo() {
        WhichGuard guard;
        w->RadioButton1->click();
        Module1::which = 1; // also when the button was already chosen
        const QString table = QStringLiteral("1 .45 .32\n.45 1 .51\n.32 .51 1");
        Fill("3", table, "", "1\n2\n3");
        MessageCatcher catcher;
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("EditNearest")));
        QCOMPARE(catcher.texts, QStringList());
        QCOMPARE(w->corrFld->toPlainText(), table);
        QVERIFY2(WithNotesJoined(w->covFld->toPlainText())
                     .endsWith(QStringLiteral(
                         "Note: Nearest valid matrix: the matrix is already valid (smallest "
                         "eigenvalue 0.458); nothing changed.\n")),
                 qPrintable(w->covFld->toPlainText()));
    }

    void whatCannotBeRepairedGetsAMessageAndChangesNothing() {
        WhichGuard guard;
        w->RadioButton2->click();
        Module1::which = 2; // also when the button was already chosen
        Fill("2", "kept", QStringLiteral("4 1\n1 0"), "kept too");
        MessageCatcher catcher;
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("EditNearest")));
        QTRY_COMPARE(catcher.texts,
                     QStringList{QStringLiteral("A variance of 0 or below leaves its correlations "
                                                "undefined, and the repair keeps the variances: "
                                                "correct it first.")});
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("4 1\n1 0"));
        QCOMPARE(w->corrFld->toPlainText(), QStringLiteral("kept"));
    }
};

ZENTHRA_QT_TEST_MAIN(RepairTest)
#include "repair_test.moc"
