#include "ui/main/control_wnd.h"

#include "shell/module1.h"
#include "shell/pictures.h"
#include "shell/zenthra_app.h"
#include "ui/info/about_wnd.h"
#include "ui/info/help_wnd.h"
#include "ui/main/data_box.h"
#include "ui/main/dimension_filter.h"
#include "ui/main/font_hold.h"
#include "ui/main/key_roles.h"
#include "ui/main/radio_keys.h"
#include "ui/main/result_notes.h"
#include "ui/main/window_history.h"
#include "ui/window_look.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <zenthra/engine.h>
#include <zenthra/repair.h>
#include <zenthra/table.h>

#include <algorithm>
#include <initializer_list>

QPointer<ControlWnd> ControlWnd::instance_;

ControlWnd* ControlWnd::instance() {
    if (instance_.isNull()) {
        instance_ = new ControlWnd();
        instance_->show();
    }
    return instance_.data();
}

ControlWnd* ControlWnd::existing() {
    return instance_.data();
}

namespace {

constexpr int kContentWidth = 800;
constexpr int kContentHeight = 650;

// The window's own colours, whatever the desktop's theme: black text on the pink background and
// in the white boxes. Buttons, the highlight and the menus keep the desktop's look.
void HoldColours(QWidget* content) {
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, kPink);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    content->setPalette(palette);
    content->setAutoFillBackground(true);
}

} // namespace

ControlWnd::ControlWnd() : MenuWindow(this) {
    setObjectName(QStringLiteral("ControlWnd"));
    setAttribute(Qt::WA_DeleteOnClose);
    InstallMenuBar();
    AddMenuHandler(QStringLiteral("FileQuit"), [this] { return FileQuit_Action(); });
    AddMenuHandler(QStringLiteral("InfoItem"), [this] { return InfoItem_Action(); });
    AddMenuHandler(QStringLiteral("AboutItem"), [this] { return AboutItem_Action(); });
    AddMenuHandler(QStringLiteral("EditNearest"), [this] { return EditNearest_Action(); });
    AddMenuHandler(QStringLiteral("EditUndo"), [this] { return EditUndo_Action(); });
    const struct {
        const char* item;
        zenthra::ExportFormat format;
        bool commands;
    } copies[] = {{"CopyForLavaan", zenthra::ExportFormat::Lavaan, false},
                  {"CopyForMplus", zenthra::ExportFormat::Mplus, false},
                  {"CopyForMplusCommands", zenthra::ExportFormat::Mplus, true},
                  {"CopyForLisrel", zenthra::ExportFormat::Lisrel, false},
                  {"CopyForSpss", zenthra::ExportFormat::Spss, false},
                  {"CopyForLower", zenthra::ExportFormat::Lower, false}};
    for (const auto& copy : copies) {
        AddMenuHandler(QString::fromLatin1(copy.item),
                       [this, copy] { return CopyFor_Action(copy.format, copy.commands); });
    }
    setWindowTitle(QStringLiteral("Zenthra"));
    SetDocumentWindow(this); // no maximise: the layout is fixed

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(kContentWidth, kContentHeight);
    HoldColours(content);
    setCentralWidget(content);
    BuildControls(content);
    DescribeControls();
    SetFocusOrder();
    layout()->setSizeConstraint(QLayout::SetFixedSize); // not resizable

    history_ = new WindowHistory(
        this, dimFld, {corrFld, covFld, sdFld},
        [this] {
            return WindowHistory::Direction{Module1::which, RadioButton1->isChecked(),
                                            RadioButton2->isChecked()};
        },
        [this](const WindowHistory::Direction& direction) {
            if (direction.first) {
                RadioButton1->setChecked(true);
            } else if (direction.second) {
                RadioButton2->setChecked(true);
            } else {
                UnselectDirection();
            }
            Module1::which = direction.which; // also where no button shows it (at start)
        });
    // Undo, Redo and Return reach the window from the controls that would use them themselves.
    for (QWidget* control : std::initializer_list<QWidget*>{
             dimFld, corrFld, covFld, sdFld, CalcBtn, ClearSDBtn, InfoBtn, ClearCorrBtn,
             ClearCovBtn, RadioButton1, RadioButton2}) {
        control->installEventFilter(this);
    }
    for (DataBox* box : {corrFld, covFld}) {
        connect(box, &DataBox::AboutToPaste, this, [this] {
            if (dimFld->text().isEmpty()) {
                history_->Begin();
            }
        });
        connect(box, &DataBox::Pasted, this, [this, box] { DimensionFromPaste(box); });
    }
    // F1 opens the help, as in any Windows program.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { InfoBtn_Action(); });
}

