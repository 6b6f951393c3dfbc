/*
 * Turns HTML question text into plain text and back, and decodes UTF-8 text banks line by line.
 * PlainTextFromHtml strips tags, turns line-ending tags into line breaks, reports through its
 * optional flags whether formatting or pictures were lost, and then decodes character references;
 * HtmlFromPlainText escapes text and turns line breaks into "<br>". ForEachUtf8Line passes decoded
 * lines to a callback until it meets a line that is not UTF-8, then returns that line's position
 * as an error. DecodeUtf8Lines collects the lines into a list along with that error.
 */
#include "exchange/ExchangeText.h"

#include "base/Lines.h"
#include "exchange/ExchangeBank.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace quilmar {
namespace {

// The byte-order mark is removed before splitting, so the first line does not start with it.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

QString decodeReference(const QString& name) {
    static const QList<std::pair<QString, QString>> kNamed = {
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")}};
    for (const auto& [known, text] : kNamed) {
        if (name == known) {
            return text;
        }
    }
    bool ok = false;
    // "#x41" is read as hexadecimal and "#65" as decimal, both giving "A"; any other name gives
    // code 0.
    const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                          ? name.mid(2).toUInt(&ok, 16)
                      : name.startsWith(u'#') ? name.mid(1).toUInt(&ok, 10)
                                              : 0;
    // Zero, unparsable codes and values past U+10FFFF are rebuilt unchanged as "&name;", as is any
    // unknown name such as "copy".
    if (ok && code > 0 && code <= 0x10FFFF) {
        const char32_t character = code;
        return QString::fromUcs4(&character, 1);
    }
    return u'&' + name + u';';
}

QString decodeReferences(const QString& text) {
    static const QRegularExpression kReference(QStringLiteral("&(#?[A-Za-z0-9]{1,8});"));
    QString decoded;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : kReference.globalMatch(text)) {
        decoded +=
            text.mid(from, match.capturedStart() - from) + decodeReference(match.captured(1));
        from = match.capturedEnd();
    }
    return decoded + text.mid(from);
}

}  // namespace

QString PlainTextFromHtml(const QString& html, bool* formattingDropped, bool* pictureDropped) {
    static const QRegularExpression kTag(QStringLiteral("<\\s*(/?)\\s*([A-Za-z0-9]*)[^>]*>"));
    static const QRegularExpression kBlanks(QStringLiteral("[ \\t\\r\\n]+"));
    QString text;
    bool dropped = false;
    bool picture = false;
    qsizetype from = 0;
    // Text between tags has each run of blanks, tabs and line breaks collapsed to one space, since
    // in HTML only tags make line breaks.
    for (const QRegularExpressionMatch& match : kTag.globalMatch(html)) {
        text += QString(html.mid(from, match.capturedStart() - from))
                    .replace(kBlanks, QStringLiteral(" "));
        const QString name = match.captured(2).toLower();
        const bool closing = !match.captured(1).isEmpty();
        // br and a closing p or div end a line, and img only marks a picture as dropped. Any other
        // tag marks formatting dropped, including "<!-- -->", whose name is empty. Opening p and
        // div vanish without a mark.
        if (name == QLatin1String("br") || (closing && name == QLatin1String("p")) ||
            (closing && name == QLatin1String("div"))) {
            text += u'\n';
        } else if (name == QLatin1String("img")) {
            picture = true;
        } else if (name != QLatin1String("p") && name != QLatin1String("div")) {
            dropped = true;
        }
        from = match.capturedEnd();
    }
    text += QString(html.mid(from)).replace(kBlanks, QStringLiteral(" "));
    if (formattingDropped != nullptr) {
        *formattingDropped = dropped;
    }
    if (pictureDropped != nullptr) {
        *pictureDropped = picture;
    }
    // References are decoded only after tags are removed, so "&lt;b&gt;" ends up as the text "<b>"
    // and not as a tag. Each line and then the whole text are trimmed: "<p>a  b</p><p>c</p>" gives
    // "a b\nc".
    QStringList lines = decodeReferences(text).split(u'\n');
    for (QString& line : lines) {
        line = line.trimmed();
    }
    return lines.join(u'\n').trimmed();
}

QString HtmlFromPlainText(const QString& text) {
    // Escaping comes first, so the inserted "<br>" is not escaped.
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

QString ForEachUtf8Line(const QByteArray& content, const std::function<void(QString)>& take) {
    const QByteArrayView text = content.startsWith(kUtf8ByteOrderMark)
                                    ? QByteArrayView(content).sliced(3)
                                    : QByteArrayView(content);
    QString error;
    qsizetype lineNumber = 0;
    // Once a line has failed, later calls return at once, so take only sees the lines before the
    // first bad one.
    ForEachLine(text, [&](QByteArrayView line) {
        if (!error.isEmpty()) {
            return;
        }
        // Lines are numbered from 1 before decoding, so the error names the failing line; each
        // line gets a fresh decoder, so no decoding state carries over from the line before.
        ++lineNumber;
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString decoded = decoder(line);
        if (decoder.hasError()) {
            error = LinePosition(lineNumber) + QStringLiteral(": текст не в UTF-8");
            return;
        }
        take(std::move(decoded));
    });
    return error;
}

Utf8Lines DecodeUtf8Lines(const QByteArray& content) {
    Utf8Lines decoded;
    decoded.error = ForEachUtf8Line(
        content, [&decoded](QString line) { decoded.lines.append(std::move(line)); });
    return decoded;
}

}  // namespace quilmar
