// Responsiveness of the main window with large matrices in its boxes:
// `build/bin/ui_bench` (offscreen unless QT_QPA_PLATFORM says otherwise). Every figure includes
// the repaint that shows the change. Figures only; nothing fails on a time.

#include "shell/zenthra_app.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <benchmark/benchmark.h>
#include <zenthra/engine.h>
#include <zenthra/number_text.h>

#include <cstdio>
#include <random>

namespace {

// An n x n correlation-like matrix as the boxes hold it, with `separator` between values.
QString MatrixText(int n, char separator = ' ') {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> digits(-9999, 9999);
    std::string text;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            text += zenthra::FormatWithMask(i == j ? 1.0 : digits(random) / 10000.0,
                                            zenthra::NumberMask::Correlation);
            text += separator;
        }
        text += '\n';
    }
    return QString::fromStdString(text);
}

// Lets the window paint what changed, as the event loop would before the next key.
void Repaint() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// Counts the paint events a widget receives, to show that the figures include the repaint.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

// A spreadsheet's copy: tab-separated cells beside an HTML table.
void PutSpreadsheetCopyOnClipboard(const QString& tsv) {
    auto* data = new QMimeData();
    data->setText(tsv);
    QString html = QStringLiteral("<table>");
    for (const QString& line : tsv.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        html += QStringLiteral("<tr><td>") + line.split(QLatin1Char('\t')).join("</td><td>") +
                QStringLiteral("</td></tr>");
    }
    data->setHtml(html + QStringLiteral("</table>"));
    QApplication::clipboard()->setMimeData(data);
}

void PasteInto(DataBox* box) {
    box->clear();
    box->paste();
    Repaint();
}

void KeyInFullBox(benchmark::State& state) {
    ControlWnd* w = ControlWnd::instance();
    w->corrFld->setPlainText(MatrixText(100));
    w->corrFld->setFocus();
    w->corrFld->moveCursor(QTextCursor::End);
    Repaint();
    auto* counter = new PaintCounter(w->corrFld->viewport());
    for (auto _ : state) {
        QTest::keyClick(w->corrFld, Qt::Key_7);
        Repaint();
        QTest::keyClick(w->corrFld, Qt::Key_Backspace);
        Repaint();
    }
    state.SetItemsProcessed(state.iterations() * 2); // keys
    state.counters["paints_per_key"] =
        static_cast<double>(counter->paints) / static_cast<double>(state.iterations() * 2);
    delete counter;
}
BENCHMARK(KeyInFullBox)->Unit(benchmark::kMillisecond);

void PasteSpreadsheetMatrix(benchmark::State& state) {
    ControlWnd* w = ControlWnd::instance();
    PutSpreadsheetCopyOnClipboard(MatrixText(static_cast<int>(state.range(0)), '\t'));
    state.SetBytesProcessed(0);
    for (auto _ : state) {
        PasteInto(w->corrFld);
    }
    state.counters["bytes"] = static_cast<double>(w->corrFld->toPlainText().toUtf8().size());
}
// 100 x 100 (about 80 kB) and 350 x 350 (about 1 MB).
BENCHMARK(PasteSpreadsheetMatrix)->Arg(100)->Arg(350)->Unit(benchmark::kMillisecond);

void WriteResult(benchmark::State& state) {
    ControlWnd* w = ControlWnd::instance();
    std::string deviations;
    for (int i = 0; i < 100; ++i) {
        deviations += "2.5\n";
    }
    zenthra::ConversionRequest request;
    request.which = zenthra::kCorrToCov;
    request.dimText = "100";
    request.corrText = MatrixText(100).toStdString();
    request.sdText = deviations;
    const zenthra::ConversionOutcome outcome = zenthra::RunConversion(request);
    QString result = QString::fromStdString(outcome.resultText);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (auto _ : state) {
        w->covFld->setPlainText(result);
        Repaint();
    }
}
BENCHMARK(WriteResult)->Unit(benchmark::kMillisecond);

// The first paste of the program's life, before any benchmark has warmed fonts and caches.
void PrintColdPaste() {
    ControlWnd* w = ControlWnd::instance();
    Repaint();
    PutSpreadsheetCopyOnClipboard(MatrixText(350, '\t'));
    QElapsedTimer timer;
    timer.start();
    PasteInto(w->corrFld);
    std::printf("Cold paste of a 350 x 350 spreadsheet copy (%lld bytes), with its repaint: "
                "%.1f ms\n",
                static_cast<long long>(w->corrFld->toPlainText().toUtf8().size()),
                static_cast<double>(timer.nsecsElapsed()) / 1e6);
    w->corrFld->clear();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Zenthra app(argc, argv);
    PrintColdPaste();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
