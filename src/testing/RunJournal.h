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

// Where the journal of a run of the test by the named test taker lives, in the user's own data
// folder: one journal per test and name, so two test takers sharing a station keep theirs.
// Empty when the system names no data folder (no home folder), so that no journal lands in
// whatever the current folder is.
QString RunJournalPath(const QString& testPath, const QByteArray& name);

// The journal as its file holds it: a header line with the format version, a line with the
// HMAC-SHA256, under a key derived from the program's pass phrase, of the header and the
// SHA-256 of each line that follows, then one line per piece enciphered with the string cipher: the
// HTML report lines, the text report lines, what the run drew at its start and last its progress,
// these two in a bounded binary form.
QByteArray EncodeRunJournal(const RunJournal& journal);

// Lines of a journal as its file holds them, each with the SHA-256 of its bytes.
struct JournalLines {
    QByteArrayList Lines;
    QByteArrayList Digests;
};

// Writes the journals of one run. The report lines only grow during a run and the draw never
// changes, and each piece is enciphered on its own, so each is enciphered once, at the first
// save that holds it.
class RunJournalEncoder {
public:
    // Valid until the next call.
    const QByteArray& encode(const RunJournal& journal);
    // Creates the data folder when needed and writes atomically.
    bool save(const QString& path, const RunJournal& journal, QString* errorText = nullptr);

private:
    class LineCipher {
    public:
        const JournalLines& encipher(const QByteArrayList& lines);

    private:
        QByteArrayList plain_;
        JournalLines cipher_;
    };

    const JournalLines& drawLines(const RunJournal& journal);

    LineCipher html_;
    LineCipher text_;
    std::optional<RunJournal> drawn_;  // the journal whose draw draw_ holds
    JournalLines draw_;
    QByteArray file_;
};

// The steps of EncodeRunJournal, apart so that tests and the fuzzer can seal pieces the
// encoder would never write.
QByteArrayList RunJournalPieces(const RunJournal& journal);
QByteArray SealRunJournalPieces(const QByteArrayList& pieces);

// Refuses with a reason anything that is not a complete, unedited journal of this version
// whose fields all make sense together.
JournalReadResult DecodeRunJournal(const QByteArray& fileBytes);

JournalReadResult LoadRunJournal(const QString& path);

}  // namespace quilmar
