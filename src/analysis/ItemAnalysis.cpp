#include "analysis/ItemAnalysis.h"

#include "analysis/Statistics.h"
#include "base/Cp1251.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quilmar {
namespace {

constexpr int kTypedAnswersListed = 10;
constexpr double kLowFacility = 0.2;
constexpr double kHighFacility = 0.9;
constexpr double kWeakDiscrimination = 0.2;

// One run as the figures need it: the first attempt at every question it showed.
struct RunAnswers {
    const ResultLog* log = nullptr;
    QMap<int, const LoggedAnswer*> first;
    QHash<int, int> attempts;
};

RunAnswers runAnswers(const ResultLog& log) {
    RunAnswers run{&log, {}, {}};
    for (const LoggedAnswer& answer : log.answers) {
        if (answer.attempt == 1) {
            run.first.insert(answer.number, &answer);
        }
        ++run.attempts[answer.number];
    }
    return run;
}

// Runs of one test: the same name, and no question number with two different texts.
struct TestGroup {
    QByteArray testName;
    QMap<int, QByteArray> questionTexts;
    QList<RunAnswers> runs;

    bool accepts(const RunAnswers& run) const {
        return std::ranges::all_of(run.first.asKeyValueRange(), [this](const auto& entry) {
            const auto known = questionTexts.constFind(entry.first);
            return known == questionTexts.cend() || *known == entry.second->question;
        });
    }

