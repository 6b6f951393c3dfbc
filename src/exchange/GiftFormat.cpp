/*
 * Reads and writes the GIFT question format. ReadGift decodes UTF-8 lines, blocks splits them into
 * questions at blank and "$CATEGORY:" lines, and readBlock takes each block's single braced answer
 * part; readAnswers picks the kind from its shape. Anything lost goes into report_ as a note,
 * while a GiftFault thrown by fail aborts the whole file with one message and no bank. WriteGift
 * goes the other way, escaping text and building each answer part in the shapes the reader
 * recognizes.
 */
#include "exchange/GiftFormat.h"

#include "exchange/ExchangeText.h"

#include <QRegularExpression>

#include <cmath>

namespace quilmar {
namespace {

constexpr char16_t kEscape = u'\\';
// The characters a backslash escapes; escaped and unescaped share this set, so written text reads
// back unchanged apart from trimming.
constexpr char16_t kSpecial[] = u"~=#{}:";
// Weights are percents: 100 is the whole mark and also the largest size a read weight may have.
constexpr double kMaxWeight = 100;

// Raised with the message of the fault that refuses the file.
struct GiftFault {
    QString message;
};

// One question's text as written: the lines between blank lines, comments blanked out, so
// that an offset still tells its line.
struct GiftBlock {
    QString text;
    qsizetype firstLine = 0;

    // firstLine is one-based and each '\n' before offset adds one; later comment lines stay in
    // text as empty lines, so the count stays true.
    qsizetype lineAt(qsizetype offset) const { return firstLine + text.left(offset).count(u'\n'); }
};

// The offset of the first unescaped one of `characters` at or after `from`, or -1.
qsizetype findUnescaped(const QString& text, QStringView characters, qsizetype from) {
    // A backslash skips the character after it: searching "a\{b{" for "{" returns offset 4.
    for (qsizetype n = from; n < text.size(); ++n) {
        if (text[n] == kEscape) {
            ++n;
        } else if (characters.contains(text[n])) {
            return n;
        }
    }
    return -1;
}

QString unescaped(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype n = 0; n < text.size(); ++n) {
        const QChar next = n + 1 < text.size() ? text[n + 1] : QChar();
        // A backslash is dropped only before another backslash or a special character, and "\n"
        // becomes a line break; any other backslash stays as written.
        if (text[n] == kEscape && (next == kEscape || QStringView(kSpecial).contains(next))) {
            plain += text[++n];
        } else if (text[n] == kEscape && next == u'n') {
            plain += u'\n';
            ++n;
        } else {
            plain += text[n];
        }
    }
    return plain.trimmed();
}

struct GiftItem {
    QChar marker;  // '=' or '~'
    std::optional<double> weight;
    QString text;  // still escaped
    // Offset of the marker in the block's text, used only to name the line of a fault or note.
    qsizetype offset = 0;
};

class GiftReader {
public:
    BankRead read(const QByteArray& content) {
        const Utf8Lines decoded = DecodeUtf8Lines(content);
        if (!decoded.error.isEmpty()) {
            return {.error = decoded.error};
        }
        // fail throws from deep in the parse; catching here discards the partly built bank, so a
        // refused file yields only its error.
        try {
            for (const GiftBlock& block : blocks(decoded.lines)) {
                readBlock(block);
            }
        } catch (const GiftFault& fault) {
            return {.error = fault.message};
        }
        return {.bank = std::move(bank_), .report = std::move(report_)};
    }

private:
    [[noreturn]] void fail(qsizetype line, const QString& message) {
        throw GiftFault{LinePosition(line) + QStringLiteral(": ") + message};
    }

    void note(qsizetype line, const QString& reason) {
        report_.append({LinePosition(line), reason});
    }

    static bool isComment(const QString& line) { return line.trimmed().startsWith(u"//"); }

