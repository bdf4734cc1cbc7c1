// How the main window looks and is announced whatever the desktop: a dark theme, another widget
// style, a large system font, a screen reader.
#include "shell/zenthra_app.h"
#include "ui/info/about_wnd.h"
#include "ui/info/help_wnd.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"
#include "ui/window_look.h"
#include "ui_test_support.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

namespace {

// The constructor takes the button and window colours and derives the rest, and the calls after it
// set light text (lightness 238) on a dark base (lightness 30). A control that took its text
// colour from this palette would draw it light.
QPalette DarkPalette() {
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    return dark;
}

// The darkest pixel of what the widget shows, as a lightness from 0 (black) to 255.
int DarkestPixel(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    // Starting at 255 means that an image without pixels counts as white and fails the checks for
    // dark text.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            darkest = std::min(darkest, image.pixelColor(x, y).lightness());
        }
    }
    return darkest;
}

QString AccessibleText(QWidget* widget, QAccessible::Text kind) {
    // The interface belongs to Qt's accessibility cache, so it isn't deleted here. A widget
    // without one gives an empty string, which fails the comparisons with a name.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(kind) : QString();
}

} // namespace

class WindowLookTest : public QObject {
    Q_OBJECT

private:
    // Set once in initTestCase and shared by the tests, so text or state that one test leaves in
    // the window is still there for the next.
    ControlWnd* w = nullptr;

private slots:
    void initTestCase() {
        QApplication::setPalette(DarkPalette()); // a dark desktop theme, before the window
        w = ControlWnd::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void textsThatTheLayoutMakesBlackStayBlackUnderADarkTheme() {
        // The list type is spelled out because the controls have different pointer types, from
        // which no common element type could be deduced.
        for (QWidget* text : std::initializer_list<QWidget*>{w->Label3, w->RadioButton1,
                                                             w->RadioButton2, w->dimFld}) {
            QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::black));
            QVERIFY2(DarkestPixel(text) < 60, qPrintable(text->objectName()));
        }
        w->corrFld->setPlainText(QStringLiteral("1 0.5\n0.5 1"));
        // The box paints its text on its viewport, and it needs some text first, or there would be
        // no glyphs to measure.
        QVERIFY(DarkestPixel(w->corrFld->viewport()) < 60);
        // Dark pixels alone don't prove black text here: the dark theme's base has lightness 30
        // and would pass the limit of 60 too. The white base rules that out.
        QCOMPARE(w->corrFld->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(w->centralWidget()->palette().color(QPalette::Window), kPink);
    }

    void captionsShowWithoutTheirAccessKeyMarks_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first letter") << "&Calculate"
                                      << "Calculate";
        QTest::newRow("inside") << "Clear Co&rr"
                                << "Clear Corr";
        QTest::newRow("none") << "Corr to Cov"
                              << "Corr to Cov";
        // A doubled ampersand stands for one visible ampersand and marks no access key.
        QTest::newRow("an ampersand") << "R && D"
                                      << "R & D";
        // With no character after it, the ampersand marks nothing and stays in the caption.
        QTest::newRow("at the end") << "end&"
                                    << "end&";
        QTest::newRow("empty") << ""
                               << "";
    }

    void captionsShowWithoutTheirAccessKeyMarks() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(CaptionShown(caption), shown);
    }

    void captionsFitTheirButtonsUnderEveryInstalledStyle() {
        for (const QString& key : QStyleFactory::keys()) {
            // The button doesn't take ownership of a style set on it. The style is declared
            // outside the inner loop, so it outlives each button that uses it.
            std::unique_ptr<QStyle> style(QStyleFactory::create(key));
            for (const int pixels : {12, 15, 18}) {
                // As the window makes it: an access key, and Return presses it.
                std::unique_ptr<QPushButton> made(
                    MakeButton(nullptr, "ClearCorrBtn", "Clear Co&rr", {0, 0, 80, 20}));
                QPushButton& button = *made;
                button.setStyle(style.get());
                QFont large = button.font();
                large.setPixelSize(pixels); // a large system font
                button.setFont(large);
                button.setGeometry(0, 0, 80, 20);
                // Called once style, font and size are all set, since the room for the caption and
                // the width of its text depend on them.
                FitCaption(&button);

                QStyleOptionButton option;
                option.initFrom(&button);
                option.rect = button.rect();
                // initFrom copies only general widget state, so the auto-default feature is added
                // by hand. Styles may keep a margin for the default frame around such a button,
                // which narrows the contents.
                option.features |= QStyleOptionButton::AutoDefaultButton;
                const QRect contents =
                    style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
                const QFontMetrics metrics(button.font());
                QVERIFY(button.autoDefault());
                // With TextShowMnemonic the access key mark takes no width, so "Clear Co&rr" is
                // measured as "Clear Corr". Font and text are read back from the button after
                // fitting, so whatever FitCaption changed is what gets measured.
                QVERIFY2(metrics.size(Qt::TextShowMnemonic, button.text()).width() <=
                             contents.width(),
                         qPrintable(key + QString::number(pixels)));
                // The line height counts the full ascent and descent, and may exceed the contents
                // by two pixels: contents 14 high accept a line of up to 16.
                QVERIFY2(metrics.height() <= contents.height() + 2,
                         qPrintable(key + QString::number(pixels)));
            }
        }
    }

    void everyControlAUserReachesHasANameForScreenReaders() {
        const struct {
            QWidget* control;
            const char* name;
        } named[] = {{w->dimFld, "Dimension of matrix (2-100)"},
                     {w->corrFld, "Correlation matrix"},
                     {w->sdFld, "Standard deviations, one per line"},
                     {w->covFld, "Covariance matrix"},
                     {w->RadioButton1, "Corr to Cov"},
                     {w->RadioButton2, "Cov to Corr"},
                     {w->CalcBtn, "Calculate"},
                     {w->ClearCorrBtn, "Clear Corr"},
                     {w->ClearCovBtn, "Clear Cov"},
                     {w->ClearSDBtn, "Clear sd"},
                     {w->InfoBtn, "Info"}};
        for (const auto& [control, name] : named) {
            QCOMPARE(AccessibleText(control, QAccessible::Name), QString::fromUtf8(name));
            // The description's wording is left open and it only has to exist. The control's name
            // is the failure message, to show which entry of the table failed.
            QVERIFY2(!AccessibleText(control, QAccessible::Description).isEmpty(), name);
        }
        QCOMPARE(AccessibleText(AboutWnd::instance(), QAccessible::Name),
                 QStringLiteral("About Zenthra"));
    }

    void titlesAreTheWindowsOwn() {
        QCOMPARE(w->windowTitle(), QStringLiteral("Zenthra"));
        QCOMPARE(helpWnd::instance()->windowTitle(), QStringLiteral("Info"));
        // Trimming lets a title made only of spaces pass as empty.
        QCOMPARE(AboutWnd::instance()->windowTitle().trimmed(), QString());
        // What the window system shows is checked on the real program (tests/smoke).
    }
};

ZENTHRA_QT_TEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
