/*
 * Turns each kind of question into an expected text and, from the frame's updates, a given text,
 * then compares the two on submit and writes an HTML and a plain-text report entry for every
 * attempt. startRun resets the run. prepare sets up one question and derives expected_ and the
 * starting given_. The choose, toggle and set calls reshape given_, and for lists and intervals
 * they may rewrite expected_. submit counts the attempt and reports it. Lists with several right
 * answers, and order or match rows, are carried as items that each follow a "<br>", which the text
 * report turns into indented lines. checkingState and restoreCheckingState carry the counts and
 * report lines across an interrupted run.
 */
#include "testing/AnswerChecker.h"

#include "base/Cp1251.h"
#include "base/Text.h"
#include "testing/DecimalNumber.h"

#include <numeric>

namespace quilmar {
namespace {

constexpr char kBreak[] = "<br>";
constexpr char kIntervalMark[] = "<>";
// Width of the flag string of a multiple-choice answer: one '0' or '1' per shown line, so it
// covers five shown lines.
constexpr int kMultipleWidth = 5;

QByteArray withoutRightMark(const QByteArray& line) {
    return line.startsWith(kRightAnswerMark) ? line.mid(qstrlen(kRightAnswerMark)) : line;
}

bool isMarkedRight(const QByteArray& line) { return line.startsWith(kRightAnswerMark); }

// A list written with ";" in its full form: every item between two "<br>" marks.
QByteArray fullListForm(const QByteArray& list) {
    return NormaliseSeparators(list, ";", kBreak, true, true);
}

// The display form: a leading mark and none at the end.
QByteArray displayListForm(const QByteArray& list) {
    return NormaliseSeparators(list, kBreak, kBreak, false, true);
}

// "low<>high" read as two numbers; an interval written otherwise matches nothing.
bool intervalContains(const QByteArray& interval, double number) {
    // Only the first "<>" splits, both bounds are inclusive, and both must parse as comma
    // decimals: "1,5<>3" contains 1.5 and 3, while "a<>3" contains nothing.
    const qsizetype mark = interval.indexOf(kIntervalMark);
    if (mark < 0) {
        return false;
    }
    const std::optional<double> low = ParseDecimalComma(Trim(interval.left(mark)));
    const std::optional<double> high =
        ParseDecimalComma(Trim(interval.mid(mark + qstrlen(kIntervalMark))));
    return low && high && *low <= number && number <= *high;
}

// Report text puts every list item on a line of its own.
QByteArray textForm(const QByteArray& htmlPiece) {
    // For example, "<br>a<br>b" becomes "\r\n\ta\r\n\tb", so each item is indented under the
    // entry's line.
    return QByteArray(htmlPiece).replace(kBreak, "\r\n\t");
}

// The items of a list in its full form, each standing between two "<br>" marks.
QByteArrayList itemsBetweenBreaks(const QByteArray& list) {
    QByteArrayList items;
    const qsizetype markSize = qstrlen(kBreak);
    // Text before the first mark and after the last one is no item, and each closing mark is
    // reused as the next item's opening one: "x<br>a<br>b<br>y" gives "a" and "b".
    qsizetype start = list.indexOf(kBreak);
    while (start >= 0) {
        const qsizetype end = list.indexOf(kBreak, start + markSize);
        if (end < 0) {
            break;
        }
        items.append(list.mid(start + markSize, end - start - markSize));
        start = end;
    }
    return items;
}

QByteArray joinedWithBreaks(const QByteArrayList& items) {
    // Every item follows a mark and no mark follows the last one: {"a","b"} gives "<br>a<br>b",
    // and an empty list gives an empty text.
    QByteArray joined;
    for (const QByteArray& item : items) {
        joined += kBreak + item;
    }
    return joined;
}

struct MatchLine {
    QByteArray left;
    QByteArray right;
};

// A line without "=" is all left part, with an empty right part.
MatchLine splitMatchLine(const QByteArray& line) {
    // Only the first "=" splits, so "a=b=c" has the left part "a" and the right part "b=c".
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? MatchLine{line, {}} : MatchLine{line.left(equals), line.mid(equals + 1)};
}

QByteArray rightAnswerLabel(QuestionKind kind, bool several) {
    // Only the typed kinds have labels. Every other kind gets an empty label, which rightAnswer
    // does not use for those kinds.
    switch (kind) {
        case QuestionKind::Input:
            return Cp1251(several ? u"Верный ответ, любой из" : u"Верный ответ");
        case QuestionKind::Range:
            return Cp1251(several ? u"Верный диапазон, любой из" : u"Верный диапазон");
        case QuestionKind::Belong:
            return Cp1251(several ? u"Верный интервал, любой из" : u"Верный интервал");
        default:
            return {};
    }
}

}  // namespace

// The pieces of a report entry that depend on the kind: the answer given, and the caption
// and text of the right answer.
struct TAnswerChecker::Outcome {
    QByteArray answerHtml;
    QByteArray answerText;
    QByteArray caption;
    QByteArray rightHtml;
    QByteArray rightText;
};

int AnswerCount(const QuestionRow& row) {
    int count = 0;
    // Counting stops at the first empty line, so lines after a gap are not counted.
    while (count < kMaxAnswers && !row.Answers[count].isEmpty()) {
        ++count;
    }
    return count;
}

QList<int> PresentationOrder(int answerCount, bool shuffle, TRandomEngine& random) {
    QList<int> order(answerCount);
    if (!shuffle) {
        std::iota(order.begin(), order.end(), 0);
        return order;
    }
    // Each line in file order is given a distinct random position. Moving the low bound
    // away and back starts a fresh draw even when the range is the same as last time.
    random.SetLow(0);
    random.SetLow(1);
    random.SetHigh(answerCount);
    random.Unique = true;
    for (int line = 0; line < answerCount; ++line) {
        // Draws run from 1 to answerCount and are moved to 0-based shown positions. The entry at
        // each shown position holds the file line shown there.
        order[random.NextValue() - 1] = line;
    }
    return order;
}

void TAnswerChecker::startRun(TestMode mode) {
    mode_ = mode;
    runEnded_ = false;
    rightCount_ = 0;
    // The report lists and the right count start empty for each run. The question state is left to
    // prepare.
    reportHtmlLines_.clear();
    reportTextLines_.clear();
}

void TAnswerChecker::prepare(const QuestionRow& row, int questionNumber, const QList<int>& order,
                             const ReportDecorations& decorations) {
    const std::optional<QuestionTag> tag = ParseQuestionTag(row.QuestionLine);
    // A question line without a tag is a single-choice question and keeps its whole text.
    kind_ = tag ? tag->kind : QuestionKind::Single;
    questionText_ = row.QuestionLine.mid(tag ? tag->length : 0);
    questionNumber_ = questionNumber;
    params_ = ParseQuestionParams(row.Params);
    decorations_ = decorations;
    // Attempt state and the given answer are reset for each question. given_ starts at the kind's
    // empty value, although order and match replace it below through rebuildRows.
    attemptNumber_ = 0;
    wrongAtQuestion_ = false;
    attemptPrefixHtml_.clear();
    attemptPrefixText_.clear();
    given_ = emptyValue();
    givenShown_.clear();
    rightAnswerLabel_ = rightAnswerLabel(kind_, params_.severalAnswers);

    shownAnswers_.clear();
    // shownAnswers_ keeps the right-answer marks, in shown order. For single and multiple,
    // expected_ refers to these shown positions.
    for (const int line : order) {
        shownAnswers_.append(row.Answers.at(line));
    }
    // The first file line is taken as the typed answer or the fact value, whatever the shown order
    // is.
    const QByteArray firstAnswer = withoutRightMark(row.Answers.at(0));
    const int answerCount = AnswerCount(row);
    switch (kind_) {
        case QuestionKind::Single:
            // The expected value is the 1-based shown position of the marked line, or of the last
            // one if several are marked. With none marked it stays "0", the empty value, and
            // submit ignores the question.
            expected_ = "0";
            for (qsizetype position = 0; position < shownAnswers_.size(); ++position) {
                if (isMarkedRight(shownAnswers_[position])) {
                    expected_ = QByteArray::number(position + 1);
                }
            }
            break;
        case QuestionKind::Multiple:
            // One flag per shown position: marked lines shown second and fourth give "01010".
            expected_ = QByteArray(kMultipleWidth, '0');
            for (qsizetype position = 0; position < shownAnswers_.size(); ++position) {
                if (isMarkedRight(shownAnswers_[position])) {
                    expected_[position] = '1';
                }
            }
            break;
        case QuestionKind::Input:
        case QuestionKind::Range:
        case QuestionKind::Belong:
            // The typed kinds compare against the first line, folded the same way as the typed
            // text.
            expected_ = folded(firstAnswer);
            break;
        case QuestionKind::Order:
            // The right sequence is the file order, while rows_ starts in shown order. rebuildRows
            // therefore gives a non-empty starting answer, which is already right when the shuffle
            // left the file order.
            expected_ = joinedWithBreaks(
                QByteArrayList(row.Answers.begin(), row.Answers.begin() + answerCount));
            rows_ = shownAnswers_;
            rebuildRows();
            break;
        case QuestionKind::Match: {
            expected_.clear();
            matchRight_.clear();
            rows_.clear();
            // Each file line adds "<br>left=right" to expected_ and its right part to matchRight_.
            // A line without "=" adds "<br>left=".
            for (int line = 0; line < answerCount; ++line) {
                const MatchLine parts = splitMatchLine(row.Answers.at(line));
                expected_ += kBreak + parts.left + '=' + parts.right;
                matchRight_.append(parts.right);
            }
            // Only the left parts move: the left part in row i of the shown order is paired with
            // the i-th right part in file order.
            for (const QByteArray& shown : shownAnswers_) {
                rows_.append(splitMatchLine(shown).left);
            }
            rebuildRows();
            break;
        }
        case QuestionKind::Fact: {
            // Anything other than the two accepted words means false. The expected answer is the
            // matching statement caption, which chooseStatement receives.
            const bool isTrue = firstAnswer == "true" || firstAnswer == Cp1251(u"истина");
            expected_ = isTrue ? params_.trueCaption : params_.falseCaption;
            break;
        }
    }
}

QByteArray TAnswerChecker::emptyValue() const {
    switch (kind_) {
        case QuestionKind::Single:
            return "0";
        case QuestionKind::Multiple:
            return QByteArray(kMultipleWidth, '0');
        default:
            return {};
    }
}

QByteArray TAnswerChecker::folded(const QByteArray& text) const {
    // Belong answers are numbers, so they are folded even when the question is case sensitive.
    const bool caseMatters = params_.caseSensitive && kind_ != QuestionKind::Belong;
    return caseMatters ? text : FoldCase(text);
}

QByteArrayList TAnswerChecker::displayedAnswers() const {
    QByteArrayList answers;
    for (const QByteArray& line : shownAnswers_) {
        answers.append(withoutRightMark(line));
    }
    return answers;
}

// An update meant for another kind (a frame left over from an earlier question, such as an
// exchange of rows finishing after the next question is shown) is ignored: the given answer
// always keeps its kind's form, which the report relies on.
void TAnswerChecker::chooseOption(int position) {
    if (kind_ == QuestionKind::Single) {
        // Stored as a number so that it compares with expected_ from prepare: position 3 gives
        // "3".
        given_ = QByteArray::number(position);
    }
}

void TAnswerChecker::toggleOption(int position) {
    // Positions outside the flag string are ignored. Each call flips one flag, so a second toggle
    // of the same position clears it.
    if (kind_ == QuestionKind::Multiple && position >= 1 && position <= given_.size()) {
        char& flag = given_[position - 1];
        flag = flag == '0' ? '1' : '0';
    }
}

void TAnswerChecker::setTypedText(const QByteArray& text) {
    if (kind_ != QuestionKind::Input) {
        return;
    }
    given_ = folded(text);
    // givenShown_ keeps the folded text for the report, because applyAnswerList may replace given_
    // with the whole list.
    givenShown_ = given_;
    applyAnswerList();
}

void TAnswerChecker::setRangeTexts(const QByteArray& first, const QByteArray& second) {
    if (kind_ != QuestionKind::Range) {
        return;
    }
    // The two texts are joined with "<>" and compared as text, not as numbers, so "1<>5" matches
    // only an expected range written exactly that way after folding.
    given_ = folded(first + kIntervalMark + second);
    givenShown_ = given_;
    applyAnswerList();
}

// With several right answers the given answer becomes the whole list when it is one of its
// items; otherwise the list goes back to the form shown in the report.
void TAnswerChecker::applyAnswerList() {
    if (!params_.severalAnswers) {
        return;
    }
    // The full form puts every item, the first and the last too, between two marks, so a search
    // for "<br>given<br>" only matches a whole item.
    expected_ = fullListForm(expected_);
    if (expected_.contains(kBreak + given_ + kBreak)) {
        // Taking the whole list as the given answer makes submit's equality hold. In that case
        // expected_ stays in full form.
        given_ = expected_;
        return;
    }
    expected_ = displayListForm(expected_);
}

void TAnswerChecker::setBelongText(const QByteArray& text) {
    if (kind_ != QuestionKind::Belong) {
        return;
    }
    // A point is accepted as the separator too. A text that is no number clears the answer, so
    // submit ignores it.
    const std::optional<double> number = ParseDecimalComma(QByteArray(text).replace('.', ','));
    if (!number) {
        given_.clear();
        givenShown_.clear();
        return;
    }
    // The number is rewritten in one form, so "1.50" is kept as "1,5". A number outside every
    // interval stays as this text, which never equals expected_, so submit reports it wrong.
    given_ = FormatDecimalComma(*number);
    givenShown_ = given_;
    // Points in the intervals become commas so that ParseDecimalComma can read their bounds.
    expected_.replace('.', ',');
    if (belongMatches(*number)) {
        given_ = expected_;
    }
}

bool TAnswerChecker::belongMatches(double number) {
    if (!params_.severalAnswers) {
        return intervalContains(expected_, number);
    }
    // As in applyAnswerList, a match leaves expected_ in full form and a miss restores the display
    // form.
    expected_ = fullListForm(expected_);
    for (const QByteArray& interval : itemsBetweenBreaks(expected_)) {
        if (intervalContains(interval, number)) {
            return true;
        }
    }
    expected_ = displayListForm(expected_);
    return false;
}

bool TAnswerChecker::arrangesRows() const {
    return kind_ == QuestionKind::Order || kind_ == QuestionKind::Match;
}

void TAnswerChecker::beginExchange() {
    if (arrangesRows()) {
        // While rows are being exchanged the answer is empty, so hasAnswer is false and submit
        // ignores it until setRowTexts rebuilds the answer.
        given_.clear();
    }
}

void TAnswerChecker::setRowTexts(const QByteArrayList& rows) {
    if (!arrangesRows()) {
        return;
    }
    rows_ = rows;
    rebuildRows();
}

void TAnswerChecker::rebuildRows() {
    // For match, the row at index i is paired with the right part at index i. A row without one
    // gets an empty right part after "=".
    given_.clear();
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        given_ += kBreak + rows_[row];
        if (kind_ == QuestionKind::Match) {
            given_ += '=' + matchRight_.value(row);
        }
    }
}

