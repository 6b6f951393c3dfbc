#include "analysis/ItemAnalysis.h"

#include "analysis/Statistics.h"
#include "base/Cp1251.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

namespace quilmar {
namespace {

constexpr int kTypedAnswersListed = 10;
constexpr double kLowFacility = 0.2;
constexpr double kHighFacility = 0.9;
constexpr double kWeakDiscrimination = 0.2;

// Runs of one test: the same name, and no question number with two different texts.
struct TestGroup {
    QByteArray testName;
    QHash<int, QByteArray> questionTexts;
    QList<const ResultLog*> runs;

    // Takes the run unless one of its question numbers has another text here.
    bool tryAdd(const ResultLog& log) {
        QList<const LoggedAnswer*> newNumbers;
        for (const auto& answer : log.answers) {
            const auto known = questionTexts.constFind(answer->number);
            if (known == questionTexts.cend()) {
                newNumbers.append(answer.get());
                // Texts read together are shared, so most equal texts are equal by place.
            } else if (known->constData() != answer->question.constData() &&
                       *known != answer->question) {
                return false;
            }
        }
        for (const LoggedAnswer* answer : newNumbers) {
            questionTexts.insert(answer->number, answer->question);
        }
        runs.append(&log);
        return true;
    }

    QList<int> numbers() const {
        QList<int> numbers = questionTexts.keys();
        std::ranges::sort(numbers);
        return numbers;
    }
};

QList<TestGroup> groupRuns(const QList<ResultLog>& logs) {
    QList<TestGroup> groups;
    for (const ResultLog& log : logs) {
        const bool added = std::ranges::any_of(groups, [&](TestGroup& group) {
            return group.testName == log.testName && group.tryAdd(log);
        });
        if (!added) {
            groups.append(TestGroup{log.testName, {}, {}});
            groups.last().tryAdd(log);
        }
    }
    return groups;
}

// One run as the figures need it: per question of its test, in the test's order, the first
// attempt (none when the run did not show it) and the number of attempts.
struct RunAnswers {
    const ResultLog* log = nullptr;
    QList<const LoggedAnswer*> first;
    QList<int> attempts;
};

// numbers: the test's question numbers in order.
RunAnswers runAnswers(const ResultLog& log, const QList<int>& numbers) {
    RunAnswers run{&log, QList<const LoggedAnswer*>(numbers.size(), nullptr),
                   QList<int>(numbers.size(), 0)};
    for (const auto& answer : log.answers) {
        const auto position = std::ranges::lower_bound(numbers, answer->number) - numbers.begin();
        ++run.attempts[position];
        if (answer->attempt == 1) {
            run.first[position] = answer.get();
        }
    }
    return run;
}

// Highest percentage first; equal percentages by the log's file name (and folder, for logs of
// one name gathered from several workstations).
QList<RunAnswers> rankedRuns(const TestGroup& group, const QList<int>& numbers) {
    QList<RunAnswers> runs;
    runs.reserve(group.runs.size());
    for (const ResultLog* log : group.runs) {
        runs.append(runAnswers(*log, numbers));
    }
    // Logs listed from one folder come in name order already; ordering them by name first
    // leaves the percentages to compare, not thousands of equal percentages' names.
    const auto byName = [](const RunAnswers& a, const RunAnswers& b) {
        return std::tie(a.log->fileName, a.log->path) < std::tie(b.log->fileName, b.log->path);
    };
    if (!std::ranges::is_sorted(runs, byName)) {
        std::ranges::sort(runs, byName);
    }
    std::ranges::stable_sort(runs, std::greater<>(),
                             [](const RunAnswers& run) { return run.log->percent; });
    return runs;
}

// A question's first attempt in one run, with what the figures read of it, gathered run by
// run so that the logs are gone through in the order they lie in memory.
struct ShownAnswer {
    const LoggedAnswer* answer;
    const char* givenText;  // where the given text lives; see mergedByText
    int runRightCount;
    bool right;
};

struct ShownQuestion {
    QList<ShownAnswer> answers;  // in ranking order
    int attempts = 0;
};

QList<ShownQuestion> shownQuestions(const QList<RunAnswers>& rankedRuns, qsizetype questionCount) {
    QList<ShownQuestion> shown(questionCount);
    for (ShownQuestion& question : shown) {
        question.answers.reserve(rankedRuns.size());
    }
    for (const RunAnswers& run : rankedRuns) {
        for (qsizetype position = 0; position < questionCount; ++position) {
            if (const LoggedAnswer* first = run.first[position]) {
                shown[position].answers.append(
                    {first, first->given.constData(), run.log->rightCount, first->right});
                shown[position].attempts += run.attempts[position];
            }
        }
    }
    return shown;
}

// The kind a wrong answer's key caption or a statement's wording names; Unknown when the
// wording fits several kinds.
AnswerKind kindNamedBy(const LoggedAnswer& answer) {
    static const QByteArray kFactAnswer = Cp1251(u"Выбрано утверждение \"");
    static const std::array<std::pair<QByteArray, AnswerKind>, 6> kCaptions = {{
        {Cp1251(u"Верные ответы"), AnswerKind::Multiple},
        {Cp1251(u"Верная последовательность"), AnswerKind::Order},
        {Cp1251(u"Верное сопоставление"), AnswerKind::Match},
        {Cp1251(u"Верный диапазон"), AnswerKind::Range},
        {Cp1251(u"Верный интервал"), AnswerKind::Belong},
        {Cp1251(u"Верный ответ, любой из"), AnswerKind::Input},
    }};
    if (answer.given.startsWith(kFactAnswer)) {
        return AnswerKind::Fact;
    }
    for (const auto& [caption, kind] : kCaptions) {
        if (!answer.right && answer.rightCaption.startsWith(caption)) {
            return kind;
        }
    }
    return AnswerKind::Unknown;
}

// What the captions name wins; without them a single-line "low<>high" answer is a range, and
// a plain "Верный ответ" is a single choice or a typed answer: more than five different
// answers mean typed, as a single choice question has at most five options. One answer of
// each different text tells all the wording does.
AnswerKind kindFromAnswers(const QList<const LoggedAnswer*>& examples, int differentAnswers) {
    for (const LoggedAnswer* example : examples) {
        if (const AnswerKind kind = kindNamedBy(*example); kind != AnswerKind::Unknown) {
            return kind;
        }
    }
    const auto singleLine = [](const LoggedAnswer* example) {
        return !example->given.contains('\n');
    };
    if (std::ranges::any_of(examples, [&](const LoggedAnswer* example) {
            return singleLine(example) && example->right && example->given.contains("<>");
        })) {
        return AnswerKind::Range;
    }
    if (!std::ranges::any_of(examples, singleLine)) {
        return AnswerKind::Unknown;
    }
    return differentAnswers <= 5 ? AnswerKind::Single : AnswerKind::Input;
}

QString decimal(double value) { return QString::number(value, 'f', 1).replace('.', ','); }

QStringList facilityFlags(const QuestionFigures& question) {
    if (question.facility < kLowFacility) {
        return {
            QStringLiteral("слишком трудный: доля верных меньше %1").arg(decimal(kLowFacility))};
    }
    if (question.facility > kHighFacility) {
        return {
            QStringLiteral("слишком лёгкий: доля верных больше %1").arg(decimal(kHighFacility))};
    }
    return {};
}

bool below(const std::optional<double>& figure, double limit) { return figure && *figure < limit; }

QStringList discriminationFlags(const QuestionFigures& question) {
    // A question everybody got right (or wrong) separates nobody by its nature; its facility
    // flag says all there is.
    if (question.rightCount == 0 || question.rightCount == question.shown) {
        return {};
    }
    if (below(question.discrimination, 0) || below(question.pointBiserial, 0)) {
        return {QStringLiteral("проверьте ключ: сильные отвечают хуже слабых")};
    }
    if (below(question.discrimination, kWeakDiscrimination) ||
        below(question.pointBiserial, kWeakDiscrimination)) {
        return {QStringLiteral("слабо различает сильных и слабых: D или r меньше %1")
                    .arg(decimal(kWeakDiscrimination))};
    }
    return {};
}

QStringList questionFlags(const QuestionFigures& question) {
    QStringList flags = facilityFlags(question) + discriminationFlags(question);
    if (IsChoiceKind(question.kind)) {
        for (const AnswerTally& tally : question.answers) {
            if (!tally.right && tally.upper > tally.lower) {
                flags += QStringLiteral("неверный ответ «%1» сильные выбирают чаще слабых")
                             .arg(FromCp1251(AnswerForDisplay(tally.answer)));
            }
        }
    }
    return flags;
}

// Most chosen first; a typed question keeps only its most frequent wrong answers.
QList<AnswerTally> listedAnswers(const QHash<QByteArray, AnswerTally>& tallies, AnswerKind kind) {
    QList<AnswerTally> answers;
    for (const AnswerTally& tally : tallies) {
        if (IsChoiceKind(kind) || !tally.right) {
            answers.append(tally);
        }
    }
    std::ranges::sort(answers, [](const AnswerTally& a, const AnswerTally& b) {
        return a.overall != b.overall ? a.overall > b.overall : a.answer < b.answer;
    });
    if (!IsChoiceKind(kind) && answers.size() > kTypedAnswersListed) {
        answers.resize(kTypedAnswersListed);
    }
    return answers;
}

// The tally of one shared text, with one of its answers as the example of its wording.
struct SharedTally {
    AnswerTally tally;
    const LoggedAnswer* example = nullptr;
};

QHash<QByteArray, AnswerTally> mergedByText(const QHash<const char*, SharedTally>& bySharedText) {
    QHash<QByteArray, AnswerTally> tallies;
    for (const auto& [shared, example] : bySharedText) {
        AnswerTally& tally = tallies[shared.answer];
        tally.answer = shared.answer;
        tally.right = shared.right;
        tally.overall += shared.overall;
        tally.upper += shared.upper;
        tally.lower += shared.lower;
    }
    return tallies;
}

// The figures of one question over the ranked runs that showed it.
QuestionFigures questionFigures(int number, const QByteArray& text, const ShownQuestion& shown) {
    QuestionFigures question;
    question.number = number;
    question.text = text;
    question.attempts = shown.attempts;
    const QList<ShownAnswer>& answers = shown.answers;
    const int n = static_cast<int>(answers.size());
    const int groupSize = ExtremeGroupSize(n);
    // Logs read together share each repeated text, so most answers are told apart by where
    // their text lives; copies of one text made elsewhere are merged afterwards.
    QHash<const char*, SharedTally> bySharedText;
    QList<double> scores(n);
    QList<double> restScores(n);
    double* const score = scores.data();
    double* const restScore = restScores.data();
    int upperRight = 0;
    int lowerRight = 0;
    for (int i = 0; i < n; ++i) {
        const ShownAnswer& answer = answers[i];
        const bool upper = i < groupSize;
        const bool lower = i >= n - groupSize;
        SharedTally& shared = bySharedText[answer.givenText];
        AnswerTally& tally = shared.tally;
        if (tally.overall++ == 0) {
            tally.answer = answer.answer->given;
            tally.right = answer.right;
            shared.example = answer.answer;
        }
        tally.upper += upper ? 1 : 0;
        tally.lower += lower ? 1 : 0;
        question.rightCount += answer.right ? 1 : 0;
        upperRight += upper && answer.right ? 1 : 0;
        lowerRight += lower && answer.right ? 1 : 0;
        score[i] = answer.right ? 1 : 0;
        restScore[i] = answer.runRightCount - score[i];
    }
    question.shown = n;
    question.facility = n > 0 ? static_cast<double>(question.rightCount) / n : 0;
    if (groupSize > 0) {
        question.discrimination = static_cast<double>(upperRight - lowerRight) / groupSize;
    }
    question.pointBiserial = Correlation(scores, restScores);
    const QHash<QByteArray, AnswerTally> tallies = mergedByText(bySharedText);
    QList<const LoggedAnswer*> examples;
    for (const SharedTally& shared : bySharedText) {
        examples.append(shared.example);
    }
    question.kind = kindFromAnswers(examples, static_cast<int>(tallies.size()));
    question.answers = listedAnswers(tallies, question.kind);
    question.flags = questionFlags(question);
    return question;
}

// Numbers first, highest on top; then the pass/fail words; runs without a mark last.
bool marksInOrder(const MarkTally& a, const MarkTally& b) {
    bool aNumeric = false;
    bool bNumeric = false;
    const int aValue = a.markText.toInt(&aNumeric);
    const int bValue = b.markText.toInt(&bNumeric);
    if (aNumeric != bNumeric) {
        return aNumeric;
    }
    if (aNumeric) {
        return aValue > bValue;
    }
    if (a.markText.isEmpty() != b.markText.isEmpty()) {
        return b.markText.isEmpty();
    }
    return a.markText < b.markText;
}

QList<MarkTally> markTallies(const QList<RunAnswers>& runs) {
    QMap<QByteArray, int> counts;
    for (const RunAnswers& run : runs) {
        ++counts[run.log->markText];
    }
    QList<MarkTally> marks;
    for (const auto& [markText, count] : counts.asKeyValueRange()) {
        marks.append({markText, count});
    }
    std::ranges::sort(marks, marksInOrder);
    return marks;
}

// KR-20 needs every run to have answered the very same questions, all of them.
QString reliabilityObstacle(const QList<RunAnswers>& runs, int questionCount) {
    if (runs.size() < 2) {
        return QStringLiteral("меньше двух прохождений");
    }
    if (questionCount < 2) {
        return QStringLiteral("меньше двух вопросов");
    }
    const bool sameQuestions = std::ranges::all_of(runs, [&](const RunAnswers& run) {
        return !run.first.contains(nullptr) &&
               run.log->rightCount + run.log->wrongCount == questionCount;
    });
    return sameQuestions ? QString()
                         : QStringLiteral(
                               "прохождения отвечали на разные вопросы "
                               "(выборка вопросов или не все ответы даны)");
}

void addReliability(TestSummary& summary, const QList<RunAnswers>& runs,
                    const QList<QuestionFigures>& questions) {
    const int k = static_cast<int>(questions.size());
    summary.reliabilityMissing = reliabilityObstacle(runs, k);
    if (!summary.reliabilityMissing.isEmpty()) {
        return;
    }
    QList<double> totals;
    totals.reserve(runs.size());
    for (const RunAnswers& run : runs) {
        totals.append(run.log->rightCount);
    }
    const double totalVariance = PopulationVariance(totals);
    if (totalVariance == 0.0) {
        summary.reliabilityMissing = QStringLiteral("у всех одинаковое число верных ответов");
        return;
    }
    double itemVariances = 0;
    for (const QuestionFigures& question : questions) {
        itemVariances += question.facility * (1 - question.facility);
    }
    const double reliability = k / (k - 1.0) * (1 - itemVariances / totalVariance);
    summary.reliability = reliability;
    summary.measurementError =
        std::sqrt(totalVariance) * std::sqrt(std::max(0.0, 1 - reliability)) * 100.0 / k;
}

TestSummary testSummary(const QList<RunAnswers>& runs, const QList<QuestionFigures>& questions) {
    TestSummary summary;
    QList<double> percents;
    percents.reserve(runs.size());
    for (const RunAnswers& run : runs) {
        percents.append(run.log->percent);
    }
    summary.runs = static_cast<int>(runs.size());
    summary.mean = Mean(percents);
    summary.median = Median(percents);
    summary.deviation = SampleDeviation(percents);
    summary.minimum = static_cast<int>(*std::ranges::min_element(percents));
    summary.maximum = static_cast<int>(*std::ranges::max_element(percents));
    summary.marks = markTallies(runs);
    addReliability(summary, runs, questions);
    return summary;
}

StudentFigures studentFigures(const RunAnswers& run) {
    const ResultLog& log = *run.log;
    StudentFigures figures{log.fileName,
                           log.path,
                           log.userName,
                           log.taken,
                           log.elapsedSeconds,
                           log.rightCount,
                           log.rightCount + log.wrongCount,
                           log.percent,
                           log.markText,
                           {}};
    figures.outcomes.reserve(run.first.size());
    for (const LoggedAnswer* first : run.first) {
        figures.outcomes.append(first == nullptr ? -1 : (first->right ? 1 : 0));
    }
    return figures;
}

TestAnalysis analyseGroup(const TestGroup& group) {
    const QList<int> numbers = group.numbers();
    const QList<RunAnswers> runs = rankedRuns(group, numbers);
    TestAnalysis test;
    test.testName = group.testName;
    const QList<ShownQuestion> shown = shownQuestions(runs, numbers.size());
    test.questions.reserve(numbers.size());
    for (int position = 0; position < numbers.size(); ++position) {
        const int number = numbers[position];
        test.questions.append(
            questionFigures(number, group.questionTexts.value(number), shown[position]));
    }
    test.summary = testSummary(runs, test.questions);
    test.runs.reserve(runs.size());
    for (const RunAnswers& run : runs) {
        test.runs.append(studentFigures(run));
    }
    return test;
}

void numberVariants(QList<TestAnalysis>& tests) {
    QHash<QByteArray, int> perName;
    for (TestAnalysis& test : tests) {
        test.variant = ++perName[test.testName];
    }
    for (TestAnalysis& test : tests) {
        test.variantCount = perName.value(test.testName);
    }
}

}  // namespace

QByteArray AnswerKindName(AnswerKind kind) {
    static const std::array<const char*, 9> kNames = {
        "single", "multiple", "fact", "input", "range", "belong", "order", "match", "unknown"};
    return kNames[static_cast<std::size_t>(kind)];
}

bool IsChoiceKind(AnswerKind kind) {
    return kind == AnswerKind::Single || kind == AnswerKind::Multiple || kind == AnswerKind::Fact;
}

int ExtremeGroupSize(int runs) { return (27 * runs + 50) / 100; }

QList<TestAnalysis> AnalyseLogs(const QList<ResultLog>& logs) {
    QList<TestGroup> groups = groupRuns(logs);
    std::ranges::stable_sort(groups, {}, &TestGroup::testName);
    QList<TestAnalysis> tests;
    for (const TestGroup& group : groups) {
        tests.append(analyseGroup(group));
    }
    numberVariants(tests);
    return tests;
}

QString TestTitle(const TestAnalysis& test) {
    const QString name = FromCp1251(test.testName);
    return test.variantCount == 1
               ? name
               : QStringLiteral("%1 (вариант %2 из %3: те же номера вопросов с другим текстом)")
                     .arg(name)
                     .arg(test.variant)
                     .arg(test.variantCount);
}

}  // namespace quilmar
