#pragma once

#include <QList>
#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>

#include <array>

class QTextBlock;
class QTextDocument;

namespace quilmar {

enum class TagColour { Question, RightAnswer, Picture, Parameter };

// Colours the markup of a test: question tags red, right-answer marks green, picture tags
// blue, parameter and note tags orange, all bold and wherever they stand; comments grey from
// "//" to the end of the line. A title line (line 1 in square brackets) is bold in the normal
// colour and nothing else.
//
// A change of a few lines, such as typing, is coloured at once. A change of many lines, such
// as an opened test, is coloured line by line as the lines come into view, so a long test
// opens without giving each of its lines a layout and formats nobody looks at.
class TTestHighlighter final : public QObject {
    Q_OBJECT

public:
    // Changes of up to this many lines are coloured at once.
    static constexpr int kLinesColouredAtOnce = 1000;

    explicit TTestHighlighter(QTextDocument& document);

    // The look of one line; firstLine: it stands at line 1, where a title may be.
    QList<QTextLayout::FormatRange> formatsOf(QStringView text, bool firstLine) const;
    // Colours the lines from first to last (block numbers, inclusive) that changed since they
    // were last coloured.
    void colourLines(const QTextBlock& first, int lastBlockNumber);
    // Colours the first two lines anew, whose look depends on where they stand: after a line
    // went in above the title, the old title line is an ordinary line again.
    void styleTitleLine();

private:
    void contentsChanged(int position, int removed, int added);
    void colour(const QTextBlock& block);
    void addTagFormats(QStringView text, QList<QTextLayout::FormatRange>& formats) const;

    QTextDocument& document_;
    // One format per TagColour.
    std::array<QTextCharFormat, 4> tagFormats_;
    QTextCharFormat title_;
    QTextCharFormat comment_;
};

}  // namespace quilmar
