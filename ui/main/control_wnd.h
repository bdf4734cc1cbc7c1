#pragma once

#include "shell/menu_window.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <zenthra/engine.h>
#include <zenthra/export.h>

#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class DataBox;
class WindowHistory;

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
    // valid matrix (first within the rounding of its printed values), one step of the
    // window's history with its conversion, with a note under the result on what changed.
    bool EditNearest_Action();
    // Edit, Undo (Ctrl+Z from any control): takes back the last result, Clear or paste that
    // filled in the dimension, whole, when it is the last thing done; else the focused box's own.
    bool EditUndo_Action();
    // Ctrl+Y or Ctrl+Shift+Z from any control: the same forward.
    void Redo_Action();
    // Edit, Copy for: the last result (and, for correlations, the deviations it used) on the
    // clipboard in the form `format` writes, every digit kept, as zenthra-cli --format writes it;
    // `commands`: the Mplus commands that read it instead. Asks the sample size the first time a
    // form has a place for it. Only while the result box shows what Calculate wrote.
    bool CopyFor_Action(zenthra::ExportFormat format, bool commands = false);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // A paste into a matrix box when the dimension is empty: the dimension the pasted table
    // shows, where its rows and columns agree, as one step with the paste.
    void DimensionFromPaste(DataBox* box);
    // The size of the matrix the text holds, read as the box's matrix is read; 0 when the text
    // holds no square matrix of 2 to 100 rows.
    [[nodiscard]] int MatrixSizeOf(const DataBox* box) const;

    WindowHistory* history_ = nullptr;
    // The last result as computed, and the text its box was given, to tell whether it still shows.
    struct LastResult {
        zenthra::ExportMatrix matrix;
        DataBox* box = nullptr;
        QString shown;
    };
    std::optional<LastResult> lastResult_;
    std::optional<std::int64_t> sampleSize_; // asked once, forgotten by a Clear

    static QPointer<ControlWnd> instance_;
};
