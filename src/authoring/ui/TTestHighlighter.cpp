/*
 * Colours the test markup line by line as Qt hands each block to highlightBlock. makeFormats
 * builds one bold format per TagColour and the comment format from colours_, so it runs in the
 * constructor and whenever setColours takes a different set, which then rehighlights the whole
 * document. Each line is either the title line, bold as a whole, or split at its first "//": tags
 * are looked for only before it, and the rest gets the comment format.
 */
#include "authoring/ui/TTestHighlighter.h"

#include "widgets/Theme.h"

#include <QTextBlock>
#include <QTextDocument>

#include <array>

namespace quilmar {
namespace {

// A tag's exact text and the colour it is drawn in; the text is matched with its letter case.
struct TagLook {
    QStringView tag;
    TagColour colour;
};

// Every tag begins with "{", so a line is searched for that character only.
constexpr std::array<TagLook, 13> kTags = {{
    {u"{Q}", TagColour::Question},
    {u"{Q=single}", TagColour::Question},
    {u"{Q=multiple}", TagColour::Question},
    {u"{Q=input}", TagColour::Question},
    {u"{Q=range}", TagColour::Question},
    {u"{Q=belong}", TagColour::Question},
    {u"{Q=order}", TagColour::Question},
    {u"{Q=match}", TagColour::Question},
    {u"{Q=fact}", TagColour::Question},
    {u"{A}", TagColour::RightAnswer},
    {u"{P}", TagColour::Picture},
    {u"{S}", TagColour::Parameter},
    {u"{N}", TagColour::Parameter},
}};

const RgbComponents& colourOf(TagColour tag, const MarkupColours& colours) {
    switch (tag) {
        case TagColour::Question:
            return colours.question;
        case TagColour::RightAnswer:
            return colours.rightAnswer;
        case TagColour::Picture:
            return colours.picture;
        case TagColour::Parameter:
            return colours.parameter;
    }
    // Reached only by a value outside the four named colours; it falls back to the question
    // colour.
    return colours.question;
}

QTextCharFormat boldFormat() {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
}

bool isTitleLine(const QTextBlock& block, QStringView text) {
    // Only the first block can be a title, and only when the brackets enclose the whole line:
    // "[Algebra]" is a title, "[Algebra] x" is not.
    return block.blockNumber() == 0 && text.startsWith(u'[') && text.endsWith(u']');
}

}  // namespace

TTestHighlighter::TTestHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document), title_(boldFormat()) {
    makeFormats();
}

void TTestHighlighter::setColours(const MarkupColours& colours) {
    if (colours == colours_) {
        return;
    }
    colours_ = colours;
    makeFormats();
    rehighlight();
}

void TTestHighlighter::makeFormats() {
    for (std::size_t tag = 0; tag < tagFormats_.size(); ++tag) {
        tagFormats_[tag] = boldFormat();
        tagFormats_[tag].setForeground(RgbQColor(colourOf(static_cast<TagColour>(tag), colours_)));
    }
    comment_.setForeground(RgbQColor(colours_.comment));
}

void TTestHighlighter::styleTitleLine() {
    QTextBlock block = document()->firstBlock();
    // rehighlightBlock runs highlightBlock again for blocks 0 and 1 only; a document of one line
    // stops after block 0.
    for (int line = 0; line < 2 && block.isValid(); ++line, block = block.next()) {
        rehighlightBlock(block);
    }
}

void TTestHighlighter::highlightBlock(const QString& text) {
    if (isTitleLine(currentBlock(), text)) {
        setFormat(0, static_cast<int>(text.size()), title_);
        return;
    }
    const qsizetype comment = text.indexOf(QStringLiteral("//"));
    if (comment < 0) {
        highlightTags(text);
        return;
    }
    // Only the text before the "//" is searched, so a tag written inside a comment keeps the
    // comment colour.
    highlightTags(QStringView(text).left(comment));
    setFormat(static_cast<int>(comment), static_cast<int>(text.size() - comment), comment_);
}

void TTestHighlighter::highlightTags(QStringView text) {
    // Each "{" is tried against the table in order and the first tag it starts is coloured:
    // "{Q=single}" starting at position 3 is formatted over 10 characters from 3. A brace that
    // starts no tag stays plain, and the search goes on from the next character.
    for (qsizetype brace = text.indexOf(u'{'); brace >= 0; brace = text.indexOf(u'{', brace + 1)) {
        const QStringView rest = text.mid(brace);
        for (const TagLook& look : kTags) {
            if (rest.startsWith(look.tag)) {
                setFormat(static_cast<int>(brace), static_cast<int>(look.tag.size()),
                          tagFormats_[static_cast<std::size_t>(look.colour)]);
                break;
            }
        }
    }
}

}  // namespace quilmar
