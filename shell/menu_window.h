#pragma once

#include "shell/menu_bar1.h"

#include <QString>

#include <map>

class QAction;
class QMainWindow;
class QMenuBar;

// What a window with the shared menu bar adds to itself: the menu handlers it registers under
// the items' names, and read-only accessors for the items of its own menu bar.
class MenuWindow : public MenuHandlers {
public:
    explicit MenuWindow(QMainWindow* window) : window_(window) {}
    virtual ~MenuWindow() = default;
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    void AddMenuHandler(const QString& itemName, Handler handler);
    [[nodiscard]] const Handler* FindMenuHandler(const QString& itemName) const override;

    // The item of that name anywhere in this window's menu bar, or nullptr.
    [[nodiscard]] QAction* MenuItem(const QString& itemName) const;

    [[nodiscard]] QAction* FileMenu() const { return MenuItem(QStringLiteral("FileMenu")); }
    [[nodiscard]] QAction* FileQuit() const { return MenuItem(QStringLiteral("FileQuit")); }
    [[nodiscard]] QAction* AboutItem() const { return MenuItem(QStringLiteral("AboutItem")); }
    [[nodiscard]] QAction* EditMenu() const { return MenuItem(QStringLiteral("EditMenu")); }
    [[nodiscard]] QAction* EditUndo() const { return MenuItem(QStringLiteral("EditUndo")); }
    [[nodiscard]] QAction* UntitledMenu1() const {
        return MenuItem(QStringLiteral("UntitledMenu1"));
    }
    [[nodiscard]] QAction* EditCut() const { return MenuItem(QStringLiteral("EditCut")); }
    [[nodiscard]] QAction* EditCopy() const { return MenuItem(QStringLiteral("EditCopy")); }
    [[nodiscard]] QAction* EditPaste() const { return MenuItem(QStringLiteral("EditPaste")); }
    [[nodiscard]] QAction* EditClear() const { return MenuItem(QStringLiteral("EditClear")); }
    [[nodiscard]] QAction* UntitledMenu0() const {
        return MenuItem(QStringLiteral("UntitledMenu0"));
    }
    [[nodiscard]] QAction* EditSelectAll() const {
        return MenuItem(QStringLiteral("EditSelectAll"));
    }
    [[nodiscard]] QAction* UntitledMenu2() const {
        return MenuItem(QStringLiteral("UntitledMenu2"));
    }
    [[nodiscard]] QAction* EditNearest() const { return MenuItem(QStringLiteral("EditNearest")); }
    [[nodiscard]] QAction* InfoMenu() const { return MenuItem(QStringLiteral("InfoMenu")); }
    [[nodiscard]] QAction* ControlItem() const { return MenuItem(QStringLiteral("ControlItem")); }
    [[nodiscard]] QAction* InfoItem() const { return MenuItem(QStringLiteral("InfoItem")); }

    // Opens the bar's first menu with no item chosen, as F10 does.
    static void OpenFirstMenu(QMenuBar* bar);

protected:
    // Gives the window its own menu bar holding the shared menus, and F10 to open it.
    void InstallMenuBar();

private:
    QMainWindow* window_;
    std::map<QString, Handler> handlers_;
};
