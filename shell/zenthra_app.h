#pragma once

#include <QApplication>
#include <QString>
#include <zenthra/version.h>

#include <exception>

// The application object. Besides its version data it handles an error that escapes an event
// handler (the matrix library's error on unreadable text): the error is shown in a message box
// and the program goes on.
class Zenthra : public QApplication {
    Q_OBJECT

public:
    static constexpr int MajorVersion = ZENTHRA_VERSION_MAJOR;
    static constexpr int MinorVersion = ZENTHRA_VERSION_MINOR;
    static constexpr int BugVersion = ZENTHRA_VERSION_PATCH;
    static constexpr int NonReleaseVersion = ZENTHRA_VERSION_TWEAK;
    static constexpr int StageCode = 3; // final release
    static constexpr const char* ShortVersion = ZENTHRA_VERSION_SHORT;
    static constexpr const char* PackageInfo = "Zenthra";
    static constexpr const char* LongVersion = ZENTHRA_LONG_VERSION;

    Zenthra(int& argc, char** argv);
    ~Zenthra() override;
    Zenthra(const Zenthra&) = delete;
    Zenthra& operator=(const Zenthra&) = delete;

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an error that nothing else handled, with its text, in a message box.
    static void ReportUnhandled(const std::exception_ptr& error);

    // Shows one warning box, titled with the program's name, modal to `parent` (or the
    // application when there is none), and returns when the user has closed it.
    static void ShowMessage(QWidget* parent, const QString& text);
};

// Runs an event handler so that an error escaping it is reported at once, without unwinding
// through the toolkit's event delivery (which is not built for exceptions).
template <typename Handler>
void RunGuarded(Handler&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        Zenthra::ReportUnhandled(std::current_exception());
    }
}
