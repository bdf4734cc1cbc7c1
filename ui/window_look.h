#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>

#include <limits>
#include <string_view>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// The look the windows share, and small builders for controls placed at fixed positions.

inline const QColor kPink(0xFC, 0xEB, 0xF5);

// The standard interface font at a size in points of the window's layout (logical pixels), so
// that texts fit the fixed geometry on every screen.
QFont InterfaceFont(int size, bool bold);

void SetBackground(QWidget* widget, const QColor& colour);
void SetPlainColours(QWidget* widget, const QColor& base, const QColor& text);

// A picture area: shows a picture (once there is one), never takes the focus.
QLabel* MakeCanvas(QWidget* parent, const char* name, QRect geometry);
// Shows a picture centred in a canvas; a null picture leaves the canvas empty, so the window's
// background shows through.
void ShowPicture(QLabel* canvas, const QPixmap& picture);
void BringToFront(QWidget* window);
// An ordinary document window with a title, close and minimise buttons but no maximise.
void SetDocumentWindow(QWidget* window);
// A text with CR LF line ends (the engine's, the help's) as a text box holds it (LF).
QString FromCrLfText(std::string_view text);
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, QRect geometry);
// A push button that Return and Enter press when it has the focus, as Space does. An "&" in the
// caption marks its access key (Alt with that letter); "&&" shows one "&".
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption, QRect geometry);
// A grey line, 2 points thick.
QWidget* MakeLine(QWidget* parent, const char* name, QRect geometry);

// A caption as it shows: without the "&" that marks its access key, "&&" as one "&".
QString CaptionShown(const QString& caption);

// Makes the widget's font smaller, if need be, until the text fits in `available` pixels across
// (and `availableHeight` down). An access key's "&" in the text takes no room.
void ShrinkToFit(QWidget* widget, const QString& text, int available,
                 int availableHeight = std::numeric_limits<int>::max());
// Makes a button's caption fit inside the frame that its style draws at the button's fixed size.
void FitCaption(QPushButton* button);