    std::vector<GiftBlock> blocks(const QStringList& lines) {
        std::vector<GiftBlock> found;
        GiftBlock current;
        // The loop runs one past the last line, where value gives an empty string, so the final
        // block is flushed like one ended by a blank line.
        for (qsizetype index = 0; index <= lines.size(); ++index) {
            const QString line = lines.value(index);
            // A "$CATEGORY:" line ends the current question like a blank line; mid(10) skips those
            // ten characters to leave the category name.
            if (line.trimmed().isEmpty() || line.trimmed().startsWith(u"$CATEGORY:")) {
                if (!current.text.trimmed().isEmpty()) {
                    found.push_back(current);
                }
                current = GiftBlock{};
                if (!line.trimmed().isEmpty()) {
                    TakeCategory(line.trimmed().mid(10).trimmed(), LinePosition(index + 1),
                                 categorySeen_, bank_, report_);
                }
                continue;
            }
            // A firstLine of zero marks a block with no text yet, so leading comment lines are
            // skipped and the block starts at its first real line.
            if (current.firstLine == 0) {
                if (isComment(line)) {
                    continue;
                }
                current.firstLine = index + 1;
            } else {
                current.text += u'\n';
            }
            current.text += isComment(line) ? QString() : line;
        }
        return found;
    }

    void readBlock(const GiftBlock& block) {
        const QString& text = block.text;
        // A question needs exactly one "{...}" part; the checks below refuse a stray "}", an
        // unclosed or nested "{", and any brace after the close. A block with no braces is only
        // noted and dropped.
        const qsizetype open = findUnescaped(text, u"{}", 0);
        if (open < 0) {
            note(block.firstLine, QStringLiteral("описание без ответов не перенесено"));
            return;
        }
        if (text[open] == u'}') {
            fail(block.lineAt(open), QStringLiteral("лишняя «}» без «{»"));
        }
        const qsizetype close = findUnescaped(text, u"{}", open + 1);
        if (close < 0) {
            fail(block.lineAt(open), QStringLiteral("«{» не закрыта"));
        }
        if (text[close] == u'{') {
            fail(block.lineAt(close), QStringLiteral("«{» внутри ответов"));
        }
        if (const qsizetype stray = findUnescaped(text, u"{}", close + 1); stray >= 0) {
            fail(block.lineAt(stray), text[stray] == u'}'
                                          ? QStringLiteral("лишняя «}» без «{»")
                                          : QStringLiteral("второй блок ответов в вопросе"));
        }
        BankQuestion question;
        question.position = LinePosition(block.firstLine);
        bool html = false;
        question.text = questionText(block, text.left(open), text.mid(close + 1), html);
        if (readAnswers(question, block, open + 1, text.mid(open + 1, close - open - 1), html)) {
            bank_.questions.append(std::move(question));
        }
    }

    // The "[html]", "[moodle]", "[plain]" or "[markdown]" a text starts with, taken off it.
    static QString takeFormat(QString& text) {
        // Without a match capturedLength is zero, so the text stays as it was and the returned
        // format is empty.
        static const QRegularExpression kFormat(
            QStringLiteral("^\\s*\\[(html|moodle|plain|markdown)\\]"));
        const QRegularExpressionMatch format = kFormat.match(text);
        text.remove(0, format.capturedLength());
        return format.captured(1);
    }

    static bool isHtml(const QString& format) { return format == QLatin1String("html"); }

    // The plain text of an HTML text at `line`, reporting formatting and pictures it loses.
    QString plainFromHtml(qsizetype line, const QString& html, const QString& where) {
        bool formattingDropped = false;
        bool pictureDropped = false;
        QString text = PlainTextFromHtml(html, &formattingDropped, &pictureDropped);
        if (formattingDropped) {
            note(line, QStringLiteral("оформление HTML в %1 снято").arg(where));
        }
        if (pictureDropped) {
            note(line, QStringLiteral("рисунок (<img>) в %1 не перенесён: файла рисунка в GIFT "
                                      "нет")
                           .arg(where));
        }
        return text;
    }

    // A choice answer or the left side of a pair: HTML when its own format or, without one,
    // the question's says so.
    QString answerText(qsizetype line, QString written, bool htmlQuestion) {
        const QString format = takeFormat(written);
        const QString text = unescaped(written);
        // An answer's own format wins; only without one does the question's HTML flag apply.
        return (format.isEmpty() ? htmlQuestion : isHtml(format))
                   ? plainFromHtml(line, text, QStringLiteral("ответе"))
                   : text;
    }

    // The title is dropped; a text after the answers makes a question with a gap.
    QString questionText(const GiftBlock& block, QString before, const QString& after, bool& html) {
        // The title is a leading "::...::" whose closing colons are not escaped; the lazy match
        // stops at the first such pair.
        static const QRegularExpression kTitle(QStringLiteral("^\\s*::(.*?[^\\\\])::"),
                                               QRegularExpression::DotMatchesEverythingOption);
        before.remove(kTitle);
        html = isHtml(takeFormat(before));
        QString text = unescaped(before);
        // For example, "The sky is {=blue} today." gives "The sky is _____ today.", and its
        // answers then read as a short answer.
        if (!unescaped(after).isEmpty()) {
            text += QStringLiteral(" _____ ") + unescaped(after);
        }
        return html ? plainFromHtml(block.firstLine, text, QStringLiteral("тексте вопроса")) : text;
    }

