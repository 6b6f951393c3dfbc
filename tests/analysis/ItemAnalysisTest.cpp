/*
 * Checks the item analysis end to end. Logs are written to a temporary folder in the program's own
 * format, read back with CollectLogs and analysed with AnalyseLogs, and the resulting summary,
 * question figures, answer tables and ranked runs are compared with figures worked out by hand.
 * The fixture uses the class of ClassLogs.h, while the other tests write small sets of logs, each
 * aimed at one rule: variants under one test name, selections of questions, extreme-group sizes
 * and question flags.
 */
#include "analysis/ItemAnalysis.h"

#include "ClassLogs.h"
#include "analysis/LogCollection.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::Answered;
using test::capital;
using test::LoggedRun;
using test::MakeQuestion;
using test::primes;
using test::roundEarth;
using test::russianCapital;
using test::writeLog;

// Converts back from Cp1251, so failing comparisons print readable text instead of raw bytes.
std::string text(const QByteArray& bytes) { return FromCp1251(bytes).toStdString(); }

QList<TestAnalysis> analysed(const test::TempFolder& folder) {
    const LogCollection collection = CollectLogs({folder.path(QString())});
    // A skipped file fails the test but does not stop it, so the figures that follow can still be
    // compared.
    for (const SkippedFile& skipped : collection.skipped) {
        ADD_FAILURE() << skipped.path.toStdString() << ": " << skipped.reason.toStdString();
    }
    return AnalyseLogs(collection.logs);
}

// The class of ClassLogs.h, whose figures are worked out there by hand.
class HandComputedClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteClassLogs(folder_);
        const QList<TestAnalysis> tests = analysed(folder_);
        // All five logs carry the same test name and questions, so they must make one analysed
        // test.
        ASSERT_EQ(tests.size(), 1);
        test_ = tests.first();
    }

    test::TempFolder folder_;
    TestAnalysis test_;
};

TEST_F(HandComputedClassTest, SummaryFigures) {
    const TestSummary& summary = test_.summary;
    EXPECT_EQ(FromCp1251(test_.testName).toStdString(), "Класс");
    EXPECT_EQ(summary.runs, 5);
    // Mean, median, SD, minimum and maximum are over the run percentages 100, 75, 50, 50 and 25.
    EXPECT_DOUBLE_EQ(summary.mean, 60);
    EXPECT_DOUBLE_EQ(summary.median, 50);
    ASSERT_TRUE(summary.deviation.has_value());
    EXPECT_NEAR(*summary.deviation, 28.50439, 1e-5);
    EXPECT_EQ(summary.minimum, 25);
    EXPECT_EQ(summary.maximum, 100);
    // Marks come in the order 5, 3, 2, with 2 held by D, C and E.
    ASSERT_EQ(summary.marks.size(), 3);
    EXPECT_EQ(summary.marks[0].markText, "5");
    EXPECT_EQ(summary.marks[0].runs, 1);
    EXPECT_EQ(summary.marks[1].markText, "3");
    EXPECT_EQ(summary.marks[1].runs, 1);
    EXPECT_EQ(summary.marks[2].markText, "2");
    EXPECT_EQ(summary.marks[2].runs, 3);
    ASSERT_TRUE(summary.reliability.has_value()) << summary.reliabilityMissing.toStdString();
    EXPECT_NEAR(*summary.reliability, 0.205128, 1e-6);
    ASSERT_TRUE(summary.measurementError.has_value());
    EXPECT_NEAR(*summary.measurementError, 22.73030, 1e-5);
}

