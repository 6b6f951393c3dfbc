/*
 * Writes one theme's folder. It checks that the picture catalogue drawn from the theme matches the
 * required picture list, makes the folder, removes PNG files outside that list, writes every
 * required picture and, last, skin.ini. The first step that fails stops the run and returns false.
 * errorText is dereferenced, so it must point to a string.
 */
#include "ThemeWriter.h"

#include "PictureCatalogue.h"
#include "PngFile.h"
#include "SkinIniText.h"
#include "base/FileIo.h"
#include "settings/ThemePictures.h"

#include <QDir>
#include <QFile>

namespace quilmar::themegen {
namespace {

QStringList WithoutRoutine(const PictureCatalogue& catalogue) {
    QStringList missing;
    for (const QString& name : RequiredThemePictures()) {
        if (!catalogue.contains(name)) {
            missing.append(name);
        }
    }
    return missing;
}

QStringList NotRequired(const PictureCatalogue& catalogue) {
    QStringList extra;
    for (const QString& name : catalogue.fileNames()) {
        if (!RequiredThemePictures().contains(name)) {
            extra.append(name);
        }
    }
    return extra;
}

void NoteProblem(QStringList& problems, const QString& what, const QStringList& names) {
    if (!names.isEmpty()) {
        problems.append(what + names.join(' '));
    }
}

// All three checks run, so one message lists every problem, joined with "; ". errorText is
// overwritten on every call.
bool CheckCatalogue(const PictureCatalogue& catalogue, QString* errorText) {
    QStringList problems;
    NoteProblem(problems, QStringLiteral("no drawing routine for: "), WithoutRoutine(catalogue));
    NoteProblem(problems, QStringLiteral("drawn but not required: "), NotRequired(catalogue));
    // Lists the names the catalogue holds more than once.
    NoteProblem(problems, QStringLiteral("drawn twice: "), catalogue.duplicates());
    *errorText = problems.join(QStringLiteral("; "));
    return problems.isEmpty();
}

void RemoveStalePictures(const QDir& folder) {
    // Only .png files at the folder's top level are looked at, so skin.ini and subfolders are left
    // alone.
    const QStringList pictures = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString& name : pictures) {
        if (!RequiredThemePictures().contains(name)) {
            QFile::remove(folder.filePath(name));
        }
    }
}

}  // namespace

bool WriteTheme(const ThemeDesign& theme, const QString& skinsFolder, QString* errorText) {
    const PictureCatalogue catalogue(theme);
    if (!CheckCatalogue(catalogue, errorText)) {
        errorText->prepend(QStringLiteral("theme %1: ").arg(theme.folderName));
        return false;
    }
    // The theme goes into a subfolder of skinsFolder named by its folderName.
    const QDir folder(QDir(skinsFolder).filePath(theme.folderName));
    // mkpath creates the folder and any missing parents, and it also succeeds when the folder
    // already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        *errorText = QStringLiteral("cannot create %1").arg(folder.path());
        return false;
    }
    // Removal comes before writing, so a picture dropped from the required list does not linger
    // from an earlier run.
    RemoveStalePictures(folder);
    for (const QString& name : RequiredThemePictures()) {
        if (!WritePng(catalogue.draw(name), folder.filePath(name), errorText)) {
            return false;
        }
    }
    // skin.ini is written last, and only after every picture has been written.
    return WriteFileAtomically(folder.filePath(QStringLiteral("skin.ini")), SkinIniText(theme),
                               errorText);
}

}  // namespace quilmar::themegen
