#pragma once

#include "app/module1.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <cstdint>

// Answers every message box that opens while it lives, and keeps their texts, so a test can say
// which messages it expected (and that there were no others).
class MessageCatcher {
public:
    MessageCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        timer_.start();
    }

    QStringList texts;

private:
    QTimer timer_;
};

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

// A main() that runs the tests inside the program's own application object. The application is
// also given one of Qt's own options, which the program must ignore.
#define ZENTHRA_QT_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char** argv) {                                                              \
        char reverse[] = "-reverse";                                                               \
        char* programArgs[] = {argv[0], reverse, nullptr};                                         \
        int programArgc = 2;                                                                       \
        Zenthra app(programArgc, programArgs);                                                     \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