TEST_F(HandComputedClassTest, QuestionFigures) {
    // Question 3 has 6 attempts because C answered it twice; question 4 has D 0 because A, the
    // upper group, and E, the lower group, both got it right.
    const struct {
        AnswerKind kind;
        int rightCount;
        double facility;
        double discrimination;
        double pointBiserial;
        int attempts;
        int flags;
    } expected[] = {
        {AnswerKind::Single, 4, 0.8, 1, 0.375, 5, 0},
        {AnswerKind::Multiple, 3, 0.6, 1, 0.327327, 5, 0},
        {AnswerKind::Input, 3, 0.6, 1, 0.327327, 6, 0},
        {AnswerKind::Fact, 2, 0.4, 0, -0.372678, 5, 1},
    };
    ASSERT_EQ(test_.questions.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QuestionFigures& question = test_.questions[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(question.number, i + 1);
        EXPECT_EQ(question.kind, expected[i].kind);
        EXPECT_EQ(question.shown, 5);
        EXPECT_EQ(question.rightCount, expected[i].rightCount);
        EXPECT_DOUBLE_EQ(question.facility, expected[i].facility);
        ASSERT_TRUE(question.discrimination.has_value());
        EXPECT_DOUBLE_EQ(*question.discrimination, expected[i].discrimination);
        ASSERT_TRUE(question.pointBiserial.has_value());
        EXPECT_NEAR(*question.pointBiserial, expected[i].pointBiserial, 1e-6);
        EXPECT_EQ(question.attempts, expected[i].attempts);
        EXPECT_EQ(question.flags.size(), expected[i].flags)
            << question.flags.join('|').toStdString();
    }
    // Only question 4 is flagged, since its r against the rest of the test is negative.
    EXPECT_EQ(test_.questions[3].flags.value(0).toStdString(),
              "проверьте ключ: сильные отвечают хуже слабых");
}

// Choice questions list every answer given; a typed one only its wrong answers.
TEST_F(HandComputedClassTest, AnswerTables) {
    const struct {
        int question;
        QList<AnswerTally> answers;
    } expected[] = {
        {1, {{Cp1251(u"Париж"), true, 4, 1, 0}, {Cp1251(u"Лион"), false, 1, 0, 1}}},
        {2, {{"\n2\n5", true, 3, 1, 0}, {"\n2", false, 1, 0, 0}, {"\n2\n4", false, 1, 0, 1}}},
        {3, {{Cp1251(u"нск"), false, 1, 0, 1}, {Cp1251(u"питер"), false, 1, 0, 0}}},
        {4,
         {{Cp1251(u"Выбрано утверждение \"Нет\""), false, 3, 0, 0},
          {Cp1251(u"Выбрано утверждение \"Да\""), true, 2, 1, 1}}},
    };
    for (const auto& want : expected) {
        const QList<AnswerTally>& answers = test_.questions[want.question - 1].answers;
        SCOPED_TRACE(want.question);
        ASSERT_EQ(answers.size(), want.answers.size());
        for (qsizetype i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(text(answers[i].answer), text(want.answers[i].answer));
            EXPECT_EQ(answers[i].right, want.answers[i].right);
            EXPECT_EQ(answers[i].overall, want.answers[i].overall);
            EXPECT_EQ(answers[i].upper, want.answers[i].upper);
            EXPECT_EQ(answers[i].lower, want.answers[i].lower);
        }
    }
}

TEST_F(HandComputedClassTest, StudentsByPercentageThenFileName) {
    const struct {
        const char* name;
        int right;
        int percent;
        const char* mark;
        QList<qint8> outcomes;
    } expected[] = {
        {"A", 4, 100, "5", {1, 1, 1, 1}}, {"B", 3, 75, "3", {1, 1, 1, 0}},
        {"D", 2, 50, "2", {1, 0, 1, 0}},  {"C", 2, 50, "2", {1, 1, 0, 0}},
        {"E", 1, 25, "2", {0, 0, 0, 1}},
    };
    ASSERT_EQ(test_.runs.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const StudentFigures& run = test_.runs[i];
        EXPECT_EQ(run.userName, expected[i].name);
        EXPECT_EQ(run.rightCount, expected[i].right);
        EXPECT_EQ(run.questionCount, 4);
        EXPECT_EQ(run.percent, expected[i].percent);
        EXPECT_EQ(run.markText, expected[i].mark);
        EXPECT_EQ(run.outcomes, expected[i].outcomes);
        EXPECT_EQ(run.taken.date(), QDate(2026, 3, 2));
    }
}

TEST(ItemAnalysisTest, TwoTestsOfOneNameAreKeptApart) {
    test::TempFolder folder;
    const auto question = [](const char16_t* text) {
        return Answered{MakeQuestion(text, {u"{A}да", u"нет"}), 1,
                        [](TAnswerChecker& c) { c.chooseOption(1); }};
    };
    writeLog(folder, QStringLiteral("a.txt"),
             {u"Тест", u"A", TestMode::Exam, 1, {question(u"{Q}Столица Франции Париж?")}});
    writeLog(folder, QStringLiteral("b.txt"),
             {u"Тест", u"B", TestMode::Exam, 1, {question(u"{Q}Столица Италии Рим?")}});
    writeLog(folder, QStringLiteral("c.txt"),
             {u"Тест", u"C", TestMode::Exam, 1, {question(u"{Q}Столица Франции Париж?")}});
    const QList<TestAnalysis> tests = analysed(folder);
    ASSERT_EQ(tests.size(), 2);
    EXPECT_EQ(tests[0].summary.runs, 2);
    EXPECT_EQ(tests[1].summary.runs, 1);
    EXPECT_EQ(TestTitle(tests[0]).toStdString(),
              "Тест (вариант 1 из 2: те же номера вопросов с другим текстом)");
    EXPECT_EQ(TestTitle(tests[1]).toStdString(),
              "Тест (вариант 2 из 2: те же номера вопросов с другим текстом)");
}

// With a selection of questions each question counts the runs that showed it, and KR-20,
// which needs one set of questions for all, is not given.
TEST(ItemAnalysisTest, SelectedQuestionsCountOnlyTheRunsThatShowedThem) {
    test::TempFolder folder;
    // A shows questions 1 and 2, B 1 and 4, C 2 and 4, so each of the three questions was shown in
    // exactly two runs.
    writeLog(folder, QStringLiteral("a.txt"),
             {u"Тест", u"A", TestMode::Exam, 2, {capital(true), primes({1, 3})}});
    writeLog(folder, QStringLiteral("b.txt"),
             {u"Тест", u"B", TestMode::Exam, 2, {capital(false), roundEarth(true)}});
    writeLog(folder, QStringLiteral("c.txt"),
             {u"Тест", u"C", TestMode::Exam, 2, {primes({1}), roundEarth(true)}});
    const QList<TestAnalysis> tests = analysed(folder);
    ASSERT_EQ(tests.size(), 1);
    const TestAnalysis& test = tests.first();
    ASSERT_EQ(test.questions.size(), 3);
    for (const QuestionFigures& question : test.questions) {
        EXPECT_EQ(question.shown, 2) << question.number;
    }
    // Question 1 was right for A and wrong for B, giving 0.5; question 4 was right for both B and
    // C, giving 1.0.
    EXPECT_DOUBLE_EQ(test.questions[0].facility, 0.5);
    EXPECT_DOUBLE_EQ(test.questions[2].facility, 1.0);
    // B and C both score 50 percent, so C, whose file name sorts last, is third; -1 marks question
    // 1, which C was never shown.
    EXPECT_EQ(test.runs[2].outcomes, (QList<qint8>{-1, 0, 1}));
    EXPECT_FALSE(test.summary.reliability.has_value());
    EXPECT_TRUE(test.summary.reliabilityMissing.contains(QStringLiteral("разные вопросы")));
}

TEST(ItemAnalysisTest, GroupsHoldTwentySevenPercentRoundedHalfUp) {
    const struct {
        int runs;
        int group;
    } cases[] = {{1, 0}, {2, 1}, {5, 1}, {6, 2}, {50, 14}, {100, 27}, {150, 41}};
    for (const auto& c : cases) {
        EXPECT_EQ(ExtremeGroupSize(c.runs), c.group) << c.runs;
    }
}

}  // namespace
}  // namespace quilmar

