#pragma once

#include <QByteArrayList>
#include <QString>

#include <functional>
#include <optional>

namespace quilmar {

inline constexpr char kTestFileExtension[] = ".qlm";

// A title made fit to be a file name: quotes become apostrophes, the characters no file
// system takes are removed, and one trailing blank is cut.
QString SanitizeFileName(const QString& title);

// The name ending with the extension exactly once; the comparison is exact and
// case-sensitive, so "a.QLM" becomes "a.QLM.qlm".
QString EnsureExtension(const QString& name, const QString& extension);

// Said when a title holds a character Windows-1251 lacks, so that no test file can hold it.
QString UnwritableTitleMessage();

struct TextTestLines {
    std::optional<QByteArrayList> lines;  // deciphered, one per file line
    QString error;                        // the system's reason when unreadable
};

// Reads a text test of bounded size. A file that is no test is not refused: its lines give
// whatever deciphering makes of them.
TextTestLines ReadTextTestLines(const QString& path);

// Enciphers every line (empty lines stay empty), ends each with CR LF and replaces the target
// atomically; progress(linesWritten) is told after each line. False with the system's reason
// on failure, the old file untouched.
bool WriteTextTestLines(const QString& path, const QByteArrayList& lines,
                        const std::function<void(qsizetype linesWritten)>& progress,
                        QString* errorText);

}  // namespace quilmar
