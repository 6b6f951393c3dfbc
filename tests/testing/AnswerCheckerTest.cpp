/*
 * Checks TAnswerChecker, which judges one shown question at a time. prepare takes a question row,
 * its number and the order its answers are shown in; the choose, toggle, typed, range, belong, row
 * and statement calls record the answer given; submit returns right, wrong or ignored while it
 * counts and writes report lines. The tests cover each question kind and the mapping between shown
 * positions and file order. They also cover exam and verification counting, and that a checker
 * restored from a saved checking state ends a run with the same figures as an uninterrupted one.
 */
#include "testing/AnswerChecker.h"

#include "base/Cp1251.h"
#include "support/QuestionRows.h"

#include <QList>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace quilmar {
namespace {

using test::MakeQuestion;

// Gives the order 0..n-1 over the filled answers, used where shuffling does not matter: three
// answers give {0, 1, 2}.
QList<int> fileOrder(const QuestionRow& row) {
    QList<int> order;
    for (int line = 0; line < AnswerCount(row); ++line) {
        order.append(line);
    }
    return order;
}

class AnswerCheckerTest : public ::testing::Test {
protected:
    // Every test starts inside an exam run, since submit ignores answers once a run has ended.
    void SetUp() override { checker_.startRun(TestMode::Exam); }

    void prepare(const QuestionRow& row, QList<int> order = {}) {
        // Each prepared question is number 1 with no report decorations; an empty order stands for
        // file order.
        checker_.prepare(row, 1, order.isEmpty() ? fileOrder(row) : order, ReportDecorations{});
    }

    TAnswerChecker checker_;
};

TEST_F(AnswerCheckerTest, SingleChoiceFollowsTheShownPositions) {
    const QuestionRow row = MakeQuestion(u"{Q}Q", {u"a", u"{A}b", u"c"});
    prepare(row, {2, 0, 1});  // the marked answer is shown third
    EXPECT_EQ(checker_.ExpectedAnswer(), QByteArray("3"));
    EXPECT_EQ(checker_.GivenAnswer(), QByteArray("0"));
    EXPECT_EQ(checker_.displayedAnswers(), QByteArrayList({"c", "a", "b"}));
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Ignored);  // nothing chosen
    checker_.chooseOption(3);
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Right);
    EXPECT_EQ(checker_.RightCount(), 1);
}

TEST_F(AnswerCheckerTest, SingleWithoutAMarkedAnswerCannotBeAnswered) {
    prepare(MakeQuestion(u"{Q}Q", {u"a", u"b"}));
    checker_.chooseOption(1);
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Ignored);
    // An ignored submit writes no report line.
    EXPECT_TRUE(checker_.ReportTextLines().isEmpty());
}

TEST_F(AnswerCheckerTest, SingleWithTwoMarksTakesTheLaterPosition) {
    prepare(MakeQuestion(u"{Q}Q", {u"{A}a", u"{A}b"}));
    // Both options are marked, and the expected answer is the later shown position, 2.
    EXPECT_EQ(checker_.ExpectedAnswer(), QByteArray("2"));
}

TEST_F(AnswerCheckerTest, MultipleChoiceNeedsExactlyTheMarkedOptions) {
    const QuestionRow row = MakeQuestion(u"{Q=multiple}Q", {u"{A}a", u"b", u"{A}c", u"d"});
    struct Case {
        QList<int> ticks;
        SubmitOutcome expected;
    };
    const Case cases[] = {
        {{1, 3, 4}, SubmitOutcome::Wrong},
        {{1, 3}, SubmitOutcome::Right},
        {{}, SubmitOutcome::Ignored},
        {{1, 3, 4, 4}, SubmitOutcome::Right},  // a second click takes a tick away
    };
    for (const Case& testCase : cases) {
        // Each case prepares the question again, which clears the ticks the case before left.
        prepare(row);
        // Marks on positions 1 and 3 of four answers give 10100: the flag string has five places
        // here and also below, where the question has three answers.
        EXPECT_EQ(checker_.ExpectedAnswer(), QByteArray("10100"));
        for (const int position : testCase.ticks) {
            checker_.toggleOption(position);
        }
        EXPECT_EQ(checker_.submit(), testCase.expected) << testCase.ticks.size();
    }
}

