#pragma once

#include <QFont>
#include <QObject>

class QTextEdit;

// Holds a data box to one fixed-pitch font, so that columns of numbers line up whatever was typed
// or pasted: text that enters the box (typed, pasted with other fonts, or set by code) is given
// the font at once. Only the changed range is formatted, so a key in a box that holds a
// 100 x 100 matrix stays cheap.
class FontHold : public QObject {
    Q_OBJECT

public:
    // Monaco 10 where it is installed, else the system's fixed-pitch font at 10 points.
    static QFont DataFont();

    explicit FontHold(QTextEdit* box);

private:
    void Apply(int position, int charsAdded);

    QTextEdit* box_;
    bool applying_ = false;
};