void ControlWnd::BuildControls(QWidget* content) {
    // Created in this order on purpose: a later control lies above an earlier one.
    Canvas1 = MakeCanvas(content, "Canvas1", {123, 25, 349, 70});
    ShowPicture(Canvas1, Zenthra270());
    // Access keys: none of them is a menu's (F, E, W).
    CalcBtn = MakeButton(content, "CalcBtn", "&Calculate", {30, 600, 90, 40});
    ClearSDBtn = MakeButton(content, "ClearSDBtn", "Clear &sd", {364, 531, 70, 20});
    InfoBtn = MakeButton(content, "InfoBtn", "&Info", {680, 600, 90, 40});
    constexpr DataBox::Options kMatrixBox{.tabTypesTab = true, .horizontalScroll = true};
    corrFld = new DataBox(content, "corrFld", {35, 229, 320, 300}, kMatrixBox);
    covFld = new DataBox(content, "covFld", {444, 229, 320, 300}, kMatrixBox);
    Canvas3 = MakeCanvas(content, "Canvas3", {20, 20, 102, 101});
    ShowPicture(Canvas3, icon75());

    Label3 = MakeLabel(content, "Label3", "Dimension of matrix (2-100):", {35, 202, 186, 20});
    Label3->setFont(InterfaceFont(12, true));
    ShrinkToFit(Label3, Label3->text(), 217 - 35 - 2); // dimFld starts at 217 and lies above it

    dimFld = new QLineEdit(content);
    dimFld->setObjectName(QStringLiteral("dimFld"));
    dimFld->setGeometry(217, 202, 50, 20);
    dimFld->setMaxLength(3);
    // The field's mask: up to three digits, also for pasted text.
    dimFld->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), dimFld));
    dimFld->setFont(InterfaceFont(12, false));
    SetPlainColours(dimFld, Qt::white, Qt::black);
    dimFld->installEventFilter(new DimensionFilter(dimFld));

    scratchFld = new DataBox(content, "scratchFld", {-12, 665, 30, 10},
                             {.tabTypesTab = false, .horizontalScroll = true});
    // Never seen and never written: it keeps the layout's place of a working box, and the engine
    // keeps its working text itself.
    scratchFld->setVisible(false);
    scratchFld->setFocusPolicy(Qt::NoFocus);

    Canvas4 = MakeCanvas(content, "Canvas4", {20, 313, 15, 102});
    ShowPicture(Canvas4, corrM());
    Canvas5 = MakeCanvas(content, "Canvas5", {765, 313, 15, 102});
    ShowPicture(Canvas5, covM());
    // One value a line, never wrapped inside a number: a value wider than the box scrolls.
    sdFld = new DataBox(content, "sdFld", {364, 229, 70, 300},
                        {.tabTypesTab = false, .horizontalScroll = true});
    QTextOption leftAligned = sdFld->document()->defaultTextOption();
    leftAligned.setAlignment(Qt::AlignLeft);
    sdFld->document()->setDefaultTextOption(leftAligned);
    // The narrow box gives its values the room it has: its scroll bar only when the values
    // outnumber its lines, and a small margin. So 12.345,67 shows whole.
    sdFld->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sdFld->document()->setDocumentMargin(2);
    Canvas6 = MakeCanvas(content, "Canvas6", {383, 217, 28, 15});
    ShowPicture(Canvas6, sd());

    RadioButton2 = MakeRadio(content, "RadioButton2", "Cov to Corr", {660, 201, 93, 20});
    RadioButton1 = MakeRadio(content, "RadioButton1", "Corr to Cov", {558, 201, 100, 20});
    // Both captions in one size: the smaller of the two that fit.
    const QFont radioFont = RadioButton1->font().pixelSize() < RadioButton2->font().pixelSize()
                                ? RadioButton1->font()
                                : RadioButton2->font();
    RadioButton1->setFont(radioFont);
    RadioButton2->setFont(radioFont);

    // The grey frame around the two directions.
    Line1 = MakeLine(content, "Line1", {549, 198, 212, 2});
    Line2 = MakeLine(content, "Line2", {549, 221, 212, 2});
    Line3 = MakeLine(content, "Line3", {759, 200, 2, 22});
    Line4 = MakeLine(content, "Line4", {548, 200, 2, 22});

    ClearCorrBtn = MakeButton(content, "ClearCorrBtn", "Clear Co&rr", {155, 531, 80, 20});
    ClearCovBtn = MakeButton(content, "ClearCovBtn", "Clear Co&v", {564, 531, 80, 20});

    Label1 = MakeLabel(content, "Label1", "by The Zenthra Authors", {123, 91, 349, 20});
    Label1->setFont(InterfaceFont(12, false));
    Label1->setAlignment(Qt::AlignCenter);
    SetPlainColours(Label1, kPink, QColor(0x31, 0x0A, 0x00));
    Label1->setAutoFillBackground(true);

    for (DataBox* box : {corrFld, covFld, sdFld}) {
        new FontHold(box);
        // A copy far beyond any matrix is refused before it is read through, as a dimension
        // beyond 100 is.
        connect(box, &DataBox::PasteRefused, this, [this] {
            constexpr std::string_view message = zenthra::messages::kDimension;
            Zenthra::ShowMessage(
                this, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        });
    }
    for (QPushButton* button : {CalcBtn, ClearSDBtn, InfoBtn, ClearCorrBtn, ClearCovBtn}) {
        FitCaption(button);
    }
    // Drawn as the button Return presses from the dimension, also while another has the focus
    // (outside a dialog an auto-default button stops being the default when it loses the focus).
    CalcBtn->setAutoDefault(false);
    CalcBtn->setDefault(true);

    const std::pair<QPushButton*, void (ControlWnd::*)()> actions[] = {
        {CalcBtn, &ControlWnd::CalcBtn_Action},
        {ClearCorrBtn, &ControlWnd::ClearCorrBtn_Action},
        {ClearCovBtn, &ControlWnd::ClearCovBtn_Action},
        {ClearSDBtn, &ControlWnd::ClearSDBtn_Action},
        {InfoBtn, &ControlWnd::InfoBtn_Action}};
    for (const auto& [button, action] : actions) {
        connect(button, &QPushButton::clicked, this,
                [this, action] { RunGuarded([this, action] { (this->*action)(); }); });
    }
    new RadioKeys(this, {RadioButton1, RadioButton2});
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            RadioButton1_Action();
        }
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) {
            RadioButton2_Action();
        }
    });
}

