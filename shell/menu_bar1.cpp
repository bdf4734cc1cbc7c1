/*
 * Builds one set of Qt menus and routes each chosen item by its object name. The constructor fills
 * the menus through AddMenu, AddSubmenu and AddItem, which look their parent up by name, so a menu
 * has to be added before its items. An item's triggered signal carries only its name to Dispatch,
 * which tries the front window's handler, then the focused text box for names beginning with
 * "Edit", then the quit default. Renaming an item therefore changes which handler or editing
 * command it reaches.
 */
#include "shell/menu_bar1.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Owns the instance until Release. Widgets need a living application object, and static
// destruction would come only after main has returned.
std::unique_ptr<MenuBar1> theMenuBar;

// Dynamic property that holds an item's Kind as an int; AddMenu, AddSubmenu and AddItem write it
// and KindOf reads it back.
const char* const kKindProperty = "zenthraMenuKind";

// The standard editing command of that item, in a text box of either kind.
template <typename Box>
bool RunOn(Box* box, const QString& name, void (*deleteSelection)(Box*)) {
    if (name == QLatin1String("EditUndo")) {
        box->undo();
    } else if (name == QLatin1String("EditCut")) {
        box->cut();
    } else if (name == QLatin1String("EditCopy")) {
        box->copy();
    } else if (name == QLatin1String("EditPaste")) {
        box->paste(); // a line edit's paste goes through its validator and length limit
    } else if (name == QLatin1String("EditClear")) {
        deleteSelection(box);
    } else if (name == QLatin1String("EditSelectAll")) {
        box->selectAll();
    } else {
        // EditNearest, for one, ends here: it passes Dispatch's prefix test but is no text box
        // command, so Dispatch goes on to the item's default.
        return false;
    }
    // True means that the name was recognised, not that text changed: EditCopy with nothing
    // selected still counts as handled.
    return true;
}

template <typename Box>
void DeleteSelection(Box* box) {
    // A text cursor edits the document directly, whatever the widget's read-only flag says, so the
    // flag has to be tested here.
    if (!box->isReadOnly()) {
        QTextCursor cursor = box->textCursor();
        cursor.removeSelectedText();
        box->setTextCursor(cursor);
    }
}

// The standard editing command of that item in the focused text box; false when there is none.
bool RunEditCommand(const QString& name, QWidget* focused) {
    // A null focused widget fails all three casts and gives false. QPlainTextEdit does not derive
    // from QTextEdit, hence its own branch.
    if (auto* box = qobject_cast<QTextEdit*>(focused)) {
        return RunOn<QTextEdit>(box, name, DeleteSelection<QTextEdit>);
    }
    if (auto* box = qobject_cast<QPlainTextEdit*>(focused)) {
        return RunOn<QPlainTextEdit>(box, name, DeleteSelection<QPlainTextEdit>);
    }
    if (auto* field = qobject_cast<QLineEdit*>(focused)) {
        return RunOn<QLineEdit>(field, name, [](QLineEdit* line) {
            if (line->hasSelectedText()) { // del() alone would take a character instead
                line->del();
            }
        });
    }
    return false;
}

} // namespace

MenuBar1* MenuBar1::instance() {
    if (!theMenuBar) {
        theMenuBar.reset(new MenuBar1());
    }
    return theMenuBar.get();
}

void MenuBar1::Release() {
    theMenuBar.reset();
}

MenuBar1::MenuBar1() {
    // The order of these calls is the order of the menus on every bar, since menus_ keeps it.
    Untitled0();
    Untitled1();
    Untitled2();
#ifdef Q_OS_MACOS
    applicationBar_ = std::make_unique<QMenuBar>(nullptr);
    InstallIn(applicationBar_.get());
#endif
}

// Defined here because the header only forward-declares QMenu and QMenuBar, and unique_ptr needs
// the complete types to delete them. Members end in reverse order, so applicationBar_ goes before
// the menus it shows.
MenuBar1::~MenuBar1() = default;

