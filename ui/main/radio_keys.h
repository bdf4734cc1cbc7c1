#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QRadioButton;

// The keys of one group of radio buttons, as desktops have them. An arrow key moves to the next
// button of the group (after the last comes the first) and chooses it. The group is one stop of
// Tab and Shift+Tab: the chosen button, or the first while none is chosen.
class RadioKeys : public QObject {
    Q_OBJECT

public:
    // The buttons in the order that Right and Down go through them; they stay the parent's.
    RadioKeys(QObject* parent, const QList<QRadioButton*>& buttons);

    // Makes the chosen button, or the first, the group's one stop of Tab. Runs by itself when the
    // choice changes or the focus leaves the group.
    void PlaceTabStop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool HasFocus() const;

    QList<QPointer<QRadioButton>> buttons_;
};