namespace quilmar {
namespace {

// Ten runs of a two-question test: the first question decides the ranking (right in runs
// 0 to 4), the second is answered as each case says, run by run in ranking order.
QuestionFigures secondQuestionOf(const QList<const char16_t*>& answers) {
    // All ten runs share a user and test name; their files are named 0 to 9, so file-name order is
    // run order.
    test::TempFolder folder;
    for (int i = 0; i < answers.size(); ++i) {
        const Answered second = {
            MakeQuestion(u"{Q}Цвет неба?", {u"{A}синий", u"зелёный", u"красный"}), 2,
            [choice = QString::fromUtf16(answers[i])](TAnswerChecker& c) {
                // Any text other than синий or зелёный picks option 3, красный.
                c.chooseOption(choice == u"синий" ? 1 : choice == u"зелёный" ? 2 : 3);
            }};
        writeLog(folder, QStringLiteral("%1.txt").arg(i),
                 {u"Тест", u"A", TestMode::Exam, 2, {capital(i < 5), second}});
    }
    const QList<TestAnalysis> tests = analysed(folder);
    EXPECT_EQ(tests.size(), 1);
    // value() gives default figures when no second question or test exists, so the comparison in
    // the caller fails instead of crashing.
    return tests.value(0).questions.value(1);
}

TEST(ItemAnalysisTest, FlagsSayWhatIsWrongWithAQuestion) {
    const char16_t* blue = u"синий";
    const char16_t* green = u"зелёный";
    const char16_t* red = u"красный";
    const struct {
        const char* what;
        QList<const char16_t*> answers;
        QStringList flags;
    } cases[] = {
        {"separates well", {blue, blue, blue, blue, blue, blue, blue, green, green, red}, {}},
        {"everybody right",
         {blue, blue, blue, blue, blue, blue, blue, blue, blue, blue},
         {QStringLiteral("слишком лёгкий: доля верных больше 0,9")}},
        {"nearly nobody right",
         {blue, red, green, red, green, red, green, red, green, red},
         {QStringLiteral("слишком трудный: доля верных меньше 0,2")}},
        {"the weak do better",
         {green, green, green, blue, blue, blue, blue, blue, blue, blue},
         {QStringLiteral("проверьте ключ: сильные отвечают хуже слабых"),
          QStringLiteral("неверный ответ «зелёный» сильные выбирают чаще слабых")}},
        {"strong and weak alike",
         {blue, blue, red, blue, green, blue, blue, red, blue, green},
         {QStringLiteral("слабо различает сильных и слабых: D или r меньше 0,2")}},
    };
    for (const auto& c : cases) {
        // Flags are joined with '|' so that both their order and their text are compared.
        EXPECT_EQ(secondQuestionOf(c.answers).flags.join(u'|').toStdString(),
                  c.flags.join(u'|').toStdString())
            << c.what;
    }
}

}  // namespace
}  // namespace quilmar