void ControlWnd::DescribeControls() {
    // What a screen reader announces. The three boxes are captioned by pictures, so their names
    // are given in words.
    const struct {
        QWidget* control;
        const char* name;
        const char* description;
    } descriptions[] = {
        {dimFld, "Dimension of matrix (2-100)",
         "The number of rows and columns of the matrix, from 2 to 100."},
        {corrFld, "Correlation matrix",
         "One row per line, values separated by spaces or tabs. Corr to Cov reads it; Cov to "
         "Corr writes the result here."},
        {sdFld, "Standard deviations, one per line",
         "One standard deviation per line, in the order of the matrix's rows. Corr to Cov "
         "reads them."},
        {covFld, "Covariance matrix",
         "One row per line, values separated by spaces or tabs. Cov to Corr reads it; Corr to "
         "Cov writes the result here."},
        {RadioButton1, nullptr,
         "Converts the correlation matrix and the standard deviations to a covariance matrix."},
        {RadioButton2, nullptr, "Converts the covariance matrix to a correlation matrix."},
        {CalcBtn, nullptr, "Converts in the chosen direction."},
        {ClearCorrBtn, nullptr,
         "Empties the correlation matrix, the dimension and the standard deviations."},
        {ClearCovBtn, nullptr,
         "Empties the covariance matrix, the dimension and the standard deviations."},
        {ClearSDBtn, nullptr, "Empties the dimension and the standard deviations."},
        {InfoBtn, nullptr, "Opens the help, with two worked examples."},
    };
    for (const auto& [control, name, description] : descriptions) {
        if (name != nullptr) {
            control->setAccessibleName(QString::fromUtf8(name));
        }
        control->setAccessibleDescription(QString::fromUtf8(description));
    }
}

