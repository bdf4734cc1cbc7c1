#include "shell/menu_window.h"

#include "shell/menu_bar1.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

void MenuWindow::AddMenuHandler(const QString& itemName, Handler handler) {
    handlers_[itemName] = std::move(handler);
}

const MenuWindow::Handler* MenuWindow::FindMenuHandler(const QString& itemName) const {
    const auto found = handlers_.find(itemName);
    return found == handlers_.end() ? nullptr : &found->second;
}

QAction* MenuWindow::MenuItem(const QString& itemName) const {
    return MenuBar1::FindIn(window_->menuBar()->actions(), itemName);
}

void MenuWindow::InstallMenuBar() {
    auto* bar = new QMenuBar(window_);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    bar->setNativeMenuBar(false); // stays in the window, as on Windows
    MenuBar1::instance()->InstallIn(bar);
    window_->setMenuBar(bar);
}
