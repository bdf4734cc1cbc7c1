#pragma once

#include "shell/menu_window.h"

#include <QMainWindow>
#include <QPointer>
#include <zenthra/engine.h>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class DataBox;

// The main window: dimension, direction, the three data boxes and Calculate.
class ControlWnd : public QMainWindow, public MenuWindow {
    Q_OBJECT

public:
    // The one main window, built (and shown) on the first call; the same window afterwards, until
    // it is closed.
    static ControlWnd* instance();
    // The main window if it has been built and is still open, without building it.
    static ControlWnd* existing();

    // Controls, named as the program and its tests know them.
    QLabel* Canvas1 = nullptr;
    QPushButton* CalcBtn = nullptr;
    QPushButton* ClearSDBtn = nullptr;
    QPushButton* InfoBtn = nullptr;
    DataBox* corrFld = nullptr;
    DataBox* covFld = nullptr;
    QLabel* Canvas3 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* dimFld = nullptr;
    DataBox* scratchFld = nullptr;
    QLabel* Canvas4 = nullptr;
    QLabel* Canvas5 = nullptr;
    DataBox* sdFld = nullptr;
    QLabel* Canvas6 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QWidget* Line1 = nullptr;
    QWidget* Line2 = nullptr;
    QWidget* Line3 = nullptr;
    QWidget* Line4 = nullptr;
    QPushButton* ClearCorrBtn = nullptr;
    QPushButton* ClearCovBtn = nullptr;
    QLabel* Label1 = nullptr;

    void CalcBtn_Action();
    void ClearCorrBtn_Action();
    void ClearCovBtn_Action();
    void ClearSDBtn_Action();
    void InfoBtn_Action();
    void RadioButton1_Action();
    void RadioButton2_Action();

    // Menu handlers, registered under the items' names. Each reports the command handled.
    bool FileQuit_Action();  // File, Exit: ends the program with exit code 0
    bool InfoItem_Action();  // Window, Info: the help window, in front
    bool AboutItem_Action(); // File, About Zenthra: the About window, in front
    // Edit, Nearest valid matrix: the box the direction converts from replaced by the nearest
    // valid matrix (first within the rounding of its printed values), as one step of its undo
    // history, then converted, with a note under the result on what changed.
    bool EditNearest_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ControlWnd();

    void BuildControls(QWidget* content);
    void DescribeControls();
    void SetFocusOrder();
    // The steps every Clear button ends with: dimension and deviations emptied, focus to the
    // dimension, no direction.
    void ClearCommon();
    // What Calculate is given: the direction and the boxes' texts.
    [[nodiscard]] zenthra::ConversionRequest Request() const;
    // Calculate, with `extraNote` (if any) as the last note under the result.
    void Calculate(const std::string& extraNote);
    // Says which box holds the text that could not be read, and goes there.
    void ShowUnreadable(const zenthra::UnreadableInput& error);
    void UnselectDirection();

    static QPointer<ControlWnd> instance_;
};