// A frame left over from another question (an exchange of rows finishing late, a typed text)
// must not give a choice question an answer of the wrong form: its report reads one flag per
// shown option.
TEST_F(AnswerCheckerTest, UpdatesMeantForAnotherKindAreIgnored) {
    const QuestionRow row = MakeQuestion(u"{Q=multiple}Q", {u"{A}a", u"b", u"c"});
    const std::pair<const char*, std::function<void(TAnswerChecker&)>> updates[] = {
        {"typed", [](TAnswerChecker& checker) { checker.setTypedText("x"); }},
        {"range", [](TAnswerChecker& checker) { checker.setRangeTexts("1", "2"); }},
        {"belong", [](TAnswerChecker& checker) { checker.setBelongText("1"); }},
        {"exchange", [](TAnswerChecker& checker) { checker.beginExchange(); }},
        {"rows",
         [](TAnswerChecker& checker) {
             checker.setRowTexts({"a", "b", "c"});
         }},
        {"statement", [](TAnswerChecker& checker) { checker.chooseStatement("true"); }},
    };
    for (const auto& [description, update] : updates) {
        // Each update is tried on a freshly prepared question; after it the flags must still be
        // clear and one tick of the marked option must still score right.
        prepare(row);
        update(checker_);
        EXPECT_EQ(checker_.GivenAnswer(), QByteArray("00000")) << description;
        checker_.toggleOption(1);
        EXPECT_EQ(checker_.submit(), SubmitOutcome::Right) << description;
    }
}

// One typed-answer case: the question, the typing, and whether the answer is then right.
struct TypedCase {
    const char* description;
    QuestionRow row;
    std::function<void(TAnswerChecker&)> type;
    SubmitOutcome expected;
};