    static std::optional<double> parseNumber(const QString& text) {
        return ParseExchangeNumber(unescaped(text));
    }

    // Splits the answers at each unescaped "=" or "~"; feedback after "#" is reported.
    std::vector<GiftItem> items(const GiftBlock& block, qsizetype base, const QString& answers) {
        std::vector<GiftItem> found;
        // Only blanks may precede the first marker. Each item runs from its marker to just before
        // the next unescaped "=" or "~", and base is added so that lineAt counts from the start of
        // the block.
        qsizetype start = findUnescaped(answers, u"=~", 0);
        if (start < 0 || !answers.left(start).trimmed().isEmpty()) {
            fail(block.lineAt(base), QStringLiteral("ответ должен начинаться с «=» или «~»"));
        }
        while (start >= 0) {
            const qsizetype next = findUnescaped(answers, u"=~", start + 1);
            found.push_back(
                item(block, base + start, answers.mid(start, next < 0 ? -1 : next - start)));
            start = next;
        }
        return found;
    }

    GiftItem item(const GiftBlock& block, qsizetype offset, const QString& written) {
        // For example, "~%50%Paris" gives marker '~', weight 50 and text "Paris". The pattern
        // admits digits, dots and commas, and parseNumber decides whether they form a number; an
        // unreadable weight fails like one out of range.
        static const QRegularExpression kWeight(QStringLiteral("^%(-?[0-9.,]+)%"));
        GiftItem parsed{written[0], std::nullopt, written.mid(1), offset};
        if (const QRegularExpressionMatch weight = kWeight.match(parsed.text); weight.hasMatch()) {
            parsed.weight = parseNumber(weight.captured(1));
            if (!parsed.weight || std::abs(*parsed.weight) > kMaxWeight) {
                fail(block.lineAt(offset), QStringLiteral("вес «%1%» вне пределов от -100 до 100")
                                               .arg(weight.captured(1)));
            }
            parsed.text = parsed.text.mid(weight.capturedLength());
        }
        if (const qsizetype feedback = findUnescaped(parsed.text, u"#", 0); feedback >= 0) {
            // The platform writes "#" after every answer, even without feedback.
            if (!unescaped(parsed.text.mid(feedback + 1)).isEmpty()) {
                note(block.lineAt(offset), FeedbackLeftOutReason());
            }
            parsed.text = parsed.text.left(feedback);
        }
        // An answer left empty once weight and feedback are removed, such as "=#nice", refuses the
        // file.
        if (unescaped(parsed.text).isEmpty()) {
            fail(block.lineAt(offset), QStringLiteral("пустой ответ"));
        }
        return parsed;
    }

    // Choice answers and the left sides of pairs are HTML by default in an HTML question.
    bool readAnswers(BankQuestion& question, const GiftBlock& block, qsizetype base,
                     const QString& answers, bool htmlQuestion) {
        // The order of checks decides the kind: empty braces are an essay and dropped, a leading
        // "#" is numerical, a lone T, F, TRUE or FALSE is true-false, any "~" makes a choice, any
        // "->" makes matching, and anything else is a short answer.
        const QString trimmed = answers.trimmed();
        if (trimmed.isEmpty()) {
            note(block.firstLine,
                 QStringLiteral("вопрос-эссе не перенесён: ответ пишется свободно"));
            return false;
        }
        if (trimmed.startsWith(u'#')) {
            // Since only blanks precede it, the first '#' is the leading one; base moves past it
            // so offsets in the numerical part still count from the block start.
            return readNumerical(question, block, base + answers.indexOf(u'#') + 1,
                                 answers.mid(answers.indexOf(u'#') + 1));
        }
        if (readTrueFalse(question, block, trimmed)) {
            return true;
        }
        const std::vector<GiftItem> parsed = items(block, base, answers);
        const bool anyWrong = std::any_of(parsed.cbegin(), parsed.cend(),
                                          [](const GiftItem& item) { return item.marker == u'~'; });
        if (anyWrong) {
            return readChoice(question, block, parsed, htmlQuestion);
        }
        const bool anyPair = std::any_of(parsed.cbegin(), parsed.cend(), [](const GiftItem& item) {
            return item.text.contains(QLatin1String("->"));
        });
        return anyPair ? readMatching(question, block, parsed, htmlQuestion)
                       : readShortAnswer(question, block, parsed);
    }

