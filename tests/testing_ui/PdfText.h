#pragma once

#include <QByteArray>
#include <QStringList>

namespace quilmar::test {

// The text of every page of a PDF file that Qt's PDF writer made, page by page; each run of
// text drawn at once ends with a line break. Only what that writer produces is understood:
// Flate-compressed or plain streams, Type 0 fonts with a ToUnicode map, hexadecimal strings.
QStringList PdfPageTexts(const QByteArray& pdf);

}  // namespace quilmar::test
