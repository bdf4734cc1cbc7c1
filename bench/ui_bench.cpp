// Responsiveness of the main window with large matrices in its boxes:
// `build/bin/ui_bench` (offscreen unless QT_QPA_PLATFORM says otherwise). Every figure includes
// the repaint that shows the change. Figures only; nothing fails on a time.

#include "shell/zenthra_app.h"
#include "ui/main/control_wnd.h"
#include "ui/main/data_box.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <benchmark/benchmark.h>
#include <zenthra/engine.h>
#include <zenthra/number_text.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// LibreOffice Calc's copy of an n x n sheet: its HTML, as Calc wrote the 100 x 100 fixture (every
// cell with its value in sdval and sdnum), and the cells' shown text. Larger copies are made of
// the fixture's own cells, row r and column c holding its cell (r mod 100, c mod 100).
struct CalcCopy {
    QString html;
    QString text;
};

QByteArray FixtureBytes(const char* name);

CalcCopy CalcCopyOf(int n) {
    const QString fixture = QString::fromUtf8(FixtureBytes("calc-de_DE-100.html"));
    const qsizetype tableStart = fixture.indexOf(QLatin1String("<tr>"));
    const qsizetype tableEnd = fixture.lastIndexOf(QLatin1String("</tr>")) + 5;
    // The fixture's cells, row by row: each cell's markup and its shown text.
    QList<QStringList> cells;
    QList<QStringList> shown;
    for (const QString& row : fixture.mid(tableStart, tableEnd - tableStart)
                                  .split(QLatin1String("</tr>"), Qt::SkipEmptyParts)) {
        QStringList rowCells;
        QStringList rowShown;
        for (QString cell : row.split(QLatin1String("</td>"), Qt::SkipEmptyParts)) {
            const qsizetype start = cell.indexOf(QLatin1String("<td"));
            if (start < 0) {
                continue;
            }
            cell = cell.mid(start);
            rowCells << cell + QStringLiteral("</td>");
            rowShown << cell.mid(cell.indexOf(QLatin1Char('>')) + 1);
        }
        if (!rowCells.isEmpty()) {
            cells << rowCells;
            shown << rowShown;
        }
    }
    const auto size = static_cast<int>(cells.size());
    CalcCopy copy;
    copy.html = fixture.left(tableStart);
    for (int r = 0; r < n; ++r) {
        copy.html += QStringLiteral("<tr>\n");
        for (int c = 0; c < n; ++c) {
            copy.html += QStringLiteral("\t\t") + cells[r % size][c % size] + QLatin1Char('\n');
            copy.text += shown[r % size][c % size];
            copy.text += c + 1 < n ? QLatin1Char('\t') : QLatin1Char('\n');
        }
        copy.html += QStringLiteral("\t</tr>\n");
    }
    copy.html += fixture.mid(tableEnd);
    return copy;
}

void PutCalcCopyOnClipboard(const CalcCopy& copy) {
    auto* data = new QMimeData();
    data->setText(copy.text);
    data->setHtml(copy.html);
    QApplication::clipboard()->setMimeData(data);
}

// Ctrl+V into an emptied box, until the pasted text is shown.
void PasteByKeyInto(DataBox* box) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    Repaint();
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
// 100 x 100 (about 80 kB) and 300 x 300 (about 0.7 MB; a copy beyond 100,000 values is refused).
BENCHMARK(PasteSpreadsheetMatrix)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

QByteArray FixtureBytes(const char* name) {
    QFile file(QStringLiteral(ZENTHRA_CLIPBOARD_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    return file.readAll();
}

// Gnumeric's copy of an n x n sheet: its own cells (as it wrote the 100 x 100 fixture, each value
// as its long double) beside its text; larger copies are made of the fixture's values as above.
void PutGnumericCopyOnClipboard(int n) {
    const QString fixture = QString::fromUtf8(FixtureBytes("gnumeric-de_DE-100.xml"));
    QList<QStringList> values(100, QStringList());
    static const QRegularExpression cell(
        QStringLiteral(R"re(<gnm:Cell Row="(\d+)" Col="\d+" ValueType="40">([^<]*)</gnm:Cell>)re"));
    for (const QRegularExpressionMatch& match : cell.globalMatch(fixture)) {
        values[match.captured(1).toInt()] << match.captured(2);
    }
    QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gnm:ClipboardRange "
            "xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\" Cols=\"%1\" Rows=\"%1\" BaseCol=\"0\" "
            "BaseRow=\"0\">\n  <gnm:Cells>\n")
            .arg(n);
    QString text;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const QString& value = values[r % 100][c % 100];
            xml += QStringLiteral(
                       "    <gnm:Cell Row=\"%1\" Col=\"%2\" ValueType=\"40\">%3</gnm:Cell>\n")
                       .arg(r)
                       .arg(c)
                       .arg(value);
            text += value.left(5);
            text += c + 1 < n ? QLatin1Char('\t') : QLatin1Char('\n');
        }
    }
    xml += QStringLiteral("  </gnm:Cells>\n</gnm:ClipboardRange>\n");
    auto* data = new QMimeData();
    data->setText(text);
    data->setData(QStringLiteral("application/x-gnumeric"), xml.toUtf8());
    QApplication::clipboard()->setMimeData(data);
}