void TAnswerChecker::chooseStatement(const QByteArray& caption) {
    if (kind_ == QuestionKind::Fact) {
        given_ = caption;
    }
}

SubmitOutcome TAnswerChecker::submit() {
    const QByteArray empty = emptyValue();
    // Nothing is recorded after the run ends, for an empty answer, or for a question with no right
    // answer set, such as a single or multiple question with no marked line.
    if (runEnded_ || given_ == empty || expected_ == empty) {
        return SubmitOutcome::Ignored;
    }
    // The attempt is numbered and its prefix is set before the report entry that uses the prefix.
    ++attemptNumber_;
    setAttemptPrefix();
    const bool right = given_ == expected_;
    appendReportEntry(right);
    // In verification, a wrong attempt keeps the question out of the right count even if a later
    // attempt is right. In exam mode the flag stays false, so every right submission counts.
    if (mode_ == TestMode::Verification && !right) {
        wrongAtQuestion_ = true;
    }
    if (right && !wrongAtQuestion_) {
        ++rightCount_;
    }
    return right ? SubmitOutcome::Right : SubmitOutcome::Wrong;
}

// Later attempts of a verification run are marked in the report.
void TAnswerChecker::setAttemptPrefix() {
    // The first attempt keeps the empty prefix that prepare left.
    if (mode_ == TestMode::Verification && attemptNumber_ > 1) {
        const QByteArray attempt = Cp1251(u"Попытка №") + QByteArray::number(attemptNumber_);
        attemptPrefixHtml_ = "<font color=\"blue\">" + attempt + "</font>. ";
        attemptPrefixText_ = attempt + ". ";
    }
}