TEST_F(AnswerCheckerTest, TypedAnswersFoldCaseAndMatchListsAndIntervals) {
    // typed and boxes turn UTF-8 literals into the checker's CP1251 bytes, while number passes its
    // plain ASCII text as it is.
    const auto typed = [](const char16_t* text) {
        return [text](TAnswerChecker& checker) { checker.setTypedText(Cp1251(text)); };
    };
    const auto boxes = [](const char16_t* first, const char16_t* second) {
        return [first, second](TAnswerChecker& checker) {
            checker.setRangeTexts(Cp1251(first), Cp1251(second));
        };
    };
    const auto number = [](const char* text) {
        return [text](TAnswerChecker& checker) { checker.setBelongText(text); };
    };
    // As these cases show, input ignores letter case unless register=yes, a list (some=yes or its
    // Russian key) accepts any item trimmed of spaces while the typed text is not trimmed, range
    // compares the bounds as text, and belong reads a number with point or comma against inclusive
    // bounds.
    const TypedCase cases[] = {
        {"input folded", MakeQuestion(u"{Q=input}Q", {u"Ответ"}), typed(u"ОТВЕТ"),
         SubmitOutcome::Right},
        {"input with register", MakeQuestion(u"{Q=input}Q", {u"Ответ"}, u"register=yes"),
         typed(u"ОТВЕТ"), SubmitOutcome::Wrong},
        {"input mark optional", MakeQuestion(u"{Q=input}Q", {u"{A}Ответ"}), typed(u"ответ"),
         SubmitOutcome::Right},
        {"input list", MakeQuestion(u"{Q=input}Q", {u"Москва ; Moscow"}, u"some=yes"),
         typed(u"moscow"), SubmitOutcome::Right},
        {"input list, trailing space",
         MakeQuestion(u"{Q=input}Q", {u"Москва ; Moscow"}, u"some=yes"), typed(u"москва "),
         SubmitOutcome::Wrong},
        {"input list by the Russian key", MakeQuestion(u"{Q=input}Q", {u"а;б"}, u"несколько=да"),
         typed(u"Б"), SubmitOutcome::Right},
        {"input not trimmed", MakeQuestion(u"{Q=input}Q", {u"Ответ"}), typed(u" ответ"),
         SubmitOutcome::Wrong},
        {"range", MakeQuestion(u"{Q=range}Q", {u"5<>10"}), boxes(u"5", u"10"),
         SubmitOutcome::Right},
        {"range is textual", MakeQuestion(u"{Q=range}Q", {u"5<>10"}), boxes(u"05", u"10"),
         SubmitOutcome::Wrong},
        {"range list", MakeQuestion(u"{Q=range}Q", {u"1<>2; A<>B"}, u"some=yes"), boxes(u"a", u"b"),
         SubmitOutcome::Right},
        {"range empty boxes", MakeQuestion(u"{Q=range}Q", {u"5<>10"}), boxes(u"", u""),
         SubmitOutcome::Wrong},
        {"belong list hit", MakeQuestion(u"{Q=belong}Q", {u"5<>10; 15<>20"}, u"some=yes"),
         number("15"), SubmitOutcome::Right},
        {"belong list miss", MakeQuestion(u"{Q=belong}Q", {u"5<>10; 15<>20"}, u"some=yes"),
         number("12"), SubmitOutcome::Wrong},
        {"belong point", MakeQuestion(u"{Q=belong}Q", {u"5<>10; 15<>20"}, u"some=yes"),
         number("7.5"), SubmitOutcome::Right},
        {"belong inclusive", MakeQuestion(u"{Q=belong}Q", {u"5<>10"}), number("10"),
         SubmitOutcome::Right},
        {"belong just outside", MakeQuestion(u"{Q=belong}Q", {u"5<>10"}), number("10,01"),
         SubmitOutcome::Wrong},
        {"belong bounds with points", MakeQuestion(u"{Q=belong}Q", {u"0.5<>1.5"}), number("1"),
         SubmitOutcome::Right},
        {"belong without <> holds no number", MakeQuestion(u"{Q=belong}Q", {u"5"}), number("6"),
         SubmitOutcome::Wrong},
        {"belong without <> still equal as text", MakeQuestion(u"{Q=belong}Q", {u"5"}), number("5"),
         SubmitOutcome::Right},
        {"belong bound not a number", MakeQuestion(u"{Q=belong}Q", {u"a<>10"}), number("5"),
         SubmitOutcome::Wrong},
        {"belong malformed entry", MakeQuestion(u"{Q=belong}Q", {u"5<>10"}), number("5-"),
         SubmitOutcome::Ignored},
        {"belong empty list item", MakeQuestion(u"{Q=belong}Q", {u"5<>10;;15<>20"}, u"some=yes"),
         number("16"), SubmitOutcome::Right},
    };
    for (const TypedCase& testCase : cases) {
        prepare(testCase.row);
        testCase.type(checker_);
        EXPECT_EQ(checker_.submit(), testCase.expected) << testCase.description;
    }
}

TEST_F(AnswerCheckerTest, AnswerListsSwitchBetweenFullAndDisplayForms) {
    // The expected answer is kept lowercased as a <br> list; only when the typed text equals an
    // item does a trailing <br> appear and the given answer become the same text, while
    // GivenAnswerShown keeps what was typed.
    prepare(MakeQuestion(u"{Q=input}Q", {u"Москва; Moscow"}, u"some=yes"));
    EXPECT_EQ(checker_.RightAnswerLabel(), Cp1251(u"Верный ответ, любой из"));
    checker_.setTypedText("x");
    EXPECT_EQ(checker_.ExpectedAnswer(), Cp1251(u"<br>москва<br>moscow"));
    checker_.setTypedText("mos");
    EXPECT_EQ(checker_.ExpectedAnswer(), Cp1251(u"<br>москва<br>moscow"));
    checker_.setTypedText("moscow");
    EXPECT_EQ(checker_.ExpectedAnswer(), Cp1251(u"<br>москва<br>moscow<br>"));
    EXPECT_EQ(checker_.GivenAnswer(), checker_.ExpectedAnswer());
    EXPECT_EQ(checker_.GivenAnswerShown(), QByteArray("moscow"));
}

