/*
 * Groups edits that touch several controls into steps by comparing a snapshot from the start with
 * one from the end, while document signals count the entries added in between. Finished steps move
 * between two stacks, and only while the controls still match the snapshot at the step's near end.
 * Texts stay in the boxes' own histories, so moving a step replays one entry per changed box and
 * writes the dimension and direction back directly.
 */
#include "ui/main/window_history.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace {

// Steps kept: the boxes keep the texts themselves, a step only what it changed.
constexpr std::size_t kMostSteps = 100;

} // namespace

WindowHistory::WindowHistory(QObject* parent, QLineEdit* dimension, QList<QPlainTextEdit*> boxes,
                             ReadDirection readDirection, WriteDirection writeDirection)
    : QObject(parent), dimension_(dimension), boxes_(std::move(boxes)),
      readDirection_(std::move(readDirection)), writeDirection_(std::move(writeDirection)) {
    // Anything new done by hand makes the steps taken back unreachable, as in any undo history.
    // Within a step, each box's new entries are counted: a step takes back one of each.
    levels_.resize(static_cast<std::size_t>(boxes_.size()));
    for (qsizetype i = 0; i < boxes_.size(); ++i) {
        connect(boxes_[i]->document(), &QTextDocument::undoCommandAdded, this, [this, i] {
            if (begun_) {
                ++levels_[static_cast<std::size_t>(i)];
            }
            if (!restoring_) {
                undone_.clear();
            }
        });
    }
    // textEdited fires for typing but not for setText, so Restore can write the dimension without
    // emptying undone_.
    connect(dimension_, &QLineEdit::textEdited, this, [this] { undone_.clear(); });
}

WindowHistory::State WindowHistory::Now() const {
    State state;
    for (const QPlainTextEdit* box : boxes_) {
        state.undoSteps.push_back(box->document()->availableUndoSteps());
    }
    state.dimension = dimension_->text();
    state.direction = readDirection_();
    return state;
}

bool WindowHistory::Matches(const State& state) const {
    const State now = Now();
    // A step that left a box at 5 entries stops matching when an edit makes it 6, and matches
    // again once the box's own undo returns it to 5.
    return now.undoSteps == state.undoSteps && now.dimension == state.dimension &&
           now.direction == state.direction;
}

void WindowHistory::Begin() {
    begun_ = Now();
    std::fill(levels_.begin(), levels_.end(), 0);
}

void WindowHistory::Commit() {
    if (!begun_) {
        return;
    }
    Step step;
    step.before = std::move(*begun_);
    // Moving out of an optional leaves it engaged; without the reset, later entries would still be
    // counted.
    begun_.reset();
    step.after = Now();
    bool anything = step.before.dimension != step.after.dimension ||
                    !(step.before.direction == step.after.direction);
    for (const int taken : levels_) {
        if (taken > 1) {
            return; // more than one entry of a box's own history: not to be taken back whole
        }
        step.changed.push_back(taken == 1);
        anything = anything || taken == 1;
    }
    if (!anything) {
        return;
    }
    // A step that changed only the dimension through setText, or the direction, has triggered no
    // signal that empties undone_.
    undone_.clear();
    done_.push_back(std::move(step));
    if (done_.size() > kMostSteps) {
        done_.erase(done_.begin());
    }
}

void WindowHistory::Cancel() {
    begun_.reset();
}

bool WindowHistory::Undo() {
    if (done_.empty() || !Matches(done_.back().after)) {
        return false;
    }
    Restore(done_.back(), false);
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    return true;
}

bool WindowHistory::Redo() {
    if (undone_.empty() || !Matches(undone_.back().before)) {
        return false;
    }
    const Step& step = undone_.back();
    // Checked for each changed box before any is touched, so a refused Redo leaves no
    // half-restored step.
    for (qsizetype i = 0; i < boxes_.size(); ++i) {
        if (step.changed[static_cast<std::size_t>(i)] &&
            !boxes_[i]->document()->isRedoAvailable()) {
            return false;
        }
    }
    Restore(step, true);
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

void WindowHistory::Restore(const Step& step, bool forward) {
    // During Redo, step refers into undone_; the flag keeps a signal from clearing that vector
    // under it.
    restoring_ = true;
    for (qsizetype i = 0; i < boxes_.size(); ++i) {
        if (step.changed[static_cast<std::size_t>(i)]) {
            forward ? boxes_[i]->redo() : boxes_[i]->undo();
        }
    }
    const State& state = forward ? step.after : step.before;
    // setText drops the field's own undo history and moves the cursor, so equal text is left
    // alone.
    if (dimension_->text() != state.dimension) {
        dimension_->setText(state.dimension);
    }
    writeDirection_(state.direction);
    restoring_ = false;
}
