// The shared menu bar: its tree, where it is installed, and what each command does in each window.
#include "shell/menu_bar1.h"
#include "shell/zenthra_app.h"
#include "ui/info/about_wnd.h"
#include "ui/info/help_wnd.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"
#include "ui/window_look.h"
#include "ui_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

using Kind = MenuBar1::Kind;

// There is no default label, so a compiler can warn when a new Kind has no name here. A value
// outside the enum ends in an empty name, which no expected tree line holds.
QString KindName(Kind kind) {
    switch (kind) {
    case Kind::Menu:
        return QStringLiteral("menu");
    case Kind::Plain:
        return QStringLiteral("plain");
    case Kind::Separator:
        return QStringLiteral("separator");
    case Kind::Quit:
        return QStringLiteral("quit");
    case Kind::About:
        return QStringLiteral("about");
    }
    return {};
}

// The menu tree as "name|kind|caption|shortcut" lines, in display order. Separators have no
// caption: "-" only says that an item is one, and some styles would draw it as a text.
QStringList Tree(const QList<QAction*>& menus) {
    QStringList lines;
    const auto line = [](const QAction* item) {
        return item->objectName() + '|' + KindName(MenuBar1::KindOf(item)) + '|' + item->text() +
               '|' + item->shortcut().toString();
    };
    for (const QAction* menu : menus) {
        lines << line(menu);
        if (menu->menu() != nullptr) {
            // Depth first: the line for CopyForMenu is followed by its six items, and only then by
            // InfoMenu, the next top-level menu. An item without a menu ends the recursion.
            lines << Tree(menu->menu()->actions()); // its items, and a submenu's after it
        }
    }
    return lines;
}

// Menu commands go to the window in front, so tests call this before Dispatch(). A failed QVERIFY
// returns from this helper only; the calling test is marked as failed but runs on.
void Activate(QWidget* window) {
    BringToFront(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Closes whatever menu is open, as a click elsewhere would.
void CloseMenus() {
    // A submenu and its parent can be open at once, so this goes on until no popup is left.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
}

void EmptyBoxes(ControlWnd* w) {
    for (DataBox* box : {w->corrFld, w->covFld, w->sdFld}) {
        box->clear();
    }
    w->dimFld->clear();
}

// Counts by class and visibility, so a closed window that still waits to be deleted is left out.
// Unlike helpWnd::existing(), which returns one window, it would also notice a second one.
int OpenHelpWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count += qobject_cast<helpWnd*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
    }
    return count;
}

} // namespace

// The tests share one main window, w, and the single MenuBar1 that serves both the main and the
// help window. Dispatch() takes an item's object name and returns whether a handler ran. The
// answer depends on the active window and, for Edit items, on the focused widget, so tests set
// these first. The clipboard is shared as well, so a test fills it before it pastes. Between tests
// cleanup() removes the help window.
class MenuTest : public QObject {
    Q_OBJECT

private:
    // Set once in initTestCase() and not deleted here; null until then.
    ControlWnd* w = nullptr;

private slots:
    void initTestCase() {
        w = ControlWnd::instance();
        Activate(w);
    }

    // Qt Test calls this after each test function and each data row. existing() is asked rather
    // than instance(), which would open a window just to close it. The About window stays as the
    // test left it.
    void cleanup() {
        if (helpWnd* help = helpWnd::existing(); help != nullptr) {
            help->close();
        }
        QTRY_COMPARE(OpenHelpWindows(), 0);
    }

