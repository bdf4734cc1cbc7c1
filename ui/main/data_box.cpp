#include "ui/main/data_box.h"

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

QString PlainTextOf(const QMimeData& source) {
    if (source.hasHtml()) {
        // A spreadsheet's plain text has its cells as shown: rounded, and 0,452 in some locales.
        if (QString values = TextOfCellValues(source.html()); !values.isEmpty()) {
            return values;
        }
    }
    if (source.hasText() && !source.text().isEmpty()) {
        return source.text();
    }
    if (source.hasHtml()) {
        return TextOfHtml(source.html());
    }
    return {};
}

bool DataBox::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && (source->hasText() || source->hasHtml());
}

void DataBox::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr) {
        return;
    }
    QMimeData plain;
    plain.setText(PlainTextOf(*source));
    QPlainTextEdit::insertFromMimeData(&plain); // one undo step, read-only respected
}

QMimeData* DataBox::createMimeDataFromSelection() const {
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    auto* mime = new QMimeData();
    mime->setText(text);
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