TEST_F(AnswerCheckerTest, BelongNumbersAreWrittenBackInShortForm) {
    prepare(MakeQuestion(u"{Q=belong}Q", {u"100<>200"}));
    EXPECT_EQ(checker_.RightAnswerLabel(), Cp1251(u"Верный интервал"));
    // Typed numbers come back without extra zeros and with a comma: 007 gives 7, 1,50 gives 1,5
    // and 7.5 gives 7,5; a text with two commas is no number and leaves the given answer empty.
    for (const auto& [typed, shown] : {std::pair{"007", "7"}, {"1,50", "1,5"}, {"7.5", "7,5"}}) {
        checker_.setBelongText(typed);
        EXPECT_EQ(checker_.GivenAnswerShown(), QByteArray(shown)) << typed;
    }
    checker_.setBelongText("1,2,3");
    EXPECT_EQ(checker_.GivenAnswer(), QByteArray());
}

TEST_F(AnswerCheckerTest, OrderAndMatchCompareRowsWithFileOrder) {
    // Order {2,0,1} shows the rows as 3, 1, 2, while the expected answer lists them in file order,
    // each after <br>.
    prepare(MakeQuestion(u"{Q=order}Q", {u"1", u"2", u"3"}), {2, 0, 1});
    EXPECT_EQ(checker_.ExpectedAnswer(), QByteArray("<br>1<br>2<br>3"));
    EXPECT_EQ(checker_.GivenAnswer(), QByteArray("<br>3<br>1<br>2"));
    // The rows count as moving from beginExchange until setRowTexts gives where they ended.
    checker_.beginExchange();
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Ignored);  // rows still moving
    checker_.setRowTexts({"1", "2", "3"});
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Right);

    // Match rows split at the first =: the left parts follow the shown order while the right parts
    // stay in file order, so the rows start as B=1, C=2=x, A=, a row without = having an empty
    // right part.
    prepare(MakeQuestion(u"{Q=match}Q", {u"A=1", u"B=2=x", u"C"}), {1, 2, 0});
    EXPECT_EQ(checker_.matchRightParts(), QByteArrayList({"1", "2=x", ""}));
    EXPECT_EQ(checker_.ExpectedAnswer(), QByteArray("<br>A=1<br>B=2=x<br>C="));
    EXPECT_EQ(checker_.GivenAnswer(), QByteArray("<br>B=1<br>C=2=x<br>A="));
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Wrong);
    prepare(MakeQuestion(u"{Q=match}Q", {u"A=1", u"B=2=x", u"C"}), {1, 2, 0});
    // The new left order A, B, C puts each left part beside its own right part.
    checker_.setRowTexts({"A", "B", "C"});
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Right);
}

TEST_F(AnswerCheckerTest, FactComparesCaptions) {
    struct Case {
        const char16_t* answer;
        const char16_t* chosen;
        SubmitOutcome expected;
    };
    // As these cases show, истина and true (also after the {A} mark) count as true, while True
    // with a capital and false count as false; the chosen caption is compared with the true= and
    // false= captions.
    const Case cases[] = {
        {u"истина", u"Верно", SubmitOutcome::Right},
        {u"{A}true", u"Верно", SubmitOutcome::Right},
        {u"True", u"Неверно", SubmitOutcome::Right},
        {u"false", u"Верно", SubmitOutcome::Wrong},
    };
    for (const Case& testCase : cases) {
        prepare(MakeQuestion(u"{Q=fact}Q", {testCase.answer}, u"true=Верно; false=Неверно"));
        // Before a statement is chosen, a submit is ignored.
        EXPECT_EQ(checker_.submit(), SubmitOutcome::Ignored);
        checker_.chooseStatement(Cp1251(testCase.chosen));
        EXPECT_EQ(checker_.submit(), testCase.expected)
            << QString::fromUtf16(testCase.answer).toStdString();
    }
    prepare(MakeQuestion(u"{Q=fact}Q", {u"true"}));
    // Without captions in the parameters a true statement expects Да.
    EXPECT_EQ(checker_.ExpectedAnswer(), Cp1251(u"Да"));
}

