/*
 * Names and writes the files an import extracts into one folder. place looks up a (case-folded
 * bank name, bytes) pair and, on first sight, nameFor tries the bank's name and then numbered
 * variants through fit. fit accepts a name already placed with the same bytes, or one that
 * folderClashOf finds free. placed_ keeps every accepted name in order, and placedByName_ indexes
 * it. Nothing touches the disk until write, which comes after all place calls and creates only the
 * files not already present.
 */
#include "exchange/ExtractedFiles.h"

#include "base/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace quilmar {
namespace {

// The number goes before the last suffix: "photo.png" with 2 gives "photo-2.png", "archive.tar.gz"
// gives "archive.tar-2.gz", and "README" gives "README-2".
QString numberedName(const QString& name, int number) {
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.completeBaseName() + QStringLiteral("-%1").arg(number) + suffix;
}

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// A link never counts as the same file: what it leads to may change before the test is read.
bool heldWithSameBytes(const QString& path, const QByteArray& bytes) {
    const QFileInfo existing(path);
    if (existing.isSymLink() || !existing.isFile() || existing.size() != bytes.size()) {
        return false;
    }
    const FileReadResult held = ReadWholeFile(path, bytes.size());
    return held.bytes && *held.bytes == bytes;
}

}  // namespace

bool IsSameFile(const QString& first, const QString& second) {
    if (QDir::cleanPath(QFileInfo(first).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(second).absoluteFilePath())) {
        return true;
    }
    // The lexical match covers paths that do not exist yet, such as the test before it is written;
    // equivalent then catches links and other spellings, and yields false when either path is
    // missing.
    std::error_code error;
    return std::filesystem::equivalent(nativePath(first), nativePath(second), error) && !error;
}

ExtractedFiles::ExtractedFiles(QString folder, QString bankPath, QString testPath)
    : folder_(std::move(folder)), bankPath_(std::move(bankPath)), testPath_(std::move(testPath)) {}

QString ExtractedFiles::place(const QString& name, const QByteArray& bytes, const QString& position,
                              ExchangeReport& report) {
    // The key includes the bytes, so the same bank name with other content gets a name of its own,
    // while a repeat of both, in any letter case, reuses the earlier result without a new search.
    const std::pair key(name.toCaseFolded(), bytes);
    auto given = givenNames_.constFind(key);
    if (given == givenNames_.cend()) {
        given = givenNames_.insert(key, nameFor(name, bytes));
    }
    if (given->name != name) {
        report.append({position, QStringLiteral("файл «%1» записан как «%2»: %3")
                                     .arg(name, given->name, given->reason)});
    }
    return given->name;
}

ExtractedFiles::GivenName ExtractedFiles::nameFor(const QString& name, const QByteArray& bytes) {
    // The count persists per bank name, so later searches resume numbering: with "pic.png" given
    // to bytes A and "pic-2.png" to B, bytes C under "pic.png" try "pic.png" and then "pic-3.png".
    int& numbersTried = numbersTried_[name.toCaseFolded()];
    QString candidate = name;
    QString firstClash;
    for (;;) {
        QString clash;
        if (const Placed* fitting = fit(candidate, bytes, clash)) {
            // Only a name in other letters reaches the same bytes at the first try.
            return {fitting->name, firstClash.isEmpty()
                                       ? QStringLiteral("тот же файл уже записан под этим именем")
                                       : firstClash};
        }
        if (firstClash.isEmpty()) {
            firstClash = clash;
        }
        candidate = numberedName(name, 2 + numbersTried++);
    }
}

const ExtractedFiles::Placed* ExtractedFiles::fit(const QString& candidate, const QByteArray& bytes,
                                                  QString& clash) {
    const QString folded = candidate.toCaseFolded();
    // A name placed earlier in this import decides alone: same bytes reuse it, other bytes clash,
    // and the folder is not checked again.
    if (const auto same = placedByName_.constFind(folded); same != placedByName_.cend()) {
        const Placed& placed = placed_[*same];
        clash = placed.bytes == bytes ? QString()
                                      : QStringLiteral("другой файл банка уже носит это имя");
        return clash.isEmpty() ? &placed : nullptr;
    }
    bool alreadyThere = false;
    clash = folderClashOf(candidate, bytes, alreadyThere);
    if (!clash.isEmpty()) {
        return nullptr;
    }
    placedByName_.insert(folded, placed_.size());
    placed_.append({candidate, bytes, alreadyThere});
    return &placed_.last();
}

QString ExtractedFiles::folderClashOf(const QString& name, const QByteArray& bytes,
                                      bool& alreadyThere) const {
    const QString path = QDir(folder_).filePath(name);
    if (IsSameFile(path, bankPath_)) {
        return QStringLiteral("так называется сам банк");
    }
    if (IsSameFile(path, testPath_)) {
        return QStringLiteral("так называется записываемый тест");
    }
    const QFileInfo existing(path);
    // exists follows links, so a dangling link is caught by isSymLink and still counts as
    // occupying the name.
    if (!existing.exists() && !existing.isSymLink()) {
        return QString();
    }
    // Such an entry is marked alreadyThere, so write skips it and never rewrites it.
    alreadyThere = heldWithSameBytes(path, bytes);
    return alreadyThere ? QString() : QStringLiteral("в папке уже есть другой файл с этим именем");
}

bool ExtractedFiles::write(QString& error) const {
    QStringList created;
    for (const Placed& placed : placed_) {
        if (placed.alreadyThere) {
            continue;
        }
        const QString path = QDir(folder_).filePath(placed.name);
        QString reason;
        if (!CreateFileAtomically(path, placed.bytes, &reason)) {
            // Only files this call created are removed; earlier and alreadyThere files stay.
            for (const QString& own : created) {
                QFile::remove(own);
            }
            error = QStringLiteral("не удаётся записать «%1»: %2").arg(path, reason);
            return false;
        }
        created.append(path);
    }
    return true;
}

}  // namespace quilmar