CheckingState TAnswerChecker::checkingState() const {
    return {rightCount_, attemptNumber_, wrongAtQuestion_, reportHtmlLines_, reportTextLines_};
}

void TAnswerChecker::restoreCheckingState(const CheckingState& state) {
    rightCount_ = state.RightCount;
    attemptNumber_ = state.AttemptNumber;
    wrongAtQuestion_ = state.WrongAtQuestion;
    reportHtmlLines_ = state.ReportHtmlLines;
    reportTextLines_ = state.ReportTextLines;
    // The prefix is derived again from the restored attempt number rather than stored.
    setAttemptPrefix();
}

// The right answer of the question: its caption and its HTML text.
std::pair<QByteArray, QByteArray> TAnswerChecker::rightAnswer() const {
    switch (kind_) {
        case QuestionKind::Single: {
            // expected_ holds a 1-based shown position. value() gives an empty text when the
            // position is out of range.
            const qsizetype position = expected_.toInt() - 1;
            return {Cp1251(u"Верный ответ:"), withoutRightMark(shownAnswers_.value(position))};
        }
        case QuestionKind::Multiple: {
            QByteArrayList marked;
            for (const QByteArray& line : shownAnswers_) {
                if (isMarkedRight(line)) {
                    marked.append(withoutRightMark(line));
                }
            }
            return {Cp1251(u"Верные ответы:"), joinedWithBreaks(marked)};
        }
        case QuestionKind::Input:
        case QuestionKind::Range:
        case QuestionKind::Belong:
            // prepare chose this label by kind and by whether several answers are accepted.
            return {rightAnswerLabel_ + ':', expected_};
        case QuestionKind::Order:
            return {Cp1251(u"Верная последовательность:"), expected_};
        case QuestionKind::Match:
            return {Cp1251(u"Верное сопоставление:"), expected_};
        case QuestionKind::Fact:
            return {Cp1251(u"Верное утверждение:"), expected_};
    }
    return {};
}

