#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>

class QFocusFrame;
class QMimeData;

// A box of matrix text: plain text in one font, with the undo history of any text box. Paste and
// drop take the clipboard's plain text (a spreadsheet's tab-separated cells), never its styles;
// copy and drag also offer the selection as a table, so a spreadsheet pastes a result as cells,
// numbers as numbers whatever the spreadsheet's locale.
// The selection shows only while the box has the focus, and a focus ring shows which box has it.
class DataBox : public QPlainTextEdit {
    Q_OBJECT

public:
    struct Options {
        bool tabTypesTab = false;      // else Tab moves the focus
        bool horizontalScroll = false; // else long lines wrap, at blanks only
    };

    DataBox(QWidget* parent, const char* name, QRect geometry, Options options);

protected:
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<QFocusFrame> focusRing_;
};

// The text a data box takes from a clipboard or a drop: a spreadsheet's cells as the values they
// carry in its HTML when they do (TextOfCellValues), else the plain text when there is one, else
// the text of the HTML with its tables as tab-separated rows; empty when none is there.
[[nodiscard]] QString PlainTextOf(const QMimeData& source);
