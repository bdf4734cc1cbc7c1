#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

// The steps of a window that change several of its controls at once (a result, a Clear, a paste
// that also fills in the dimension), each taken back whole by one Undo and brought again by one
// Redo, from wherever the focus is. Each box keeps its own undo history, in which such a step is
// one entry; a step here is the last thing done for as long as no box, the dimension or the
// direction has changed since. Then Undo takes it back; otherwise Undo and Redo are the focused
// control's own.
class WindowHistory : public QObject {
    Q_OBJECT

public:
    // The direction as the window shows and keeps it.
    struct Direction {
        std::int64_t which = 0;
        bool first = false;  // the first direction's button is selected
        bool second = false; // the second's
        friend bool operator==(const Direction&, const Direction&) = default;
    };
    using ReadDirection = std::function<Direction()>;
    using WriteDirection = std::function<void(const Direction&)>;

    WindowHistory(QObject* parent, QLineEdit* dimension, QList<QPlainTextEdit*> boxes,
                  ReadDirection readDirection, WriteDirection writeDirection);

    // Marks the start of a step; what changes until Commit is the step. Each box may take one
    // entry of its own undo history in it (ReplaceText, a paste).
    void Begin();
    // Ends the step: kept when anything changed.
    void Commit();
    // Ends the step without keeping it: its changes stay, each box's as its own undo entry.
    void Cancel();

    // Takes back the last step when it is the last thing done; false when it is not.
    bool Undo();
    // Brings back the step last taken back, when nothing has changed since; false otherwise.
    bool Redo();

private:
    struct State {
        std::vector<int> undoSteps; // each box's place in its own history (a count of edits)
        QString dimension;
        Direction direction;
    };
    struct Step {
        State before;
        State after;
        std::vector<bool> changed; // each box's: it took one entry (an edit block) of its own
    };

    [[nodiscard]] State Now() const;
    [[nodiscard]] bool Matches(const State& state) const;
    void Restore(const Step& step, bool forward);

    QLineEdit* dimension_;
    QList<QPlainTextEdit*> boxes_;
    ReadDirection readDirection_;
    WriteDirection writeDirection_;
    std::optional<State> begun_;
    std::vector<int> levels_; // each box's new entries in its own history since Begin
    std::vector<Step> done_;
    std::vector<Step> undone_;
    bool restoring_ = false;
};
