#include "authoring/EditorFiles.h"

#include "base/FileIo.h"
#include "content/TestLoader.h"
#include "content/TextTestFile.h"

#include <QRegularExpression>

namespace quilmar {

QString SanitizeFileName(const QString& title) {
    QString name = title;
    for (const QChar quote : {QChar(u'"'), QChar(u'«'), QChar(u'»')}) {
        name.replace(quote, QLatin1Char('\''));
    }
    name.remove(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")));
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

}  // namespace quilmar
