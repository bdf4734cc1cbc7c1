#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// What the menu bar asks of a window in front: the handler it registered under an item's name.
// Windows with the menu bar implement it (MenuWindow); the menu bar knows no more of them.
class MenuHandlers {
public:
    // Returns whether it handled the command.
    using Handler = std::function<bool()>;

    // The handler registered under the name, or nullptr.
    [[nodiscard]] virtual const Handler* FindMenuHandler(const QString& itemName) const = 0;

protected:
    MenuHandlers() = default;
    ~MenuHandlers() = default;
    MenuHandlers(const MenuHandlers&) = default;
    MenuHandlers& operator=(const MenuHandlers&) = default;
};

// The one menu bar of the program: File, Edit (with its submenu "Copy for") and "Window". Its menus
// and items are built once and shared by every window that shows a menu bar (Qt lets one action sit
// in several widgets). A chosen item goes to the handler that the front window registered under the
// item's name; an Edit item nobody handles goes to the focused text box; otherwise the item's
// default runs (the quit item quits with exit code 0, the others do nothing).
class MenuBar1 {
public:
    enum class Kind { Menu, Plain, Separator, Quit, About };

    // The one instance, built on the first call (an application object must exist).
    static MenuBar1* instance();
    // Ends the instance; the application object calls this before it goes.
    static void Release();

    ~MenuBar1();
    MenuBar1(const MenuBar1&) = delete;
    MenuBar1& operator=(const MenuBar1&) = delete;

    // Puts the three menus into a window's menu bar.
    void InstallIn(QMenuBar* bar) const;

    // The menus, in their order.
    [[nodiscard]] QList<QAction*> menus() const;
    // The menu or item of that name, or nullptr.
    [[nodiscard]] QAction* Find(const QString& name) const;
    // The menu or item of that name among these menus and their items, or nullptr.
    [[nodiscard]] static QAction* FindIn(const QList<QAction*>& menus, const QString& name);
    [[nodiscard]] static Kind KindOf(const QAction* item);

    // Runs the item's command as if it were chosen; returns whether anything handled it.
    bool Dispatch(const QString& itemName) const;

private:
    MenuBar1();

    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Window
    void AddMenu(const char* name, const char* caption);
    // A menu inside another, whose items are added by its name as a menu's are.
    void AddSubmenu(const char* menuName, const char* name, const char* caption);
    [[nodiscard]] QMenu* MenuNamed(const char* name) const;
    void AddItem(const char* menuName, const char* name, Kind kind, const char* caption,
                 const char* commandKey);

    std::vector<std::unique_ptr<QMenu>> menus_;
    std::vector<QMenu*> submenus_; // each owned by the menu it is in
    // Only on macOS does a menu bar belong to the application rather than to its windows.
    std::unique_ptr<QMenuBar> applicationBar_;
};
