#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>

#include <optional>

class QFocusFrame;
class QMimeData;

// A box of matrix text: plain text in one font, with the undo history of any text box. Paste and
// drop take the clipboard's plain text (a spreadsheet's tab-separated cells), never its styles;
// copy and drag also offer the selection as a table, so a spreadsheet pastes a result as cells,
// numbers as numbers whatever the spreadsheet's locale.
// The selection shows only while the box has the focus, and a focus ring shows which box has it.
// Alt with a letter is an access key here too, never typing; Ctrl+Y and Ctrl+Shift+Z redo.
class DataBox : public QPlainTextEdit {
    Q_OBJECT

public:
    struct Options {
        bool tabTypesTab = false;      // else Tab moves the focus
        bool horizontalScroll = false; // else long lines wrap, at blanks only
    };

    DataBox(QWidget* parent, const char* name, QRect geometry, Options options);

    // Puts the text in place of the box's own as one step of its undo history: Undo brings back
    // what was there, Redo the text again. The cursor and the view go to the start.
    void ReplaceText(const QString& text);

signals:
    // A paste or a drop is about to put text into the box, and has put it (as one step of its
    // undo history).
    void AboutToPaste();
    void Pasted();
    // A paste or a drop held far more than any table the window converts, and changed nothing.
    void PasteRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<QFocusFrame> focusRing_;
};

// The text a data box takes from a clipboard or a drop: a spreadsheet's cells as the values they
// carry (Gnumeric's own cells, LibreOffice's HTML) when they do, else the plain text when there is
// one, else the text of the HTML with its tables as tab-separated rows; empty when none is there.
// Nothing when the copy holds more than a paste may (kMostLinesPasted, kMostValuesPasted).
[[nodiscard]] std::optional<QString> PlainTextOf(const QMimeData& source);
