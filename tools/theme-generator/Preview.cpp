/*
 * Paints a mock of the testing window at its 857×602 design size, then shrinks it into a
 * thumbnail. Pictures arrive by file name through the PictureSource callback, and texts come from
 * sample tables in the theme's fonts. Later layers cover earlier ones, so the painting order
 * matters: header, stretched backdrop, texts and result sign, answers, link tab, progress strip,
 * buttons. Pictures with a see-through backdrop pass through SeeThroughToAlpha first.
 */
#include "Preview.h"

#include "Drawing.h"

#include <QPainter>

#include <iterator>

namespace quilmar::themegen {
namespace {

// The testing window at its design size; the miniature is this scaled down.
constexpr QSize kWindow(857, 602);
// The frame runs from y 84 to 558, and the buttons start 5 below it at 563.
constexpr int kHeaderHeight = 84;
constexpr int kFrameHeight = 474;
constexpr int kRowPitch = 90;
constexpr int kProgressHeight = 6;
// Texts are larger than in the real window so that they still read once scaled down.
constexpr qreal kQuestionPixels = 30;
constexpr qreal kAnswerPixels = 30;
constexpr qreal kInfoPixels = 20;

struct SampleAnswer {
    const char* text;
    int markerState;
};

constexpr SampleAnswer kAnswers[] = {
    {"Париж", 1},
    {"Лондон", 2},
    {"Берлин", 0},
    {"Мадрид", 0},
};

struct InfoLine {
    const char* caption;
    const char* value;
};

constexpr InfoLine kInfoLines[] = {
    {"Вопрос:", "3 из 10"},
    {"Верно:", "2"},
    {"Время:", "00:01:25"},
};

void PaintHeader(QPainter& painter, const QImage& header) {
    // A 128-wide header lands at x 0, 128, … 768, and the last copy runs past the 857 edge. The
    // header must be at least one pixel wide, or x never advances.
    for (int x = 0; x < kWindow.width(); x += header.width()) {
        painter.drawImage(x, 0, header);
    }
}

void PaintQuestion(QPainter& painter, const ThemeDesign& theme) {
    DrawCaption(painter, QRectF(16, 0, 540, kHeaderHeight),
                QStringLiteral("Какой город является столицей Франции?"), theme.skin.questionFont,
                kQuestionPixels, Qt::AlignLeft | Qt::AlignVCenter, true);
}

void PaintInfo(QPainter& painter, const ThemeDesign& theme) {
    constexpr qreal kLeft = 572;
    constexpr qreal kLineHeight = 24;
    for (int line = 0; line < static_cast<int>(std::size(kInfoLines)); ++line) {
        const qreal top = 6 + line * kLineHeight;
        DrawCaption(painter, QRectF(kLeft, top, 90, kLineHeight),
                    QString::fromUtf8(kInfoLines[line].caption), theme.skin.labelInfoFont,
                    kInfoPixels, Qt::AlignRight | Qt::AlignVCenter);
        DrawCaption(painter, QRectF(kLeft + 98, top, 90, kLineHeight),
                    QString::fromUtf8(kInfoLines[line].value), theme.skin.infoFont, kInfoPixels,
                    Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void PaintAnswers(QPainter& painter, const ThemeDesign& theme, const PictureSource& picture) {
    for (int row = 0; row < static_cast<int>(std::size(kAnswers)); ++row) {
        const SampleAnswer& answer = kAnswers[row];
        // Rows start at y 100, 190, 280 and 370, so the last 82-high row ends at 452, inside the
        // frame.
        const int top = kHeaderHeight + 16 + row * kRowPitch;
        painter.drawImage(
            16, top,
            SeeThroughToAlpha(picture(QStringLiteral("radio%1.png").arg(answer.markerState))));
        // Only the second sample answer, state 2, uses the active answer font.
        const bool underMouse = answer.markerState >= 2;
        DrawCaption(painter, QRectF(112, top, 520, 82), QString::fromUtf8(answer.text),
                    underMouse ? theme.skin.answerActiveFont : theme.skin.answerFont, kAnswerPixels,
                    Qt::AlignLeft | Qt::AlignVCenter);
    }
}

void PaintButtons(QPainter& painter, const PictureSource& picture) {
    constexpr int kButtonWidth = 177;
    constexpr int kTop = kHeaderHeight + kFrameHeight + 5;
    const auto button = [&picture](const char* name) {
        return SeeThroughToAlpha(picture(QString::fromLatin1(name)));
    };
    painter.drawImage(8, kTop, button("answer0.png"));
    painter.drawImage(340, kTop, button("again0.png"));
    // The right button ends 8 pixels from the edge: 857 − 177 − 8 = 672.
    painter.drawImage(kWindow.width() - kButtonWidth - 8, kTop, button("break0.png"));
}

}  // namespace

QImage DrawPreview(const ThemeDesign& theme, const QSize& size, const PictureSource& picture) {
    Canvas window(kWindow, theme.skin.background);
    QPainter& painter = window.painter();
    PaintHeader(painter, picture(QStringLiteral("header.png")));
    painter.drawImage(QRect(0, kHeaderHeight, kWindow.width(), kFrameHeight),
                      picture(QStringLiteral("bgr_stretch.png")));
    PaintQuestion(painter, theme);
    PaintInfo(painter, theme);
    painter.drawImage(kWindow.width() - kHeaderHeight - 8, 0,
                      picture(QStringLiteral("result1.png")));
    PaintAnswers(painter, theme, picture);
    painter.drawImage(kWindow.width() - 55, kHeaderHeight + 16,
                      SeeThroughToAlpha(picture(QStringLiteral("linktext.png"))));
    // Strip at 30% of the width, 857 × 3 / 10 = 257 in integer arithmetic, on the frame's last 6
    // rows, y 552 to 558.
    painter.fillRect(QRect(0, kHeaderHeight + kFrameHeight - kProgressHeight,
                           kWindow.width() * 3 / 10, kProgressHeight),
                     theme.skin.noImageBackground);
    PaintButtons(painter, picture);
    // Scaling ignores aspect ratio: 857×602 into 321×235 shrinks x by about 0.375 and y by about
    // 0.390. RGB32 drops alpha.
    return window.take()
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace quilmar::themegen
