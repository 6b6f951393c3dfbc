// The answer checker for questions of every kind read from any markup, with any sequence of
// answers given: a submitted answer is right exactly when the given and the expected texts
// agree, and the right answer itself is always accepted.

#include "FuzzSupport.h"

#include "content/Markup.h"
#include "content/RandomEngine.h"
#include "content/TestLoader.h"
#include "content/TestSlot.h"
#include "testing/AnswerChecker.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace quilmar;
using fuzz::Require;

constexpr int kMaxQuestions = 8;
constexpr int kMaxSteps = 16;
constexpr int kMaxRows = 6;

QByteArray ConsumeText(FuzzedDataProvider& input) {
    return QByteArray::fromStdString(input.ConsumeRandomLengthString());
}

QByteArrayList ConsumeRows(FuzzedDataProvider& input) {
    QByteArrayList rows;
    for (int count = input.ConsumeIntegralInRange(0, kMaxRows); count > 0; --count) {
        rows.append(ConsumeText(input));
    }
    return rows;
}

// Draws from the input while it lasts, then counts upwards: a draw without repetition retries
// until it meets a value not drawn yet, which a generator stuck at one value never gives.
TRandomEngine ShuffleFrom(FuzzedDataProvider& input) {
    return TRandomEngine([&input, next = qint64{0}](qint64 bound) mutable {
        if (input.remaining_bytes() > 0) {
            return input.ConsumeIntegralInRange<qint64>(0, bound);
        }
        return next++ % (bound + 1);
    });
}

void SubmitAndCheck(TAnswerChecker& checker) {
    const bool agree = checker.GivenAnswer() == checker.ExpectedAnswer();
    const SubmitOutcome outcome = checker.submit();
    if (outcome != SubmitOutcome::Ignored) {
        Require((outcome == SubmitOutcome::Right) == agree,
                "an answer is right exactly when it agrees with the expected one");
    }
    checker.promptHtml(0);
}

void GiveAnswers(TAnswerChecker& checker, FuzzedDataProvider& input) {
    for (int step = 0; step < kMaxSteps && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 8)) {
            case 0:
                checker.chooseOption(input.ConsumeIntegralInRange(-1, kMaxRows));
                break;
            case 1:
                checker.toggleOption(input.ConsumeIntegralInRange(-1, kMaxRows));
                break;
            case 2:
                checker.setTypedText(ConsumeText(input));
                break;
            case 3: {
                const QByteArray first = ConsumeText(input);
                checker.setRangeTexts(first, ConsumeText(input));
                break;
            }
            case 4:
                checker.setBelongText(ConsumeText(input));
                break;
            case 5:
                checker.beginExchange();
                break;
            case 6:
                checker.setRowTexts(ConsumeRows(input));
                break;
            case 7:
                checker.chooseStatement(ConsumeText(input));
                break;
            default:
                SubmitAndCheck(checker);
                break;
        }
    }
    SubmitAndCheck(checker);
}

// Gives the answer the question expects in the way the kind's frame would, with the answers
// shown in file order; false when the kind's answer cannot be given that simply.
bool GiveRightAnswer(TAnswerChecker& checker, const QuestionRow& row) {
    switch (checker.kind()) {
        case QuestionKind::Single:
            checker.chooseOption(checker.ExpectedAnswer().toInt());
            return true;
        case QuestionKind::Input:
            checker.setTypedText(checker.displayedAnswers().value(0));
            return !checker.params().severalAnswers;
        case QuestionKind::Order:
            checker.setRowTexts(
                QByteArrayList(row.Answers.begin(), row.Answers.begin() + AnswerCount(row)));
            return true;
        case QuestionKind::Fact:
            checker.chooseStatement(checker.ExpectedAnswer());
            return true;
        default:
            return false;
    }
}

void CheckRightAnswerAccepted(TAnswerChecker& checker, const QuestionRow& row) {
    TRandomEngine unused;
    checker.prepare(row, 1, PresentationOrder(AnswerCount(row), false, unused), {});
    if (GiveRightAnswer(checker, row) && checker.hasAnswer()) {
        Require(checker.submit() == SubmitOutcome::Right, "the right answer is accepted");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    TestSlot slot;
    slot.SlotLines = ConsumeText(input).split('\n');
    ParseTestLines(slot);

    TAnswerChecker checker;
    checker.startRun(input.ConsumeBool() ? TestMode::Exam : TestMode::Verification);
    for (qsizetype question = 0;
         question < std::min<qsizetype>(slot.Questions.size(), kMaxQuestions); ++question) {
        const QuestionRow& row = slot.Questions[question];
        TRandomEngine random = ShuffleFrom(input);
        const QList<int> order = PresentationOrder(AnswerCount(row), input.ConsumeBool(), random);
        checker.prepare(row, static_cast<int>(question) + 1, order, {});
        GiveAnswers(checker, input);
        CheckRightAnswerAccepted(checker, row);
    }
    return 0;
}
