#include "ui/info/help_wnd.h"

#include "ui/info/help_text.h"
#include "ui/main/control_wnd.h"
#include "ui/window_look.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

QPointer<helpWnd> helpWnd::instance_;

helpWnd* helpWnd::instance() {
    if (instance_.isNull()) {
        instance_ = new helpWnd();
        instance_->show();
    }
    return instance_.data();
}

helpWnd* helpWnd::existing() {
    return instance_.data();
}

helpWnd::helpWnd() : MenuWindow(this) {
    setObjectName(QStringLiteral("helpWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    InstallMenuBar();
    AddMenuHandler(QStringLiteral("ControlItem"), [this] { return ControlItem_Action(); });

    setWindowTitle(QStringLiteral("Info"));
    SetDocumentWindow(this);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    setCentralWidget(content_);
    content_->installEventFilter(this); // the text area follows the content area's size

    EditField1 = new QTextEdit(content_);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    // Read-only, but its text can be selected and copied, with the mouse or the keyboard.
    EditField1->setReadOnly(true);
    EditField1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    EditField1->setAcceptRichText(true);
    EditField1->setTabChangesFocus(true);
    EditField1->setLineWrapMode(QTextEdit::WidgetWidth);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetPlainColours(EditField1, Qt::white, Qt::black);
    // The selection shows only while the text area has the focus.
    QPalette palette = EditField1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    EditField1->setPalette(palette);
    QFont font = QApplication::font(); // the system font
    font.setPointSize(12);
    EditField1->setFont(font); // also the document's default font
    EditField1->setPlainText(FromCrLfText(HelpText()));
    EditField1_Open();
    // Undo must not take the help text or its bold title away.
    EditField1->document()->clearUndoRedoStacks();

    // Escape and Ctrl+W close it, as they close a document window (and the desktop's own close
    // keys, Ctrl+F4 on Windows).
    QList<QKeySequence> closeKeys = {QKeySequence(Qt::Key_Escape),
                                     QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close)) {
        if (!closeKeys.contains(key)) {
            closeKeys.append(key);
        }
    }
    auto* closing = new QShortcut(this);
    closing->setKeys(closeKeys);
    connect(closing, &QShortcut::activated, this, &QWidget::close);

    // The content area is 550 by 500 below the menu bar, centred on the main window's screen.
    resize(kWidth, kHeight + menuBar()->sizeHint().height());
    PlaceTextArea();
    const ControlWnd* main = ControlWnd::existing();
    QScreen* screen = main != nullptr ? main->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void helpWnd::EditField1_Open() {
    QTextCursor cursor(EditField1->document());
    cursor.setPosition(0);
    cursor.setPosition(kHelpTitleLength, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
}

bool helpWnd::ControlItem_Action() {
    BringToFront(ControlWnd::instance());
    return true;
}

bool helpWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) {
        PlaceTextArea();
    }
    return QMainWindow::eventFilter(watched, event);
}

void helpWnd::PlaceTextArea() {
    // One pixel beyond the left and top edges, flush right, three pixels above the bottom.
    EditField1->setGeometry(-1, -1, content_->width() + 1, content_->height() - 2);
}