    void treeHoldsEveryMenuAndItemInOrder() {
        // One line per item in the form Tree() builds, with an empty last field where there is no
        // shortcut. Separators have neither caption nor shortcut. The & marks the access key and
        // is part of the text compared.
        const QStringList expected = {
            "FileMenu|menu|&File|",
            "FileQuit|quit|E&xit|",
            "AboutItem|about|About Zenthra|",
            "EditMenu|menu|&Edit|",
            "EditUndo|plain|&Undo|Ctrl+Z",
            "UntitledMenu1|separator||",
            "EditCut|plain|Cu&t|Ctrl+X",
            "EditCopy|plain|&Copy|Ctrl+C",
            "EditPaste|plain|&Paste|Ctrl+V",
            "EditClear|plain|&Delete|",
            "UntitledMenu0|separator||",
            "EditSelectAll|plain|Select &All|Ctrl+A",
            "UntitledMenu2|separator||",
            "EditNearest|plain|&Nearest valid matrix|Ctrl+Shift+N",
            "CopyForMenu|menu|Copy &for|",
            "CopyForLavaan|plain|&lavaan (R)|",
            "CopyForMplus|plain|&Mplus data|",
            "CopyForMplusCommands|plain|Mplus &commands|",
            "CopyForLisrel|plain|L&ISREL|",
            "CopyForSpss|plain|&SPSS and PSPP|",
            "CopyForLower|plain|Lower &triangle|",
            "InfoMenu|menu|&Window|",
            "ControlItem|plain|Control|",
            "InfoItem|plain|Info|",
        };
        QCOMPARE(Tree(MenuBar1::instance()->menus()), expected);
        for (const QString& line : expected) {
            // The first field is the object name: "EditCut|plain|Cu&t|Ctrl+X" looks up "EditCut".
            // The kind is compared again through isSeparator(), since KindOf() alone would not
            // show that Qt treats the item as a separator.
            const QAction* item = MenuBar1::instance()->Find(line.section('|', 0, 0));
            QVERIFY(item->isVisible());
            QVERIFY(item->isEnabled());
            QCOMPARE(item->isSeparator(), line.contains(QLatin1String("|separator|")));
        }
    }

    void mainAndHelpWindowsShowTheSameMenusAndTheAboutWindowNone() {
        helpWnd* help = helpWnd::instance();
        for (QMainWindow* window : std::initializer_list<QMainWindow*>{w, help}) {
            // Compares QAction pointers: both bars must hold the very same actions in the same
            // order, not copies, so that a change to an item reaches both windows.
            QCOMPARE(window->menuBar()->actions(), MenuBar1::instance()->menus());
            QVERIFY(window->menuBar()->isVisible());
        }
        QCOMPARE(w->FileQuit(), MenuBar1::instance()->Find(QStringLiteral("FileQuit")));
        QCOMPARE(help->EditSelectAll(),
                 MenuBar1::instance()->Find(QStringLiteral("EditSelectAll")));
        QCOMPARE(w->InfoMenu()->text(), QStringLiteral("&Window"));
        QVERIFY(AboutWnd::instance()->findChild<QMenuBar*>() == nullptr);
        Activate(w);
    }

