#pragma once

#include "analysis/ResultLog.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quilmar {

// What the log's wording tells of a question's kind. Single choice and a typed answer read
// alike ("Верный ответ"); docs/design.md says how they are told apart.
enum class AnswerKind { Single, Multiple, Fact, Input, Range, Belong, Order, Match, Unknown };

// The English word exports use: "single", "multiple", ...
QByteArray AnswerKindName(AnswerKind kind);

// Single, multiple and fact: every answer given is listed; the others list wrong answers only.
bool IsChoiceKind(AnswerKind kind);

// One answer as given at the first attempt, with how many chose it.
struct AnswerTally {
    QByteArray answer;  // as in the log; see AnswerForDisplay
    bool right = false;
    int overall = 0;
    int upper = 0;
    int lower = 0;
};

struct QuestionFigures {
    int number = 0;
    QByteArray text;
    AnswerKind kind = AnswerKind::Unknown;
    int shown = 0;  // n: the runs that showed the question
    int rightCount = 0;
    int attempts = 0;  // every submission, second and later attempts included
    double facility = 0;
    std::optional<double> discrimination;  // none when a group would be empty
    std::optional<double> pointBiserial;   // none when either series does not vary
    // Choice questions: every answer given; the others: the ten most frequent wrong answers.
    QList<AnswerTally> answers;
    QStringList flags;
};

// One run, as the students table and the grid show it.
struct StudentFigures {
    QString fileName;
    QString path;
    QByteArray userName;
    QDateTime taken;
    int elapsedSeconds = 0;
    int rightCount = 0;
    int questionCount = 0;
    int percent = 0;
    QByteArray markText;
    // Per question of the test, in its order: 1 right, 0 wrong, -1 not shown in this run.
    QList<qint8> outcomes;
};

struct MarkTally {
    QByteArray markText;  // empty: no mark given
    int runs = 0;
};

struct TestSummary {
    int runs = 0;
    double mean = 0;
    double median = 0;
    std::optional<double> deviation;  // over n - 1; none for a single run
    int minimum = 0;
    int maximum = 0;
    QList<MarkTally> marks;                  // highest mark first
    std::optional<double> reliability;       // KR-20
    std::optional<double> measurementError;  // in percentage points
    QString reliabilityMissing;              // why KR-20 is not given
};

struct TestAnalysis {
    QByteArray testName;
    int variant = 1;  // counts tests that share a name but differ in their questions
    int variantCount = 1;
    TestSummary summary;
    QList<QuestionFigures> questions;  // by number
    QList<StudentFigures> runs;        // by percentage, highest first
};

// Groups the runs into tests and works out every figure; tests come by name, then variant.
QList<TestAnalysis> AnalyseLogs(const QList<ResultLog>& logs);

// The size of each of the upper and lower groups for n runs: 27 % of n rounded half up.
int ExtremeGroupSize(int runs);

// The name a test is shown by: its name, and the variant when another test shares the name.
QString TestTitle(const TestAnalysis& test);

}  // namespace quilmar
