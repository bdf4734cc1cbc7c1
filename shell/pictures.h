#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The five pictures, each loaded by file name on its first use and then shared by every window
// that shows it. A picture that cannot be loaded comes back null (the canvas stays empty) and is
// tried again on the next call.
[[nodiscard]] QPixmap Zenthra270(); // "Zenthra270.png": the title banner
[[nodiscard]] QPixmap icon75();     // "icon75.png": the emblem
[[nodiscard]] QPixmap corrM();      // "corrM.png": caption strip of the correlation box
[[nodiscard]] QPixmap covM();       // "covM.png": caption strip of the covariance box
[[nodiscard]] QPixmap sd();         // "sd.png": caption of the standard-deviation box

namespace pictures {

// Where pictures are looked for, in order: the "pictures" folder beside the executable (the build
// tree and the Windows layout), then share/zenthra/pictures beside its bin folder (an installed
// Linux layout). Never the current folder, which the user chooses.
[[nodiscard]] QStringList Folders();

// For tests: look in these folders instead (an empty list restores the default), and forget every
// picture loaded so far.
void SetFoldersForTesting(const QStringList& folders);
// How many times a picture file has been read since the start or the last SetFoldersForTesting.
[[nodiscard]] int LoadCount();

// Drops every picture; the application object calls this before it goes.
void Release();

} // namespace pictures
