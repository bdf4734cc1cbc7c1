#pragma once

#include <QObject>

class QKeyEvent;

// The key filter of the dimension field: digits, Backspace, Delete, Tab and the Left and Right
// arrows pass; every other key beeps and is swallowed. Key combinations with Ctrl (Undo, Cut,
// Copy, Paste, Select All) are editing commands, not keys of the filter, and pass.
class DimensionFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // True when the key may reach the field.
    static bool Admits(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
