#pragma once

#include <QObject>

class QKeyEvent;

// The key filter of the dimension field: digits, Backspace, Delete, Tab and the Left and Right
// arrows pass; every other key that the field would take beeps and is swallowed. Keys that type
// nothing in the field pass silently: a modifier or lock key pressed alone (so Shift+Tab, or
// Shift for a digit on a keyboard where digits need it, never beeps), and every combination with
// Ctrl, Alt or Meta, which are shortcuts and access keys (Ctrl+V, Alt+F), not typing. An Alt
// combination that no access key took is swallowed silently: it never types, a digit included.
class DimensionFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // True when the key may reach the field.
    static bool Admits(const QKeyEvent& key);

signals:
    // A key was refused, with the beep.
    void Refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
