#include "ui/info/about_wnd.h"

#include "shell/pictures.h"
#include "ui/main/control_wnd.h"
#include "ui/window_look.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

QPointer<AboutWnd> AboutWnd::instance_;

AboutWnd* AboutWnd::instance() {
    if (instance_.isNull()) {
        instance_ = new AboutWnd();
        instance_->show();
    }
    return instance_.data();
}

AboutWnd::AboutWnd() {
    setObjectName(QStringLiteral("AboutWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    // No title. Qt puts the application's name into a title left empty, so the title is a blank;
    // screen readers get a name of their own.
    setWindowTitle(QStringLiteral(" "));
    setAccessibleName(QStringLiteral("About Zenthra"));
    resize(500, 325);
    setMinimumSize(64, 64);
    SetBackground(this, kPink);

    StaticText2 = MakeLabel(this, "StaticText2", "\u00A9 2020\u20132026 The Zenthra Authors",
                            {77, 310, 346, 15});
    StaticText2->setAlignment(Qt::AlignCenter);
    StaticText2->setFont(InterfaceFont(9, false));
    SetPlainColours(StaticText2, kPink, Qt::black);

    Canvas1 = MakeCanvas(this, "Canvas1", {77, 153, 346, 69});
    ShowPicture(Canvas1, Zenthra270());
    Canvas3 = MakeCanvas(this, "Canvas3", {197, 53, 102, 103});
    ShowPicture(Canvas3, icon75());

    // One shot, from the moment the window is built; a later showing does not re-arm it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kHandOverMs);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &AboutWnd::Timer1_Action);
    Timer1->start();

    // Opened again from the menu: where the person looks. At start-up the desktop places it.
    if (const ControlWnd* main = ControlWnd::existing()) {
        CentreOn(main);
    }
}

void AboutWnd::CentreOn(const QWidget* window) {
    move(window->frameGeometry().center() - frameGeometry().center() + pos());
}

void AboutWnd::Timer1_Action() {
    hide();
    BringToFront(ControlWnd::instance());
}

void AboutWnd::mousePressEvent(QMouseEvent* event) {
    Timer1_Action();
    QWidget::mousePressEvent(event);
}

void AboutWnd::keyPressEvent(QKeyEvent* event) {
    Timer1_Action();
    QWidget::keyPressEvent(event);
}

void AboutWnd::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closed before it ever handed over: no main window exists and none would ever open.
    if (ControlWnd::existing() == nullptr) {
        QApplication::exit(0);
    }
}
