/*
 * Fits a label's font size to its box and turns test texts into label texts. fitFont sets the
 * start size, then lowers it one point at a time while a measure says the text is too large. The
 * two public fitters differ only in that measure: wrapped height, or one-line width. Every size
 * goes through FixedFontSize.
 */
#include "testing/ui/FontFitting.h"

#include "base/Cp1251.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <functional>
#include <limits>

namespace quilmar {
namespace {

constexpr int kShrinkFloor = 7;
constexpr int kSmallestSettableSize = 1;
constexpr int kLargestSettableSize = 72;

int wrappedHeight(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    // The box is so tall that only the label's width shapes the wrapped text.
    const QRect box(0, 0, label.width(), std::numeric_limits<int>::max() / 2);
    return metrics.boundingRect(box, Qt::TextWordWrap, label.text()).height();
}

int lineWidth(const QLabel& label) {
    return QFontMetrics(label.font()).horizontalAdvance(label.text());
}

void fitFont(QLabel& label, int startSize, const std::function<bool()>& tooLarge) {
    SetFontSize(label, startSize);
    int size = startSize;
    // The test runs before the floor: a start of 16 with text that never fits ends at 6 points,
    // and a start below 7 is never lowered.
    while (tooLarge() && size >= kShrinkFloor) {
        SetFontSize(label, --size);
    }
}

}  // namespace

void SetFontSize(QLabel& label, int pointSize) {
    QFont font = label.font();
    font.setPointSize(FixedFontSize(pointSize));
    label.setFont(font);
}

int FixedFontSize(int pointSize) {
    return std::clamp(pointSize, kSmallestSettableSize, kLargestSettableSize);
}

void FitFontToHeight(QLabel& label, int startSize, int maxHeight) {
    fitFont(label, startSize, [&label, maxHeight] { return wrappedHeight(label) > maxHeight; });
}

void FitFontToWidth(QLabel& label, int startSize, int maxWidth) {
    fitFont(label, startSize, [&label, maxWidth] { return lineWidth(label) > maxWidth; });
}

QString LabelText(const QByteArray& text) {
    QString shown = FromCp1251(text);
    // CR LF is replaced first, so it becomes one line break rather than two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace quilmar