void ControlWnd::SetFocusOrder() {
    // As the window reads: the dimension, the three boxes from left to right, the directions, the
    // Clear buttons under the boxes, then Calculate and Info.
    const QWidget* order[] = {dimFld,       corrFld,      sdFld,        covFld,
                              RadioButton1, RadioButton2, ClearCorrBtn, ClearSDBtn,
                              ClearCovBtn,  CalcBtn,      InfoBtn};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
    }
    dimFld->setFocus(); // the window opens at the start of the order, ready for the keyboard
}

namespace {

// How many characters of its font a line of the box shows without scrolling.
qsizetype ColumnsShown(const QPlainTextEdit* box) {
    const qreal room =
        box->viewport()->width() - 2 * box->document()->documentMargin() - box->cursorWidth();
    const qreal character = QFontMetricsF(box->font()).horizontalAdvance(QLatin1Char('0'));
    return std::max<qsizetype>(20, static_cast<qsizetype>(room / character));
}

// The result with its notes under it, each wrapped at the box's width: how the inputs were read
// and what is wrong with their numbers; where the matrix is one the repair mends, the repair the
// Edit menu offers; then `extraNote`.
QString ResultWithNotes(const zenthra::ConversionOutcome& outcome, const std::string& extraNote,
                        qsizetype columns, std::optional<zenthra::InputText> ownResult) {
    QStringList notes = NotesOf(outcome, ownResult);
    // What the repair mends: no data give these, but a matrix of pairwise-complete values often
    // does.
    const bool repairable = std::any_of(
        outcome.findings.begin(), outcome.findings.end(), [](const zenthra::Finding& finding) {
            return finding.fault == zenthra::Fault::NotPositiveDefinite ||
                   finding.fault == zenthra::Fault::CovarianceBeyondVariances;
        });
    if (repairable && extraNote.empty()) {
        notes << QStringLiteral("Edit, Nearest valid matrix (Ctrl+Shift+N) puts the nearest "
                                "valid matrix in its place, first looking within the rounding of "
                                "its printed values.");
    }
    if (!extraNote.empty()) {
        notes << QString::fromStdString(extraNote);
    }
    QString text = FromCrLfText(outcome.resultText);
    for (const QString& note : notes) {
        if (!text.endsWith(QLatin1Char('\n'))) {
            text += QLatin1Char('\n');
        }
        for (const QString& line : WrappedNote(note, columns)) {
            text += line + QLatin1Char('\n');
        }
    }
    return text;
}

// About as many characters as the note on a repair may take: a few lines of the result box.
constexpr std::size_t kRepairNoteCharacters = 240;

// A box's text as the engine reads it: the window's own wrapped notes as the one line each was.
std::string RequestText(const DataBox* box) {
    return WithNotesJoined(box->toPlainText()).toStdString();
}

} // namespace

zenthra::ConversionRequest ControlWnd::Request() const {
    zenthra::ConversionRequest request;
    request.which = Module1::which;
    request.dimText = dimFld->text().toStdString();
    request.corrText = RequestText(corrFld);
    request.covText = RequestText(covFld);
    request.sdText = RequestText(sdFld);
    // A number that reads either way ("45.210") is read as this system writes numbers, as a
    // spreadsheet here would read it; the result then says so.
    request.decimalMark = QLocale().decimalPoint() == QStringLiteral(",")
                              ? zenthra::DecimalMark::Comma
                              : zenthra::DecimalMark::Point;
    return request;
}

void ControlWnd::ShowUnreadable(const zenthra::UnreadableInput& error) {
    // No box has changed. Say which box holds the text that could not be read, and go there.
    Zenthra::ShowMessage(this, QString::fromStdString(error.Described()));
    switch (error.input()) {
    case zenthra::InputText::Correlation:
        corrFld->setFocus();
        break;
    case zenthra::InputText::Covariance:
        covFld->setFocus();
        break;
    case zenthra::InputText::StandardDeviations:
        sdFld->setFocus();
        break;
    }
}

