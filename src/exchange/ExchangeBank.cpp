/*
 * Converts between the exchange formats' question bank and the test's markup slot in both
 * directions, and supplies small text helpers that the format readers and writers share.
 * BankToSlot runs a RowBuilder over each bank question: it turns Unicode texts into Windows-1251
 * markup bytes and the kind's answer fields, which StoreQuestion packs into a row. SlotToBank runs
 * a BankBuilder the other way, through ShowQuestion. Each builder keeps the position of the item
 * it is working on, so every note it appends to the shared report names that item. A question that
 * either builder cannot carry is left out with a note; the rest of the conversion goes on.
 */
#include "exchange/ExchangeBank.h"

#include "authoring/QuestionForms.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/TestParameters.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace quilmar {
namespace {

// Separates the two ends of a belong interval in its answer text, as in "1,5<>3" for 1.5 to 3;
// fillIntervals splits on the same mark.
constexpr char kIntervalMark[] = "<>";
// The test markup reads "//" as the start of a comment, so markupText rewrites it to the split
// form below and the text survives reading.
constexpr QLatin1StringView kCommentMark("//");
constexpr QLatin1StringView kSplitCommentMark("/ /");

QString headerPosition() { return QStringLiteral("заголовок теста"); }

// index is zero-based, so the first question is reported as number 1.
QString questionPosition(qsizetype index) { return QStringLiteral("вопрос %1").arg(index + 1); }

// Builds markup rows from bank questions, reporting every change made on the way.
class RowBuilder {
public:
    // The report is held by reference and must outlive the builder; notes are only appended to it,
    // never cleared.
    explicit RowBuilder(ExchangeReport& report) : report_(report) {}

    // The position is set before converting, so any note from markupText is filed under the test
    // header. The group must stay on one line, so line breaks become blanks.
    QByteArray groupText(const QString& group) {
        position_ = headerPosition();
        return markupText(QString(group).replace(u'\n', u' '));
    }

    // position_ is taken from the question before anything can append a note, so every note for
    // this question carries its source position. Fields are built per kind and then packed by
    // StoreQuestion; a failure at either step leaves the question out.
    std::optional<QuestionRow> build(const BankQuestion& question) {
        position_ = question.position;
        std::optional<FrameFields> fields = frameFields(question);
        if (!fields) {
            return std::nullopt;
        }
        const FrameAnswers stored = StoreQuestion(question.kind, *fields);
        if (!stored.answers) {
            skip(stored.failure);
            return std::nullopt;
        }
        QuestionRow row;
        // The question text keeps its line breaks, written as "\r\n" for the markup; unicodeText
        // turns them back into "\n" when reading.
        row.QuestionLine = StoredQuestionTag(question.kind) +
                           StoredQuestionText(markupText(
                               QString(question.text).replace(u'\n', QStringLiteral("\r\n"))));
        row.Answers = *stored.answers;
        row.Params = params(question);
        if (!question.pictureName.isEmpty()) {
            row.Picture = answerText(question.pictureName);
        }
        return row;
    }

private:
    void note(const QString& reason) { report_.append({position_, reason}); }
    void skip(const QString& reason) { note(QStringLiteral("вопрос пропущен: ") + reason); }

    // Windows-1251 bytes; "//" would start a comment when the test is read, so it is split.
    QByteArray markupText(QString text) {
        // This is checked before encoding so the note can be made; for example "a//b" is written
        // as "a/ /b".
        if (text.contains(kCommentMark)) {
            note(QStringLiteral("«//» записано как «/ /»: в тесте с него начинается комментарий"));
            text.replace(kCommentMark, kSplitCommentMark);
        }
        // The exact conversion is tried first. Only if some character has no Windows-1251 form
        // does it fall back to ToCp1251, and then the whole text is noted.
        if (std::optional<QByteArray> exact = ToCp1251Exact(text)) {
            return *exact;
        }
        note(QStringLiteral("знаки, которых нет в Windows-1251, заменены на «?»: ") + text);
        return ToCp1251(text);
    }

    // An answer stands on a line of its own: a line break becomes a blank, and a line that
    // would start with a markup tag gets a blank before it.
    QByteArray answerText(const QString& text) {
        // Trimming comes after line breaks become blanks, so "\n x" yields "x".
        QByteArray bytes = markupText(QString(text).replace(u'\n', u' ').trimmed());
        // The check is made on the encoded bytes, the form the reader will see.
        if (startsWithTag(bytes)) {
            note(QStringLiteral("перед ответом, начинающимся с тега разметки, добавлен пробел"));
            bytes.prepend(' ');
        }
        return bytes;
    }