TEST_F(AnswerCheckerTest, VerificationCountsOnlyFirstAttemptsAndPrefixesLaterOnes) {
    checker_.startRun(TestMode::Verification);
    const QuestionRow row = MakeQuestion(u"{Q}Столица?", {u"Лион", u"{A}Париж"});
    checker_.prepare(row, 4, {0, 1}, ReportDecorations{});
    checker_.chooseOption(1);
    // In verification a wrong first attempt marks the question, and the right second attempt is
    // not counted, so RightCount stays 0 while the attempt number moves to 2.
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Wrong);
    EXPECT_TRUE(checker_.WrongAtQuestion());
    checker_.chooseOption(2);
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Right);
    EXPECT_EQ(checker_.RightCount(), 0);
    EXPECT_EQ(checker_.AttemptNumber(), 2);
    EXPECT_EQ(checker_.AttemptPrefixText(), Cp1251(u"Попытка №2. "));
    const QByteArrayList text = checker_.ReportTextLines();
    EXPECT_EQ(text.at(1), Cp1251(u"4.\tСтолица?"));
    EXPECT_EQ(text.at(5), Cp1251(u"4.\tПопытка №2. Столица?"));
    EXPECT_TRUE(checker_.ReportHtmlLines().at(3).contains(
        Cp1251(u"<b><font color=\"blue\">Попытка №2</font>. Столица?</b>")));

    // Preparing the next question clears the wrong mark, so a right first attempt counts again.
    checker_.prepare(row, 5, {0, 1}, ReportDecorations{});
    EXPECT_FALSE(checker_.WrongAtQuestion());
    checker_.chooseOption(2);
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Right);
    EXPECT_EQ(checker_.RightCount(), 1);
}

TEST_F(AnswerCheckerTest, ExamCountsEveryRightAnswerAndNothingAfterTheEnd) {
    const QuestionRow row = MakeQuestion(u"{Q}Q", {u"{A}a"});
    prepare(row);
    checker_.chooseOption(1);
    checker_.submit();
    // endRun makes later submits ignored without losing the count; startRun below clears both the
    // count and the report.
    checker_.endRun();
    prepare(row);
    checker_.chooseOption(1);
    EXPECT_EQ(checker_.submit(), SubmitOutcome::Ignored);
    EXPECT_EQ(checker_.RightCount(), 1);
    checker_.startRun(TestMode::Exam);
    EXPECT_EQ(checker_.RightCount(), 0);
    EXPECT_TRUE(checker_.ReportHtmlLines().isEmpty());
}

TEST_F(AnswerCheckerTest, PresentationOrderIsAPermutationOrFileOrder) {
    TRandomEngine random;
    // Without shuffling the order is file order; with it only the set of positions is checked,
    // since the draw is random.
    EXPECT_EQ(PresentationOrder(4, false, random), QList<int>({0, 1, 2, 3}));
    QList<int> shuffled = PresentationOrder(5, true, random);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, QList<int>({0, 1, 2, 3, 4}));
    // Counting stops at the first empty answer, so the d after it is left out.
    EXPECT_EQ(AnswerCount(MakeQuestion(u"{Q}Q", {u"a", u"b", u"", u"d"})), 2);
}