void ControlWnd::CalcBtn_Action() {
    history_->Begin();
    Calculate({});
    history_->Commit(); // a result is one step of the window's history; a refusal changes nothing
}

void ControlWnd::Calculate(const std::string& extraNote) {
    // A result converted back: its box holds the window's own notes, which the reader sets aside.
    std::optional<zenthra::InputText> ownResult;
    if (lastResult_ && lastResult_->box->toPlainText() == lastResult_->shown) {
        ownResult = lastResult_->box == covFld ? zenthra::InputText::Covariance
                                               : zenthra::InputText::Correlation;
    }
    zenthra::ConversionOutcome outcome;
    zenthra::ConversionRequest request = Request();
    request.keepExact = true; // for Copy for, which writes every digit
    try {
        outcome = zenthra::RunConversion(request);
    } catch (const zenthra::UnreadableInput& error) {
        ShowUnreadable(error);
        return;
    }

    if (outcome.refused()) {
        Zenthra::ShowMessage(this, QString::fromStdString(outcome.message));
        switch (outcome.focusBox) {
        case zenthra::FocusBox::dimFld:
            dimFld->setFocus();
            break;
        case zenthra::FocusBox::corrFld:
            corrFld->setFocus();
            break;
        case zenthra::FocusBox::covFld:
            covFld->setFocus();
            break;
        case zenthra::FocusBox::None:
            break;
        }
        return;
    }
    DataBox* box = outcome.resultBox == zenthra::ResultBox::covFld ? covFld : corrFld;
    // What was there stays in Undo.
    box->ReplaceText(ResultWithNotes(outcome, extraNote, ColumnsShown(box), ownResult));
    zenthra::ExportMatrix exact;
    exact.correlation = outcome.resultBox == zenthra::ResultBox::corrFld;
    exact.n = outcome.deviations.size();
    exact.values = std::move(outcome.exactValues);
    if (exact.correlation) {
        exact.deviations = std::move(outcome.deviations);
    }
    exact.labels = outcome.labels;
    lastResult_ = LastResult{std::move(exact), box, box->toPlainText()};
}

bool ControlWnd::EditNearest_Action() {
    zenthra::InputRepair repair;
    try {
        repair = zenthra::RepairInput(Request());
    } catch (const zenthra::UnreadableInput& error) {
        ShowUnreadable(error);
        return true;
    }
    if (!repair.message.empty()) {
        Zenthra::ShowMessage(this, QString::fromStdString(repair.message));
        return true;
    }
    DataBox* box = repair.input == zenthra::InputText::Correlation ? corrFld : covFld;
    // The repair and its conversion are one step: one Undo brings the table and the result back.
    history_->Begin();
    if (!repair.unchanged) {
        box->ReplaceText(FromCrLfText(repair.text));
    }
    Calculate(zenthra::RepairNote(repair, kRepairNoteCharacters));
    history_->Commit();
    box->setFocus();
    return true;
}

void ControlWnd::ClearCommon() {
    sampleSize_.reset(); // other data, perhaps another sample
    dimFld->setText(QString());
    sdFld->ReplaceText(QString());
    dimFld->setFocus();
    Module1::which = 0;
    UnselectDirection();
}

