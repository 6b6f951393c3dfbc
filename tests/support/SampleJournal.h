#pragma once

#include "testing/RunJournal.h"

#include <QCryptographicHash>

namespace quilmar::test {

// A verification run of a five-question test, three drawn, stopped on its second question
// after one wrong attempt, with bytes of every kind in its texts.
inline RunJournal SampleJournal() {
    RunJournal journal;
    journal.TestPath = QStringLiteral("/home/ученик/Tests/Физика.qlm");
    journal.TestHash = QCryptographicHash::hash("the test's bytes", QCryptographicHash::Sha256);
    journal.Name = QByteArray("\xc8\xe2\xe0\xed\xee\xe2 \x00\x01\xff", 10);
    journal.Mode = TestMode::Verification;
    journal.TestQuestionCount = 5;
    journal.QuestionOrder = {4, 0, 2};
    journal.Arrangements = {{2, 0, 1}, {}, {0, 1, 2, 3, 4}};
    journal.FinishedQuestions = 1;
    journal.Checking.RightCount = 1;
    journal.Checking.AttemptNumber = 1;
    journal.Checking.WrongAtQuestion = true;
    journal.Checking.ReportHtmlLines = {"<table><tr><td>5.</td></tr>", "", "<b>\t\x01</b>"};
    journal.Checking.ReportTextLines = {"", "5.\tQ", "\t+ \xc2\xe5\xf0\xed\xee"};
    journal.ElapsedSeconds = 754;
    journal.TimeLimitSeconds = 2700;
    journal.MonitorId = "PC-07 ivanov";
    journal.Interruptions = 2;
    journal.SavedAtMsecs = 1'797'000'000'123;
    return journal;
}

}  // namespace quilmar::test
