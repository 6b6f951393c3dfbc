/*
 * Checks whether editor fields survive a round trip through the test file. A trial test holding
 * the value is written as canonical lines, parsed back and compared with what was written. When
 * they differ, lineReason or keyValueReason picks a Russian explanation from the value's content,
 * and UnwritableFieldMessage puts it into the sentence shown to the user.
 */
#include "authoring/FieldReadBack.h"

#include "authoring/SlotWriter.h"
#include "base/Cp1251.h"
#include "base/Text.h"
#include "content/Markup.h"
#include "content/TestLoader.h"

#include <array>

namespace quilmar {
namespace {

// Any title serves: the title line is read for nothing else.
constexpr char kTitle[] = "T";
// The question a picture or an answer is tried under.
constexpr char kTrialQuestion[] = "{Q}?";
constexpr char kComment[] = "//";

struct BlockTag {
    const char* tag;
    const char16_t* makes;  // what the file makes of a line that begins with it
};
constexpr std::array<BlockTag, 3> kBlockTags = {{
    {kPictureTag, u"изображение вопроса"},
    {kParamsTag, u"параметры вопроса"},
    {kNotesTag, u"примечание к вопросу"},
}};

QString commentReason() {
    return QStringLiteral("«//» в файле теста начинает комментарий, и всё после него пропадёт");
}

QString otherwiseReason() { return QStringLiteral("файл теста прочтёт этот текст иначе"); }

QString lineStartReason(const QByteArray& tag, const QString& makes) {
    return QStringLiteral("строка, которая начинается с «%1», в файле теста %2")
        .arg(FromCp1251(tag), makes);
}

// Why a line's value comes back otherwise; atLineStart when nothing precedes it on the line,
// so that a tag of its own would be read as one.
QString lineReason(const QByteArray& value, bool atLineStart) {
    // The order of checks decides which reason wins. A "//" anywhere is reported first, even in a
    // value that also starts with a tag. Tags are tested only at line start, and anything else
    // gets the generic reason.
    if (value.contains(kComment)) {
        return commentReason();
    }
    if (atLineStart) {
        // Only the tag's own bytes are quoted in the reason, not the whole value.
        if (const std::optional<QuestionTag> tag = ParseQuestionTag(value)) {
            return lineStartReason(value.left(tag->length),
                                   QStringLiteral("начинает новый вопрос"));
        }
        for (const BlockTag& tag : kBlockTags) {
            if (value.startsWith(tag.tag)) {
                return lineStartReason(tag.tag,
                                       QStringLiteral("задаёт ") + QString::fromUtf16(tag.makes));
            }
        }
    }
    return otherwiseReason();
}

// Why a value after "key=" comes back otherwise.
QString keyValueReason(const QByteArray& value, bool endsAtSemicolon) {
    if (value.contains(kComment)) {
        return commentReason();
    }
    // Only question parameters pass true. For test parameters a semicolon falls through to the
    // later checks.
    if (endsAtSemicolon && value.contains(';')) {
        return QStringLiteral("«;» в файле теста заканчивает значение параметра");
    }
    // Blanks are tested before "=", so " a=b" is explained by its blanks.
    if (Trim(value) != value) {
        return QStringLiteral("пробелы в начале и в конце значения файл теста отбрасывает");
    }
    if (value.contains('=')) {
        return QStringLiteral(
            "часть текста до знака «=» файл теста примет за название другого параметра");
    }
    return otherwiseReason();
}

}  // namespace

// back starts with nothing but the canonical lines under the fixed title, and ParseTestLines fills
// the rest from them.
TestSlot ReadBackFromFile(const TestSlot& slot) {
    TestSlot back;
    back.SlotLines = CanonicalTestLines(slot, kTitle);
    ParseTestLines(back);
    return back;
}

bool ReadsBackAsWritten(const TestSlot& slot) {
    const TestSlot back = ReadBackFromFile(slot);
    // The same lines may come back as other fields: an answer "{P}x" as the picture.
    QList<QuestionRow> written = slot.Questions;
    for (QuestionRow& row : written) {
        row.Answers = WrittenAnswers(row.Answers);
    }
    // Both the questions and the canonical lines of both sides must match, so a value read back
    // into a different field is caught by one of the two comparisons.
    return back.Questions == written &&
           CanonicalTestLines(back, kTitle) == CanonicalTestLines(slot, kTitle);
}

QuestionOptions ReadBackQuestionOptions(const QuestionOptions& options) {
    QuestionRow row;
    row.QuestionLine = kTrialQuestion;
    row.Params = options.params;
    row.Notes = options.notes;
    TestSlot trial;
    trial.Questions.append(row);
    const TestSlot back = ReadBackFromFile(trial);
    // When the trial question does not come back, empty options are returned.
    if (back.Questions.isEmpty()) {
        return {};
    }
    return {back.Questions.first().Params, back.Questions.first().Notes};
}

std::optional<QString> BlockFieldChange(BlockField field, const QByteArray& value) {
    QuestionRow row;
    row.QuestionLine = kTrialQuestion;
    switch (field) {
        case BlockField::QuestionLine:
            row.QuestionLine = value;
            break;
        case BlockField::Picture:
            row.Picture = value;
            break;
        case BlockField::Answer:
            row.Answers[0] = value;
            break;
    }
    TestSlot trial;
    trial.Questions.append(row);
    if (ReadsBackAsWritten(trial)) {
        return std::nullopt;
    }
    // Only an answer is explained with atLineStart true, so only answers are checked for tags at
    // the start of the line.
    return lineReason(value, field == BlockField::Answer);
}

std::optional<QString> TestParameterChange(TextTestParameter parameter, const QByteArray& value) {
    TestSlot trial;
    (parameter == TextTestParameter::Group ? trial.Header.Group : trial.Header.Description) = value;
    if (ReadsBackAsWritten(trial)) {
        return std::nullopt;
    }
    return keyValueReason(value, false);
}

// Unlike TestParameterChange, this makes no trial and returns a reason for any value.
QString QuestionParameterChangeReason(const QByteArray& value) {
    return keyValueReason(value, true);
}

QString NotesChangeReason(const QByteArray& value) { return lineReason(value, false); }

QString UnwritableFieldMessage(const QString& field, const QString& reason) {
    return QStringLiteral("Поле «%1» нельзя сохранить так, как оно написано: %2.")
        .arg(field, reason);
}

}  // namespace quilmar
