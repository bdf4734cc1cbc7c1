#include "shell/menu_window.h"

#include "shell/menu_bar1.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

// A lone Alt, or Escape out of an open menu, leaves a menu of the bar chosen for the keyboard.
// Fusion marks a menu only while it is open, so nothing showed where the keys would go; the
// chosen one is drawn here as an open one. (Windows' own styles draw it.)
class ChosenMenuShown : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && widget != nullptr &&
            widget->hasFocus() && item->state.testFlag(State_Selected)) {
            QStyleOptionMenuItem chosen(*item);
            chosen.state |= State_Sunken;
            QProxyStyle::drawControl(element, &chosen, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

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
    // Windows' own styles draw the menu the keyboard chose; others (Fusion, on Linux and off
    // screen) are helped to.
    const QString styleName = QApplication::style()->name();
    if (styleName != QLatin1String("windows") && styleName != QLatin1String("windowsvista")) {
        auto* look = new ChosenMenuShown(QStyleFactory::create(styleName));
        look->setParent(bar); // a widget does not own its style
        bar->setStyle(look);
    }
    // F10 opens the menu bar, as on Windows and most Linux desktops. Qt's menu bar has no such
    // key (a lone Alt it has where the style asks for it, as Windows' does).
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window_);
    QObject::connect(f10, &QShortcut::activated, bar, [bar] { OpenFirstMenu(bar); });
}

void MenuWindow::OpenFirstMenu(QMenuBar* bar) {
    const QList<QAction*> menus = bar->actions();
    if (!menus.isEmpty() && bar->isVisible()) {
        // No item chosen yet: Return right after F10 must not run the first item (Exit).
        bar->setActiveAction(menus.front());
    }
}
