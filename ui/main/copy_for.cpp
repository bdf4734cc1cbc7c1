// Edit, Copy for: the last result in the forms structural equation and factor analysis programs
// read (lavaan, Mplus, LISREL, SPSS and PSPP, a lower triangle), as zenthra-cli --format writes
// them.
#include "shell/zenthra_app.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>

#include <limits>
#include <string>

bool ControlWnd::CopyFor_Action(zenthra::ExportFormat format, bool commands) {
    if (!lastResult_ || lastResult_->box->toPlainText() != lastResult_->shown) {
        Zenthra::ShowMessage(this, QStringLiteral("Copy for takes the result of the last "
                                                  "calculation, with every digit: press "
                                                  "Calculate first."));
        return true;
    }
    zenthra::ExportMatrix matrix = lastResult_->matrix;
    if (zenthra::TakesSampleSize(format)) {
        if (!sampleSize_) {
            bool given = false;
            const int size = QInputDialog::getInt(
                this, QStringLiteral("Zenthra"),
                QStringLiteral("Sample size (the number of cases the matrix comes from):"), 100, 1,
                std::numeric_limits<int>::max(), 1, &given);
            if (!given) {
                return true; // nothing copied
            }
            sampleSize_ = size;
        }
        matrix.sampleSize = sampleSize_;
    }
    const zenthra::ExportText exported = zenthra::Export(matrix, format);
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(commands ? exported.syntax : exported.text));
    // Names the program cannot take were changed: the person should know which.
    for (const std::string& note : exported.notes) {
        if (note.starts_with("names written")) {
            Zenthra::ShowMessage(this, QStringLiteral("Copied; ") + QString::fromStdString(note));
        }
    }
    return true;
}
