/*
 * Gives a box the shared data font and checks it again after each change of its document, setting
 * it only when it differs.
 */
#include "ui/main/font_hold.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

QFont FontHold::DataFont() {
    // Chosen once, at the first call, which needs the application object to exist.
    static const QFont font = [] {
        QFont data = QFontDatabase::families().contains(QStringLiteral("Monaco"))
                         ? QFont(QStringLiteral("Monaco"))
                         : QFontDatabase::systemFont(QFontDatabase::FixedFont);
        data.setPixelSize(10);
        return data;
    }();
    return font;
}

FontHold::FontHold(QPlainTextEdit* box) : QObject(box) {
    box->setFont(DataFont());
    connect(box->document(), &QTextDocument::contentsChanged, this, [box] {
        if (box->font() != DataFont()) {
            box->setFont(DataFont());
        }
    });
}
