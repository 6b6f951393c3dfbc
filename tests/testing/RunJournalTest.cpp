/*
 * Checks the run journal end to end: a RunJournal is encoded to bytes, decoded back, saved to and
 * loaded from disk, and named per test and taker. DecodeRunJournal returns a JournalReadResult; on
 * refusal its journal is empty, and it carries a JournalRefusal kind and a reason text. The tests
 * depend on the file's layout: a header line, a tag line and then a body, each ended by CR LF, and
 * a body that RunJournalPieces splits into report lines, the draw and the progress.
 * SealRunJournalPieces turns hand-made pieces back into a sealed file, so that only the parsing of
 * the pieces can refuse them. The last test checks the resume prompt built from a journal.
 */
#include "testing/RunJournal.h"

#include "base/Cp1251.h"
#include "testing/RunJournalKeeper.h"

#include "base/FileIo.h"
#include "support/SampleJournal.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace quilmar {
namespace {

using test::SampleJournal;

// Checks a round trip: encoding then decoding must give back a journal equal field by field, with
// refusal None.
TEST(RunJournalTest, ReadsBackEveryFieldItWrote) {
    const RunJournal journal = SampleJournal();
    const JournalReadResult read = DecodeRunJournal(EncodeRunJournal(journal));
    ASSERT_TRUE(read.journal) << read.reason.toStdString();
    EXPECT_EQ(*read.journal, journal);
    EXPECT_EQ(read.refusal, JournalRefusal::None);
}

// These are plain-text values. None of them may appear as raw bytes anywhere in the encoded file.
TEST(RunJournalTest, KeepsNoFieldReadableInTheFile) {
    const QByteArray file = EncodeRunJournal(SampleJournal());
    for (const QByteArray& plain :
         {QByteArray("PC-07"), QByteArray("<table>"), QStringLiteral("Физика").toUtf8()}) {
        EXPECT_FALSE(file.contains(plain)) << plain.toStdString();
    }
}

TEST(RunJournalTest, SavesIntoTheFolderItCreatesAndLoadsBack) {
    QTemporaryDir folder;
    // The data/Quilmar folders do not exist yet, so save must create them before writing.
    const QString path = folder.filePath(QStringLiteral("data/Quilmar/run.journal"));
    QString error;
    ASSERT_TRUE(RunJournalEncoder().save(path, SampleJournal(), &error)) << error.toStdString();
    const JournalReadResult read = LoadRunJournal(path);
    ASSERT_TRUE(read.journal) << read.reason.toStdString();
    EXPECT_EQ(*read.journal, SampleJournal());
}

TEST(RunJournalTest, TellsAMissingJournalFromAnUnreadableOne) {
    QTemporaryDir folder;
    // A path that does not exist counts as Missing and carries no reason, so it is not treated as
    // an error to report.
    const JournalReadResult missing = LoadRunJournal(folder.filePath(QStringLiteral("none")));
    EXPECT_EQ(missing.refusal, JournalRefusal::Missing);
    EXPECT_TRUE(missing.reason.isEmpty());
    // A folder exists but cannot be read as a file, so it must count as Unreadable and carry a
    // reason.
    const JournalReadResult folderRead = LoadRunJournal(folder.path());
    EXPECT_EQ(folderRead.refusal, JournalRefusal::Unreadable);
    EXPECT_FALSE(folderRead.reason.isEmpty());
}

TEST(RunJournalTest, KeepsOneJournalPerTestAndNameInTheUsersDataFolder) {
    // Test mode makes QStandardPaths return a separate test location, so the user's real data
    // folder is never touched.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString path = RunJournalPath(QStringLiteral("Tests/a.qlm"), "Ivanov");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
    // A relative path and its absolute form must name the same journal, so the test path is
    // resolved before it goes into the name.
    EXPECT_EQ(path,
              RunJournalPath(QDir::current().filePath(QStringLiteral("Tests/a.qlm")), "Ivanov"));
    EXPECT_NE(path, RunJournalPath(QStringLiteral("Tests/a.qlm"), "Petrov"));
    EXPECT_NE(path, RunJournalPath(QStringLiteral("Tests/b.qlm"), "Ivanov"));
    // The name and the path cannot be shifted into one another.
    EXPECT_NE(RunJournalPath(QStringLiteral("ab"), "c"), RunJournalPath(QStringLiteral("a"), "bc"));
}

TEST(RunJournalTest, RefusesAFileThatIsNotAnUneditedJournalOfThisVersion) {
    const QByteArray good = EncodeRunJournal(SampleJournal());
    // tagStart is the first byte after the header's CR LF, and bodyStart is the first byte after
    // the tag's CR LF.
    const qsizetype tagStart = good.indexOf("\r\n") + 2;
    const qsizetype bodyStart = good.indexOf("\r\n", tagStart) + 2;
    // Swaps the byte at the position between 'A' and 'B', which is a change whatever the byte was
    // before.
    auto changedAt = [&](qsizetype position) {
        QByteArray bytes = good;
        bytes[position] = bytes[position] == 'A' ? 'B' : 'A';
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        JournalRefusal refusal;
    };
    // Every cut, added byte, edited byte and changed line end must be refused as Damaged. Only a
    // different version number in the header gives OtherVersion, even when no body follows it.
    const Case cases[] = {
        {"empty", {}, JournalRefusal::Damaged},
        {"cut in the header", good.left(10), JournalRefusal::Damaged},
        {"cut in the tag", good.left(tagStart + 20), JournalRefusal::Damaged},
        {"cut after the tag", good.left(bodyStart), JournalRefusal::Damaged},
        {"cut in the body", good.left(bodyStart + (good.size() - bodyStart) / 2),
         JournalRefusal::Damaged},
        {"last byte cut", good.chopped(1), JournalRefusal::Damaged},
        {"a byte added", good + "A", JournalRefusal::Damaged},
        {"the tag edited", changedAt(tagStart + 5), JournalRefusal::Damaged},
        {"the body edited", changedAt(bodyStart + 40), JournalRefusal::Damaged},
        {"the body's last byte edited", changedAt(good.size() - 1), JournalRefusal::Damaged},
        {"the tag's line end lost", QByteArray(good).remove(bodyStart - 2, 2),
         JournalRefusal::Damaged},
        {"a line end in the body without CR",
         QByteArray(good).remove(good.indexOf("\r\n", bodyStart), 1), JournalRefusal::Damaged},
        {"a line end after the last line", good + "\r\n", JournalRefusal::Damaged},
        {"another file", "REGEDIT4\r\n\r\n", JournalRefusal::Damaged},
        {"another version", QByteArray(good).replace("QuilmarRunJournal 1", "QuilmarRunJournal 2"),
         JournalRefusal::OtherVersion},
        {"another version without a body", "QuilmarRunJournal 0\r\n", JournalRefusal::OtherVersion},
    };
    // Every refusal must also carry a non-empty reason.
    for (const Case& c : cases) {
        const JournalReadResult read = DecodeRunJournal(c.bytes);
        EXPECT_FALSE(read.journal) << c.what;
        EXPECT_EQ(read.refusal, c.refusal) << c.what;
        EXPECT_FALSE(read.reason.isEmpty()) << c.what;
    }
}

// These journals are encoded properly, so only the checks between fields can refuse them.
TEST(RunJournalTest, RefusesAnAuthenticJournalWhoseFieldsDoNotFitTogether) {
    struct Case {
        const char* what;
        std::function<void(RunJournal&)> edit;
    };
    // Each edit breaks one rule. QuestionOrder must hold distinct indices in [0,
    // TestQuestionCount). There must be one arrangement per drawn question, each holding distinct
    // indices below its line count. Counts and times must not be negative, finished must not
    // exceed drawn, and right must not exceed finished.
    const Case cases[] = {
        {"no test path", [](RunJournal& j) { j.TestPath.clear(); }},
        {"a short hash", [](RunJournal& j) { j.TestHash.chop(1); }},
        {"a test without questions", [](RunJournal& j) { j.TestQuestionCount = 0; }},
        {"nothing drawn",
         [](RunJournal& j) {
             j.QuestionOrder.clear();
             j.Arrangements.clear();
         }},
        {"a question drawn twice",
         [](RunJournal& j) {
             j.QuestionOrder = {4, 0, 4};
         }},
        {"a question beyond the test",
         [](RunJournal& j) {
             j.QuestionOrder = {5, 0, 2};
         }},
        {"a negative question",
         [](RunJournal& j) {
             j.QuestionOrder = {-1, 0, 2};
         }},
        {"more drawn than the test has",
         [](RunJournal& j) {
             // Two questions in the test with three drawn must be refused, even though every index
             // is otherwise valid.
             j.TestQuestionCount = 2;
             j.QuestionOrder = {1, 0, 2};
         }},
        {"an arrangement missing", [](RunJournal& j) { j.Arrangements.removeLast(); }},
        {"an arrangement too many", [](RunJournal& j) { j.Arrangements.append(QList<qint32>{0}); }},
        {"an answer line shown twice",
         [](RunJournal& j) {
             // Index 0 appears twice here, so one answer line would be shown twice.
             j.Arrangements[0] = {2, 0, 0};
         }},
        {"an answer line beyond the shown",
         [](RunJournal& j) {
             j.Arrangements[0] = {3, 0, 1};
         }},
        {"six answer lines", [](RunJournal& j) { j.Arrangements[2] = {0, 1, 2, 3, 4, 5}; }},
        {"more finished than drawn", [](RunJournal& j) { j.FinishedQuestions = 4; }},
        {"negative finished", [](RunJournal& j) { j.FinishedQuestions = -1; }},
        {"more right than finished", [](RunJournal& j) { j.Checking.RightCount = 2; }},
        {"negative right", [](RunJournal& j) { j.Checking.RightCount = -1; }},
        {"negative attempts", [](RunJournal& j) { j.Checking.AttemptNumber = -1; }},
        {"a wrong attempt kept in an exam", [](RunJournal& j) { j.Mode = TestMode::Exam; }},
        {"negative elapsed time", [](RunJournal& j) { j.ElapsedSeconds = -1; }},
        {"negative time limit", [](RunJournal& j) { j.TimeLimitSeconds = -5; }},
        {"negative interruptions", [](RunJournal& j) { j.Interruptions = -1; }},
        {"saved before 1970", [](RunJournal& j) { j.SavedAtMsecs = -1; }},
    };
    for (const Case& c : cases) {
        RunJournal journal = SampleJournal();
        c.edit(journal);
        const JournalReadResult read = DecodeRunJournal(EncodeRunJournal(journal));
        EXPECT_FALSE(read.journal) << c.what;
        EXPECT_EQ(read.refusal, JournalRefusal::Damaged) << c.what;
    }
}

// Appends one stray byte to the last piece, which is the progress.
QByteArrayList withProgress(QByteArrayList pieces) {
    pieces.last().append('\0');
    return pieces;
}

TEST(RunJournalTest, RefusesPiecesThatDoNotFitTogether) {
    // The pieces come in order: the report lines first, then the draw, then the progress. This is
    // why dropping the first piece loses a report line.
    const QByteArrayList pieces = RunJournalPieces(SampleJournal());
    // The draw, whose first field is the test's path, is the last piece but one.
    auto withDraw = [&](const std::function<void(QByteArray&)>& edit) {
        QByteArrayList edited = pieces;
        edit(edited[edited.size() - 2]);
        return edited;
    };
    struct Case {
        const char* what;
        QByteArrayList pieces;
    };
    const Case cases[] = {
        {"no pieces", {}},
        {"only the progress", {pieces.last()}},
        {"only the draw and the progress", pieces.mid(pieces.size() - 2)},
        {"the draw and the progress swapped",
         pieces.first(pieces.size() - 2) +
             QByteArrayList{pieces.last(), pieces.at(pieces.size() - 2)}},
        {"a byte left over in the progress", withProgress(pieces)},
        {"a report line missing", pieces.mid(1)},
        {"a report line too many", QByteArrayList{"extra"} + pieces},
        {"a path of two gigabytes",
         withDraw([](QByteArray& draw) { qToLittleEndian<qint32>(0x7fffffff, draw.data()); })},
        {"a path one byte longer than the draw",
         withDraw([](QByteArray& draw) { qToLittleEndian<qint32>(draw.size() - 3, draw.data()); })},
        {"a negative path size",
         withDraw([](QByteArray& draw) { qToLittleEndian<qint32>(-1, draw.data()); })},
        {"a path that is not UTF-8", withDraw([](QByteArray& draw) { draw[4] = '\xff'; })},
        {"the draw's last byte cut", withDraw([](QByteArray& draw) { draw.chop(1); })},
        {"a byte left over in the draw", withDraw([](QByteArray& draw) { draw.append('\0'); })},
    };
    for (const Case& c : cases) {
        const JournalReadResult read = DecodeRunJournal(SealRunJournalPieces(c.pieces));
        EXPECT_FALSE(read.journal) << c.what;
        EXPECT_EQ(read.refusal, JournalRefusal::Damaged) << c.what;
    }
}

// Whatever the encoder keeps between calls must not leak into later output. After each change, a
// reused encoder must write exactly the bytes a fresh call writes.
TEST(RunJournalTest, AnEncoderReusedOverARunWritesWhatAFreshOneWrites) {
    RunJournal journal = SampleJournal();
    RunJournalEncoder encoder;
    EXPECT_EQ(encoder.encode(journal), EncodeRunJournal(journal));
    journal.Checking.ReportTextLines.append("\t+ later\r\n");
    journal.Checking.ReportHtmlLines[1] = "<p>changed</p>";
    EXPECT_EQ(encoder.encode(journal), EncodeRunJournal(journal));
    // Clearing the checking state and drawing again stands for a new run within the same encoder's
    // life.
    journal.Checking = {};  // a new run, drawn afresh
    journal.QuestionOrder = {0, 4, 2};
    journal.Arrangements[1] = {1, 0};
    EXPECT_EQ(encoder.encode(journal), EncodeRunJournal(journal));
    // The reused encoder's output must also decode back to the changed journal.
    const JournalReadResult read = DecodeRunJournal(encoder.encode(journal));
    ASSERT_TRUE(read.journal);
    EXPECT_EQ(*read.journal, journal);
}

// The question names the test as written, and the question that was on screen: a run stopped
// after its last answer stopped on its last question.
TEST(ResumeQuestionTest, NamesTheTestAndTheQuestionOnScreen) {
    // The question on screen is finished + 1, but never beyond the three drawn. So 1 finished
    // gives question 2, 3 finished gives 3 rather than 4, and 0 finished gives 1.
    const struct {
        const char* what;
        QByteArray testName;
        qint32 finished;
        const char16_t* start;
    } cases[] = {
        {"on its second question", Cp1251(u"Физика"), 1,
         u"Тестирование по тесту \"Физика\" было прервано на вопросе 2 из 3 ("},
        {"after its last answer", Cp1251(u"Физика"), 3,
         u"Тестирование по тесту \"Физика\" было прервано на вопросе 3 из 3 ("},
        {"a name with placeholders", "%1 %2 %5", 0,
         u"Тестирование по тесту \"%1 %2 %5\" было прервано на вопросе 1 из 3 ("},
    };
    RunJournal journal = test::SampleJournal();
    // The expected prompt shows the save time in local time, formatted as dd.MM.yyyy, hh:mm:ss.
    const QDateTime saved = QDateTime::fromMSecsSinceEpoch(journal.SavedAtMsecs);
    for (const auto& c : cases) {
        journal.FinishedQuestions = c.finished;
        EXPECT_EQ(ResumeQuestionText(c.testName, journal),
                  QString::fromUtf16(c.start) + saved.toString(u"dd.MM.yyyy, hh:mm:ss") +
                      QStringLiteral("). Продолжить с того же места?"))
            << c.what;
    }
}

}  // namespace
}  // namespace quilmar