    void add(RunAnswers run) {
        for (const auto& [number, answer] : run.first.asKeyValueRange()) {
            questionTexts.insert(number, answer->question);
        }
        runs.append(std::move(run));
    }
};

QList<TestGroup> groupRuns(const QList<ResultLog>& logs) {
    QList<TestGroup> groups;
    for (const ResultLog& log : logs) {
        RunAnswers run = runAnswers(log);
        const auto home = std::ranges::find_if(groups, [&](const TestGroup& group) {
            return group.testName == log.testName && group.accepts(run);
        });
        if (home != groups.end()) {
            home->add(std::move(run));
        } else {
            groups.append(TestGroup{log.testName, {}, {}});
            groups.last().add(std::move(run));
        }
    }
    return groups;
}

// Highest percentage first; equal percentages by the log's file name.
void rankRuns(QList<RunAnswers>& runs) {
    std::ranges::sort(runs, [](const RunAnswers& a, const RunAnswers& b) {
        if (a.log->percent != b.log->percent) {
            return a.log->percent > b.log->percent;
        }
        return a.log->fileName < b.log->fileName;
    });
}

bool startsWithCaption(const LoggedAnswer& answer, const char16_t* caption) {
    return answer.rightCaption.startsWith(Cp1251(caption));
}

// The kind told by one answer's wording; Unknown when the wording fits several kinds.
AnswerKind kindFromWording(const LoggedAnswer& answer) {
    if (answer.given.startsWith(Cp1251(u"Выбрано утверждение \""))) {
        return AnswerKind::Fact;
    }
    if (answer.right) {
        return answer.given.contains('\n')   ? AnswerKind::Unknown
               : answer.given.contains("<>") ? AnswerKind::Range
                                             : AnswerKind::Unknown;
    }
    const std::array<std::pair<const char16_t*, AnswerKind>, 6> captions = {{
        {u"Верные ответы", AnswerKind::Multiple},
        {u"Верная последовательность", AnswerKind::Order},
        {u"Верное сопоставление", AnswerKind::Match},
        {u"Верный диапазон", AnswerKind::Range},
        {u"Верный интервал", AnswerKind::Belong},
        {u"Верный ответ, любой из", AnswerKind::Input},
    }};
    for (const auto& [caption, kind] : captions) {
        if (startsWithCaption(answer, caption)) {
            return kind;
        }
    }
    return AnswerKind::Unknown;
}

// Single choice and a typed answer share the caption "Верный ответ"; a single choice question
// has at most five options, so more different answers than that were typed.
AnswerKind kindFromAnswers(const QList<const LoggedAnswer*>& answers, int differentAnswers) {
    bool sharedCaption = false;
    for (const LoggedAnswer* answer : answers) {
        const AnswerKind kind = kindFromWording(*answer);
        if (kind != AnswerKind::Unknown) {
            return kind;
        }
        sharedCaption = sharedCaption || !answer->given.contains('\n');
    }
    if (!sharedCaption) {
        return AnswerKind::Unknown;
    }
    return differentAnswers <= 5 ? AnswerKind::Single : AnswerKind::Input;
}

bool isChoice(AnswerKind kind) {
    return kind == AnswerKind::Single || kind == AnswerKind::Multiple || kind == AnswerKind::Fact;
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
    if (isChoice(question.kind)) {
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
        if (isChoice(kind) || !tally.right) {
            answers.append(tally);
        }
    }
    std::ranges::sort(answers, [](const AnswerTally& a, const AnswerTally& b) {
        return a.overall != b.overall ? a.overall > b.overall : a.answer < b.answer;
    });
    if (!isChoice(kind) && answers.size() > kTypedAnswersListed) {
        answers.resize(kTypedAnswersListed);
    }
    return answers;
}

// The figures of one question over the ranked runs that showed it.
QuestionFigures questionFigures(int number, const QByteArray& text,
                                const QList<RunAnswers>& rankedRuns) {
    QuestionFigures question;
    question.number = number;
    question.text = text;
    QList<const LoggedAnswer*> answers;
    QList<int> rightCounts;
    for (const RunAnswers& run : rankedRuns) {
        if (const auto first = run.first.constFind(number); first != run.first.cend()) {
            answers.append(*first);
            rightCounts.append(run.log->rightCount);
            question.attempts += run.attempts.value(number);
        }
    }
    const int n = static_cast<int>(answers.size());
    const int groupSize = ExtremeGroupSize(n);
    QHash<QByteArray, AnswerTally> tallies;
    QList<double> scores;
    QList<double> restScores;
    int upperRight = 0;
    int lowerRight = 0;
    for (int i = 0; i < n; ++i) {
        const LoggedAnswer& answer = *answers[i];
        const bool upper = i < groupSize;
        const bool lower = i >= n - groupSize;
        AnswerTally& tally = tallies[answer.given];
        tally.answer = answer.given;
        tally.right = answer.right;
        ++tally.overall;
        tally.upper += upper ? 1 : 0;
        tally.lower += lower ? 1 : 0;
        question.rightCount += answer.right ? 1 : 0;
        upperRight += upper && answer.right ? 1 : 0;
        lowerRight += lower && answer.right ? 1 : 0;
        scores.append(answer.right ? 1 : 0);
        restScores.append(rightCounts[i] - (answer.right ? 1 : 0));
    }
    question.shown = n;
    question.facility = n > 0 ? static_cast<double>(question.rightCount) / n : 0;
    if (groupSize > 0) {
        question.discrimination = static_cast<double>(upperRight - lowerRight) / groupSize;
    }
    question.pointBiserial = Correlation(scores, restScores);
    question.kind = kindFromAnswers(answers, static_cast<int>(tallies.size()));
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
        return run.first.size() == questionCount &&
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

StudentFigures studentFigures(const RunAnswers& run, const QList<QuestionFigures>& questions) {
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
    for (const QuestionFigures& question : questions) {
        const auto first = run.first.constFind(question.number);
        figures.outcomes.append(first == run.first.cend() ? -1 : ((*first)->right ? 1 : 0));
    }
    return figures;
}

TestAnalysis analyseGroup(TestGroup& group) {
    rankRuns(group.runs);
    TestAnalysis test;
    test.testName = group.testName;
    for (const auto& [number, text] : group.questionTexts.asKeyValueRange()) {
        test.questions.append(questionFigures(number, text, group.runs));
    }
    test.summary = testSummary(group.runs, test.questions);
    for (const RunAnswers& run : group.runs) {
        test.runs.append(studentFigures(run, test.questions));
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

int ExtremeGroupSize(int runs) { return (27 * runs + 50) / 100; }

QList<TestAnalysis> AnalyseLogs(const QList<ResultLog>& logs) {
    QList<TestGroup> groups = groupRuns(logs);
    std::ranges::stable_sort(groups, {}, &TestGroup::testName);
    QList<TestAnalysis> tests;
    for (TestGroup& group : groups) {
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
