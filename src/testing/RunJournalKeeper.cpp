/*
 * Decides what happens to a journal left on disk when a run starts, and keeps the run's own
 * journal up to date. RunJournalKeeper is used in order: begin sets the path and resets the
 * encoder cache and the failure flag. check then loads the journal and removes it unless its test
 * hash and run shape match the run being started. save rewrites the journal through the cached
 * encoder at each step. Free helpers hash the test file, prune the journals of deleted tests and
 * word the resume question.
 */
#include "testing/RunJournalKeeper.h"

#include "base/Cp1251.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace quilmar {
namespace {

// Test names are held as CP1251 bytes and converted for display.
QString quotedName(const QByteArray& testName) { return u'"' + FromCp1251(testName) + u'"'; }

// Another mode or another number of questions is another run: the journal cannot go on with
// the one being started.
bool continuesRun(const RunJournal& journal, const JournalRun& run) {
    // The test hash is compared separately in check, so a changed test gets its own message.
    return journal.TestPath == run.testPath && journal.Name == run.userName &&
           journal.Mode == run.mode && journal.TestQuestionCount == run.testQuestionCount &&
           journal.QuestionOrder.size() == run.runQuestionCount;
}

}  // namespace

std::optional<QByteArray> HashTestFile(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the device in pieces, so a large test file is never held whole in memory.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
        return std::nullopt;
    }
    return hash.result();
}

void RemoveJournalsOfMissingTests(const QString& folder) {
    constexpr qsizetype kMaxLookedAt = 100;
    const QDir journals(folder);
    const QStringList names =
        journals.entryList({QStringLiteral("run-*.journal")}, QDir::Files, QDir::Name);
    // Names are sorted, so the same first hundred are looked at each time.
    for (const QString& name : names.first(std::min(names.size(), kMaxLookedAt))) {
        const QString path = journals.filePath(name);
        const JournalReadResult read = LoadRunJournal(path);
        // Damaged or unreadable journals come back without a journal and are left in place.
        if (read.journal && !QFileInfo::exists(read.journal->TestPath)) {
            QFile::remove(path);
        }
    }
}

QString ResumeQuestionText(const QByteArray& testName, const RunJournal& journal) {
    const int questions = static_cast<int>(journal.QuestionOrder.size());
    // A run stopped after its last answer, before the result, stopped on its last question.
    const int stoppedAt = std::min(journal.FinishedQuestions + 1, questions);
    const QDateTime saved = QDateTime::fromMSecsSinceEpoch(journal.SavedAtMsecs).toLocalTime();
    // One pass over the text, so that a test name holding "%2" stays as it is.
    return QStringLiteral(
               "Тестирование по тесту %1 было прервано на вопросе %2 из %3 (%4, %5). "
               "Продолжить с того же места?")
        .arg(quotedName(testName), QString::number(stoppedAt), QString::number(questions),
             saved.toString(u"dd.MM.yyyy"), saved.toString(u"hh:mm:ss"));
}

void RunJournalKeeper::begin(const QString& path) {
    path_ = path;
    // A fresh encoder, so no cached lines from an earlier run end up in this run's file.
    encoder_ = {};
    failureReported_ = false;
}

ResumeCheck RunJournalKeeper::check(const JournalRun& run) {
    JournalReadResult read = LoadRunJournal(path_);
    if (read.refusal == JournalRefusal::Missing) {
        return {};
    }
    if (!read.journal) {
        return removed(ResumeVerdict::Refused,
                       read.reason + QStringLiteral(" Прерванное тестирование нельзя продолжить, "
                                                    "оно начнётся сначала."));
    }
    if (read.journal->TestHash != run.testHash) {
        return removed(ResumeVerdict::TestChanged,
                       QStringLiteral("Тест %1 изменён после того, как тестирование по нему было "
                                      "прервано. Прерванное тестирование нельзя продолжить, оно "
                                      "начнётся сначала.")
                           .arg(quotedName(run.testName)));
    }
    if (!continuesRun(*read.journal, run)) {
        return removed(ResumeVerdict::Stale);
    }
    // The journal stays on disk until the test taker resumes or declines the run.
    return {ResumeVerdict::Offer, std::move(read.journal), {}};
}

ResumeCheck RunJournalKeeper::removed(ResumeVerdict verdict, const QString& message) {
    remove();
    return {verdict, std::nullopt, message};
}

std::optional<QString> RunJournalKeeper::save(const RunJournal& journal) {
    QString error;
    if (encoder_.save(path_, journal, &error)) {
        return std::nullopt;
    }
    // An older journal would take the run back to where it was saved.
    remove();
    // exchange returns the old flag, so only the first failure yields a warning; later failures
    // still remove the journal.
    if (std::exchange(failureReported_, true)) {
        return std::nullopt;
    }
    return QStringLiteral(
               "Не удалось сохранить журнал тестирования: %1\rТестирование "
               "продолжается, но если оно прервётся, продолжить его с того же места, "
               "возможно, не удастся.")
        .arg(error);
}

void RunJournalKeeper::remove() { QFile::remove(path_); }

}  // namespace quilmar
