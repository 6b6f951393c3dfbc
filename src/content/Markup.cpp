#include "content/Markup.h"

#include "base/Text.h"

#include <array>

namespace quilmar {
namespace {

struct TagEntry {
    const char* tag;
    QuestionKind kind;
    const char* name;
    const char16_t* title;
};

// In the order in which a line is compared with the tags.
constexpr std::array<TagEntry, 9> kTags = {{
    {"{Q}", QuestionKind::Single, "single", u"единичный выбор"},
    {"{Q=single}", QuestionKind::Single, "single", u"единичный выбор"},
    {"{Q=multiple}", QuestionKind::Multiple, "multiple", u"множественный выбор"},
    {"{Q=input}", QuestionKind::Input, "input", u"ручной ввод ответа"},
    {"{Q=range}", QuestionKind::Range, "range", u"диапазон значений"},
    {"{Q=belong}", QuestionKind::Belong, "belong", u"принадлежность к интервалу"},
    {"{Q=order}", QuestionKind::Order, "order", u"последовательность вариантов"},
    {"{Q=match}", QuestionKind::Match, "match", u"сопоставление вариантов"},
    {"{Q=fact}", QuestionKind::Fact, "fact", u"истинность утверждения"},
}};

const TagEntry& entryFor(QuestionKind kind) {
    // The long tags (from the second entry on) name every kind exactly once.
    return kTags[static_cast<std::size_t>(kind) + 1];
}

// Where key + "=" last occurs, letter case aside. Every occurrence ends at an "=" and lines
// hold few of them, so only the text before each "=" is compared, starting from the last.
// The key is not empty.
qsizetype lastKeyPosition(const QByteArray& line, QByteArrayView key) {
    for (qsizetype equals = line.lastIndexOf('='); equals >= key.size();
         equals = line.lastIndexOf('=', equals - 1)) {
        const qsizetype start = equals - key.size();
        if (EqualFolded(QByteArrayView(line).sliced(start, key.size()), key)) {
            return start;
        }
    }
    return -1;
}

}  // namespace

QByteArray QuestionKindName(QuestionKind kind) { return entryFor(kind).name; }

QString QuestionKindTitle(QuestionKind kind) { return QString::fromUtf16(entryFor(kind).title); }

QByteArray QuestionKindTag(QuestionKind kind) { return entryFor(kind).tag; }

std::optional<QuestionTag> ParseQuestionTag(const QByteArray& line) {
    // Most lines are answers; every tag starts with "{Q".
    if (!line.startsWith("{Q")) {
        return std::nullopt;
    }
    for (const TagEntry& entry : kTags) {
        if (line.startsWith(entry.tag)) {
            return QuestionTag{entry.kind, static_cast<int>(qstrlen(entry.tag))};
        }
    }
    return std::nullopt;
}

QByteArray FindKeyValue(const QByteArray& line, QByteArrayView key, bool stopAtSemicolon) {
    return FindKeyOccurrence(line, key, stopAtSemicolon).value_or(QByteArray());
}

std::optional<QByteArray> FindKeyOccurrence(const QByteArray& line, QByteArrayView key,
                                            bool stopAtSemicolon) {
    if (key.isEmpty()) {
        return std::nullopt;
    }
    // Each later occurrence replaces the value, so the last one alone decides.
    const qsizetype position = lastKeyPosition(line, key);
    if (position < 0) {
        return std::nullopt;
    }
    const qsizetype valueStart = position + key.size() + 1;
    qsizetype valueEnd = line.size();
    if (stopAtSemicolon) {
        const qsizetype semicolon = line.indexOf(';', position);
        if (semicolon >= 0) {
            valueEnd = std::max(semicolon, valueStart);
        }
    }
    return Trim(line.mid(valueStart, valueEnd - valueStart));
}

QByteArray NormaliseSeparators(const QByteArray& text, const QByteArray& separator,
                               const QByteArray& mark, bool addTrailing, bool addLeading) {
    QByteArray result = text;
    if (!separator.isEmpty() && result.endsWith(separator)) {
        result.chop(separator.size());
    }
    result = Trim(result);
    if (!separator.isEmpty()) {
        result.replace(separator, mark);
    }
    // Most texts hold no mark at all: then there are no spaces beside one to remove.
    if (!mark.isEmpty() && result.contains(mark)) {
        result.replace(mark + ' ', mark);
        result.replace(' ' + mark, mark);
    }
    if (addLeading && !result.startsWith(mark)) {
        result.prepend(mark);
    }
    if (addTrailing && !result.endsWith(mark)) {
        result.append(mark);
    }
    return result;
}

bool IsTitleLine(const QByteArray& line) { return line.startsWith('[') && line.endsWith(']'); }

QByteArray ExpandLineBreaks(const QByteArray& text) {
    return NormaliseSeparators(text, "\\n", "\r\n", false, false);
}

QByteArray CollapseLineBreaks(const QByteArray& text, const QByteArray& mark) {
    QByteArray crLfText = text;
    crLfText.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    return NormaliseSeparators(crLfText, "\r\n", mark, false, false);
}

QByteArray StripComment(const QByteArray& line) {
    // A search for the single character first: most lines have no slash at all.
    for (qsizetype slash = line.indexOf('/'); slash >= 0; slash = line.indexOf('/', slash + 1)) {
        if (slash + 1 < line.size() && line.at(slash + 1) == '/') {
            return Trim(line.left(slash));
        }
    }
    return line;
}

}  // namespace quilmar
