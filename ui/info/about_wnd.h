#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

// The opening screen, and the About box later on. After four seconds, or at the first mouse or
// key press in it, it hides itself and brings up the main window.
class AboutWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHandOverMs = 4000;

    // The one About window, built (and shown) on the first call; the same window afterwards,
    // hidden or not, until it is closed.
    static AboutWnd* instance();

    QLabel* StaticText2 = nullptr;
    QLabel* Canvas1 = nullptr;
    QLabel* Canvas3 = nullptr;
    QTimer* Timer1 = nullptr;

    // Hides this window and shows the main window, building it the first time.
    void Timer1_Action();

    // Places this window centred on another (the main window, from which the menu opens it).
    void CentreOn(const QWidget* window);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    AboutWnd();

    static QPointer<AboutWnd> instance_;
};
