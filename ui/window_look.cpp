/*
 * Gives windows shared fonts, colours and control builders. The builders create a child of the
 * given parent, which then owns it, and pass it through one helper that sets its name and fixed
 * geometry. Since no layout adapts to the text, a caption that is too wide gets a smaller font
 * instead. MakeRadio does this itself, while a button needs a separate FitCaption call once its
 * caption, font and size are set.
 */
#include "ui/window_look.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

QFont InterfaceFont(int size, bool bold) {
    QFont font = QApplication::font();
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without this, a plain child widget would not paint its palette's Window colour.
    widget->setAutoFillBackground(true);
}

void SetPlainColours(QWidget* widget, const QColor& base, const QColor& text) {
    QPalette palette = widget->palette();
    // Text fields paint with Base and Text, labels with Window and WindowText; setting both pairs
    // serves either kind.
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

namespace {

template <typename Widget>
Widget* Place(Widget* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

QLabel* MakeCanvas(QWidget* parent, const char* name, QRect geometry) {
    auto* canvas = Place(new QLabel(parent), name, geometry);
    canvas->setFocusPolicy(Qt::NoFocus);
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    canvas->setAlignment(Qt::AlignCenter);
    return canvas;
}

void ShowPicture(QLabel* canvas, const QPixmap& picture) {
    if (!picture.isNull()) {
        canvas->setPixmap(picture);
    }
}

void SetDocumentWindow(QWidget* window) {
    // CustomizeWindowHint switches off the default hints, so each wanted one is listed. Changing
    // the flags hides a visible window, so call this before showing it.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
}

QString FromCrLfText(std::string_view text) {
    // The length is passed because a string_view need not end in a zero byte. Only CR LF pairs are
    // converted afterwards; a lone CR stays.
    QString converted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return converted;
}

void BringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* label = Place(new QLabel(QString::fromUtf8(text), parent), name, geometry);
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* button = Place(new QPushButton(QString::fromUtf8(caption), parent), name, geometry);
    button->setAutoDefault(true); // outside a dialog this only lets Return and Enter press it
    return button;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption, QRect geometry) {
    auto* radio = Place(new QRadioButton(QString::fromUtf8(caption), parent), name, geometry);
    // Set before the fitting, which starts from the widget's current font. At a width of 100, the
    // caption then has 78 pixels.
    radio->setFont(InterfaceFont(12, true));
    constexpr int kIndicatorRoom = 22;
    ShrinkToFit(radio, radio->text(), geometry.width() - kIndicatorRoom);
    return radio;
}

QWidget* MakeLine(QWidget* parent, const char* name, QRect geometry) {
    auto* line = Place(new QWidget(parent), name, geometry);
    SetBackground(line, QColor(0x99, 0x99, 0x99));
    return line;
}

QString CaptionShown(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&Open" becomes "Open" and "A&&B" becomes "A&B"; an "&" at the very end marks nothing
        // and is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i; // the marked letter, or the second "&" of "&&"
        }
        shown += caption[i];
    }
    return shown;
}

void ShrinkToFit(QWidget* widget, const QString& text, int available, int availableHeight) {
    const QString shown = CaptionShown(text);
    QFont font = widget->font();
    // A font set in points reports a pixel size of -1, which would end the loop below before its
    // first step.
    if (font.pixelSize() <= 0) {
        font.setPixelSize(QFontInfo(font).pixelSize()); // a size in points, as the system font
    }
    // The layout is fixed; a wide interface font gets a smaller size rather than a cut text.
    auto fits = [&] {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(shown) <= available && metrics.height() <= availableHeight;
    };
    // Stops at 8 pixels even if the text is still too wide, and leaves a font that is already that
    // small unchanged. It never enlarges, so a shorter caption later does not regain the earlier
    // size.
    while (font.pixelSize() > 8 && !fits()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    if (font != widget->font()) {
        widget->setFont(font);
    }
}

void FitCaption(QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    // The style measures from this rectangle, so the button must already have its final size.
    option.rect = QRect(QPoint(0, 0), button->size());
    option.text = button->text();
    if (button->autoDefault()) {
        option.features |= QStyleOptionButton::AutoDefaultButton; // some styles keep a ring free
    }
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    constexpr int kRoom = 2; // on each side, so that the caption does not touch the frame
    // Contents of 70 by 20 leave 66 pixels across and allow a line height of 22, slightly more
    // than the style reports.
    ShrinkToFit(button, button->text(), contents.width() - 2 * kRoom, contents.height() + 2);
}