    bool readTrueFalse(BankQuestion& question, const GiftBlock& block, const QString& answers) {
        const qsizetype feedback = findUnescaped(answers, u"#", 0);
        // With no feedback, left(-1) keeps the whole text; toUpper lets "true" and "t" count as
        // well.
        const QString value = answers.left(feedback).trimmed().toUpper();
        if (value != u"T" && value != u"F" && value != u"TRUE" && value != u"FALSE") {
            return false;
        }
        if (feedback >= 0) {
            note(block.firstLine, FeedbackLeftOutReason());
        }
        question.kind = QuestionKind::Fact;
        question.factTrue = value.startsWith(u'T');
        return true;
    }

    // The whole mark: "=" without a weight, or a weight of 100 %.
    static bool carriesWholeMark(const GiftItem& item) {
        // A weight, when given, decides alone: "=%50%x" is not whole, while "~%100%x" is.
        return item.weight ? *item.weight == kMaxWeight : item.marker == u'=';
    }

    // A choice with the whole mark makes single choice; otherwise the positive weights tell
    // the right answers of multiple choice.
    bool readChoice(BankQuestion& question, const GiftBlock& block,
                    const std::vector<GiftItem>& parsed, bool htmlQuestion) {
        // "{=Paris ~London ~%25%Rome}" is single choice with Paris right, and Rome's 25 % is noted
        // as lost. "{~%50%a ~%50%b ~%-100%c}" has no whole mark, so it is multiple choice with a
        // and b right; an unweighted "~" there counts as wrong.
        const bool single = std::any_of(parsed.cbegin(), parsed.cend(), carriesWholeMark);
        question.kind = single ? QuestionKind::Single : QuestionKind::Multiple;
        for (const GiftItem& item : parsed) {
            const bool right = single ? carriesWholeMark(item) : item.weight.value_or(0) > 0;
            const bool partial =
                single && !right && item.weight && *item.weight != 0 && *item.weight != -kMaxWeight;
            if (partial) {
                note(block.lineAt(item.offset),
                     QStringLiteral("вес %1% не перенесён: ответ единичного выбора либо верен, "
                                    "либо нет")
                         .arg(ExchangeNumber(*item.weight)));
            }
            question.answers.append(answerText(block.lineAt(item.offset), item.text, htmlQuestion));
            question.right.append(right);
        }
        return true;
    }

    bool readShortAnswer(BankQuestion& question, const GiftBlock& block,
                         const std::vector<GiftItem>& parsed) {
        question.kind = QuestionKind::Input;
        for (const GiftItem& item : parsed) {
            // Only fully credited answers are kept; when none are, returning false drops the
            // question, and each lost answer has already been noted.
            if (carriesWholeMark(item)) {
                question.answers.append(unescaped(item.text));
            } else {
                note(block.lineAt(item.offset),
                     QStringLiteral("ответ «%1» с весом %2% не перенесён: в тесте ответ либо "
                                    "верен, либо нет")
                         .arg(unescaped(item.text), ExchangeNumber(item.weight.value_or(0))));
            }
        }
        return !question.answers.isEmpty();
    }

    bool readMatching(BankQuestion& question, const GiftBlock& block,
                      const std::vector<GiftItem>& parsed, bool htmlQuestion) {
        question.kind = QuestionKind::Match;
        for (const GiftItem& item : parsed) {
            // The first "->" splits the pair, so the right side may itself contain an arrow.
            const qsizetype arrow = item.text.indexOf(QLatin1String("->"));
            if (item.marker != u'=' || arrow < 0) {
                fail(block.lineAt(item.offset),
                     QStringLiteral("в сопоставлении каждая пара пишется «=левое -> правое»"));
            }
            const QString left =
                answerText(block.lineAt(item.offset), item.text.left(arrow), htmlQuestion);
            const QString right = unescaped(item.text.mid(arrow + 2));
            if (right.isEmpty()) {
                fail(block.lineAt(item.offset), QStringLiteral("пустой ответ"));
            }
            if (left.isEmpty()) {
                note(block.lineAt(item.offset),
                     QStringLiteral("лишний вариант «%1» без пары не перенесён").arg(right));
                continue;
            }
            question.answers.append(left);
            question.matches.append(right);
        }
        // The count is taken after the skips, so unpaired right sides do not make up the minimum.
        if (question.answers.size() < 2) {
            fail(block.firstLine, QStringLiteral("в сопоставлении нужно не меньше двух пар"));
        }
        return true;
    }

