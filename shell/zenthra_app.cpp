#include "shell/zenthra_app.h"

#include "shell/menu_bar1.h"
#include "shell/pictures.h"

#include <QIcon>
#include <QMessageBox>

#include <exception>

namespace {

// Qt acts on options among the arguments it is given (-reverse, -style, -platform and more). The
// program takes no arguments and behaves the same with any, so Qt is given the program's name
// alone. (Tests still choose the platform through QT_QPA_PLATFORM.)
int& ProgramNameOnly(int argc) {
    static int count = 0;
    count = argc > 0 ? 1 : 0;
    return count;
}

} // namespace

Zenthra::Zenthra(int& argc, char** argv) : QApplication(ProgramNameOnly(argc), argv) {
    // No display name: Qt would add it to every window's title ("Info — Zenthra").
    setApplicationName(PackageInfo);
    setApplicationVersion(ShortVersion);
    setOrganizationName(ZENTHRA_MAKER);
    // The main window's close handler ends the program; closing a help or About window does not.
    setQuitOnLastWindowClosed(false);
    MenuBar1::instance(); // before any window, which all take their menus from it
    // The windows show the emblem as their icon. (On Windows, Qt would look for an icon resource of
    // its own name; the executable's icon is for Explorer and the taskbar.)
    if (const QPixmap emblem = icon75(); !emblem.isNull()) {
        setWindowIcon(QIcon(emblem));
    }
}

Zenthra::~Zenthra() {
    // Menus and pictures are widgets' and the window system's; they go before the application.
    MenuBar1::Release();
    pictures::Release();
}

bool Zenthra::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The last stop for a handler that was not run through RunGuarded.
        ReportUnhandled(std::current_exception());
    }
    return false;
}

void Zenthra::ReportUnhandled(const std::exception_ptr& error) {
    QString text = QStringLiteral("An unexpected error occurred.");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        text = QString::fromUtf8(known.what());
    } catch (...) {
    }
    ShowMessage(activeWindow(), text);
}

void Zenthra::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(PackageInfo), text, QMessageBox::Ok,
                    parent);
    box.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
}
