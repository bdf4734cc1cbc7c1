// The pictures: each read once and shared between windows; missing files cost nothing but the
// picture.
#include "shell/pictures.h"
#include "shell/zenthra_app.h"
#include "ui/info/about_wnd.h"
#include "ui/main/control_wnd.h"
#include "ui_test_support.h"

#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Draws a plain picture of each file name into the folder.
void WritePictures(const QString& folder) {
    // The size of Zenthra270.png, 346 by 69, is read back through Zenthra270() in the sharing
    // test, and the number of entries is the load count that test expects.
    const struct {
        const char* name;
        QSize size;
    } files[] = {{"Zenthra270.png", {346, 69}},
                 {"icon75.png", {102, 101}},
                 {"corrM.png", {15, 102}},
                 {"covM.png", {15, 102}},
                 {"sd.png", {28, 15}}};
    for (const auto& file : files) {
        QPixmap picture(file.size);
        picture.fill(Qt::darkMagenta);
        // QVERIFY returns from this helper alone, so a picture that can't be saved marks the test
        // as failed while the calling test runs on.
        QVERIFY(picture.save(folder + '/' + QLatin1String(file.name)));
    }
}

bool HasPicture(const QLabel* canvas) {
    return !canvas->pixmap().isNull();
}

void CloseWindows() {
    // A test that never opened the main window gets null here and has nothing to delete.
    if (ControlWnd* main = ControlWnd::existing()) {
        delete main; // closing it would end the program
    }
    AboutWnd::instance()->Timer1->stop();
    AboutWnd::instance()->hide();
    delete AboutWnd::instance();
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        // Qt Test calls this after each test, failed ones included. Deleting both windows lets the
        // next test build them from its own folders.
        CloseWindows();
        pictures::SetFoldersForTesting({});
    }

    void defaultFoldersLieBesideTheProgramNotInTheCurrentFolder() {
        const QStringList folders = pictures::Folders();
        QCOMPARE(folders.size(), 2);
        QCOMPARE(folders[0], QCoreApplication::applicationDirPath() + "/pictures");
        QVERIFY(folders[1].endsWith("/share/zenthra/pictures"));
        // The build put the pictures there, so the windows carry the emblem as their icon.
        QVERIFY(QFileInfo::exists(folders[0] + "/icon75.png"));
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    void eachPictureIsReadOnceAndSharedByBothWindows() {
        QTemporaryDir folder;
        WritePictures(folder.path());
        // The folder is set before either window is made, because the canvases take their pictures
        // from the folders in force at that time.
        pictures::SetFoldersForTesting({folder.path()});

        ControlWnd* main = ControlWnd::instance();
        AboutWnd* about = AboutWnd::instance();
        for (const QLabel* canvas : {main->Canvas1, main->Canvas3, main->Canvas4, main->Canvas5,
                                     main->Canvas6, about->Canvas1, about->Canvas3}) {
            QVERIFY2(HasPicture(canvas), qPrintable(canvas->objectName()));
        }
        // Seven canvases show five files: Canvas1 and Canvas3 have the same picture in both
        // windows, so 7 - 2 = 5 reads.
        QCOMPARE(pictures::LoadCount(), 5);
        // Copies of one QPixmap keep its cache key, while a second read of the same file would
        // give a new one.
        QCOMPARE(main->Canvas1->pixmap().cacheKey(), about->Canvas1->pixmap().cacheKey());
        QCOMPARE(main->Canvas3->pixmap().cacheKey(), about->Canvas3->pixmap().cacheKey());
        QCOMPARE(Zenthra270().size(), QSize(346, 69));
        QCOMPARE(pictures::LoadCount(), 5);
    }

    void missingFilesLeaveTheCanvasesEmptyAndTheWindowsWorking() {
        QTemporaryDir empty;
        pictures::SetFoldersForTesting({empty.path()});
        AboutWnd* about = AboutWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QVERIFY(!HasPicture(about->Canvas1) && !HasPicture(about->Canvas3));
        QTest::mouseClick(about, Qt::LeftButton); // hands over to the main window
        ControlWnd* main = ControlWnd::existing();
        QVERIFY(main != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        for (const QLabel* canvas :
             {main->Canvas1, main->Canvas3, main->Canvas4, main->Canvas5, main->Canvas6}) {
            QVERIFY2(!HasPicture(canvas), qPrintable(canvas->objectName()));
        }
        // Looking for a file that isn't there doesn't count as a load.
        QCOMPARE(pictures::LoadCount(), 0);
        QVERIFY(Zenthra270().isNull());

        // A picture that appears later is read on the next call.
        WritePictures(empty.path());
        // The same call returned a null picture just before, so a failed read must not be
        // remembered. The count then rises to 1, not 5, since only the requested picture is read.
        QVERIFY(!Zenthra270().isNull());
        QCOMPARE(pictures::LoadCount(), 1);
    }
};

ZENTHRA_QT_TEST_MAIN(PicturesTest)
#include "pictures_test.moc"