    // A line counts as tagged if it starts with the picture, parameter, notes or right-answer
    // mark, or if it parses as a question tag.
    static bool startsWithTag(const QByteArray& line) {
        for (const char* tag : {kPictureTag, kParamsTag, kNotesTag, kRightAnswerMark}) {
            if (line.startsWith(tag)) {
                return true;
            }
        }
        return ParseQuestionTag(line).has_value();
    }

    // At most five answers: every right one first, then the others in order.
    QList<qsizetype> keptAnswers(const BankQuestion& question) {
        QList<qsizetype> kept;
        // There are two passes. Right answers are taken first so the cap never drops one, and
        // wrong answers fill the room left. right.value(n) gives false past the end of the marks,
        // so an answer with no mark counts as wrong. Example with seven answers, right ones at 5
        // and 6, and a cap of five: the first pass gives [5,6], the second adds 0, 1, 2.
        for (bool rightPass : {true, false}) {
            for (qsizetype n = 0; n < question.answers.size() && kept.size() < kMaxAnswers; ++n) {
                if (question.right.value(n) == rightPass) {
                    kept.append(n);
                }
            }
        }
        if (kept.size() < question.answers.size()) {
            note(QStringLiteral("оставлено пять ответов из %1: в вопросе теста их не больше пяти")
                     .arg(question.answers.size()));
        }
        // Sorting restores source order among the kept answers: [5,6,0,1,2] becomes [0,1,2,5,6].
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    std::optional<FrameFields> markedFields(const BankQuestion& question) {
        const auto rightCount = std::count(question.right.cbegin(), question.right.cend(), true);
        // A single-choice question with no right answer, or with more than one, is left out.
        if (question.kind == QuestionKind::Single && rightCount != 1) {
            skip(QStringLiteral("верных ответов %1, а в единичном выборе он один").arg(rightCount));
            return std::nullopt;
        }
        FrameFields fields;
        int slot = 0;
        // Kept answers fill slots from 0 in order, so the slots past the kept count stay empty.
        for (qsizetype n : keptAnswers(question)) {
            fields.answers[slot] = answerText(question.answers[n]);
            fields.marks[slot++] = question.right.value(n);
        }
        return fields;
    }

    // Several accepted texts share one line, separated by ";".
    std::optional<FrameFields> inputFields(const QStringList& accepted) {
        QByteArrayList lines;
        for (const QString& text : accepted) {
            QString line = text;
            // ";" only matters when more than one text is written, because params then adds
            // "some=yes" and the reader splits the answer on ";". A lone text keeps its ";".
            if (accepted.size() > 1 && line.contains(u';')) {
                note(QStringLiteral("«;» в ответе «%1» заменена на «,»: она разделяет ответы")
                         .arg(text));
                line.replace(u';', u',');
            }
            lines.append(answerText(line));
        }
        FrameFields fields;
        fields.inputAnswer = lines.join("\r\n");
        return fields;
    }

    std::optional<FrameFields> belongFields(const BankQuestion& question) {
        QStringList intervals;
        for (const NumberInterval& interval : question.intervals) {
            // MarkupNumber writes "," before the fraction, so 2.5 and 10 give "2,5<>10". The
            // intervals then go through inputFields like accepted texts, and params counts them
            // for "some=yes".
            intervals.append(MarkupNumber(interval.low) + QLatin1String(kIntervalMark) +
                             MarkupNumber(interval.high));
        }
        return inputFields(intervals);
    }

    std::optional<FrameFields> listFields(const BankQuestion& question) {
        // Order and match keep only the first kMaxAnswers entries, in source order.
        if (question.answers.size() > kMaxAnswers) {
            note(QStringLiteral("оставлено пять вариантов из %1: в вопросе теста их не больше "
                                "пяти")
                     .arg(question.answers.size()));
        }
        FrameFields fields;
        const qsizetype count = std::min<qsizetype>(question.answers.size(), kMaxAnswers);
        for (qsizetype n = 0; n < count; ++n) {
            fields.answers[n] = answerText(question.answers[n]);
            if (question.kind != QuestionKind::Match) {
                continue;
            }
            // This is checked on the encoded left side. A single such pair leaves out the whole
            // question, not just that pair.
            if (fields.answers[n].contains('=')) {
                skip(QStringLiteral("левая часть пары «%1» содержит «=», которым пара делится")
                         .arg(question.answers[n]));
                return std::nullopt;
            }
            // matches.value(n) gives an empty text when a pair has no right side.
            fields.variants[n] = answerText(question.matches.value(n));
        }
        return fields;
    }

    std::optional<FrameFields> frameFields(const BankQuestion& question) {
        switch (question.kind) {
            case QuestionKind::Single:
            case QuestionKind::Multiple:
                return markedFields(question);
            case QuestionKind::Input:
                return inputFields(question.answers);
            case QuestionKind::Belong:
                return belongFields(question);
            case QuestionKind::Order:
            case QuestionKind::Match:
                return listFields(question);
            case QuestionKind::Fact: {
                FrameFields fields;
                // Both marks are set as complements, so exactly one of them is on.
                fields.factTrue = question.factTrue;
                fields.factFalse = !question.factTrue;
                return fields;
            }
            // Range is never written; it falls through to the skip below.
            case QuestionKind::Range:
                break;
        }
        skip(QStringLiteral("вид вопроса не переносится"));
        return std::nullopt;
    }

    QByteArray params(const BankQuestion& question) {
        QByteArrayList items;
        if (!question.attachedFileName.isEmpty()) {
            // Parameters are joined with "; ", so a name containing ";" would be read as two
            // parameters; such a name is left out of the row with a note.
            if (question.attachedFileName.contains(u';')) {
                note(QStringLiteral("прикреплённый файл «%1» не указан в вопросе: «;» в имени "
                                    "разделяет параметры")
                         .arg(question.attachedFileName));
            } else {
                items.append("file=" + markupText(question.attachedFileName));
            }
        }
        // Case sensitivity is written only for input questions.
        if (question.kind == QuestionKind::Input && question.caseSensitive) {
            items.append("register=yes");
        }
        // For belong, the accepted answers are the intervals; for input, they are the answer
        // texts. Example: an input question with answers "a" and "b", case-sensitive and with no
        // file, gives "register=yes; some=yes".
        const qsizetype accepted = question.kind == QuestionKind::Belong ? question.intervals.size()
                                                                         : question.answers.size();
        if ((question.kind == QuestionKind::Input || question.kind == QuestionKind::Belong) &&
            accepted > 1) {
            items.append("some=yes");
        }
        return items.join("; ");
    }

    ExchangeReport& report_;
    QString position_;
};

// ExpandLineBreaks runs first, then decoding, then "\r\n" becomes "\n", which is BankQuestion's
// line-break form; this reverses the conversion in RowBuilder::build.
QString unicodeText(const QByteArray& markup) {
    return FromCp1251(ExpandLineBreaks(markup))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Reads questions of a test into bank questions, reporting what the format cannot hold.
class BankBuilder {
public:
    BankBuilder(const FormatReach& reach, QString testFolder, ExchangeReport& report)
        : reach_(reach), testFolder_(std::move(testFolder)), report_(report) {}

    // Header values that a bank cannot hold are reported only when set, that is, non-zero or
    // non-empty.
    void noteHeader(const TestHeader& header) {
        position_ = headerPosition();
        const std::pair<bool, const char*> values[] = {
            {header.TimeLimit != 0, "Time"},
            {header.Enlarge != 0, "Enlarge"},
            {header.Select != 0, "Select"},
            {!header.Description.isEmpty(), "Description"}};
        for (const auto& [set, key] : values) {
            if (set) {
                note(QStringLiteral("параметр теста %1 не переносится").arg(QLatin1String(key)));
            }
        }
    }

    std::optional<BankQuestion> build(const QuestionRow& row, qsizetype index) {
        position_ = questionPosition(index);
        // This expects every row's QuestionLine to start with a question tag; the question text is
        // whatever follows the tag's length.
        const QuestionTag tag = *ParseQuestionTag(row.QuestionLine);
        if (!reaches(tag.kind)) {
            note(QStringLiteral("вопрос пропущен: вид «%1» в этом формате не переносится")
                     .arg(QuestionKindTitle(tag.kind)));
            return std::nullopt;
        }
        BankQuestion question;
        question.kind = tag.kind;
        question.position = position_;
        question.text = unicodeText(row.QuestionLine.mid(tag.length));
        const QuestionParams params = ParseQuestionParams(row.Params);
        // If the answers cannot be read, the question is left out before its parameters, notes or
        // picture are reported, so a skipped question carries only its skip note.
        if (!fillAnswers(question, row, params)) {
            return std::nullopt;
        }
        noteParams(question.kind, params, row.Params);
        if (!row.Notes.isEmpty()) {
            note(QStringLiteral("примечания ({N}) не переносятся"));
        }
        if (!row.Picture.isEmpty()) {
            attachPicture(question, FromCp1251(row.Picture));
        }
        return question;
    }

private:
    void note(const QString& reason) { report_.append({position_, reason}); }

    // Single choice is held by every format and Range by none; the other kinds depend on the
    // format's reach.
    bool reaches(QuestionKind kind) const {
        switch (kind) {
            case QuestionKind::Single:
                return true;
            case QuestionKind::Multiple:
                return reach_.multiple;
            case QuestionKind::Input:
                return reach_.input;
            case QuestionKind::Belong:
                return reach_.belong;
            case QuestionKind::Order:
                return reach_.order;
            case QuestionKind::Match:
                return reach_.match;
            case QuestionKind::Fact:
                return reach_.fact;
            case QuestionKind::Range:
                break;
        }
        return false;
    }

    // The input form's answer: one text, or several separated by ";".
    static QStringList acceptedTexts(const QByteArray& answer, bool several) {
        // The answer is split on ";" only when several answers are declared. Blank parts are
        // dropped and each part is trimmed, so "a; ;b " with several gives ["a", "b"].
        const QByteArrayList parts = several ? answer.split(';') : QByteArrayList{answer};
        QStringList texts;
        for (const QByteArray& part : parts) {
            if (!part.trimmed().isEmpty()) {
                texts.append(FromCp1251(part.trimmed()));
            }
        }
        return texts;
    }

    bool fillIntervals(BankQuestion& question, const QStringList& texts) {
        for (const QString& text : texts) {
            // Each text must split into exactly two parts that both parse as numbers; "1,5<>3"
            // gives 1.5 to 3. One bad interval leaves the whole question out.
            const QStringList ends = text.split(QLatin1String(kIntervalMark));
            const std::optional<double> low = ParseExchangeNumber(ends.value(0));
            const std::optional<double> high = ParseExchangeNumber(ends.value(1));
            if (ends.size() != 2 || !low || !high) {
                note(QStringLiteral("вопрос пропущен: интервал «%1» не прочитан").arg(text));
                return false;
            }
            question.intervals.append({*low, *high});
        }
        return true;
    }

    bool fillAnswers(BankQuestion& question, const QuestionRow& row, const QuestionParams& params) {
        const FrameFields fields = ShowQuestion(question.kind, row);
        switch (question.kind) {
            case QuestionKind::Single:
            case QuestionKind::Multiple:
            case QuestionKind::Order:
            case QuestionKind::Match:
                // Slots with neither an answer nor a match side are passed over, so filled slots
                // are packed together: answers in slots 0 and 2 become entries 0 and 1, with their
                // marks and match sides kept in step.
                for (int n = 0; n < kMaxAnswers; ++n) {
                    if (!fields.answers[n].isEmpty() || !fields.variants[n].isEmpty()) {
                        question.answers.append(FromCp1251(fields.answers[n]));
                        question.right.append(fields.marks[n]);
                        question.matches.append(FromCp1251(fields.variants[n]));
                    }
                }
                return true;
            case QuestionKind::Input:
                question.answers = acceptedTexts(fields.inputAnswer, params.severalAnswers);
                // Case sensitivity survives only where the format carries it; otherwise noteParams
                // reports it.
                question.caseSensitive = params.caseSensitive && reach_.caseSensitive;
                return true;
            case QuestionKind::Belong:
                return fillIntervals(question,
                                     acceptedTexts(fields.inputAnswer, params.severalAnswers));
            case QuestionKind::Fact:
                question.factTrue = fields.factTrue;
                return true;
            case QuestionKind::Range:
                break;
        }
        return false;
    }

    // The captions have defaults, so only the written ones count.
    void noteParams(QuestionKind kind, const QuestionParams& params, const QByteArray& written) {
        // type is compared with 1, the one value that needs no report; register mirrors
        // fillAnswers, kept only for input questions in a format that holds it.
        const std::pair<bool, const char*> dropped[] = {
            {!params.file.isEmpty(), "file"},
            {!params.text.isEmpty(), "text"},
            {params.type != 1, "type"},
            {params.caseSensitive && !(kind == QuestionKind::Input && reach_.caseSensitive),
             "register"},
            {!QuestionParamValue(written, "true", u"истина").isEmpty(), "true"},
            {!QuestionParamValue(written, "false", u"ложь").isEmpty(), "false"}};
        for (const auto& [set, key] : dropped) {
            if (set) {
                note(QStringLiteral("параметр вопроса %1 не переносится").arg(QLatin1String(key)));
            }
        }
    }

    void attachPicture(BankQuestion& question, const QString& picture) {
        if (!reach_.pictures) {
            note(QStringLiteral("рисунок «%1» не переносится").arg(picture));
            return;
        }
        // The picture name is resolved against the test folder and read with a cap of
        // kMaxEmbeddedPictureBytes. A failed read is noted with its error, and the question keeps
        // no picture.
        const QString path = QDir(testFolder_).filePath(picture);
        FileReadResult read = ReadWholeFile(path, kMaxEmbeddedPictureBytes);
        if (!read.bytes) {
            note(QStringLiteral("рисунок «%1» не перенесён: %2").arg(picture, read.error));
            return;
        }
        // Only the file-name part is kept with the bytes, so "pics\a.png" is stored as "a.png".
        question.pictureName = FileNamePart(picture);
        question.pictureBytes = std::move(*read.bytes);
    }

    FormatReach reach_;
    QString testFolder_;
    ExchangeReport& report_;
    QString position_;
};

QString numberText(double value, QChar decimalSeparator) {
    // Fifteen significant digits in 'g' form print 0.1 as "0.1" rather than with stray binary
    // digits. The decimal point is then swapped, so MarkupNumber(2.5) gives "2,5".
    QString text = QString::number(value, 'g', 15);
    return text.replace(u'.', decimalSeparator);
}

}  // namespace

// Questions that RowBuilder cannot carry are left out, so the slot can hold fewer questions than
// the bank.
TestSlot BankToSlot(const QuestionBank& bank, ExchangeReport& report) {
    RowBuilder builder(report);
    TestSlot slot;
    slot.Header.Group = builder.groupText(bank.group);
    for (const BankQuestion& question : bank.questions) {
        if (std::optional<QuestionRow> row = builder.build(question)) {
            slot.Questions.append(std::move(*row));
        }
    }
    return slot;
}

// Header notes come first so the report follows source order. The index passed to build counts
// every row, skipped ones included, so the reported numbers match the test.
QuestionBank SlotToBank(const TestSlot& slot, const FormatReach& reach, const QString& testFolder,
                        ExchangeReport& report) {
    BankBuilder builder(reach, testFolder, report);
    builder.noteHeader(slot.Header);
    QuestionBank bank;
    bank.group = FromCp1251(slot.Header.Group);
    for (qsizetype index = 0; index < slot.Questions.size(); ++index) {
        if (std::optional<BankQuestion> question = builder.build(slot.Questions[index], index)) {
            bank.questions.append(std::move(*question));
        }
    }
    return bank;
}

QString LinePosition(qsizetype line) { return QStringLiteral("строка %1").arg(line); }

QString FeedbackLeftOutReason() { return QStringLiteral("отзыв к ответу не перенесён"); }

void TakeCategory(QString path, const QString& position, bool& categorySeen, QuestionBank& bank,
                  ExchangeReport& report) {
    // Strips a leading "$name$/" context and an optional "top" or "top/": "$course$/top/Algebra"
    // becomes "Algebra", and "$course$/top" becomes empty.
    static const QRegularExpression kContext(QStringLiteral("^\\$[a-z]+\\$/(top/?)?"));
    path.remove(kContext);
    // The first category becomes the group even when it is empty; later ones that differ from it
    // are only reported.
    if (!categorySeen) {
        categorySeen = true;
        bank.group = path;
    } else if (path != bank.group) {
        report.append({position, QStringLiteral("категория «%1» не перенесена: у теста одна "
                                                "группа, «%2»")
                                     .arg(path, bank.group)});
    }
}

QString MarkupNumber(double value) { return numberText(value, u','); }

QString ExchangeNumber(double value) { return numberText(value, u'.'); }

std::optional<double> ParseExchangeNumber(QString text) {
    bool ok = false;
    // Either "," or "." is accepted before the fraction, so "1,5" and " 1.5 " both give 1.5. Text
    // that is not a number, including empty text, gives nullopt.
    const double value = text.trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString FractionText(double percent) {
    // Five fixed decimals are written, then trailing zeros and a bare point are cut: 100/3 gives
    // "33.33333", -100 goes from "-100.00000" to "-100", and 0 gives "0".
    QString text = QString::number(percent, 'f', 5);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text;
}

QString FileNamePart(const QString& name) {
    // Backslashes become slashes first, so a Windows path splits the same way on every platform:
    // "C:\pics\a.png" gives "a.png".
    return QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
}

}  // namespace quilmar
