#pragma once

#include "testing/AnswerChecker.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

#include <optional>

namespace quilmar {

// Everything needed to continue an interrupted testing run exactly where it stopped.
struct RunJournal {
    QString TestPath;
    QByteArray TestHash;  // SHA-256 of the test file's bytes
    QByteArray Name;      // the test taker's name as typed
    TestMode Mode = TestMode::Exam;
    qint32 TestQuestionCount = 0;       // questions in the test file
    QList<qint32> QuestionOrder;        // file positions of the drawn questions, in run order
    QList<QList<qint32>> Arrangements;  // per drawn question, its presentation order
    qint32 FinishedQuestions = 0;       // drawn questions done with; the next one is on screen
    CheckingState Checking;
    qint32 ElapsedSeconds = 0;
    qint32 TimeLimitSeconds = 0;  // 0: no limit
    QByteArray MonitorId;
    qint32 Interruptions = 0;  // how often the run was resumed before
    qint64 SavedAtMsecs = 0;   // UTC, milliseconds since 1970

    bool operator==(const RunJournal&) const = default;
};

// A file too large for a journal is unreadable, with the reason the file reader gives.
enum class JournalRefusal { None, Missing, Unreadable, OtherVersion, Damaged };

struct JournalReadResult {
    std::optional<RunJournal> journal;
    JournalRefusal refusal = JournalRefusal::None;
    QString reason;  // for the user; empty for a missing journal
};

// The hash a journal keeps of its test's bytes.
QByteArray TestFileHash(const QByteArray& testBytes);

// Where the journal of a run of the test by the named test taker lives, in the user's own data
// folder: one journal per test and name, so two test takers sharing a station keep theirs.
QString RunJournalPath(const QString& testPath, const QByteArray& name);

// The journal as its file holds it: enciphered with the string cipher and authenticated with
// HMAC-SHA256 under a key derived from the program's pass phrase.
QByteArray EncodeRunJournal(const RunJournal& journal);

// The two steps of EncodeRunJournal, apart so that tests and the fuzzer can seal payloads the
// encoder would never write: the fields in a bounded binary form, and the sealed file.
QByteArray RunJournalPayload(const RunJournal& journal);
QByteArray SealRunJournalPayload(const QByteArray& payload);

// Refuses with a reason anything that is not a complete, unedited journal of this version
// whose fields all make sense together.
JournalReadResult DecodeRunJournal(const QByteArray& fileBytes);

// Creates the data folder when needed and writes atomically.
bool SaveRunJournal(const QString& path, const RunJournal& journal, QString* errorText = nullptr);

JournalReadResult LoadRunJournal(const QString& path);

}  // namespace quilmar
