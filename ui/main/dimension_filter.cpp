#include "ui/main/dimension_filter.h"

#include "ui/main/key_roles.h"

#include <QApplication>
#include <QKeyEvent>

bool DimensionFilter::Admits(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        break;
    }
    const QString text = key.text();
    if (text.size() == 1 && text.front() >= QLatin1Char('0') && text.front() <= QLatin1Char('9')) {
        return true; // whatever key and modifiers the keyboard layout types a digit with
    }
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    // Windows reports AltGr as Ctrl+Alt: with a printable text, that is typing, not a shortcut.
    const bool altGrTyping = modifiers.testFlag(Qt::ControlModifier) &&
                             modifiers.testFlag(Qt::AltModifier) && !text.isEmpty() &&
                             text.front().isPrint();
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !altGrTyping;
}

bool DimensionFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<const QKeyEvent*>(event);
        if (IsAltTyping(key)) {
            return true; // an access key that no control has: Alt+3 types no 3
        }
        if (!Admits(key)) {
            QApplication::beep();
            emit Refused();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
