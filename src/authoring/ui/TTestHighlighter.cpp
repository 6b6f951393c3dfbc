#include "authoring/ui/TTestHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>

#include <array>

namespace quilmar {
namespace {

// A line's state once it has been coloured; a changed line is left with kChanged.
constexpr int kColoured = 1;
constexpr int kChanged = -1;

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

QColor colourOf(TagColour colour) {
    switch (colour) {
        case TagColour::Question:
            return QColor(255, 0, 0);
        case TagColour::RightAnswer:
            return QColor(0, 128, 0);
        case TagColour::Picture:
            return QColor(0, 0, 255);
        case TagColour::Parameter:
            return QColor(255, 128, 0);
    }
    return {};
}

QTextCharFormat boldFormat() {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
}

QTextCharFormat tagFormat(TagColour colour) {
    QTextCharFormat format = boldFormat();
    format.setForeground(colourOf(colour));
    return format;
}

bool isTitle(QStringView text) { return text.startsWith(u'[') && text.endsWith(u']'); }

int asInt(qsizetype value) { return static_cast<int>(value); }

}  // namespace

TTestHighlighter::TTestHighlighter(QTextDocument& document)
    : QObject(&document),
      document_(document),
      tagFormats_{tagFormat(TagColour::Question), tagFormat(TagColour::RightAnswer),
                  tagFormat(TagColour::Picture), tagFormat(TagColour::Parameter)},
      title_(boldFormat()) {
    comment_.setForeground(QColor(128, 128, 128));
    connect(&document_, &QTextDocument::contentsChange, this, &TTestHighlighter::contentsChanged);
}

QList<QTextLayout::FormatRange> TTestHighlighter::formatsOf(QStringView text,
                                                            bool firstLine) const {
    QList<QTextLayout::FormatRange> formats;
    if (firstLine && isTitle(text)) {
        formats.append({0, asInt(text.size()), title_});
        return formats;
    }
    const qsizetype comment = text.indexOf(u"//");
    addTagFormats(comment < 0 ? text : text.left(comment), formats);
    if (comment >= 0) {
        formats.append({asInt(comment), asInt(text.size() - comment), comment_});
    }
    return formats;
}

void TTestHighlighter::addTagFormats(QStringView text,
                                     QList<QTextLayout::FormatRange>& formats) const {
    for (qsizetype brace = text.indexOf(u'{'); brace >= 0; brace = text.indexOf(u'{', brace + 1)) {
        const QStringView rest = text.mid(brace);
        for (const TagLook& look : kTags) {
            if (rest.startsWith(look.tag)) {
                formats.append({asInt(brace), asInt(look.tag.size()),
                                tagFormats_[static_cast<std::size_t>(look.colour)]});
                break;
            }
        }
    }
}

void TTestHighlighter::colour(const QTextBlock& block) {
    QTextBlock line = block;
    line.setUserState(kColoured);
    const QList<QTextLayout::FormatRange> formats = formatsOf(line.text(), line.blockNumber() == 0);
    QTextLayout* layout = line.layout();
    if (layout->formats() == formats) {
        return;
    }
    layout->setFormats(formats);
    document_.markContentsDirty(line.position(), line.length());
}

void TTestHighlighter::colourLines(const QTextBlock& first, int lastBlockNumber) {
    QTextBlock block = first;
    for (int number = first.blockNumber(); block.isValid() && number <= lastBlockNumber;
         ++number, block = block.next()) {
        if (block.userState() != kColoured) {
            colour(block);
        }
    }
}

void TTestHighlighter::styleTitleLine() {
    QTextBlock block = document_.firstBlock();
    for (int line = 0; line < 2 && block.isValid(); ++line, block = block.next()) {
        colour(block);
    }
}

void TTestHighlighter::contentsChanged(int position, int /*removed*/, int added) {
    QTextBlock block = document_.findBlock(position);
    const QTextBlock last = document_.findBlock(position + added);
    const int lastNumber = last.isValid() ? last.blockNumber() : document_.blockCount() - 1;
    const int lines = lastNumber - block.blockNumber() + 1;
    const bool atOnce = lines <= kLinesColouredAtOnce;
    for (int line = 0; block.isValid() && line < lines; ++line, block = block.next()) {
        if (atOnce) {
            colour(block);
        } else {
            block.setUserState(kChanged);
        }
    }
}

}  // namespace quilmar
