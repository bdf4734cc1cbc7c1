/*
 * Turns pasted or dropped data into plain matrix text on the way in, and offers the selection as
 * text, HTML, tab-separated values and Gnumeric cells on the way out. Incoming data goes through
 * PlainTextOf, which prefers a spreadsheet's stored values to its shown ones or refuses the paste;
 * the base class then inserts bare text between the signals AboutToPaste and Pasted. Key presses
 * are tested for access keys and redo before the base class sees them.
 */
#include "ui/main/data_box.h"

#include "ui/main/cell_values.h"
#include "ui/main/key_roles.h"
#include "ui/main/table_text.h"
#include "ui/window_look.h"

#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

DataBox::DataBox(QWidget* parent, const char* name, QRect geometry, Options options)
    : QPlainTextEdit(parent) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    setTabChangesFocus(!options.tabTypesTab);
    if (options.horizontalScroll) {
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WordWrap); // a value is never broken in the middle
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetPlainColours(this, Qt::white, Qt::black);
    // Without the focus the selection is drawn in the inactive colours: make them the box's own.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(colours);
}

void DataBox::ReplaceText(const QString& text) {
    // Edited through a cursor because setPlainText would clear the undo history; the edit block
    // makes the removal and the insertion one undo step.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text, QTextCharFormat()); // plain: the box's own font, nothing of the old
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

void DataBox::keyPressEvent(QKeyEvent* event) {
    if (IsAltTyping(*event)) {
        event->ignore(); // an access key that no control has: nothing to type
        return;
    }
    if (IsRedoKey(*event) && !isReadOnly()) {
        redo();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Tries Gnumeric's cells, then the HTML, then the plain text; a form without any value falls
// through to the next. A cell that holds 0.4523 but shows 0.45 thus comes in as 0.4523 when the
// copy carries its value. For the box's own copy the plain text wins, since it is the selection
// itself, line by line.
std::optional<QString> PlainTextOf(const QMimeData& source) {
    // Fetched once: each call may ask the program that copied for it again.
    const QString html = source.hasHtml() ? source.html() : QString();
    const bool own = IsOwnCopy(html);
    // A spreadsheet's plain text has its cells as shown: rounded, and 0,452 in some locales.
    if (!own && source.hasFormat(QLatin1String(kGnumericCellsType))) {
        const CellsRead cells = TextOfGnumericCells(source.data(kGnumericCellsType));
        if (cells.beyondLimit) {
            return std::nullopt;
        }
        if (cells.anyValue) {
            return cells.text;
        }
    }
    CellsRead cells;
    if (!html.isEmpty()) {
        // Read for the box's own copy too: its text is the fallback when the source offers no
        // plain text, and the limit applies to it as well.
        cells = TextOfCellValues(html);
        if (cells.beyondLimit) {
            return std::nullopt;
        }
        if (cells.anyValue && !own) {
            return cells.text;
        }
    }
    QString text = source.hasText() ? source.text() : QString();
    if (text.isEmpty()) {
        text = cells.text; // the HTML's, as its cells show
    }
    if (IsBeyondPasteLimit(text)) {
        return std::nullopt;
    }
    return text;
}

bool DataBox::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && (source->hasText() || source->hasHtml());
}

void DataBox::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr) {
        return;
    }
    // Every early return comes before AboutToPaste, so that signal is sent only when there is text
    // to insert. A paste over the limit is reported even by a read-only box.
    const std::optional<QString> text = PlainTextOf(*source);
    if (!text) {
        emit PasteRefused();
        return;
    }
    if (text->isEmpty() || isReadOnly()) {
        return;
    }
    QMimeData plain;
    plain.setText(*text);
    emit AboutToPaste();
    QPlainTextEdit::insertFromMimeData(&plain); // one undo step
    emit Pasted();
}

QMimeData* DataBox::createMimeDataFromSelection() const {
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    auto* mime = new QMimeData();
    mime->setText(text);
    // TableCells drops blank lines and splits a line only when all its parts look like numbers:
    // "1.00 .45" gives two cells, "Note: x" one. The plain text above keeps the lines as selected.
    const QList<QStringList> cells = TableCells(text);
    mime->setHtml(HtmlTable(cells));
    mime->setData(QStringLiteral("text/tab-separated-values"), TabSeparated(cells).toUtf8());
    mime->setData(QLatin1String(kGnumericCellsType), GnumericCells(cells));
    return mime;
}

void DataBox::focusInEvent(QFocusEvent* event) {
    if (focusRing_.isNull()) {
        focusRing_ = new QFocusFrame(this);
        QPalette ring = focusRing_->palette();
        // The application's highlight colour, because the constructor changed the box's own
        // palette.
        ring.setColor(QPalette::WindowText,
                      QApplication::palette().color(QPalette::Active, QPalette::Highlight));
        focusRing_->setPalette(ring);
    }
    focusRing_->setWidget(this);
    QPlainTextEdit::focusInEvent(event);
}

void DataBox::focusOutEvent(QFocusEvent* event) {
    if (!focusRing_.isNull()) {
        focusRing_->setWidget(nullptr);
    }
    QPlainTextEdit::focusOutEvent(event);
}
