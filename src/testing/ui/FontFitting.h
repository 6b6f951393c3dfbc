#pragma once

#include <QByteArray>
#include <QString>

class QLabel;

namespace quilmar {

// Font sizes of the testing window's self-fitting labels, in points.
inline constexpr int kFittedStartSize = 16;
inline constexpr int kFittedSmallestSize = 6;

// Sets the label's font to startSize, then lowers it one point at a time while the text,
// wrapped at the label's width, is taller than maxHeight and the size is 7 or more.
void FitFontToHeight(QLabel& label, int startSize, int maxHeight);
// The same with the text's one-line width against maxWidth.
void FitFontToWidth(QLabel& label, int startSize, int maxWidth);
// Sets the size, kept within FixedFontSize's bounds.
void SetFontSize(QLabel& label, int pointSize);
// A fixed size from the settings, bounded: huge glyphs would exhaust memory and sizes below
// one point cannot be drawn.
int FixedFontSize(int pointSize);

// A text of the test for a label: Windows-1251 with CR LF or CR line breaks.
QString LabelText(const QByteArray& text);

}  // namespace quilmar
