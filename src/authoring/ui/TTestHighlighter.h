#pragma once

#include "settings/MarkupColours.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

namespace quilmar {

enum class TagColour { Question, RightAnswer, Picture, Parameter };

// Colours the markup of a test: question tags, right-answer marks, picture tags, parameter
// and note tags each in its colour of the set given (red, green, blue and orange on a light
// background), all bold and wherever they stand (letter case counts); comments in the set's
// comment colour from the first "//" to the end of the line. A title line (line 1 in square
// brackets) is bold in the normal colour and nothing else.
class TTestHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit TTestHighlighter(QTextDocument* document);

    // Renews the look of the first two lines, which depends on where they stand: after a line
    // went in above the title, the old title line is an ordinary line again.
    void styleTitleLine();
    // Colours the whole text again when the set differs from the one in use.
    void setColours(const MarkupColours& colours);
    const MarkupColours& colours() const { return colours_; }

protected:
    void highlightBlock(const QString& text) override;

private:
    void highlightTags(QStringView text);
    void makeFormats();

    // One format per TagColour.
    std::array<QTextCharFormat, 4> tagFormats_;
    QTextCharFormat title_;
    QTextCharFormat comment_;
    MarkupColours colours_ = kLightMarkupColours;
};

}  // namespace quilmar
