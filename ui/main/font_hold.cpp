#include "ui/main/font_hold.h"

#include <QFontDatabase>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

QFont FontHold::DataFont() {
    static const QFont font = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Monaco"))) {
            return QFont(QStringLiteral("Monaco"), 10);
        }
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(10);
        return fixed;
    }();
    return font;
}

FontHold::FontHold(QTextEdit* box) : QObject(box), box_(box) {
    box_->setFont(DataFont());
    box_->document()->setDefaultFont(DataFont());
    connect(box_->document(), &QTextDocument::contentsChange, this,
            [this](int position, int /*charsRemoved*/, int charsAdded) {
                Apply(position, charsAdded);
            });
}

void FontHold::Apply(int position, int charsAdded) {
    if (applying_ || charsAdded <= 0) {
        return; // our own formatting change, or a deletion
    }
    applying_ = true;
    QTextCursor cursor(box_->document());
    cursor.setPosition(position);
    cursor.setPosition(std::min(position + charsAdded, box_->document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFont(DataFont());
    cursor.setCharFormat(format); // replaces pasted fonts, sizes, colours and styles
    // Text typed next continues in the held font too.
    QTextCursor typing = box_->textCursor();
    if (typing.charFormat().font() != DataFont()) {
        typing.setCharFormat(format);
        box_->setTextCursor(typing);
    }
    applying_ = false;
}
