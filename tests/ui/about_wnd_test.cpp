#include "shell/zenthra_app.h"
#include "ui/info/about_wnd.h"
#include "ui/main/control_wnd.h"
#include "ui_test_support.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

class AboutWndTest : public QObject {
    Q_OBJECT

private:
    static bool MainShown() {
        return ControlWnd::existing() != nullptr && ControlWnd::existing()->isVisible();
    }

private slots:
    void opensFirstAndHandsOverAfterFourSeconds() {
        QElapsedTimer sinceStart;
        sinceStart.start();
        AboutWnd* about = AboutWnd::instance();
        qint64 handedOverAt = -1;
        connect(about->Timer1, &QTimer::timeout, this,
                [&] { handedOverAt = handedOverAt < 0 ? sinceStart.elapsed() : handedOverAt; });
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QVERIFY(ControlWnd::existing() == nullptr); // not built before the hand-over
        QCOMPARE(about->size(), QSize(500, 325));
        QCOMPARE(about->palette().color(QPalette::Window), QColor(0xFC, 0xEB, 0xF5));
        QCOMPARE(about->StaticText2->geometry(), QRect(77, 310, 346, 15));
        QCOMPARE(about->Canvas1->geometry(), QRect(77, 153, 346, 69));
        QCOMPARE(about->Canvas3->geometry(), QRect(197, 53, 102, 103));
        QVERIFY(about->Timer1->isSingleShot());
        QCOMPARE(about->Timer1->interval(), 4000);

        // Bounded generously: a loaded machine may run late, never early (a coarse timer may fire
        // up to 5 % before its time).
        QTRY_VERIFY_WITH_TIMEOUT(MainShown(), 30000);
        QVERIFY(handedOverAt >= 3800);
        QVERIFY(about->isHidden());
        QCOMPARE(AboutWnd::instance(), about); // hidden, not closed

        // Shown again as the About box, it stays: its one shot has gone.
        about->show();
        QVERIFY(!about->Timer1->isActive());
        QTest::mouseClick(about, Qt::LeftButton);
        QVERIFY(about->isHidden());
        QVERIFY(MainShown());
    }

    void aMouseOrKeyPressHandsOverAtOnceAndTheTimerLater() {
        AboutWnd::instance()->close(); // a new About window, with a new timer
        QTRY_VERIFY(AboutWnd::instance()->isVisible());
        AboutWnd* about = AboutWnd::instance();
        QVERIFY(about->Timer1->isActive());
        ControlWnd::existing()->hide();

        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(about->isHidden());
        QVERIFY(MainShown());
        ControlWnd* main = ControlWnd::existing();

        // The timer still fires: the main window (hidden meanwhile) comes back, still one.
        main->hide();
        QTRY_VERIFY_WITH_TIMEOUT(MainShown(), 30000);
        QCOMPARE(ControlWnd::existing(), main);
        QVERIFY(about->isHidden());
    }

    // Last: it ends the application's event loop.
    void closingTheOpeningScreenBeforeTheHandOverEndsTheProgram() {
        // Back to the state right after start: no main window, a new opening screen.
        if (ControlWnd* main = ControlWnd::existing()) {
            main->setAttribute(Qt::WA_DeleteOnClose, false);
            delete main;
        }
        QPointer<AboutWnd> old = AboutWnd::instance();
        old->close();
        QTRY_VERIFY(old.isNull());
        AboutWnd* about = AboutWnd::instance();
        QTimer::singleShot(0, about, [about] { about->close(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(ControlWnd::existing() == nullptr);
    }
};

ZENTHRA_QT_TEST_MAIN(AboutWndTest)
#include "about_wnd_test.moc"