    // "a..b", "value:tolerance" or "value", alone or as several "=" answers. Everything from
    // the first "~" on is the answer for any other number ("~#feedback" as the platform
    // writes it), which the test marks wrong anyway.
    bool readNumerical(BankQuestion& question, const GiftBlock& block, qsizetype base,
                       const QString& answers) {
        question.kind = QuestionKind::Belong;
        // With no "~", left(-1) keeps every answer.
        const qsizetype otherwise = findUnescaped(answers, u"~", 0);
        for (const GiftItem& item : numericalItems(block, base, answers.left(otherwise))) {
            if (carriesWholeMark(item)) {
                question.intervals.append(interval(block, item));
            } else {
                note(block.lineAt(item.offset),
                     QStringLiteral("числовой ответ «%1» с весом %2% не перенесён")
                         .arg(unescaped(item.text), ExchangeNumber(item.weight.value_or(0))));
            }
        }
        if (otherwise >= 0) {
            note(block.lineAt(base + otherwise),
                 QStringLiteral("ответ на любое другое число («~») не перенесён: в тесте такой "
                                "ответ и так неверен"));
        }
        // When every answer is partial, no interval is left and the question is dropped.
        return !question.intervals.isEmpty();
    }

    // The first answer may go without its "=".
    std::vector<GiftItem> numericalItems(const GiftBlock& block, qsizetype base,
                                         const QString& graded) {
        // For example, "3:0.1 =4..5" gives the lead "3:0.1", read as if written "=3:0.1", followed
        // by the marked item "4..5"; an empty lead with no "=" leaves nothing to grade.
        const qsizetype firstMark = findUnescaped(graded, u"=", 0);
        const QString lead = graded.left(firstMark);
        if (lead.trimmed().isEmpty() && firstMark < 0) {
            fail(block.lineAt(base), QStringLiteral("у числового вопроса нет ответа"));
        }
        std::vector<GiftItem> found;
        if (!lead.trimmed().isEmpty()) {
            found.push_back(item(block, base, u'=' + lead));
        }
        if (firstMark >= 0) {
            const std::vector<GiftItem> marked =
                items(block, base + firstMark, graded.mid(firstMark));
            found.insert(found.end(), marked.cbegin(), marked.cend());
        }
        return found;
    }

    NumberInterval interval(const GiftBlock& block, const GiftItem& item) {
        const QString text = unescaped(item.text);
        // "5..3" gives [3, 5] in either order, "2:0.5" gives [1.5, 2.5] with the sign of the
        // tolerance ignored, and a bare "7" takes tolerance "0" for [7, 7]; with no ':' left(-1)
        // keeps the whole text as the value.
        const qsizetype range = text.indexOf(QLatin1String(".."));
        const qsizetype tolerance = text.indexOf(u':');
        const QString first = range >= 0 ? text.left(range) : text.left(tolerance);
        const QString second = range >= 0       ? text.mid(range + 2)
                               : tolerance >= 0 ? text.mid(tolerance + 1)
                                                : QStringLiteral("0");
        const std::optional<double> a = parseNumber(first);
        const std::optional<double> b = parseNumber(second);
        if (!a || !b) {
            fail(block.lineAt(item.offset), QStringLiteral("число «%1» не прочитано").arg(text));
        }
        return range >= 0 ? NumberInterval{std::min(*a, *b), std::max(*a, *b)}
                          : NumberInterval{*a - std::abs(*b), *a + std::abs(*b)};
    }

