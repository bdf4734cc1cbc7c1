#include "shell/zenthra_app.h"
#include "ui/info/about_wnd.h"

int main(int argc, char** argv) {
    Zenthra app(argc, argv);
    AboutWnd::instance(); // the opening screen; it hands over to the main window
    return Zenthra::exec();
}