// A table as a web page copies it, HTML alone: read through Qt's HTML document.
void PutHtmlTableOnClipboard(int n) {
    auto* data = new QMimeData();
    QString html = QStringLiteral("<table>");
    for (const QString& line : MatrixText(n, '\t').split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        html += QStringLiteral("<tr><td>") + line.split(QLatin1Char('\t')).join("</td><td>") +
                QStringLiteral("</td></tr>");
    }
    data->setHtml(html + QStringLiteral("</table>"));
    QApplication::clipboard()->setMimeData(data);
}

// From Ctrl+V to the text shown, for a copy of n x n cells put on the clipboard by `put`.
void PasteByKeyTimed(benchmark::State& state) {
    ControlWnd* w = ControlWnd::instance();
    for (auto _ : state) {
        state.PauseTiming();
        w->corrFld->clear();
        Repaint();
        state.ResumeTiming();
        PasteByKeyInto(w->corrFld);
    }
    state.counters["chars"] = static_cast<double>(w->corrFld->toPlainText().size());
    w->corrFld->clear();
}

void PasteGnumericCopy(benchmark::State& state) {
    PutGnumericCopyOnClipboard(static_cast<int>(state.range(0)));
    PasteByKeyTimed(state);
}
BENCHMARK(PasteGnumericCopy)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void PasteHtmlTableAlone(benchmark::State& state) {
    PutHtmlTableOnClipboard(static_cast<int>(state.range(0)));
    PasteByKeyTimed(state);
}
BENCHMARK(PasteHtmlTableAlone)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// From Ctrl+V to the text shown, for a Calc copy of n x n cells.
void PasteCalcCopy(benchmark::State& state) {
    PutCalcCopyOnClipboard(CalcCopyOf(static_cast<int>(state.range(0))));
    PasteByKeyTimed(state);
}
BENCHMARK(PasteCalcCopy)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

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
    PutSpreadsheetCopyOnClipboard(MatrixText(300, '\t'));
    QElapsedTimer timer;
    timer.start();
    PasteInto(w->corrFld);
    std::printf("Cold paste of a 300 x 300 spreadsheet copy (%lld bytes), with its repaint: "
                "%.1f ms\n",
                static_cast<long long>(w->corrFld->toPlainText().toUtf8().size()),
                static_cast<double>(timer.nsecsElapsed()) / 1e6);
    w->corrFld->clear();
}

// The first Calc paste of the program's life, at each size; with "cold" in the arguments, only
// these (each in a process of its own, as the user meets it, gives the coldest figure).
void PrintColdCalcPaste(int n) {
    ControlWnd* w = ControlWnd::instance();
    Repaint();
    PutCalcCopyOnClipboard(CalcCopyOf(n));
    QElapsedTimer timer;
    timer.start();
    PasteByKeyInto(w->corrFld);
    std::printf("Cold Ctrl+V of a %d x %d LibreOffice Calc copy (%lld characters pasted), until "
                "shown: %.1f ms\n",
                n, n, static_cast<long long>(w->corrFld->toPlainText().size()),
                static_cast<double>(timer.nsecsElapsed()) / 1e6);
    w->corrFld->clear();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Zenthra app(argc, argv);
    // "calc-cold N": only the first Calc paste of n x n, in a fresh process.
    if (argc == 3 && std::strcmp(argv[1], "calc-cold") == 0) {
        PrintColdCalcPaste(std::atoi(argv[2]));
        return 0;
    }
    PrintColdPaste();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
