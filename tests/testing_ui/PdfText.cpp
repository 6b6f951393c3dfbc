/*
 * Pulls the text of each page out of a PDF by pattern matching on the raw file. readObjects splits
 * the file into numbered objects, inflating their streams. PdfPageTexts takes the page objects
 * listed by the Pages node and reads each page's content stream and the ToUnicode maps of its
 * fonts. pageText then scans the content's operators in order. It feeds a LineCollector, which
 * starts a new line whenever a text run begins on another baseline or under another
 * transformation. A reference that resolves to nothing yields an empty PdfObject, so a page whose
 * parts cannot be found gives empty text rather than failing.
 */
#include "PdfText.h"

#include <QHash>
#include <QRegularExpression>
#include <QtEndian>

namespace quilmar::test {
namespace {

// One object of the file. A default-constructed one, with empty dictionary and stream, is what
// every lookup of a missing object number returns, so callers need no separate not-found case.
struct PdfObject {
    QString dictionary;  // the bytes before the stream, one character each
    QByteArray stream;   // decompressed
};

using Objects = QHash<int, PdfObject>;
using CharacterMap = QHash<quint16, QString>;

// PDF is handled as Latin-1 text so that regular expressions can read it byte for byte.
QString asText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// qUncompress wants zlib data prefixed with a four-byte big-endian expected size. The real size is
// unknown here, so it is estimated as eight times the compressed size plus 64; for 100 compressed
// bytes the prefix says 864.
QByteArray inflate(const QByteArray& compressed) {
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(compressed.size() * 8 + 64), sized.data());
    return qUncompress(sized + compressed);
}

QByteArray streamAt(const QByteArray& pdf, qsizetype keyword, const QString& dictionary) {
    // sizeof counts the terminating NUL, so this adds 6 and lands just past the word "stream".
    // Then the single CRLF or LF end-of-line that precedes the data is skipped.
    qsizetype start = keyword + int(sizeof("stream")) - 1;
    if (pdf.mid(start, 2) == "\r\n") {
        start += 2;
    } else if (pdf.mid(start, 1) == "\n") {
        start += 1;
    }
    const qsizetype end = pdf.indexOf("endstream", start);
    const QByteArray raw = pdf.mid(start, end - start);
    // Only the Flate filter is undone; a stream under any other filter is returned still encoded.
    return dictionary.contains(QStringLiteral("/FlateDecode")) ? inflate(raw) : raw;
}

// Objects are read one after another, so that stream bytes are never taken for keywords.
Objects readObjects(const QByteArray& pdf) {
    // Only objects of generation 0 are recognised.
    static const QRegularExpression header(QStringLiteral("(\\d+) 0 obj"));
    const QString text = asText(pdf);
    Objects objects;
    qsizetype position = 0;
    QRegularExpressionMatch match;
    // Each search resumes from where the previous object ended, so a header-like byte sequence
    // inside an already consumed stream is not matched.
    while ((match = header.match(text, position)).hasMatch()) {
        const qsizetype bodyStart = match.capturedEnd();
        const qsizetype objectEnd = text.indexOf(QStringLiteral("endobj"), bodyStart);
        if (objectEnd < 0) {
            break;
        }
        // The stream keyword is taken only when it directly follows the dictionary's closing ">>"
        // and one LF. It must also lie before this object's endobj, otherwise it belongs to a
        // later object.
        const qsizetype stream = text.indexOf(QStringLiteral(">>\nstream"), bodyStart);
        PdfObject object;
        if (stream >= 0 && stream < objectEnd) {
            object.dictionary = text.mid(bodyStart, stream - bodyStart);
            // stream points at ">>"; adding 3 skips ">>\n" so streamAt receives the position of
            // the keyword itself.
            object.stream = streamAt(pdf, stream + 3, object.dictionary);
            // The scan resumes at the endobj that follows endstream, so the next header search
            // starts beyond every byte of the stream data.
            position = text.indexOf(QStringLiteral("endobj"),
                                    text.indexOf(QStringLiteral("endstream"), stream));
        } else {
            object.dictionary = text.mid(bodyStart, objectEnd - bodyStart);
            position = objectEnd;
        }
        // QHash::insert replaces, so if an object number appears twice the later object wins.
        objects.insert(match.captured(1).toInt(), object);
    }
    return objects;
}

// The object a key of the dictionary refers to, 0 when there is none.
int reference(const QString& dictionary, const QString& key) {
    // key is inserted into the pattern as it is; the keys used here are plain names such as
    // "/Contents", which carry no regex metacharacters. For "/Contents 7 0 R" the result is 7.
    const QRegularExpression pattern(key + QStringLiteral("\\s+(\\d+) 0 R"));
    const QRegularExpressionMatch match = pattern.match(dictionary);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Every indirect reference in the text, in the order written; for "[3 0 R 9 0 R]" this gives {3,
// 9}.
QList<int> references(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("(\\d+) 0 R"));
    QList<int> found;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
        found.append(match.captured(1).toInt());
    }
    return found;
}

// Returns the Kids of the first object found with "/Type /Pages", in array order. QHash iteration
// order is unspecified, so which node is taken when there are several is not fixed. Returns an
// empty list when there is none.
QList<int> pageObjects(const Objects& objects) {
    static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    for (const PdfObject& object : objects) {
        if (object.dictionary.contains(QStringLiteral("/Type /Pages"))) {
            return references(kids.match(object.dictionary).captured(1));
        }
    }
    return {};
}

// Every four hex digits become one UTF-16 code unit, and any leftover digits are dropped.
// "00410042" gives "AB"; a surrogate pair arrives as two units and QString joins them.
QString utf16Hex(const QString& hex) {
    QString text;
    for (qsizetype index = 0; index + 4 <= hex.size(); index += 4) {
        text.append(QChar(static_cast<char16_t>(hex.mid(index, 4).toUInt(nullptr, 16))));
    }
    return text;
}

CharacterMap readCharacterMap(const QString& cmap) {
    // The backreference makes each section end with its own keyword. The lazy match keeps
    // consecutive sections apart.
    static const QRegularExpression section(QStringLiteral("begin(bfchar|bfrange)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression single(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f]+)>"));
    CharacterMap map;
    for (const QRegularExpressionMatch& part : section.globalMatch(cmap)) {
        const QString body = part.captured(2);
        if (part.captured(1) == QLatin1String("bfchar")) {
            for (const QRegularExpressionMatch& entry : single.globalMatch(body)) {
                // bfchar maps one source code to one string.
                map.insert(entry.captured(1).toUShort(nullptr, 16), utf16Hex(entry.captured(2)));
            }
            continue;
        }
        for (const QRegularExpressionMatch& entry : range.globalMatch(body)) {
            const quint16 first = entry.captured(1).toUShort(nullptr, 16);
            const quint16 last = entry.captured(2).toUShort(nullptr, 16);
            const QString target = entry.captured(3);
            // Array form of bfrange: the codes from first upwards take the array's strings in
            // turn. last is not consulted here.
            if (target.startsWith(u'[')) {
                quint16 code = first;
                for (const QRegularExpressionMatch& item : hexString.globalMatch(target)) {
                    map.insert(code++, utf16Hex(item.captured(1)));
                }
                continue;
            }
            // Strips the angle brackets of the single target string before decoding it.
            const QString start = utf16Hex(target.mid(1, target.size() - 2));
            // code is 32-bit so that a range ending at 0xFFFF terminates instead of wrapping. An
            // empty target maps nothing.
            for (quint32 code = first; code <= last && !start.isEmpty(); ++code) {
                QString mapped = start;
                // Each code adds its offset to the last UTF-16 unit of the target:
                // <0003><0005><0041> maps 3, 4 and 5 to "A", "B" and "C".
                mapped.back() =
                    QChar(static_cast<char16_t>(start.back().unicode() + (code - first)));
                map.insert(static_cast<quint16>(code), mapped);
            }
        }
    }
    return map;
}

// Resource names of the page's fonts, each with its character map.
QHash<QString, CharacterMap> pageFonts(const Objects& objects, const PdfObject& page) {
    // The lazy match takes the first ">>" after "/Font <<", so this works only for a font
    // dictionary written inline in the resources whose entries contain no nested dictionary.
    static const QRegularExpression fontBlock(QStringLiteral("/Font\\s*<<(.*?)>>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression fontEntry(QStringLiteral("/(\\w+)\\s+(\\d+) 0 R"));
    // /Resources must be an indirect reference. Otherwise the lookup yields an empty object and
    // the page has no fonts.
    const PdfObject resources =
        objects.value(reference(page.dictionary, QStringLiteral("/Resources")));
    QHash<QString, CharacterMap> fonts;
    const QString block = fontBlock.match(resources.dictionary).captured(1);
    for (const QRegularExpressionMatch& entry : fontEntry.globalMatch(block)) {
        const PdfObject font = objects.value(entry.captured(2).toInt());
        const PdfObject cmap =
            objects.value(reference(font.dictionary, QStringLiteral("/ToUnicode")));
        // A font without a ToUnicode entry gets an empty map, and its characters then drop out of
        // the page text.
        fonts.insert(entry.captured(1), readCharacterMap(asText(cmap.stream)));
    }
    return fonts;
}

// Runs drawn on one baseline in one coordinate frame make one line, whatever their fonts.
class LineCollector {
public:
    // The frame is the transformation text last set by a cm operator. It persists across text runs
    // until the next cm.
    void setFrame(const QString& frame) { frame_ = frame; }
    // Only the first Td after each BT decides the line; later moves inside the same run are
    // ignored by moveTo.
    void beginRun() { awaitingStart_ = true; }
    void moveTo(qreal y) {
        if (!awaitingStart_) {
            return;
        }
        awaitingStart_ = false;
        // Runs count as one line when the frame text is identical and the baselines differ by
        // under half a unit. So y 100.2 and 100.6 join, while 100 and 101 break.
        const bool sameLine = frame_ == lineFrame_ && qAbs(y - lineY_) < 0.5;
        // A break is added only between pieces of text, never at the start and never doubled.
        if (!sameLine && !text_.isEmpty() && !text_.endsWith(u'\n')) {
            text_.append(u'\n');
        }
        lineFrame_ = frame_;
        lineY_ = y;
    }
    void append(const QString& text) { text_.append(text); }

    // The writer maps the blank to the tab character, which shares its glyph.
    QString text() const {
        QString all = text_;
        all.replace(u'\t', u' ');
        // Non-empty text always ends with exactly the break it already has, or one added here.
        return all.isEmpty() || all.endsWith(u'\n') ? all : all + u'\n';
    }

private:
    QString text_;
    QString frame_;
    QString lineFrame_;
    qreal lineY_ = 0;
    bool awaitingStart_ = false;
};

QString pageText(const QString& content, const QHash<QString, CharacterMap>& fonts) {
    // Alternatives, in capture order: BT; six numbers followed by cm; the y operand of Td; the
    // resource name of Tf; a hex string. Each match fills exactly one group, except the hex
    // string, which may be empty.
    static const QRegularExpression token(QStringLiteral(
        "(BT)|((?:[-\\d.]+\\s+){6})cm\\b|[-\\d.]+\\s+([-\\d.]+)\\s+Td|/(\\w+)\\s+[\\d.]+\\s+Tf|"
        "<([0-9A-Fa-f]*)>"));
    LineCollector lines;
    CharacterMap font;
    for (const QRegularExpressionMatch& match : token.globalMatch(content)) {
        // The order of the tests matters. The final branch is reached only when groups 1 to 4 are
        // empty, which includes an empty "<>" that appends nothing.
        if (!match.captured(1).isEmpty()) {
            lines.beginRun();
        } else if (!match.captured(2).isEmpty()) {
            // simplified() normalises the whitespace, so two cm operators with the same numbers
            // compare equal in LineCollector.
            lines.setFrame(match.captured(2).simplified());
        } else if (!match.captured(3).isEmpty()) {
            lines.moveTo(match.captured(3).toDouble());
        } else if (!match.captured(4).isEmpty()) {
            // An unknown font name yields an empty map, so the following glyphs contribute
            // nothing.
            font = fonts.value(match.captured(4));
        } else {
            const QString hex = match.captured(5);
            for (qsizetype index = 0; index + 4 <= hex.size(); index += 4) {
                // Codes are read as two-byte values; a code missing from the map appends an empty
                // string.
                lines.append(font.value(hex.mid(index, 4).toUShort(nullptr, 16)));
            }
        }
    }
    return lines.text();
}

}  // namespace

// Pages come out in the order of the Kids array. Each page's /Contents must be a single indirect
// reference to one stream.
QStringList PdfPageTexts(const QByteArray& pdf) {
    const Objects objects = readObjects(pdf);
    QStringList pages;
    for (int number : pageObjects(objects)) {
        const PdfObject page = objects.value(number);
        const PdfObject content =
            objects.value(reference(page.dictionary, QStringLiteral("/Contents")));
        pages.append(pageText(asText(content.stream), pageFonts(objects, page)));
    }
    return pages;
}

}  // namespace quilmar::test