TAnswerChecker::Outcome TAnswerChecker::outcome(bool right) const {
    Outcome result;
    const auto [caption, rightHtml] = rightAnswer();
    result.caption = caption;
    result.rightHtml = rightHtml;
    // The text form of the right answer is the HTML form unless the kind replaces it below.
    result.rightText = rightHtml;
    switch (kind_) {
        case QuestionKind::Single:
            // The chosen line as written when wrong; without its mark when right.
            result.answerHtml = shownAnswers_.value(given_.toInt() - 1);
            if (right) {
                result.answerHtml = withoutRightMark(result.answerHtml);
            }
            break;
        case QuestionKind::Multiple: {
            QByteArrayList ticked;
            for (qsizetype position = 0; position < shownAnswers_.size(); ++position) {
                // Each ticked flag lists its shown line without the mark, in shown order.
                if (given_.at(position) == '1') {
                    ticked.append(withoutRightMark(shownAnswers_[position]));
                }
            }
            result.answerHtml = joinedWithBreaks(ticked);
            break;
        }
        case QuestionKind::Input:
        case QuestionKind::Range:
        case QuestionKind::Belong:
            // Typed by the test taker: kept as typed in text, made harmless in HTML.
            result.answerHtml = HtmlEscape(givenShown_);
            result.answerText = givenShown_;
            // Returns early so that answerText keeps the unescaped text instead of taking the HTML
            // form at the end.
            result.rightText = NormaliseSeparators(expected_, kBreak, kBreak, false, false);
            return result;
        case QuestionKind::Order:
        case QuestionKind::Match:
            result.answerHtml = given_;
            break;
        case QuestionKind::Fact:
            result.answerHtml = Cp1251(u"Выбрано утверждение \"") + given_ + '"';
            result.caption = Cp1251(u"Верный ответ:");
            result.rightHtml = Cp1251(u"Утверждение \"") + expected_ + '"';
            result.rightText = result.rightHtml;
            break;
    }
    // For every other kind the text form of the answer is the HTML form. textForm later splits its
    // items into lines.
    result.answerText = result.answerHtml;
    return result;
}

