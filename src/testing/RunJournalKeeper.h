#pragma once

#include "testing/RunJournal.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quilmar {

// The run a journal on disk is compared with before it is offered.
struct JournalRun {
    QString testPath;  // absolute
    QByteArray testHash;
    QByteArray testName;
    QByteArray userName;
    TestMode mode = TestMode::Exam;
    int testQuestionCount = 0;  // questions in the test file
    int runQuestionCount = 0;   // questions this run asks
};

enum class ResumeVerdict {
    NoJournal,
    Offer,        // the journal continues this run; the test taker is asked
    TestChanged,  // removed: the test's bytes are no longer those the run was taken on
    Refused,      // removed: damaged, edited, unreadable or from another version
    Stale,        // removed silently: another mode or selection, which this run cannot continue
};

struct ResumeCheck {
    ResumeVerdict verdict = ResumeVerdict::NoJournal;
    std::optional<RunJournal> journal;  // Offer
    QString message;                    // TestChanged and Refused: what the test taker is told
};

// The SHA-256 of a test file's bytes, read in pieces; none when the file cannot be read.
std::optional<QByteArray> HashTestFile(const QString& path);

// Removes from the folder the journals of tests that no longer exist, which no run could
// ever take up again; journals it cannot read are left to the run of their own test. At most
// the first hundred journals are looked at.
void RemoveJournalsOfMissingTests(const QString& folder);

// The question that offers to resume the journal's run of the named test.
QString ResumeQuestionText(const QByteArray& testName, const RunJournal& journal);

// Keeps the journal of one testing run: decides whether the journal left on disk continues the
// run being started, and saves and removes the run's own journal.
class RunJournalKeeper {
public:
    // A new run of the test by the test taker: its journal lives at the given path.
    void begin(const QString& path);
    // Removes what cannot continue this run; a journal that can is kept until it is either
    // resumed (and then rewritten) or declined (and then removed).
    ResumeCheck check(const JournalRun& run);
    // The warning the test taker is given the first time a save of this run fails; the run
    // goes on without a journal that can be trusted.
    std::optional<QString> save(const RunJournal& journal);
    void remove();

private:
    ResumeCheck removed(ResumeVerdict verdict, const QString& message = {});

    QString path_;
    RunJournalEncoder encoder_;
    bool failureReported_ = false;
};

}  // namespace quilmar
