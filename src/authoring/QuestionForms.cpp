/*
 * Converts between a question's five stored answer lines and the fields of the answer form that
 * edits it, with one form for each EditFrame. kFrameRules holds three functions for each form:
 * show fills the fields from a row, store runs the form's own check and builds the answers, and
 * typedAnswers pairs each typed field with the line it is stored as. StoreQuestion runs the store
 * check first. Only when that passes does it test every non-empty typed line with BlockFieldChange
 * and then with the form's own reason, refusing at the first field that would not read back as
 * typed.
 */
#include "authoring/QuestionForms.h"

#include "authoring/FieldReadBack.h"
#include "base/Cp1251.h"

#include <QList>

#include <algorithm>
#include <array>

namespace quilmar {
namespace {

using Answers = std::array<QByteArray, kMaxAnswers>;

constexpr char kMatchSeparator = '=';
constexpr char kTrueAnswer[] = "true";
constexpr char kFalseAnswer[] = "false";

QString refusal(const char16_t* message) { return QString::fromUtf16(message); }

FrameAnswers refused(const char16_t* message) { return {std::nullopt, refusal(message)}; }

FrameAnswers accepted(Answers answers) { return {std::move(answers), QString()}; }

QByteArray withoutRightMark(const QByteArray& answer) {
    // An answer that starts with the mark loses kLineTagLength characters from its front; any
    // other answer is returned unchanged.
    return answer.startsWith(kRightAnswerMark) ? answer.mid(kLineTagLength) : answer;
}

bool anyFilled(const Answers& fields) {
    return std::any_of(fields.cbegin(), fields.cend(),
                       [](const QByteArray& field) { return !field.isEmpty(); });
}

// Single and multiple choice: a mark on each right answer.
FrameFields showMarked(const QuestionRow& row) {
    FrameFields fields;
    for (int n = 0; n < kMaxAnswers; ++n) {
        // The tick comes from the stored prefix, and the shown text loses that prefix, so
        // storeMarked adds it back only on ticked rows.
        fields.marks[n] = row.Answers[n].startsWith(kRightAnswerMark);
        fields.answers[n] = withoutRightMark(row.Answers[n]);
    }
    return fields;
}

// Every marked answer has a text and at least one answer is marked.
bool marksAreSound(const FrameFields& fields) {
    // A ticked but empty answer refuses at once, even when another ticked answer has text; with no
    // ticks at all the result is false.
    bool anyMarked = false;
    for (int n = 0; n < kMaxAnswers; ++n) {
        if (fields.marks[n]) {
            anyMarked = true;
            if (fields.answers[n].isEmpty()) {
                return false;
            }
        }
    }
    return anyMarked;
}

FrameAnswers storeMarked(const FrameFields& fields, const char16_t* message) {
    if (!marksAreSound(fields)) {
        return refused(message);
    }
    Answers answers;
    for (int n = 0; n < kMaxAnswers; ++n) {
        // Unticked answers are stored exactly as typed, so one that already begins with the mark
        // is caught later by markedAnswers.
        answers[n] = fields.marks[n] ? kRightAnswerMark + fields.answers[n] : fields.answers[n];
    }
    return accepted(answers);
}

FrameFields showInput(const QuestionRow& row) {
    FrameFields fields;
    // Only the first answer slot is shown; the other slots of an input question are neither shown
    // nor kept.
    fields.inputAnswer = withoutRightMark(row.Answers[0]);
    return fields;
}

FrameAnswers storeInput(const FrameFields& fields) {
    // A memo of blanks and empty lines would store no answer at all.
    const QByteArray answer = CollapseLineBreaks(fields.inputAnswer, ";");
    if (answer.isEmpty()) {
        return refused(u"Необходимо указать верный ответ.");
    }
    // Only slot 0 is filled, and the other four stay empty.
    return accepted({answer});
}

FrameFields showOrder(const QuestionRow& row) {
    FrameFields fields;
    fields.answers = row.Answers;
    return fields;
}

FrameAnswers storeOrder(const FrameFields& fields) {
    if (!anyFilled(fields.answers)) {
        return refused(u"Необходимо указать верную последовательность ответов.");
    }
    // The fields are stored in place, gaps included, so an empty middle field keeps its slot.
    return accepted(fields.answers);
}

FrameFields showMatch(const QuestionRow& row) {
    FrameFields fields;
    for (int n = 0; n < kMaxAnswers; ++n) {
        const QByteArray& answer = row.Answers[n];
        // The split is at the first '=', so "a=b=c" shows "a" and "b=c". An answer without '='
        // leaves both of its fields empty.
        const qsizetype separator = answer.indexOf(kMatchSeparator);
        if (separator >= 0) {
            fields.answers[n] = answer.left(separator);
            fields.variants[n] = answer.mid(separator + 1);
        }
    }
    return fields;
}

// Pairs fill the answers from the first on; rows left empty are skipped.
FrameAnswers storeMatch(const FrameFields& fields) {
    if (!anyFilled(fields.answers) && !anyFilled(fields.variants)) {
        return refused(u"Необходимо указать несколько верных вариантов сопоставления.");
    }
    Answers answers;
    int stored = 0;
    for (int n = 0; n < kMaxAnswers; ++n) {
        if (!fields.answers[n].isEmpty() || !fields.variants[n].isEmpty()) {
            // Example: rows 0 and 2 filled and row 1 empty are stored in slots 0 and 1. A row with
            // only its left side filled is still stored, as "x=".
            answers[stored++] = fields.answers[n] + kMatchSeparator + fields.variants[n];
        }
    }
    return accepted(answers);
}

bool isTrueAnswer(const QByteArray& answer) {
    // The Russian word is converted to the test's bytes once, on first use.
    static const QByteArray kTrueInRussian = Cp1251(u"истина");
    // Either spelling counts, with or without a leading mark.
    return withoutRightMark(answer) == kTrueAnswer || withoutRightMark(answer) == kTrueInRussian;
}

FrameFields showFact(const QuestionRow& row) {
    FrameFields fields;
    fields.factTrue = isTrueAnswer(row.Answers[0]);
    // The two marks are shown as opposites, so any stored answer other than the two true words
    // shows as false.
    fields.factFalse = !fields.factTrue;
    return fields;
}

FrameAnswers storeFact(const FrameFields& fields) {
    // This refuses both marks set and neither mark set alike.
    if (fields.factTrue == fields.factFalse) {
        return refused(u"Необходимо указать верный варант ответа.");
    }
    return accepted({fields.factTrue ? kTrueAnswer : kFalseAnswer});
}

// A field of an answer form with the answer line it is stored as, and what the form would
// make of that line when shown again, when that differs from what was typed.
struct FormAnswer {
    QString field;
    QByteArray line;
    std::optional<QString> shownOtherwise;
};

QString answerField(int n) { return QStringLiteral("Ответ %1").arg(n + 1); }

QList<FormAnswer> markedAnswers(const FrameFields& fields, const Answers& answers) {
    QList<FormAnswer> written;
    for (int n = 0; n < kMaxAnswers; ++n) {
        std::optional<QString> shownOtherwise;
        // Only unticked fields can change meaning: an unticked answer typed with the leading mark
        // would come back from the file as a right answer.
        if (!fields.marks[n] && fields.answers[n].startsWith(kRightAnswerMark)) {
            shownOtherwise =
                QStringLiteral("ответ, начинающийся с «{A}», файл теста считает верным");
        }
        written.append({answerField(n), answers[n], shownOtherwise});
    }
    return written;
}

QList<FormAnswer> orderAnswers(const FrameFields& /*fields*/, const Answers& answers) {
    QList<FormAnswer> written;
    for (int n = 0; n < kMaxAnswers; ++n) {
        written.append({answerField(n), answers[n], std::nullopt});
    }
    return written;
}

QList<FormAnswer> inputAnswers(const FrameFields& /*fields*/, const Answers& answers) {
    std::optional<QString> shownOtherwise;
    // This tests the stored line after line breaks are collapsed, not the raw memo.
    if (answers[0].startsWith(kRightAnswerMark)) {
        shownOtherwise = QStringLiteral("«{A}» в начале ответа файл теста отбрасывает");
    }
    return {{QStringLiteral("Верный ответ"), answers[0], shownOtherwise}};
}

QList<FormAnswer> matchAnswers(const FrameFields& fields, const Answers& /*answers*/) {
    QList<FormAnswer> written;
    for (int n = 0; n < kMaxAnswers; ++n) {
        std::optional<QString> shownOtherwise;
        if (fields.answers[n].contains(kMatchSeparator)) {
            shownOtherwise =
                QStringLiteral("знак «=» в левой части: файл теста делит пару по первому «=»");
        }
        // The line is rebuilt from each row's own fields rather than taken from the packed
        // answers, so the message names the row the author typed in, even though storeMatch moves
        // pairs to the front.
        const QByteArray line = fields.answers[n].isEmpty() && fields.variants[n].isEmpty()
                                    ? QByteArray()
                                    : fields.answers[n] + kMatchSeparator + fields.variants[n];
        written.append({QStringLiteral("Вариант %1").arg(n + 1), line, shownOtherwise});
    }
    return written;
}

// A fact form stores "true" or "false", which the file always carries.
QList<FormAnswer> noTypedAnswers(const FrameFields& /*fields*/, const Answers& /*answers*/) {
    return {};
}

FrameAnswers storeSingle(const FrameFields& fields) {
    return storeMarked(fields, u"Необходимо указать один верный варант ответа.");
}

FrameAnswers storeMultiple(const FrameFields& fields) {
    return storeMarked(fields, u"Необходимо указать хотя бы один верный вариант ответа.");
}

// What each form does, in the order of EditFrame.
struct FrameRules {
    FrameFields (*show)(const QuestionRow& row);
    // The form's own check and the answers it stores.
    FrameAnswers (*store)(const FrameFields& fields);
    QList<FormAnswer> (*typedAnswers)(const FrameFields& fields, const Answers& answers);
};
// This table is indexed by the numeric value of EditFrame, so its rows must stay in the enum's
// order: Single, Multiple, Input, Order, Match, Fact.
constexpr std::array<FrameRules, 6> kFrameRules = {{
    {showMarked, storeSingle, markedAnswers},
    {showMarked, storeMultiple, markedAnswers},
    {showInput, storeInput, inputAnswers},
    {showOrder, storeOrder, orderAnswers},
    {showMatch, storeMatch, matchAnswers},
    {showFact, storeFact, noTypedAnswers},
}};

const FrameRules& rulesOf(QuestionKind kind) {
    return kFrameRules[static_cast<std::size_t>(EditFrameOf(kind))];
}

// The first answer field that would not come back from the test file as typed.
std::optional<QString> unwritableAnswer(QuestionKind kind, const FrameFields& fields,
                                        const Answers& answers) {
    for (const FormAnswer& answer : rulesOf(kind).typedAnswers(fields, answers)) {
        // Empty lines are unused slots, and they are not tested.
        if (answer.line.isEmpty()) {
            continue;
        }
        // A file-level reason takes precedence over the form's own reason for the same field.
        std::optional<QString> reason = BlockFieldChange(BlockField::Answer, answer.line);
        if (!reason) {
            reason = answer.shownOtherwise;
        }
        if (reason) {
            return UnwritableFieldMessage(answer.field, *reason);
        }
    }
    return std::nullopt;
}

}  // namespace

// Input, range and belong share the input form, so three kinds map to one frame.
EditFrame EditFrameOf(QuestionKind kind) {
    switch (kind) {
        case QuestionKind::Single:
            return EditFrame::Single;
        case QuestionKind::Multiple:
            return EditFrame::Multiple;
        case QuestionKind::Input:
        case QuestionKind::Range:
        case QuestionKind::Belong:
            return EditFrame::Input;
        case QuestionKind::Order:
            return EditFrame::Order;
        case QuestionKind::Match:
            return EditFrame::Match;
        case QuestionKind::Fact:
            return EditFrame::Fact;
    }
    // This is reached only by a value outside the enum, which falls back to the single-choice
    // form.
    return EditFrame::Single;
}

FrameFields ShowQuestion(QuestionKind kind, const QuestionRow& row) {
    return rulesOf(kind).show(row);
}

FrameAnswers StoreQuestion(QuestionKind kind, const FrameFields& fields) {
    FrameAnswers checked = rulesOf(kind).store(fields);
    if (checked.answers) {
        // A field that does not read back replaces the accepted answers with a message, so nothing
        // is stored.
        if (std::optional<QString> unwritable = unwritableAnswer(kind, fields, *checked.answers)) {
            return {std::nullopt, *unwritable};
        }
    }
    return checked;
}

QByteArray StoredQuestionTag(QuestionKind kind) {
    // Single choice is written with the short tag; every other kind uses QuestionKindTag.
    return kind == QuestionKind::Single ? QByteArray("{Q}") : QuestionKindTag(kind);
}

QByteArray StoredQuestionText(const QByteArray& typedText) {
    return CollapseLineBreaks(typedText, "\\n");
}

QByteArray ShownQuestionText(const QByteArray& storedText) { return ExpandLineBreaks(storedText); }

QString InputFrameHeader(QuestionKind kind) {
    switch (kind) {
        case QuestionKind::Range:
            return QStringLiteral(
                "Верный ответ (если несколько - каждый через точку с запятой или с новой строки; "
                "диапазон разделять знаком неравенства \"<>\", например: 5<>10):");
        case QuestionKind::Belong:
            return QStringLiteral(
                "Верный ответ (если несколько - каждый через точку с запятой или с новой строки; "
                "интервал разделять знаком неравенства \"<>\", например: 5<>10):");
        default:
            return QStringLiteral(
                "Верный ответ (если несколько - каждый через точку с запятой или с новой "
                "строки):");
    }
}

QString InputFrameFootnote() {
    return QStringLiteral(
        "* При использовании нескольких верных ответов необходимо так же установить "
        "соответствующую опцию в разделе \"Параметры вопроса\"");
}

QString UnwritableFormTextMessage() {
    return QStringLiteral(
        "Вопрос содержит символы, которые невозможно сохранить в файле теста. Замените или "
        "удалите их и сохраните вопрос снова.");
}

}  // namespace quilmar