void MenuBar1::Untitled0() {
    AddMenu("FileMenu", "&File");
    AddItem("FileMenu", "FileQuit", Kind::Quit, "E&xit", "");
    AddItem("FileMenu", "AboutItem", Kind::About, "About Zenthra", "");
}

void MenuBar1::Untitled1() {
    AddMenu("EditMenu", "&Edit");
    AddItem("EditMenu", "EditUndo", Kind::Plain, "&Undo", "Ctrl+Z");
    AddItem("EditMenu", "UntitledMenu1", Kind::Separator, "-", "");
    AddItem("EditMenu", "EditCut", Kind::Plain, "Cu&t", "Ctrl+X");
    AddItem("EditMenu", "EditCopy", Kind::Plain, "&Copy", "Ctrl+C");
    AddItem("EditMenu", "EditPaste", Kind::Plain, "&Paste", "Ctrl+V");
    AddItem("EditMenu", "EditClear", Kind::Plain, "&Delete", "");
    AddItem("EditMenu", "UntitledMenu0", Kind::Separator, "-", "");
    AddItem("EditMenu", "EditSelectAll", Kind::Plain, "Select &All", "Ctrl+A");
    // The repair where the person is, for a matrix that a conversion notes as invalid.
    AddItem("EditMenu", "UntitledMenu2", Kind::Separator, "-", "");
    AddItem("EditMenu", "EditNearest", Kind::Plain, "&Nearest valid matrix", "Ctrl+Shift+N");
    // The result in the forms the programs that use it read, every digit kept.
    AddSubmenu("EditMenu", "CopyForMenu", "Copy &for");
    // These names begin with "CopyFor", not "Edit", so Dispatch never offers them to the focused
    // text box; only a window's handler can act on them.
    AddItem("CopyForMenu", "CopyForLavaan", Kind::Plain, "&lavaan (R)", "");
    AddItem("CopyForMenu", "CopyForMplus", Kind::Plain, "&Mplus data", "");
    AddItem("CopyForMenu", "CopyForMplusCommands", Kind::Plain, "Mplus &commands", "");
    AddItem("CopyForMenu", "CopyForLisrel", Kind::Plain, "L&ISREL", "");
    AddItem("CopyForMenu", "CopyForSpss", Kind::Plain, "&SPSS and PSPP", "");
    AddItem("CopyForMenu", "CopyForLower", Kind::Plain, "Lower &triangle", "");
}

void MenuBar1::Untitled2() {
    AddMenu("InfoMenu", "&Window"); // Alt+W opens it, and never types a "w" into a box
    AddItem("InfoMenu", "ControlItem", Kind::Plain, "Control", "");
    AddItem("InfoMenu", "InfoItem", Kind::Plain, "Info", "");
}

void MenuBar1::AddMenu(const char* name, const char* caption) {
    // Made without a parent, so the pointer kept in menus_ is its only owner.
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QString::fromLatin1(name));
    QAction* item = menu->menuAction();
    // The menu and its action carry the same name: MenuNamed compares the menu's, FindIn the
    // action's.
    item->setObjectName(QString::fromLatin1(name));
    item->setProperty(kKindProperty, static_cast<int>(Kind::Menu));
    item->setText(QString::fromLatin1(caption));
    item->setVisible(true);
    menus_.push_back(std::move(menu));
}

QMenu* MenuBar1::MenuNamed(const char* name) const {
    for (const auto& candidate : menus_) {
        if (candidate->objectName() == QLatin1String(name)) {
            return candidate.get();
        }
    }
    for (QMenu* candidate : submenus_) {
        if (candidate->objectName() == QLatin1String(name)) {
            return candidate;
        }
    }
    return nullptr;
}

void MenuBar1::AddSubmenu(const char* menuName, const char* name, const char* caption) {
    QMenu* menu = MenuNamed(menuName);
    Q_ASSERT(menu != nullptr);
    auto* submenu = new QMenu(menu); // the menu owns it
    submenu->setObjectName(QString::fromLatin1(name));
    submenu->setTitle(QString::fromLatin1(caption));
    QAction* item = submenu->menuAction();
    item->setObjectName(QString::fromLatin1(name));
    item->setProperty(kKindProperty, static_cast<int>(Kind::Menu));
    item->setVisible(true);
    menu->addMenu(submenu);
    // Listed so that MenuNamed finds it and AddItem can fill it like a top-level menu.
    submenus_.push_back(submenu);
}

