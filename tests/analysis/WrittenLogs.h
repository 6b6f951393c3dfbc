#pragma once

// Logs written the way the result window writes them: the answers go through the program's
// own answer checking, the document through its own report writer.

#include "base/Cp1251.h"
#include "base/Lines.h"
#include "settings/AppSettings.h"
#include "support/QuestionRows.h"
#include "testing/AnswerChecker.h"
#include "testing/Marks.h"
#include "testing/ReportDocument.h"

#include <QDateTime>

#include <functional>

namespace quilmar::test {

struct Answered {
    QuestionRow row;
    int number = 0;
    std::function<void(TAnswerChecker&)> answer;
    bool again = false;  // another attempt at the question before, in verification mode
};

struct LoggedRun {
    const char16_t* testName = u"Проверка";
    const char16_t* userName = u"Иванов И.";
    TestMode mode = TestMode::Exam;
    int questionCount = 0;
    QList<Answered> answers;
};

// The options shown as they stand in the file.
inline QList<int> fileOrder(const QuestionRow& row) {
    QList<int> order;
    for (int line = 0; line < AnswerCount(row); ++line) {
        order.append(line);
    }
    return order;
}

inline QByteArray WrittenLog(const LoggedRun& run) {
    TAnswerChecker checker;
    checker.startRun(run.mode);
    for (const Answered& step : run.answers) {
        if (!step.again) {
            checker.prepare(step.row, step.number, fileOrder(step.row), {});
        }
        step.answer(checker);
        checker.submit();
    }
    const AppSettings settings = FallbackSettings();
    ReportInputs inputs;
    inputs.testName = Cp1251(run.testName);
    inputs.userName = Cp1251(run.userName);
    inputs.rightCount = checker.RightCount();
    inputs.questionCount = run.questionCount;
    inputs.elapsedSeconds = 125;
    inputs.percent = Percent(checker.RightCount(), run.questionCount);
    inputs.markLine = MarkLine(settings, MarkForPercent(settings, inputs.percent).text);
    inputs.programVersion = "2.35";
    inputs.reportStamp = ReportStamp(QDateTime(QDate(2026, 3, 2), QTime(9, 15, 0)));
    inputs.textLines = checker.ReportTextLines();
    return JoinLinesCrLf(ReportLines(inputs, ReportForm::Text));
}

}  // namespace quilmar::test