TEST_F(AnswerCheckerTest, PromptShowsTheRightAnswerInTheAnswerColour) {
    struct Case {
        QuestionRow row;
        const char16_t* expected;
    };
    const Case cases[] = {
        {MakeQuestion(u"{Q}Q", {u"a", u"{A}b"}),
         u"<font color=\"#0a0b0c\"><b>Верный ответ:</b> b</font>"},
        {MakeQuestion(u"{Q=multiple}Q", {u"{A}a", u"b", u"{A}c"}),
         u"<font color=\"#0a0b0c\"><b>Верные ответы:</b> <br>a<br>c</font>"},
        {MakeQuestion(u"{Q=range}Q", {u"1<>2"}),
         u"<font color=\"#0a0b0c\"><b>Верный диапазон:</b> 1<>2</font>"},
        {MakeQuestion(u"{Q=order}Q", {u"x", u"y"}),
         u"<font color=\"#0a0b0c\"><b>Верная последовательность:</b> <br>x<br>y</font>"},
        {MakeQuestion(u"{Q=match}Q", {u"a=1"}),
         u"<font color=\"#0a0b0c\"><b>Верное сопоставление:</b> <br>a=1</font>"},
        {MakeQuestion(u"{Q=fact}Q", {u"false"}),
         u"<font color=\"#0a0b0c\"><b>Верное утверждение:</b> Нет</font>"},
    };
    for (const Case& testCase : cases) {
        prepare(testCase.row);
        // The colour 0x0A0B0C is written as #0a0b0c, and the label names the kind of answer.
        EXPECT_EQ(checker_.promptHtml(0x0A0B0C), Cp1251(testCase.expected));
    }
}

}  // namespace
}  // namespace quilmar

namespace quilmar {
namespace {

TEST(AnswerCheckerStrayChoiceTest, AChoiceMeantForAnotherKindIsIgnored) {
    TAnswerChecker checker;
    checker.startRun(TestMode::Exam);
    // A fact question takes no option clicks and a single question takes no statement choice: the
    // given answer changes only through calls meant for the kind on screen, so the single one
    // stays 0.
    checker.prepare(test::MakeQuestion(u"{Q=fact}Верно?", {u"true"}), 1, {0}, {});
    checker.toggleOption(3);
    checker.chooseOption(2);
    EXPECT_TRUE(checker.GivenAnswer().isEmpty());
    checker.prepare(test::MakeQuestion(u"{Q}Один", {u"a", u"{A}b"}), 2, {0, 1}, {});
    checker.chooseStatement("true");
    checker.toggleOption(1);
    EXPECT_EQ(checker.GivenAnswer(), "0");
}

}  // namespace
}  // namespace quilmar

namespace quilmar {
namespace {

using Attempt = std::function<void(TAnswerChecker&)>;

// Each attempt gives the whole answer, as a test taker does on a freshly shown question.
struct ScriptedQuestion {
    QuestionRow row;
    QList<int> order;
    QList<Attempt> attempts;  // the last one is right
};

struct ScriptedRun {
    TestMode mode;
    QList<ScriptedQuestion> questions;