void MenuBar1::AddItem(const char* menuName, const char* name, Kind kind, const char* caption,
                       const char* commandKey) {
    QMenu* menu = MenuNamed(menuName);
    Q_ASSERT(menu != nullptr);
    auto* item = new QAction(menu); // the menu owns its items
    item->setObjectName(QString::fromLatin1(name));
    item->setProperty(kKindProperty, static_cast<int>(kind));
    item->setVisible(true);
    if (kind == Kind::Separator) {
        item->setSeparator(true); // a "-" caption means a separator line; some styles draw a text
    } else {
        item->setText(QString::fromLatin1(caption));
        // An empty commandKey gives an empty key sequence, which means no shortcut.
        item->setShortcut(QKeySequence(QString::fromLatin1(commandKey)));
    }
    if (kind == Kind::Quit) {
        item->setMenuRole(QAction::QuitRole);
    } else if (kind == Kind::About) {
        item->setMenuRole(QAction::AboutRole); // macOS puts it in the application menu
    } else {
        item->setMenuRole(QAction::NoRole); // macOS must not move "About Zenthra"-like captions
    }
    const QString itemName = item->objectName();
    // The lambda holds its own copy of the name, and with the item as context the connection ends
    // with the item.
    QObject::connect(item, &QAction::triggered, item, [itemName] {
        if (theMenuBar) {
            theMenuBar->Dispatch(itemName);
        }
    });
    menu->addAction(item);
}

void MenuBar1::InstallIn(QMenuBar* bar) const {
    for (const auto& menu : menus_) {
        // addMenu does not take ownership, so several bars can show the same menus.
        bar->addMenu(menu.get());
    }
}

QList<QAction*> MenuBar1::menus() const {
    QList<QAction*> list;
    for (const auto& menu : menus_) {
        list.append(menu->menuAction());
    }
    return list;
}

QAction* MenuBar1::Find(const QString& name) const {
    return FindIn(menus(), name);
}

// Searches depth first and returns the first match. For "CopyForMplus" it passes FileMenu and its
// two items, enters EditMenu, goes down to CopyForMenu and matches that submenu's second item.
QAction* MenuBar1::FindIn(const QList<QAction*>& menus, const QString& name) {
    for (QAction* menu : menus) {
        if (menu->objectName() == name) {
            return menu;
        }
        if (menu->menu() != nullptr) {
            if (QAction* item = FindIn(menu->menu()->actions(), name)) {
                return item; // an item, or one of a submenu's
            }
        }
    }
    return nullptr;
}

MenuBar1::Kind MenuBar1::KindOf(const QAction* item) {
    // An action without the property reads as 0, which is Kind::Menu.
    return static_cast<Kind>(item->property(kKindProperty).toInt());
}

bool MenuBar1::Dispatch(const QString& itemName) const {
    QWidget* front = QApplication::activeWindow();
    // A cross-cast from QWidget to an unrelated base, which works on the window's run-time type;
    // it gives null when no window is active or the window is no MenuHandlers.
    if (const auto* window = dynamic_cast<const MenuHandlers*>(front)) {
        if (const MenuHandlers::Handler* handler = window->FindMenuHandler(itemName)) {
            // A handler that returns false declines the command, so EditCopy, for example, can
            // still reach the focused text box.
            if ((*handler)()) {
                return true;
            }
        }
    }
    if (itemName.startsWith(QLatin1String("Edit")) && front != nullptr &&
        RunEditCommand(itemName, front->focusWidget())) {
        return true;
    }
    const QAction* item = Find(itemName);
    if (item != nullptr && KindOf(item) == Kind::Quit) {
        // exit only tells the event loop to stop and then returns, so the line after it still
        // runs.
        QApplication::exit(0);
        return true;
    }
    return false; // a plain or About item that nothing handles does nothing
}
