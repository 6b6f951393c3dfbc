#include "authoring/TestTextCheck.h"

#include "base/Cp1251.h"
#include "content/Markup.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <span>

namespace quilmar {
namespace {

using KindSet = unsigned;

constexpr KindSet kindBit(QuestionKind kind) { return 1u << static_cast<unsigned>(kind); }

constexpr KindSet kinds(std::initializer_list<QuestionKind> list) {
    KindSet set = 0;
    for (const QuestionKind kind : list) {
        set |= kindBit(kind);
    }
    return set;
}

using enum QuestionKind;

constexpr KindSet kAllKinds = (1u << kQuestionKindCount) - 1;
constexpr KindSet kLengthLimitedKinds = kinds({Single, Multiple, Order});
constexpr KindSet kMarkedKinds = kinds({Single, Multiple, Input, Range, Belong, Fact});
constexpr KindSet kUnmarkedKinds = kinds({Order, Match});
constexpr KindSet kKindsWithNotes = kinds({Input, Range, Belong, Fact});
constexpr KindSet kKindsWithoutNotes = kinds({Single, Multiple, Order, Match});

// A question's answers may not be longer than this many characters (Windows-1251 bytes).
constexpr qsizetype kMaxAnswerLength = 500;
constexpr int kMaxListedAnswers = 5;

struct LineCheck {
    KindSet kinds;
    bool (*fails)(const QByteArray& line, QuestionKind kind);
    QByteArray (*text)(QuestionKind kind);
};

// The line is exactly the long tag of the kind ("{Q=single}", ...); runs on every line, so it
// builds no text.
bool isBareLongTag(const QByteArray& line, QuestionKind kind) {
    const std::optional<QuestionTag> tag = ParseQuestionTag(line);
    return tag && tag->kind == kind && tag->length == line.size() && line != "{Q}";
}

// In the order in which they run; a later failure replaces an earlier one.
const std::array<LineCheck, 10> kLineChecks = {{
    {kindBit(Single), [](const QByteArray& line, QuestionKind) { return line == "{Q}"; },
     [](QuestionKind) { return Cp1251(u"Обозначение вопроса {Q} без текста вопроса"); }},
    {kAllKinds, [](const QByteArray& line, QuestionKind kind) { return isBareLongTag(line, kind); },
     [](QuestionKind kind) {
         return Cp1251(u"Обозначение вопроса ") + QuestionKindTag(kind) +
                Cp1251(u" без текста вопроса");
     }},
    {kLengthLimitedKinds,
     [](const QByteArray& line, QuestionKind) {
         return line.startsWith(kRightAnswerMark) &&
                line.size() - kLineTagLength > kMaxAnswerLength;
     },
     [](QuestionKind) {
         return Cp1251(
             u"Длина верного ответа {A} в этом типе вопроса превышает 500 символов с пробелами. "
             u"Рекомендуется уменьшить длину вопроса");
     }},
    {kLengthLimitedKinds,
     [](const QByteArray& line, QuestionKind) {
         return !line.startsWith('{') && line.size() > kMaxAnswerLength;
     },
     [](QuestionKind) {
         return Cp1251(
             u"Длина варианта ответа в этом типе вопроса превышает 500 символов с пробелами. "
             u"Рекомендуется уменьшить длину вопроса");
     }},
    {kMarkedKinds, [](const QByteArray& line, QuestionKind) { return line == kRightAnswerMark; },
     [](QuestionKind) { return Cp1251(u"Обозначение верного ответа {A} без текста ответа"); }},
    {kUnmarkedKinds,
     [](const QByteArray& line, QuestionKind) { return line.startsWith(kRightAnswerMark); },
     [](QuestionKind) {
         return Cp1251(u"Обозначение верного ответа {A} в этом типе вопроса недопустимо");
     }},
    {kAllKinds, [](const QByteArray& line, QuestionKind) { return line == kPictureTag; },
     [](QuestionKind) { return Cp1251(u"Обозначение изображения {P} без имени файла"); }},
    {kAllKinds, [](const QByteArray& line, QuestionKind) { return line == kParamsTag; },
     [](QuestionKind) { return Cp1251(u"Обозначение параметров вопроса {S} без параметров"); }},
    {kKindsWithNotes, [](const QByteArray& line, QuestionKind) { return line == kNotesTag; },
     [](QuestionKind) { return Cp1251(u"Обозначение примечания {N} без текста примечания"); }},
    {kKindsWithoutNotes,
     [](const QByteArray& line, QuestionKind) { return line.startsWith(kNotesTag); },
     [](QuestionKind) { return Cp1251(u"Примечание в этом типе вопроса недопустимо"); }},
}};

// Every line check but the length of a plain answer looks at a line that opens with "{", so
// the plain answers of ordinary length, most lines of a test, need not pass the table.
bool mayFailLineCheck(const QByteArray& line) {
    return line.startsWith('{') || line.size() > kMaxAnswerLength;
}

struct AnswerCounts {
    int rightAnswers = 0;  // R: lines beginning with "{A}"
    int answers = 0;       // A: every other non-empty line that is no tag line
};

struct CountCheck {
    bool (*fails)(const AnswerCounts& counts);
    const char16_t* text;
};

constexpr CountCheck kMoreThanOneRight = {
    [](const AnswerCounts& counts) { return counts.rightAnswers > 1; },
    u"Более одного верного ответа в этом типе вопроса недопустимо"};
constexpr CountCheck kNoRight = {
    [](const AnswerCounts& counts) { return counts.rightAnswers == 0; },
    u"Отсутствует верный вариант ответа"};
constexpr CountCheck kMoreThanFive = {
    [](const AnswerCounts& counts) { return counts.answers > kMaxListedAnswers; },
    u"Более пяти ответов в этом типе вопроса недопустимо"};
constexpr CountCheck kNoAnswers = {[](const AnswerCounts& counts) { return counts.answers == 0; },
                                   u"Отсутствуют варианты ответов"};
constexpr CountCheck kSingleAnswer = {
    [](const AnswerCounts& counts) { return counts.answers == 1; },
    u"В вопросе указан всего один ответ"};
constexpr CountCheck kMoreThanOneLine = {
    [](const AnswerCounts& counts) { return counts.answers > 1; },
    u"Более одной строки ответа в этом типе вопроса недопустимо"};

// Single choice alone has a count check that runs even when a line check failed; the others
// run only on a question whose lines are sound.
struct CountChecks {
    std::optional<CountCheck> always;
    std::span<const CountCheck> whenClean;
};

constexpr std::array kMarkedChoiceCountChecks = {kNoRight, kMoreThanFive, kNoAnswers,
                                                 kSingleAnswer};
constexpr std::array kUnmarkedCountChecks = {kMoreThanFive, kNoAnswers, kSingleAnswer};
constexpr std::array kEntryCountChecks = {kMoreThanOneLine, kNoAnswers};

CountChecks countChecksFor(QuestionKind kind) {
    switch (kind) {
        case Single:
            return {kMoreThanOneRight, kMarkedChoiceCountChecks};
        case Multiple:
            return {std::nullopt, kMarkedChoiceCountChecks};
        case Order:
        case Match:
            return {std::nullopt, kUnmarkedCountChecks};
        case Input:
        case Range:
        case Belong:
        case Fact:
            break;
    }
    return {std::nullopt, kEntryCountChecks};
}

QByteArray lineMessage(qsizetype lineNumber, const QByteArray& text) {
    return Cp1251(u"Строка ") + QByteArray::number(lineNumber) + ": " + text;
}

QByteArray questionMessage(qsizetype lineNumber, const char16_t* text) {
    return Cp1251(u"Вопрос в строке ") + QByteArray::number(lineNumber) + ": " + Cp1251(text);
}

bool isTagLine(const QByteArray& line) {
    return line.startsWith(kPictureTag) || line.startsWith(kNotesTag) ||
           line.startsWith(kParamsTag);
}

class QuestionCheck {
public:
    QuestionCheck(QuestionKind kind, qsizetype tagIndex) : kind_(kind), tagIndex_(tagIndex) {}

