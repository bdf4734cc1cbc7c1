#pragma once

#include <QApplication>
#include <QString>

// The application object. Besides its version data it is the last stop of an error that escapes
// an event handler (the matrix library's error on unreadable text): the error is shown in a
// message box and the program goes on.
class Zenthra : public QApplication {
    Q_OBJECT

public:
    static constexpr int MajorVersion = 2;
    static constexpr int MinorVersion = 0;
    static constexpr int BugVersion = 0;
    static constexpr int NonReleaseVersion = 0;
    static constexpr int StageCode = 3; // final release
    static constexpr const char* ShortVersion = "2.0";
    static constexpr const char* PackageInfo = "Zenthra";
    static constexpr const char* LongVersion = "Zenthra 2.0, (c) 2020-2026 The Zenthra Authors";

    Zenthra(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows one warning box, titled with the program's name, modal to `parent` (or the
    // application when there is none), and returns when the user has closed it.
    static void ShowMessage(QWidget* parent, const QString& text);
};