void ControlWnd::UnselectDirection() {
    // Radio buttons of one group cannot be unchecked while exclusive.
    for (QRadioButton* radio : {RadioButton1, RadioButton2}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
}

// Each Clear is one step of the window's history: one Undo brings back all it emptied.
void ControlWnd::ClearCorrBtn_Action() {
    history_->Begin();
    corrFld->ReplaceText(QString());
    ClearCommon();
    history_->Commit();
}

void ControlWnd::ClearCovBtn_Action() {
    history_->Begin();
    covFld->ReplaceText(QString());
    ClearCommon();
    history_->Commit();
}

void ControlWnd::ClearSDBtn_Action() {
    history_->Begin();
    ClearCommon();
    history_->Commit();
}

int ControlWnd::MatrixSizeOf(const DataBox* box) const {
    zenthra::ConversionRequest request;
    const bool correlations = box == corrFld;
    const zenthra::InputText input =
        correlations ? zenthra::InputText::Correlation : zenthra::InputText::Covariance;
    (correlations ? request.corrText : request.covText) = RequestText(box);
    request.decimalMark = QLocale().decimalPoint() == QStringLiteral(",")
                              ? zenthra::DecimalMark::Comma
                              : zenthra::DecimalMark::Point;
    const std::string& text = correlations ? request.corrText : request.covText;
    const std::size_t n = zenthra::TableSize(
        text, correlations ? zenthra::TableKind::Correlation : zenthra::TableKind::Matrix,
        zenthra::OptionsFor(request, input));
    if (n < 2 || n > 100) {
        return 0;
    }
    try {
        const zenthra::InputMatrix read =
            zenthra::ReadRequestInput(request, input, static_cast<std::int64_t>(n));
        return read.matrix.rows == n && read.matrix.columns == n ? static_cast<int>(n) : 0;
    } catch (const zenthra::MatrixError&) {
        return 0; // not a matrix (yet): Calculate says what is wrong with it
    }
}

void ControlWnd::DimensionFromPaste(DataBox* box) {
    if (!dimFld->text().isEmpty()) {
        history_->Cancel();
        return;
    }
    if (const int n = MatrixSizeOf(box); n > 0) {
        dimFld->setText(QString::number(n));
        history_->Commit(); // with the paste: one Undo takes back both
    } else {
        history_->Cancel();
    }
}

bool ControlWnd::EditUndo_Action() {
    if (!history_->Undo()) {
        QWidget* focused = focusWidget();
        if (auto* box = qobject_cast<QPlainTextEdit*>(focused)) {
            box->undo();
        } else if (auto* field = qobject_cast<QLineEdit*>(focused)) {
            field->undo();
        }
    }
    return true;
}

void ControlWnd::Redo_Action() {
    if (!history_->Redo()) {
        QWidget* focused = focusWidget();
        if (auto* box = qobject_cast<QPlainTextEdit*>(focused)) {
            box->redo();
        } else if (auto* field = qobject_cast<QLineEdit*>(focused)) {
            field->redo();
        }
    }
}

void ControlWnd::InfoBtn_Action() {
    BringToFront(helpWnd::instance());
}

bool ControlWnd::FileQuit_Action() {
    QApplication::exit(0);
    return true;
}

bool ControlWnd::InfoItem_Action() {
    InfoBtn_Action();
    return true;
}

bool ControlWnd::AboutItem_Action() {
    AboutWnd* about = AboutWnd::instance();
    about->CentreOn(this); // where the person looks, also when it was only hidden
    BringToFront(about);
    return true;
}

void ControlWnd::RadioButton1_Action() {
    Module1::which = zenthra::kCorrToCov;
}

void ControlWnd::RadioButton2_Action() {
    Module1::which = zenthra::kCovToCorr;
}

namespace {

bool IsReturn(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

Qt::KeyboardModifiers ModifiersOf(const QKeyEvent& key) {
    return key.modifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

void ControlWnd::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab and Ctrl+Shift+Tab reach the window when no control used them: they move the focus
    // as Tab does elsewhere, so Tab typing a tab in a matrix box traps nobody there.
    if (const int step = FocusStep(*event); step != 0) {
        focusNextPrevChild(step > 0);
        return;
    }
    if (IsRedoKey(*event)) {
        Redo_Action();
        return;
    }
    // Ctrl+Return calculates from any control, as Return does from the dimension.
    if (IsReturn(*event) && ModifiersOf(*event) == Qt::ControlModifier) {
        CalcBtn->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool ControlWnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QMainWindow::eventFilter(watched, event);
    }
    const auto& key = *static_cast<const QKeyEvent*>(event);
    if (key.matches(QKeySequence::Undo)) {
        EditUndo_Action();
        return true;
    }
    if (IsRedoKey(key) || key.matches(QKeySequence::Redo)) {
        Redo_Action();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = ModifiersOf(key);
    // Return in the dimension presses Calculate; in a box it begins a new line, so Ctrl+Return.
    if (IsReturn(key) &&
        ((watched == dimFld && modifiers == Qt::NoModifier) || modifiers == Qt::ControlModifier)) {
        CalcBtn->click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ControlWnd::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::exit(0); // closing the main window ends the program, whatever else is open
}