void TAnswerChecker::appendReportEntry(bool right) {
    const QByteArray number = QByteArray::number(questionNumber_);
    // Each text entry starts with an empty line that separates it from the previous entry.
    reportTextLines_.append(QByteArray());
    reportTextLines_.append(number + ".\t" + attemptPrefixText_ + questionText_);
    const std::pair<const char16_t*, const QByteArray*> attachments[] = {
        {u"\t* Прикрепленное изображение: ", &decorations_.AttachedImageName},
        {u"\t* Прикрепленный текст: ", &decorations_.AttachedTextName},
        {u"\t* Прикрепленный файл: ", &decorations_.AttachedFileName},
    };
    // Only attachments with a name get a line.
    for (const auto& [caption, name] : attachments) {
        if (!name->isEmpty()) {
            reportTextLines_.append(Cp1251(caption) + *name);
        }
    }

    // The table opened here is closed by rowEnd in the entry's last HTML line: one further line
    // when the answer is right, two when it is wrong.
    reportHtmlLines_.append(
        "<table style=\"width:100%\"><tr valign=\"top\"><td style=\"width:25px\" "
        "align=\"right\"><div style=\"width:25px\"><b>" +
        number + ".</b></div></td><td colspan=\"2\"><b>" + attemptPrefixHtml_ + questionText_ +
        "</b>" + decorations_.AttachedTextNote + decorations_.AttachedFileNote + "</td></tr>");

    const Outcome pieces = outcome(right);
    const QByteArray rowStart =
        "<tr valign=\"top\"><td></td><td style=\"width:100%\"" + decorations_.AnswerCellSpan + '>';
    const QByteArray rowEnd = "</td>" + decorations_.ImageCell + "</tr></table>";
    if (right) {
        reportHtmlLines_.append(rowStart + Cp1251(u"<font color=\"green\"><b>Верно:</b> ") +
                                pieces.answerHtml + "</font>" + rowEnd);
        reportTextLines_.append(textForm(Cp1251(u"\t+ Верно: ") + pieces.answerText));
        return;
    }
    reportHtmlLines_.append(rowStart + Cp1251(u"<font color=\"red\"><b>Неверно:</b> ") +
                            pieces.answerHtml + "</font><br>");
    reportHtmlLines_.append("<font color=\"gray\"><b>" + pieces.caption + "</b> " +
                            pieces.rightHtml + "</font>" + rowEnd);
    reportTextLines_.append(textForm(Cp1251(u"\t- Неверно: ") + pieces.answerText));
    reportTextLines_.append(textForm("\t+ " + pieces.caption + ' ' + pieces.rightText));
}

QByteArray TAnswerChecker::promptHtml(quint32 answerColour) const {
    const auto [caption, right] = rightAnswer();
    // Only the low 24 bits are used, written as six lowercase hex digits: 0xFF gives "#0000ff".
    const QByteArray colour =
        '#' + QByteArray::number(answerColour & 0xFFFFFFu, 16).rightJustified(6, '0');
    return "<font color=\"" + colour + "\"><b>" + caption + "</b> " + right + "</font>";
}

}  // namespace quilmar
