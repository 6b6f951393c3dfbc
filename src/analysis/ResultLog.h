#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <variant>

namespace quilmar {

// One submitted answer as the log shows it. Texts are Windows-1251; an answer written over
// several lines (a list of ticked options, an order) keeps its lines joined by "\n", the first
// part being whatever stood on the outcome line itself (often empty).
struct LoggedAnswer {
    int number = 0;   // the question's number in the test file
    int attempt = 1;  // 2 and up only in verification mode
    QByteArray question;
    QByteArrayList attachments;  // the lines naming attached pictures, texts and files
    bool right = false;
    QByteArray given;         // what was chosen or typed
    QByteArray rightCaption;  // for a wrong answer: the caption of the key ("Верный ответ")
    QByteArray rightAnswer;  // for a wrong answer: the key
};

// One run's automatic log.
struct ResultLog {
    QString fileName;  // without the folder; ranks runs of equal percentage
    QString path;
    QDateTime taken;  // from the file name's stamp; invalid when the name carries none
    QByteArray testName;
    QByteArray userName;  // "<без имени>" when the log names nobody
    int rightCount = 0;
    int wrongCount = 0;
    int percent = 0;
    int elapsedSeconds = 0;
    QByteArray markText;  // "0" to "12", "Зачёт", "Незачёт"; empty when no mark was given
    int interruptions = 0;  // how often the run was resumed after the program stopped
    // Shared with every other log read through the same pool that holds the same entry.
    QList<std::shared_ptr<const LoggedAnswer>> answers;
};

// Why a file is not read as a log, for the listing of skipped files.
struct LogRefusal {
    QString reason;
};

// Keeps one copy of each text the logs repeat (question texts, answers, keys): thousands of
// runs of one test then hold their texts once, shared. It also remembers each entry read, by
// its exact bytes: a class's runs repeat most entries word for word, and an entry seen before
// need not be read again.
class LogTextPool {
public:
    QByteArray text(QByteArrayView bytes);

    std::shared_ptr<const LoggedAnswer> entry(QByteArrayView bytes) const;
    void rememberEntry(QByteArrayView bytes, std::shared_ptr<const LoggedAnswer> answer);

private:
    struct KnownEntry {
        QByteArray bytes;
        std::shared_ptr<const LoggedAnswer> answer;
    };

    // Each key views the data of its own value, which stays put while the value lives.
    QHash<QByteArrayView, QByteArray> texts_;
    QHash<QByteArrayView, KnownEntry> entries_;
};

// A log holds at most this many answers; more means the file is not one of ours.
inline constexpr int kMaxLoggedAnswers = 20000;

// Reads the plain-text report of one run, with CR LF or LF line ends. Anything that departs
// from the report's shape, or a file cut short before the closing line, is refused with the
// line at fault.
// Texts are taken from pool when one is given.
std::variant<ResultLog, LogRefusal> ParseResultLog(QByteArrayView bytes,
                                                   LogTextPool* pool = nullptr);

// The moment in a log file name "yyyy-mm-dd_hh-nn-ss_<name>.txt", as a wall-clock time with no
// zone (held as UTC); invalid when there is none.
QDateTime LogFileStamp(const QString& fileName);

// An answer for display and exports: the lines of a multi-line answer joined by "; ".
QByteArray AnswerForDisplay(const QByteArray& answer);

}  // namespace quilmar
