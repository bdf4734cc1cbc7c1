/*
 * Builds the notes shown under a result, and wraps and unwraps them. NotesOf gathers the notes of
 * an outcome: first those on how each input was read, then one for each finding by way of NoteOf.
 * WrappedNote breaks a note into lines that begin with kNote or with kNoteIndent blanks, and
 * WithNotesJoined looks for just those beginnings to undo it, so the two must change together.
 */
#include "ui/main/result_notes.h"

#include <zenthra/engine.h>
#include <zenthra/table.h>

namespace {

const QLatin1String kNote("Note: ");

QString FromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString MatrixName(zenthra::InputText input) {
    // Whatever is not Covariance is called the correlation matrix, so ReadingNote names the
    // standard deviations itself before it asks here.
    return input == zenthra::InputText::Covariance ? QStringLiteral("covariance matrix")
                                                   : QStringLiteral("correlation matrix");
}

} // namespace

QString NoteOf(const zenthra::Finding& finding) {
    const QString sentence = FromStd(finding.text);
    using zenthra::Fault;
    switch (finding.fault) {
    case Fault::NotFinite:
        return QStringLiteral("not a finite number: ") + sentence;
    case Fault::DiagonalNotOne:
    case Fault::OutOfRange:
        return QStringLiteral("not a correlation matrix: ") + sentence;
    case Fault::Asymmetric:
        return QStringLiteral("the %1 is not symmetric: ").arg(MatrixName(finding.input)) +
               sentence;
    case Fault::NegativeDeviation:
        return QStringLiteral("a negative standard deviation: ") + sentence;
    case Fault::NegativeVariance:
        return QStringLiteral("a negative variance: ") + sentence;
    case Fault::ZeroDeviation:
    case Fault::ZeroVariance:
        return QStringLiteral("a constant variable: ") + sentence;
    case Fault::CovarianceOfAConstant:
    case Fault::CovarianceBeyondVariances:
        return QStringLiteral("not a covariance matrix: ") + sentence;
    case Fault::PairsAveraged:
        return QStringLiteral("mirrored values averaged: ") + sentence;
    case Fault::NotPositiveDefinite:
        // The sentence begins with its point: "not positive definite (smallest eigenvalue ...".
        return QStringLiteral("the %1 is ").arg(MatrixName(finding.input)) + sentence;
    }
    // Reached by a fault that has no case above: its sentence stands without a lead.
    return sentence;
}

namespace {

QString ReadingNote(const zenthra::InputReading& reading, bool ownResult) {
    // What changed which number was taken for what, or what was left out of the text: the forms
    // that change nothing (labels, a triangle, CSV, a printed minus) are not worth a line. The
    // window's own result read back sets aside the window's own notes, which is no news.
    QStringList parts;
    // The forms are a set of bits, so one reading can give several parts.
    if ((reading.forms & zenthra::kDiagonalFilled) != 0) {
        parts << QStringLiteral("a missing or dashed diagonal taken as 1");
    }
    if ((reading.forms & zenthra::kMarksDropped) != 0) {
        parts << QStringLiteral("significance marks dropped");
    }
    if (!ownResult) {
        for (const std::string& what : reading.setAside) {
            parts << FromStd(what) + QStringLiteral(" set aside");
        }
    }
    if (parts.isEmpty()) {
        return {};
    }
    const QString whose = reading.input == zenthra::InputText::StandardDeviations
                              ? QStringLiteral("the standard deviations")
                              : QStringLiteral("the ") + MatrixName(reading.input);
    return whose + QStringLiteral(" was read as printed: ") + parts.join(QStringLiteral("; ")) +
           QLatin1Char('.');
}

} // namespace

QStringList NotesOf(const zenthra::ConversionOutcome& outcome,
                    std::optional<zenthra::InputText> ownResult) {
    QStringList notes;
    for (const zenthra::InputReading& reading : outcome.readings) {
        // An empty ownResult equals no input, so what was set aside is then reported for each
        // reading.
        const QString read = ReadingNote(reading, ownResult == reading.input);
        if (!read.isEmpty()) {
            notes << read;
        }
        if (!reading.labelsNote.empty()) {
            notes << (reading.input == zenthra::InputText::Covariance
                          ? QStringLiteral("covariance matrix: ")
                          : QStringLiteral("correlation matrix: ")) +
                         FromStd(reading.labelsNote);
        }
        if (!reading.markNote.empty()) {
            notes << FromStd(reading.markNote);
        }
    }
    for (const zenthra::Finding& finding : outcome.findings) {
        notes << NoteOf(finding);
    }
    return notes;
}

QStringList WrappedNote(const QString& note, qsizetype columns) {
    QStringList lines;
    QString line = kNote;
    bool lineHasWord = false;
    // Skipping empty parts turns a run of blanks into one, so no later line has a blank right
    // after its indent, which WithNotesJoined relies on.
    for (const QString& word : note.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // With 20 columns, "significance marks dropped" gives "Note: significance" (18), since "
        // marks" would make it 24, then the indented "marks dropped" (19). lineHasWord keeps a
        // first word that is too long from leaving a line without a word before it.
        if (lineHasWord && line.size() + 1 + word.size() > columns) {
            lines << line;
            line = QString(kNoteIndent, QLatin1Char(' '));
            lineHasWord = false;
        }
        if (lineHasWord) {
            line += QLatin1Char(' ');
        }
        line += word;
        lineHasWord = true;
    }
    lines << line;
    return lines;
}

QString WithNotesJoined(const QString& text) {
    const QString indent(kNoteIndent, QLatin1Char(' '));
    QStringList lines = text.split(QLatin1Char('\n'));
    QStringList joined;
    bool inNote = false;
    for (const QString& line : lines) {
        // A later line of a note: indented as wide as "Note: ", then its text.
        const bool continues = inNote && line.startsWith(indent) && line.size() > indent.size() &&
                               line[indent.size()] != QLatin1Char(' ');
        if (continues) {
            // inNote is true only once a note's first line is in joined, so back() has a line to
            // extend. It stays true here, so a third line of the note is joined too.
            joined.back() += QLatin1Char(' ') + line.mid(indent.size());
            continue;
        }
        // Any other line ends the note, so an indented line that follows it is kept as it is.
        inNote = line.startsWith(kNote);
        joined << line;
    }
    return joined.join(QLatin1Char('\n'));
}
