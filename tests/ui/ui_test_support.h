#pragma once

#include "shell/module1.h"
#include "ui/main/data_box.h"
#include "ui/main/font_hold.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTextBlock>
#include <QTimer>

#include <clocale>
#include <cstdint>

// Answers every message box that opens while it lives, and keeps their texts, so a test can say
// which messages it expected (and that there were no others).
class MessageCatcher {
public:
    // How many catchers live now: a message box that opens while none does is a fault.
    static int& Live() {
        static int live = 0;
        return live;
    }

    MessageCatcher() {
        ++Live();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        timer_.start();
    }
    ~MessageCatcher() { --Live(); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    QStringList texts;

private:
    QTimer timer_;
};

// Every character of the box is shown in the held data font: the box's own font, which no
// character overrides.
inline bool AllInDataFont(const DataBox* box) {
    if (box->font() != FontHold::DataFont() ||
        box->document()->defaultFont() != FontHold::DataFont()) {
        return false;
    }
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(QTextFormat::FontFamilies) ||
                format.hasProperty(QTextFormat::FontPointSize) ||
                format.hasProperty(QTextFormat::FontPixelSize) ||
                format.hasProperty(QTextFormat::FontWeight)) {
                return false;
            }
        }
    }
    return true;
}

// Puts the direction back as it was when the test ends.
class WhichGuard {
public:
    WhichGuard() : saved_(Module1::which) {}
    ~WhichGuard() { Module1::which = saved_; }
    WhichGuard(const WhichGuard&) = delete;
    WhichGuard& operator=(const WhichGuard&) = delete;

private:
    std::int64_t saved_;
};

// The window tests' common ground, whatever the environment of the runner: the offscreen
// platform and the C locale; and a message box that nobody expected ends the run at once, with
// its text, instead of waiting for the test's time-out.
inline void PrepareWindowTests() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(QLocale::c());
}

inline void WatchForUnexpectedMessages(QTimer& watch) {
    QObject::connect(&watch, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && MessageCatcher::Live() == 0) {
            qFatal("An unexpected message box is open: %s", qPrintable(box->text()));
        }
    });
    watch.start(200);
}

// A main() that runs the tests inside the program's own application object. The application is
// also given one of Qt's own options, which the program must ignore.
#define ZENTHRA_QT_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char** argv) {                                                              \
        PrepareWindowTests();                                                                      \
        char reverse[] = "-reverse";                                                               \
        char* programArgs[] = {argv[0], reverse, nullptr};                                         \
        int programArgc = 2;                                                                       \
        Zenthra app(programArgc, programArgs);                                                     \
        QTimer watch;                                                                              \
        WatchForUnexpectedMessages(watch);                                                         \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
