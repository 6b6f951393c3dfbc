#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace quilmar {

// The text of an HTML fragment as a test holds it: paragraphs and "<br>" become line breaks,
// character references are decoded, blanks are folded, other tags are removed;
// formattingDropped (when given) tells whether tags other than paragraphs, line breaks and
// pictures went, pictureDropped (when given) whether an "<img>" went.
QString PlainTextFromHtml(const QString& html, bool* formattingDropped,
                          bool* pictureDropped = nullptr);

// A plain text as an HTML fragment: special characters escaped, line breaks as "<br>".
QString HtmlFromPlainText(const QString& text);

// The lines of a UTF-8 text (a leading byte order mark skipped; CR LF, LF or CR ends a
// line), or the error naming the first line that is no UTF-8.
struct Utf8Lines {
    QStringList lines;
    QString error;
};
Utf8Lines DecodeUtf8Lines(const QByteArray& content);

// Hands each line of a UTF-8 text to take, as DecodeUtf8Lines reads them, up to the first line
// that is no UTF-8; the error naming that line, or an empty text.
QString ForEachUtf8Line(const QByteArray& content, const std::function<void(QString)>& take);

}  // namespace quilmar
