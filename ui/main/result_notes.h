#pragma once

#include <QString>
#include <QStringList>
#include <zenthra/input_text.h>

#include <optional>

namespace zenthra {
struct ConversionOutcome;
struct Finding;
} // namespace zenthra

// The lines "Note: ..." that the window shows under a result, one note each: how an input was read
// (what was set aside or taken for what, the names taken, the decimal mark a system's locale
// decided), and what is wrong with the inputs' numbers.

// What the note of a finding says first, so that its first words carry the point ("not a
// correlation matrix", "the covariance matrix is not positive definite"), then the finding's
// sentence. Without the "Note: " it is shown after.
[[nodiscard]] QString NoteOf(const zenthra::Finding& finding);

// Each note of the outcome, in the order shown, without the "Note: " each is shown after.
// `ownResult`: the input whose box holds the window's last result as it was shown, whose own notes
// the reader set aside.
[[nodiscard]] QStringList NotesOf(const zenthra::ConversionOutcome& outcome,
                                  std::optional<zenthra::InputText> ownResult = {});

// "Note: " and the note, wrapped at blanks into lines of at most `columns` characters (a word
// longer than that stands whole on a line of its own), the lines after the first indented by
// kNoteIndent so that they stand under the note's text.
[[nodiscard]] QStringList WrappedNote(const QString& note, qsizetype columns);

// How a wrapped note's later lines begin: as wide as "Note: ".
inline constexpr qsizetype kNoteIndent = 6;

// The text with each wrapped note joined into one line again ("Note: " and its indented lines),
// as the table reader knows the program's notes and sets them aside; every other line as it is.
[[nodiscard]] QString WithNotesJoined(const QString& text);