    QuestionBank bank_;
    ExchangeReport report_;
    bool categorySeen_ = false;
};

// The inverse of unescaped: a line break becomes "\n", and a backslash goes before each backslash
// and special character, so the reader splits answers only at the markers the writer puts.
QString escaped(const QString& text) {
    QString written;
    written.reserve(text.size());
    for (const QChar character : text) {
        if (character == u'\n') {
            written += QStringLiteral("\\n");
            continue;
        }
        if (character == kEscape || QStringView(kSpecial).contains(character)) {
            written += kEscape;
        }
        written += character;
    }
    return written;
}

// "->" parts a pair, and GIFT has no escape for it: on a left side or in a typed answer
// (where it would make the question a matching one) it is written "- >".
QString arrowParted(const QString& text, const QString& position, ExchangeReport& report) {
    if (!text.contains(QLatin1String("->"))) {
        return text;
    }
    const QString parted = QString(text).replace(QLatin1String("->"), QLatin1String("- >"));
    report.append({position, QStringLiteral("«%1» записано как «%2»: «->» в GIFT разделяет пару "
                                            "сопоставления")
                                 .arg(text, parted)});
    return parted;
}

QString weightText(double weight) { return u'%' + FractionText(weight) + u'%'; }

// Equal bounds are written as one number, which reads back with tolerance "0" as the same
// interval.
QString intervalText(const NumberInterval& interval) {
    return interval.low == interval.high ? ExchangeNumber(interval.low)
                                         : ExchangeNumber(interval.low) + QStringLiteral("..") +
                                               ExchangeNumber(interval.high);
}

QStringList answerItems(const BankQuestion& question, ExchangeReport& report) {
    QStringList items;
    switch (question.kind) {
        case QuestionKind::Single:
            // "=" marks right and "~" wrong, so the right answers carry the whole mark when read
            // back.
            for (qsizetype n = 0; n < question.answers.size(); ++n) {
                items.append((question.right[n] ? u'=' : u'~') + escaped(question.answers[n]));
            }
            break;
        case QuestionKind::Multiple: {
            // Right answers share 100 evenly and wrong ones get -100: with 2 right of 4, each
            // right answer gets 50. The division is reached only for a right answer, so rightCount
            // is at least one there.
            const auto rightCount =
                std::count(question.right.cbegin(), question.right.cend(), true);
            for (qsizetype n = 0; n < question.answers.size(); ++n) {
                const double weight =
                    question.right[n] ? kMaxWeight / double(rightCount) : -kMaxWeight;
                items.append(u'~' + weightText(weight) + escaped(question.answers[n]));
            }
            break;
        }
        case QuestionKind::Input:
            // All items are "=", and arrows are parted so that they read back as a short answer
            // rather than matching.
            for (const QString& answer : question.answers) {
                items.append(u'=' + escaped(arrowParted(answer, question.position, report)));
            }
            break;
        case QuestionKind::Belong:
            // One interval follows "#" directly without "="; several become a lone "#" and "="
            // items, which numericalItems reads back from an empty lead.
            if (question.intervals.size() == 1) {
                return {u'#' + intervalText(question.intervals.first())};
            }
            items.append(QStringLiteral("#"));
            for (const NumberInterval& interval : question.intervals) {
                items.append(u'=' + intervalText(interval));
            }
            break;
        case QuestionKind::Match:
            // Only the left side is parted, because the reader splits each pair at its first "->",
            // so arrows in the right side survive.
            for (qsizetype n = 0; n < question.answers.size(); ++n) {
                items.append(u'=' +
                             escaped(arrowParted(question.answers[n], question.position, report)) +
                             QStringLiteral(" -> ") + escaped(question.matches[n]));
            }
            break;
        case QuestionKind::Fact:
            return {question.factTrue ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
        // These kinds get no items, which leaves the braces empty.
        case QuestionKind::Range:
        case QuestionKind::Order:
            break;
    }
    return items;
}

}  // namespace

FormatReach GiftReach() {
    FormatReach reach;
    reach.multiple = reach.input = reach.belong = reach.match = reach.fact = true;
    return reach;
}

BankRead ReadGift(const QByteArray& content) { return GiftReader().read(content); }

QByteArray WriteGift(const QuestionBank& bank, ExchangeReport& report) {
    QString written;
    // The category goes under "$course$/top/", and the blank line after it keeps it apart from the
    // first question.
    if (!bank.group.isEmpty()) {
        written += QStringLiteral("$CATEGORY: $course$/top/") + bank.group + QStringLiteral("\n\n");
    }
    for (const BankQuestion& question : bank.questions) {
        // Items are joined by spaces inside one pair of braces, and the blank line after each
        // question is what splits the reader's blocks.
        written += escaped(question.text) + QStringLiteral(" {") +
                   answerItems(question, report).join(u' ') + QStringLiteral("}\n\n");
    }
    return written.toUtf8();
}

}  // namespace quilmar