    void infoAndAboutInTheMainWindowOpenOneWindowEach() {
        Activate(w);
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("InfoItem")));
        helpWnd* help = helpWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // Help has come to the front and has no handler for InfoItem, so the main window must be
        // active again before the second call.
        Activate(w);
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("InfoItem")));
        QCOMPARE(helpWnd::instance(), help);
        QCOMPARE(OpenHelpWindows(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), help);

        Activate(w);
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("AboutItem")));
        AboutWnd* about = AboutWnd::instance();
        QVERIFY(about->isVisible());
        Activate(w);
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("AboutItem")));
        QCOMPARE(AboutWnd::instance(), about);
        QTRY_COMPARE(QApplication::activeWindow(), about);
        // cleanup() closes only the help window, so About is hidden here.
        about->hide();
        Activate(w);
    }

    void controlInTheHelpWindowBringsTheMainWindowBackAndKeepsHelpOpen() {
        helpWnd* help = helpWnd::instance();
        Activate(help);
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("ControlItem")));
        QTRY_COMPARE(QApplication::activeWindow(), w);
        QVERIFY(help->isVisible());
    }

    // Items without a handler in the front window: nothing happens and nothing is reported.
    void commandsTheFrontWindowDoesNotHandleDoNothing() {
        helpWnd* help = helpWnd::instance();
        Activate(w);
        QVERIFY(!MenuBar1::instance()->Dispatch(QStringLiteral("ControlItem")));
        QCOMPARE(QApplication::activeWindow(), w);

        Activate(help);
        // The state is noted first because an earlier test may have left the About window either
        // way.
        const bool aboutVisible = AboutWnd::instance()->isVisible();
        QVERIFY(!MenuBar1::instance()->Dispatch(QStringLiteral("InfoItem")));
        QVERIFY(!MenuBar1::instance()->Dispatch(QStringLiteral("AboutItem")));
        QCOMPARE(AboutWnd::instance()->isVisible(), aboutVisible);
        QCOMPARE(OpenHelpWindows(), 1);
        Activate(w);
    }

    void shortcutsCopyAMatrixFromTheCorrelationBoxToTheCovarianceBox() {
        Activate(w);
        const QString matrix = QStringLiteral("1 0.5\n0.5 1");
        w->corrFld->setPlainText(matrix);
        w->covFld->clear();
        w->corrFld->setFocus();
        // The key events go to the boxes themselves, not through Dispatch(), so this covers the
        // path a user's shortcuts take.
        QTest::keyClick(w->corrFld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->corrFld, Qt::Key_C, Qt::ControlModifier);
        w->covFld->setFocus();
        QTest::keyClick(w->covFld, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->covFld->toPlainText(), matrix);
    }

    void editCommandsActOnTheFocusedBox() {
        Activate(w);
        w->covFld->setPlainText(QStringLiteral("4 3\n3 9"));
        w->covFld->setFocus();
        MenuBar1* bar = MenuBar1::instance();
        // One chain of steps: Cut empties the box and fills the clipboard, a single Undo brings
        // the text back, Clear empties the box again, and Paste restores it from the clipboard.
        QVERIFY(bar->Dispatch(QStringLiteral("EditSelectAll")));
        QVERIFY(bar->Dispatch(QStringLiteral("EditCut")));
        QCOMPARE(w->covFld->toPlainText(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("4 3\n3 9"));
        QVERIFY(bar->Dispatch(QStringLiteral("EditUndo")));
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("4 3\n3 9"));
        QVERIFY(bar->Dispatch(QStringLiteral("EditSelectAll")));
        QVERIFY(bar->Dispatch(QStringLiteral("EditClear")));
        QCOMPARE(w->covFld->toPlainText(), QString());
        QVERIFY(bar->Dispatch(QStringLiteral("EditPaste")));
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("4 3\n3 9"));

        // Delete takes the selection only, in a field as in a box.
        w->dimFld->setText(QStringLiteral("42"));
        w->dimFld->setFocus();
        // With no selection and the cursor before the 4, a command that acted like the Delete key
        // would leave "2". The command still counts as handled, so Dispatch() returns true.
        w->dimFld->setCursorPosition(0);
        QVERIFY(bar->Dispatch(QStringLiteral("EditClear")));
        QCOMPARE(w->dimFld->text(), QStringLiteral("42"));
        w->dimFld->clear();

        // With the focus on a button there is no text box to act on.
        w->CalcBtn->setFocus();
        QVERIFY(!bar->Dispatch(QStringLiteral("EditPaste")));
    }

    // Surplus digits are cut off after the third, but a text with a wrong character is refused
    // whole: "2.5" becomes neither "2" nor "25".
    void pasteIntoTheDimensionFieldAdmitsOnlyDigitsAtMostThree_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits") << "42"
                                << "42";
        QTest::newRow("too many digits") << "12345"
                                         << "123"; // cut at the length limit
        QTest::newRow("letters") << "ab"
                                 << "";
        QTest::newRow("a decimal") << "2.5"
                                   << "";
    }
    void pasteIntoTheDimensionFieldAdmitsOnlyDigitsAtMostThree() {
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        Activate(w);
        w->dimFld->clear();
        w->dimFld->setFocus();
        QApplication::clipboard()->setText(clipboard);
        MenuBar1::instance()->Dispatch(QStringLiteral("EditPaste"));
        QCOMPARE(w->dimFld->text(), expected);
        // The field may be full at three digits, where another would not fit, so it is emptied
        // first. The second paste takes the keyboard path and shows that the field still accepts
        // digits after a refused paste.
        QTest::keyClick(w->dimFld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->dimFld, Qt::Key_Delete);
        QApplication::clipboard()->setText(QStringLiteral("7"));
        QTest::keyClick(w->dimFld, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->dimFld->text(), QStringLiteral("7"));
    }

    void editCommandsWorkInTheHelpText() {
        helpWnd* help = helpWnd::instance();
        Activate(help);
        help->EditField1->setFocus();
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("EditSelectAll")));
        QVERIFY(MenuBar1::instance()->Dispatch(QStringLiteral("EditCopy")));
        // The clipboard has a bare "\n" after the title where HelpText() has CR LF.
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Zenthra\n")));
    }

    // Without a menu bar a shortcut is a key press like any other: it hands over to the main
    // window and runs no Edit command there.
    void shortcutsRunNoMenuCommandInTheAboutWindow() {
        Activate(w);
        w->covFld->setPlainText(QStringLiteral("kept"));
        w->covFld->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        AboutWnd* about = AboutWnd::instance();
        Activate(about);
        // The spy records a run of the menu item even if that run changed no text.
        QSignalSpy paste(MenuBar1::instance()->Find(QStringLiteral("EditPaste")),
                         &QAction::triggered);
        QTest::keyClick(about, Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(!about->isVisible());
        QCOMPARE(paste.count(), 0);
        QTRY_COMPARE(QApplication::activeWindow(), w);
        QCOMPARE(w->covFld->toPlainText(), QStringLiteral("kept"));
    }

    // Text boxes take Ctrl+A, C, V, X and Z themselves; anywhere else in a window with the menu
    // bar the menu's own items run.
    void shortcutsRunTheMenuItemsInBothWindowsWithTheMenuBar() {
        QSignalSpy selectAll(MenuBar1::instance()->Find(QStringLiteral("EditSelectAll")),
                             &QAction::triggered);
        Activate(w);
        // A button has no use for Ctrl+A, so the key reaches the menu's shortcut.
        w->CalcBtn->setFocus();
        QTest::keyClick(w->CalcBtn, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectAll.count(), 1);

        helpWnd* help = helpWnd::instance();
        Activate(help);
        // With the focus in the text, the box would take Ctrl+A itself and the count would stay at
        // 1.
        help->EditField1->clearFocus();
        QTest::keyClick(help, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectAll.count(), 2);
        Activate(w);
    }

    void altWOpensTheWindowMenuAndTypesNothing_data() {
        QTest::addColumn<QString>("box");
        for (const char* box : {"corrFld", "covFld", "sdFld", "dimFld"}) {
            QTest::newRow(box) << box;
        }
    }

    void altWOpensTheWindowMenuAndTypesNothing() {
        QFETCH(QString, box);
        Activate(w);
        // With empty boxes, a stray "w" shows up in whichever field it lands.
        EmptyBoxes(w);
        auto* focused = w->findChild<QWidget*>(box);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_W, Qt::AltModifier);
        QCOMPARE(w->menuBar()->activeAction(), w->InfoMenu());
        QTRY_VERIFY(w->InfoMenu()->menu()->isVisible());
        // An open popup takes the keyboard input, so it has to close before the next row.
        CloseMenus();
        for (const DataBox* data : {w->corrFld, w->covFld, w->sdFld}) {
            QCOMPARE(data->toPlainText(), QString());
        }
        QCOMPARE(w->dimFld->text(), QString());
    }

    // Windows opens the menu bar with F10, and with Alt pressed and let go. The second is Qt's
    // where the style asks for it, as the styles for Windows and Linux (Fusion) do; the program
    // adds the first, and shows the menu that a lone Alt chose where Fusion would not. Either key
    // leaves the focused box as it was.
    void f10AndALoneAltOpenTheMenuBar_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("menuShown");
        const int f10 = Qt::Key_F10;
        const int alt = Qt::Key_Alt;
        // "Windows" puts that Qt style on the bar, "own" keeps the style it has. F10 must open the
        // File menu, while a lone Alt only highlights its entry in the bar.
        QTest::newRow("Windows, F10") << "Windows" << f10 << "main" << true;
        QTest::newRow("Windows, F10 in help") << "Windows" << f10 << "help" << true;
        QTest::newRow("Windows, Alt") << "Windows" << alt << "main" << false;
        QTest::newRow("Windows, Alt in help") << "Windows" << alt << "help" << false;
        QTest::newRow("own, F10") << "own" << f10 << "main" << true;
        QTest::newRow("own, Alt") << "own" << alt << "main" << false;
        QTest::newRow("own, Alt in help") << "own" << alt << "help" << false;
    }

    void f10AndALoneAltOpenTheMenuBar() {
        QFETCH(QString, style);
        QFETCH(int, key);
        QFETCH(QString, window);
        QFETCH(bool, menuShown);
        EmptyBoxes(w);
        QMainWindow* front =
            window == QLatin1String("main") ? static_cast<QMainWindow*>(w) : helpWnd::instance();
        Activate(front);
        QWidget* focused = window == QLatin1String("main") ? static_cast<QWidget*>(w->corrFld)
                                                           : helpWnd::instance()->EditField1;
        focused->setFocus();
        // Read as a property because both kinds of box are held as a plain QWidget pointer here.
        const QString text = focused->property("plainText").toString();
        QMenuBar* bar = front->menuBar();
        QStyle* const own = bar->style();
        // setStyle() on a widget does not take ownership, so look keeps the style alive while the
        // bar uses it. The bar gets its former style back below, before look is destroyed at the
        // end of the test.
        std::unique_ptr<QStyle> look;
        if (style == QLatin1String("Windows")) { // else the window's own: Fusion on Linux
            look.reset(QStyleFactory::create(style));
            bar->setStyle(look.get());
        }
        QAction* fileMenu = MenuBar1::instance()->menus().front();
        const QRect fileRect = bar->actionGeometry(fileMenu);
        // Taken before the key press, this picture of the File entry alone is the baseline for the
        // check that the entry looks different once chosen.
        const QImage unchosen = bar->grab(fileRect).toImage();

        QTest::keyClick(focused, Qt::Key(key));
        QCOMPARE(bar->activeAction(), fileMenu);
        QMenu* file = fileMenu->menu();
        QTRY_COMPARE(file->isVisible(), menuShown);
        QCOMPARE(file->activeAction(), nullptr);            // Return now runs no item (Exit)
        QVERIFY(bar->grab(fileRect).toImage() != unchosen); // the keyboard's place shows

        CloseMenus();
        // Closing the popup need not end keyboard use of the bar, so Escape is sent before
        // activeAction() is expected to be null.
        QTest::keyClick(bar, Qt::Key_Escape); // leaves the bar, as a user would
        QTRY_COMPARE(bar->activeAction(), nullptr);
        bar->setStyle(own);
        QCOMPARE(focused->property("plainText").toString(), text);
        if (window == QLatin1String("help")) {
            helpWnd::instance()->close();
        }
        Activate(w);
    }

    // Last: it ends the application's event loop, twice.
    void exitEndsTheProgramWithCodeZeroFromEitherWindow() {
        // Without this, an Exit that does nothing would leave exec() running for good. After five
        // seconds the loop ends with code 1, which fails the comparison with 0.
        const auto failAfterFiveSeconds = [] {
            QTimer::singleShot(5000, qApp, [] { QApplication::exit(1); });
        };
        helpWnd::instance();
        Activate(w);
        // The item has to fire inside the running loop, because a quit before exec() would not end
        // it. A zero timer runs as soon as the loop handles events.
        QTimer::singleShot(0, w, [this] { w->FileQuit()->trigger(); });
        failAfterFiveSeconds();
        QCOMPARE(QApplication::exec(), 0);

        // The help window has no Exit handler: the quit item's own default ends the program.
        helpWnd* help = helpWnd::instance();
        Activate(help);
        QTimer::singleShot(0, help, [help] { help->FileQuit()->trigger(); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

ZENTHRA_QT_TEST_MAIN(MenuTest)

#include "menu_test.moc"
