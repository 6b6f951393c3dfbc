#include "content/TextTestFile.h"

#include "base/Lines.h"
#include "content/StringCipher.h"

namespace quilmar {

QByteArrayList DecipherTextTest(const QByteArray& fileContent) {
    QByteArrayList lines;
    ForEachLine(fileContent, [&lines](QByteArrayView line) { lines.append(DecipherString(line)); });
    return lines;
}

QByteArray EncipherTextTest(const QByteArrayList& markupLines) {
    QByteArrayList lines;
    lines.reserve(markupLines.size());
    for (const QByteArray& line : markupLines) {
        lines.append(EncipherString(line));
    }
    return JoinLinesCrLf(lines);
}

}  // namespace quilmar
