/*
 * Makes a group of radio buttons one stop of Tab, with arrow keys that move and choose inside it.
 * An event filter on each button handles the arrows and notices the focus leaving, while a choice
 * made from outside arrives by the toggled signal. Both of the latter lead to PlaceTabStop, which
 * sets the focus policies again.
 */
#include "ui/main/radio_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

RadioKeys::RadioKeys(QObject* parent, const QList<QRadioButton*>& buttons) : QObject(parent) {
    for (QRadioButton* button : buttons) {
        buttons_.append(button);
        button->installEventFilter(this);
        connect(button, &QRadioButton::toggled, this, [this] {
            if (!HasFocus()) { // inside the group Qt keeps the stop on the focused button
                PlaceTabStop();
            }
        });
    }
    PlaceTabStop();
}

bool RadioKeys::HasFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    for (const QPointer<QRadioButton>& button : buttons_) {
        if (button != nullptr && button == focused) {
            return true;
        }
    }
    return false;
}

void RadioKeys::PlaceTabStop() {
    // The first live button stands in until a chosen one is found; a deleted button reads as null
    // and is passed over.
    QRadioButton* stop = nullptr;
    for (const QPointer<QRadioButton>& button : buttons_) {
        if (button != nullptr && (stop == nullptr || button->isChecked())) {
            stop = button;
            if (button->isChecked()) {
                break;
            }
        }
    }
    for (const QPointer<QRadioButton>& button : buttons_) {
        if (button != nullptr) {
            button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
}

bool RadioKeys::eventFilter(QObject* watched, QEvent* event) {
    // The focus widget has already changed when FocusOut arrives, so HasFocus tells a move inside
    // the group from leaving it.
    if (event->type() == QEvent::FocusOut && !HasFocus()) {
        PlaceTabStop();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Arrows on the keypad carry KeypadModifier, which must not count as a modifier held.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        int step = 0;
        if (plain && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down)) {
            step = 1;
        } else if (plain && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up)) {
            step = -1;
        }
        const auto at = buttons_.indexOf(qobject_cast<QRadioButton*>(watched));
        if (step != 0 && at >= 0) {
            const qsizetype count = buttons_.size();
            // Adding count keeps the index from going negative: with three buttons, Left on the
            // first gives (0 - 1 + 3) % 3 = 2, the last.
            QRadioButton* next = buttons_[(at + step + count) % count];
            if (next != nullptr && next->isEnabled()) {
                next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                next->click(); // chooses it, as a click would
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
