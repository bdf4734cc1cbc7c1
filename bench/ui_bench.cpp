// Responsiveness of the main window with a 100 x 100 matrix in its boxes:
// `QT_QPA_PLATFORM=offscreen build/bin/ui_bench`. Figures only; nothing fails on a time.

#include "app/zenthra_app.h"
#include "ui/main/control_wnd.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <zenthra/engine.h>
#include <zenthra/number_text.h>

#include <random>

namespace {

QString MatrixText(int n) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> digits(-9999, 9999);
    std::string text;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            text += zenthra::FormatWithMask(i == j ? 1.0 : digits(random) / 10000.0,
                                            zenthra::NumberMask::Correlation);
            text += ' ';
        }
        text += '\n';
    }
    return QString::fromStdString(text);
}

void KeyInFullBox(benchmark::State& state) {
    ControlWnd* w = ControlWnd::instance();
    w->corrFld->setPlainText(MatrixText(100));
    w->corrFld->setFocus();
    w->corrFld->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        QTest::keyClick(w->corrFld, Qt::Key_7);
        QTest::keyClick(w->corrFld, Qt::Key_Backspace);
    }
    state.SetItemsProcessed(state.iterations() * 2); // keys
}
BENCHMARK(KeyInFullBox)->Unit(benchmark::kMillisecond);

void PasteMatrix(benchmark::State& state) {
    ControlWnd* w = ControlWnd::instance();
    QApplication::clipboard()->setText(MatrixText(100));
    for (auto _ : state) {
        w->corrFld->clear();
        w->corrFld->paste();
        QApplication::processEvents();
    }
}
BENCHMARK(PasteMatrix)->Unit(benchmark::kMillisecond);

void WriteResult(benchmark::State& state) {
    ControlWnd* w = ControlWnd::instance();
    std::string deviations;
    for (int i = 0; i < 100; ++i) {
        deviations += "2.5\n";
    }
    const zenthra::ConversionOutcome outcome = zenthra::RunConversion(
        {zenthra::kCorrToCov, "100", MatrixText(100).toStdString(), "", deviations});
    QString result = QString::fromStdString(outcome.resultText);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (auto _ : state) {
        w->covFld->setPlainText(result);
        QApplication::processEvents();
    }
}
BENCHMARK(WriteResult)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Zenthra app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