    // An exam moves on after any answer; a verification run keeps a question until it is right.
    qsizetype attemptsTaken(int question) const {
        // An exam uses only the first attempt of a question, a verification run all of them, the
        // last being right.
        return mode == TestMode::Exam ? 1 : questions[question].attempts.size();
    }
    void show(TAnswerChecker& checker, int question) const {
        ReportDecorations decorations;
        decorations.AttachedTextName = "text" + QByteArray::number(question) + ".txt";
        // Both the uninterrupted and the resumed checker go through show, so they get the same
        // question number and decoration.
        checker.prepare(questions[question].row, question + 1, questions[question].order,
                        decorations);
    }
};

// Where the testing window writes its journal: when a question is shown and after each answer.
struct ResumePoint {
    int question;
    int attemptsDone;
    // The checker's state just before the attempt, which a resumed checker restores.
    CheckingState state;
    // The prefix a resumed checker must show again after restoring the state.
    QByteArray attemptPrefix;
};

// Plays the run's answers to the end from a point whose question is on screen already.
void playFrom(TAnswerChecker& checker, const ScriptedRun& run, int question, int attemptsDone,
              QList<ResumePoint>* points) {
    for (int current = question; current < run.questions.size(); ++current) {
        // The starting question is on screen already, so only later questions are shown, each from
        // its first attempt.
        if (current != question) {
            run.show(checker, current);
            attemptsDone = 0;
        }
        for (int attempt = attemptsDone; attempt < run.attemptsTaken(current); ++attempt) {
            // A point is taken before each attempt: the first matches the journal written when the
            // question is shown, the others the journal written after an answer.
            if (points) {
                points->append(
                    {current, attempt, checker.checkingState(), checker.AttemptPrefixText()});
            }
            run.questions[current].attempts[attempt](checker);
            // The outcome is not checked here; the final figures are compared through
            // checkingState.
            checker.submit();
        }
    }
}

Attempt choose(int position) {
    return [position](TAnswerChecker& checker) { checker.chooseOption(position); };
}

Attempt tick(QList<int> positions) {
    return [positions](TAnswerChecker& checker) {
        // Flips only the places whose tick differs from the wanted set, so the attempt gives the
        // same ticks whatever an earlier one left; positions count from 1 over the flag string.
        for (int position = 1; position <= checker.GivenAnswer().size(); ++position) {
            const bool ticked = checker.GivenAnswer().at(position - 1) == '1';
            if (ticked != positions.contains(position)) {
                checker.toggleOption(position);
            }
        }
    };
}

Attempt type(const char16_t* text) {
    return [text](TAnswerChecker& checker) { checker.setTypedText(Cp1251(text)); };
}

Attempt range(const char* first, const char* second) {
    return [first, second](TAnswerChecker& checker) { checker.setRangeTexts(first, second); };
}

Attempt number(const char* text) {
    return [text](TAnswerChecker& checker) { checker.setBelongText(text); };
}

Attempt rows(QByteArrayList texts) {
    return [texts](TAnswerChecker& checker) {
        // The rows are marked as moving first, as when an exchange starts, and then their final
        // texts are given.
        checker.beginExchange();
        checker.setRowTexts(texts);
    };
}

Attempt statement(const char16_t* caption) {
    return [caption](TAnswerChecker& checker) { checker.chooseStatement(Cp1251(caption)); };
}

struct KindCase {
    const char* kind;
    QList<ScriptedQuestion> questions;
};

QList<KindCase> everyKind() {
    const char16_t* factParams = u"true=Верно; false=Неверно";
    // Each kind has two questions: the first is wrong on its first two attempts, the second right
    // at once; for single, {2,0,1} shows c, a, b, so the marked b is at position 3. Exam and
    // verification thus both end with one of two right.
    QList<KindCase> cases = {
        {"single",
         {{MakeQuestion(u"{Q}Q", {u"a", u"{A}b", u"c"}),
           {2, 0, 1},
           {choose(1), choose(2), choose(3)}},
          {MakeQuestion(u"{Q}R", {u"{A}x", u"y"}), {1, 0}, {choose(2)}}}},
        {"multiple",
         {{MakeQuestion(u"{Q=multiple}Q", {u"{A}a", u"b", u"{A}c"}),
           {1, 2, 0},
           {tick({1}), tick({1, 2, 3}), tick({2, 3})}},
          {MakeQuestion(u"{Q=multiple}R", {u"{A}x", u"y"}), {0, 1}, {tick({1})}}}},
        {"input",
         {{MakeQuestion(u"{Q=input}Столица?", {u"Париж ; Paris"}, u"some=yes"),
           {0},
           {type(u"Лион"), type(u"Рим"), type(u"PARIS")}},
          {MakeQuestion(u"{Q=input}R", {u"Ответ"}), {0}, {type(u"ответ")}}}},
        {"range",
         {{MakeQuestion(u"{Q=range}Q", {u"10<>20"}),
           {0},
           {range("1", "2"), range("10", "2"), range("10", "20")}},
          {MakeQuestion(u"{Q=range}R", {u"a<>b"}), {0}, {range("A", "B")}}}},
        {"belong",
         {{MakeQuestion(u"{Q=belong}Q", {u"100<>200"}),
           {0},
           {number("7"), number("250"), number("150.5")}},
          {MakeQuestion(u"{Q=belong}R", {u"1<>2 ; 5<>6"}, u"some=yes"), {0}, {number("5,5")}}}},
        {"order",
         {{MakeQuestion(u"{Q=order}Q", {u"1", u"2", u"3"}),
           {2, 0, 1},
           {rows({"3", "1", "2"}), rows({"2", "1", "3"}), rows({"1", "2", "3"})}},
          {MakeQuestion(u"{Q=order}R", {u"x", u"y"}), {1, 0}, {rows({"x", "y"})}}}},
        {"match",
         {{MakeQuestion(u"{Q=match}Q", {u"A=1", u"B=2", u"C=3"}),
           {1, 2, 0},
           {rows({"B", "C", "A"}), rows({"A", "C", "B"}), rows({"A", "B", "C"})}},
          {MakeQuestion(u"{Q=match}R", {u"x=1", u"y"}), {0, 1}, {rows({"x", "y"})}}}},
        {"fact",
         {{MakeQuestion(u"{Q=fact}Q", {u"истина"}, factParams),
           {0},
           {statement(u"Неверно"), statement(u"Неверно"), statement(u"Верно")}},
          {MakeQuestion(u"{Q=fact}R", {u"false"}, factParams), {0}, {statement(u"Неверно")}}}},
    };
    // The mixed run puts every kind's questions one after another, so state left by one kind meets
    // the next.
    KindCase mixed{"every kind in one run", {}};
    for (const KindCase& kindCase : cases) {
        mixed.questions += kindCase.questions;
    }
    cases.append(mixed);
    return cases;
}

TEST(AnswerCheckerResumeTest, ARestoredCheckerEndsWithTheUninterruptedRunsFigures) {
    for (const KindCase& kindCase : everyKind()) {
        for (const TestMode mode : {TestMode::Exam, TestMode::Verification}) {
            const ScriptedRun run{mode, kindCase.questions};
            const std::string what =
                std::string(kindCase.kind) + (mode == TestMode::Exam ? ", exam" : ", verification");
            TAnswerChecker uninterrupted;
            uninterrupted.startRun(mode);
            run.show(uninterrupted, 0);
            QList<ResumePoint> points;
            playFrom(uninterrupted, run, 0, 0, &points);
            // Some answers right and some wrong, so a restore that dropped or doubled a count
            // would show in the figures.
            ASSERT_GT(uninterrupted.RightCount(), 0) << what;
            ASSERT_LT(uninterrupted.RightCount(), run.questions.size()) << what;

            // Every journal point is replayed: a new checker shows the same question, takes the
            // saved state and plays the remaining attempts, and its final state must equal the
            // uninterrupted one.
            for (const ResumePoint& point : points) {
                TAnswerChecker resumed;
                resumed.startRun(mode);
                run.show(resumed, point.question);
                // prepare clears per-question state such as the wrong mark, as the verification
                // test shows, so the restore must come after show.
                resumed.restoreCheckingState(point.state);
                const std::string where = what + ", question " + std::to_string(point.question) +
                                          " after " + std::to_string(point.attemptsDone);
                // The attempt prefix comes back with the state, so a later attempt on screen is
                // still labelled with its number.
                EXPECT_EQ(resumed.AttemptPrefixText(), point.attemptPrefix) << where;
                playFrom(resumed, run, point.question, point.attemptsDone, nullptr);
                EXPECT_EQ(resumed.checkingState(), uninterrupted.checkingState()) << where;
            }
        }
    }
}

}  // namespace
}  // namespace quilmar
