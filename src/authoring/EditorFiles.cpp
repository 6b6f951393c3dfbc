/*
 * Helpers the editors use around test files: making a title into a file name, ending a name with
 * its extension, and reading or writing the enciphered text form of a test through the bounded
 * file reader and the atomic writer.
 */
#include "authoring/EditorFiles.h"

#include "base/FileIo.h"
#include "content/TestLoader.h"
#include "content/TextTestFile.h"

namespace quilmar {

QString SanitizeFileName(const QString& title) {
    static constexpr QStringView kNotInFileNames = u"\\/:*?\"<>|";
    QString name;
    name.reserve(title.size());
    for (const QChar character : title) {
        // Quotes are turned into apostrophes before the removal check, so the double quote from
        // the forbidden set is kept as an apostrophe rather than dropped. For example, «Тест» 1/2
        // gives 'Тест' 12.
        if (character == u'"' || character == u'«' || character == u'»') {
            name.append(QLatin1Char('\''));
        } else if (!kNotInFileNames.contains(character)) {
            name.append(character);
        }
    }
    // Only one blank is cut, so "A  " (two blanks) becomes "A " (one blank).
    if (name.endsWith(QLatin1Char(' '))) {
        name.chop(1);
    }
    return name;
}

QString EnsureExtension(const QString& name, const QString& extension) {
    QString result = name;
    if (result.endsWith(extension, Qt::CaseSensitive)) {
        result.chop(extension.size());
    }
    return result + extension;
}

TextTestLines ReadTextTestLines(const QString& path) {
    TextTestLines result;
    const FileReadResult file = ReadWholeFile(path, kMaxTextTestBytes);
    // A file that is missing, unreadable or over kMaxTextTestBytes leaves lines empty and gives
    // the reader's error text.
    if (!file.bytes) {
        result.error = file.error;
        return result;
    }
    result.lines = DecipherTextTest(*file.bytes);
    return result;
}

bool WriteTextTestLines(const QString& path, const QByteArrayList& lines,
                        const std::function<void(qsizetype linesWritten)>& progress,
                        QString* errorText) {
    return WriteFileAtomically(path, EncipherTextTest(lines, progress), errorText);
}

QString UnwritableTitleMessage() {
    return QStringLiteral(
        "Название теста содержит символы, которые невозможно сохранить в файле теста. Замените "
        "или удалите их и сохраните тест снова.");
}

}  // namespace quilmar
