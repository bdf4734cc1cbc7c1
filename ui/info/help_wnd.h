#pragma once

#include "shell/menu_window.h"

#include <QMainWindow>
#include <QPointer>

class QTextEdit;

// The help window: the program's documentation in one editable, scrolling text area. Edits last
// until the window is closed; the next one starts with the help text again.
class helpWnd : public QMainWindow, public MenuWindow {
    Q_OBJECT

public:
    static constexpr int kWidth = 550;
    static constexpr int kHeight = 500;

    // The one help window, built (and shown) on the first call; the same window afterwards, until
    // it is closed.
    static helpWnd* instance();
    // The help window if one is open, without building it.
    static helpWnd* existing();

    QTextEdit* EditField1 = nullptr;

    // Window, Control: brings the main window to the front; the help window stays open.
    bool ControlItem_Action();
    // Sets the title bold, once the text is in place.
    void EditField1_Open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    helpWnd();
    void PlaceTextArea();

    QWidget* content_ = nullptr;
    static QPointer<helpWnd> instance_;
};
