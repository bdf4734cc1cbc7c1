/*
 * Sorts key presses by modifiers, key code and typed text. Each test reads nothing but the event,
 * so key handlers and event filters can call them in any order.
 */
#include "ui/main/key_roles.h"

#include <QKeyEvent>

bool IsAltTyping(const QKeyEvent& key) {
#ifdef Q_OS_MACOS
    Q_UNUSED(key);
    return false;
#else
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const QString text = key.text();
    // Alt+3 carries the text "3" and gives true; Alt+Left carries no text and gives false.
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
           !text.isEmpty() && text.front().isPrint();
#endif
}

int FocusStep(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The mask above drops the keypad flag, and the comparison is exact, so Ctrl+Alt+Tab gives 0.
    if (key.key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) {
        return 1;
    }
    // Shift+Tab arrives as Backtab on X11 and Windows, as Tab with Shift from elsewhere.
    if ((key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Tab) &&
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return -1;
    }
    return 0;
}

bool IsRedoKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return (key.key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
           (key.key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}