    void addLine(const QByteArray& writtenLine, qsizetype index) {
        // A commented-out line counts as an empty one.
        static const QByteArray kEmpty;
        const QByteArray& line = writtenLine.startsWith("//") ? kEmpty : writtenLine;
        if (mayFailLineCheck(line)) {
            runLineChecks(line, index);
        }
        if (index == tagIndex_) {
            return;
        }
        if (line.startsWith(kRightAnswerMark)) {
            ++counts_.rightAnswers;
        }
        if (!line.isEmpty() && !isTagLine(line)) {
            ++counts_.answers;
        }
    }

    // The message left once the count checks ran; empty when the question is sound.
    QByteArray finish() {
        const CountChecks checks = countChecksFor(kind_);
        if (checks.always) {
            runCountCheck(*checks.always);
        }
        if (message_.isEmpty()) {
            for (const CountCheck& check : checks.whenClean) {
                runCountCheck(check);
            }
        }
        return message_;
    }

private:
    void runLineChecks(const QByteArray& line, qsizetype index) {
        for (const LineCheck& check : kLineChecks) {
            if ((check.kinds & kindBit(kind_)) != 0 && check.fails(line, kind_)) {
                message_ = lineMessage(index + 1, check.text(kind_));
            }
        }
    }

    void runCountCheck(const CountCheck& check) {
        if (check.fails(counts_)) {
            message_ = questionMessage(tagIndex_ + 1, check.text);
        }
    }

    QuestionKind kind_;
    qsizetype tagIndex_;
    AnswerCounts counts_;
    QByteArray message_;
};

// The index of the first line from `from` on that opens a question, or the number of lines.
qsizetype nextQuestion(const QByteArrayList& lines, qsizetype from) {
    qsizetype index = from;
    while (index < lines.size() && !ParseQuestionTag(lines.at(index))) {
        ++index;
    }
    return index;
}

// The question's lines run from its tag line at `start` up to `end`.
QByteArray checkQuestion(const QByteArrayList& lines, qsizetype start, qsizetype end) {
    QuestionCheck question(ParseQuestionTag(lines.at(start))->kind, start);
    for (qsizetype index = start; index < end; ++index) {
        question.addLine(lines.at(index), index);
    }
    return question.finish();
}

bool isSoundTitle(const QByteArrayList& lines) {
    return !lines.isEmpty() && IsTitleLine(lines.first()) && lines.first() != "[]";
}

}  // namespace

TestTextCheck CheckTestText(const QByteArrayList& lines) {
    if (!isSoundTitle(lines)) {
        return {true, lineMessage(1, Cp1251(u"Не указано, или неверно указано название теста"))};
    }
    // Lines before the first question (the header) are not examined.
    for (qsizetype start = nextQuestion(lines, 1); start < lines.size();) {
        const qsizetype end = nextQuestion(lines, start + 1);
        if (QByteArray message = checkQuestion(lines, start, end); !message.isEmpty()) {
            return {true, std::move(message)};
        }
        start = end;
    }
    return {};
}

}  // namespace quilmar
