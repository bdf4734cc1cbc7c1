#pragma once

#include <QFont>
#include <QObject>

class QPlainTextEdit;

// Holds a data box to one fixed-pitch font, so that columns of numbers line up: the box shows all
// its text in that font from the moment it opens, and keeps it whatever changes its text. The
// boxes hold plain text, so the font is the box's own and no character carries another; holding
// it never touches the text, and so never adds a step to the undo history.
class FontHold : public QObject {
    Q_OBJECT

public:
    // Monaco where it is installed, else the system's fixed-pitch font; 10 pixels of the window's
    // layout, so that the boxes hold the values they were laid out for.
    static QFont DataFont();

    explicit FontHold(QPlainTextEdit* box);
};
