/*
 * Converts between a text test's file bytes and its markup lines, enciphering or deciphering each
 * line on its own.
 */
#include "content/TextTestFile.h"

#include "base/Lines.h"
#include "content/StringCipher.h"

namespace quilmar {

QByteArrayList DecipherTextTest(const QByteArray& fileContent) {
    QByteArrayList lines;
    ForEachLine(fileContent, [&lines](QByteArrayView line) { lines.append(DecipherString(line)); });
    return lines;
}

QByteArray EncipherTextTest(const QByteArrayList& markupLines,
                            const std::function<void(qsizetype linesDone)>& progress) {
    // Base64 makes four characters of every three bytes; sized once, the text never moves.
    qsizetype capacity = 0;
    for (const QByteArray& line : markupLines) {
        // Per line, this is the Base64 length rounded up to whole groups of four, plus two for the
        // line end: a 4-byte line reserves (6 / 3) * 4 + 2 = 10.
        capacity += (line.size() + 2) / 3 * 4 + 2;
    }
    QByteArray text;
    text.reserve(capacity);
    for (qsizetype index = 0; index < markupLines.size(); ++index) {
        text.append(EncipherString(markupLines.at(index)));
        text.append(kLineEnd);
        if (progress) {
            // Progress is reported after the line and its line end have been appended.
            progress(index + 1);
        }
    }
    return text;
}

}  // namespace quilmar
