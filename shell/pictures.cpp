/*
 * Serves pictures from one static store. Each accessor passes its index to a common lookup, which
 * returns a filled slot or searches the folders in order. The store can outlive the application
 * object, so its pixmaps must be dropped before that goes.
 */
#include "shell/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

enum Picture { kTitle, kEmblem, kCorrCaption, kCovCaption, kSdCaption, kPictureCount };

// Indexed by Picture, so the order here must match the enum's: kCovCaption is 3 and picks
// covM.png.
constexpr std::array<const char*, kPictureCount> kFileNames = {"Zenthra270.png", "icon75.png",
                                                               "corrM.png", "covM.png", "sd.png"};

struct Store {
    // A slot per picture; a null one is (still) to be loaded.
    std::array<QPixmap, kPictureCount> pictureSlots;
    QStringList testFolders;
    int loads = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

QPixmap Get(Picture which) {
    Store& store = TheStore();
    QPixmap& slot = store.pictureSlots[which];
    if (slot.isNull()) {
        const QString name = QString::fromLatin1(kFileNames[which]);
        for (const QString& folder : pictures::Folders()) {
            const QString path = QDir(folder).filePath(name);
            // The first existing file ends the search; if it fails to load, the slot stays null
            // and later folders are not tried.
            if (QFileInfo::exists(path)) {
                ++store.loads;
                slot.load(path);
                break;
            }
        }
    }
    return slot;
}

} // namespace

QPixmap Zenthra270() {
    return Get(kTitle);
}
QPixmap icon75() {
    return Get(kEmblem);
}
QPixmap corrM() {
    return Get(kCorrCaption);
}
QPixmap covM() {
    return Get(kCovCaption);
}
QPixmap sd() {
    return Get(kSdCaption);
}

namespace pictures {

QStringList Folders() {
    if (!TheStore().testFolders.isEmpty()) {
        return TheStore().testFolders;
    }
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("pictures")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/zenthra/pictures")))};
}

void SetFoldersForTesting(const QStringList& folders) {
    Release();
    TheStore().testFolders = folders;
    TheStore().loads = 0;
}

int LoadCount() {
    return TheStore().loads;
}

void Release() {
    // Empties the slots but keeps the folders and the count, so a later request loads again.
    for (auto& slot : TheStore().pictureSlots) {
        slot = QPixmap();
    }
}

} // namespace pictures
