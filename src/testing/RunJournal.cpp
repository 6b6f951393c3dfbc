#include "testing/RunJournal.h"

#include "base/FileIo.h"
#include "content/CipherPassphrase.h"
#include "content/StringCipher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <openssl/crypto.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace quilmar {
namespace {

constexpr char kHeaderStart[] = "QuilmarRunJournal ";
constexpr int kFormatVersion = 1;
constexpr char kLineEnd[] = "\r\n";
constexpr int kTagHexSize = 64;
// Far above the journal of any real run: a thousand questions with long report entries take a
// few megabytes.
constexpr qint64 kMaxJournalBytes = 256 * 1024 * 1024;
// Bounds the table of drawn questions a reader builds to check the order.
constexpr qint32 kMaxTestQuestions = 10'000'000;
constexpr qint32 kMaxCount = 1'000'000'000;

QByteArray header() { return kHeaderStart + QByteArray::number(kFormatVersion) + kLineEnd; }

// The key is the program's pass phrase run through SHA-256 with a label of its own, so the
// journal's key is not the string cipher's.
const QByteArray& journalKey() {
    static const QByteArray key = QCryptographicHash::hash(
        QByteArray("Quilmar run journal key\n") + kCipherPassphrase, QCryptographicHash::Sha256);
    return key;
}

QByteArray authenticationTag(const QByteArray& authenticated) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> tag{};
    unsigned int tagLength = 0;
    const QByteArray& key = journalKey();
    HMAC(EVP_sha256(), key.constData(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(authenticated.constData()),
         static_cast<size_t>(authenticated.size()), tag.data(), &tagLength);
    return QByteArray(reinterpret_cast<const char*>(tag.data()), tagLength).toHex();
}

class PayloadWriter {
public:
    void int32(qint32 value) { append(qToLittleEndian(value)); }
    void int64(qint64 value) { append(qToLittleEndian(value)); }
    void bytes(const QByteArray& value) {
        int32(static_cast<qint32>(value.size()));
        bytes_ += value;
    }
    void numbers(const QList<qint32>& values) {
        int32(static_cast<qint32>(values.size()));
        for (const qint32 value : values) {
            int32(value);
        }
    }
    void lines(const QByteArrayList& values) {
        int32(static_cast<qint32>(values.size()));
        for (const QByteArray& value : values) {
            bytes(value);
        }
    }
    const QByteArray& result() const { return bytes_; }

private:
    template <typename T>
    void append(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    QByteArray bytes_;
};

// Reads the payload with every value checked against its range and every size against the
// bytes that remain, so nothing is allocated that the input does not hold. The first failure
// sticks and every later read gives a default value.
class PayloadReader {
public:
    explicit PayloadReader(const QByteArray& bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return position_ == bytes_.size(); }

    qint32 int32(qint32 low, qint32 high) {
        const std::optional<qint32> value = take<qint32>();
        return value && require(*value >= low && *value <= high) ? *value : low;
    }
    qint64 int64(qint64 low, qint64 high) {
        const std::optional<qint64> value = take<qint64>();
        return value && require(*value >= low && *value <= high) ? *value : low;
    }
    // A count of items each taking at least four bytes.
    qint32 count(qint32 high) { return int32(0, std::min<qint64>(high, remaining() / 4)); }
    QByteArray bytes() {
        const qint32 size = int32(0, static_cast<qint32>(std::min<qint64>(remaining(), kMaxCount)));
        if (!ok_) {
            return {};
        }
        const QByteArray value = bytes_.mid(position_, size);
        position_ += size;
        return value;
    }
    QList<qint32> numbers(qint32 high, qint32 low, qint32 valueHigh) {
        QList<qint32> values(count(high));
        for (qint32& value : values) {
            value = int32(low, valueHigh);
        }
        return values;
    }
    QByteArrayList lines() {
        QByteArrayList values(count(kMaxCount));
        for (QByteArray& value : values) {
            value = bytes();
        }
        return values;
    }
    bool require(bool condition) {
        ok_ = ok_ && condition;
        return ok_;
    }

private:
    qint64 remaining() const { return bytes_.size() - position_; }

    template <typename T>
    std::optional<T> take() {
        if (!require(remaining() >= qint64{sizeof(T)})) {
            return std::nullopt;
        }
        T value;
        std::memcpy(&value, bytes_.constData() + position_, sizeof value);
        position_ += sizeof value;
        return qFromLittleEndian(value);
    }

    const QByteArray& bytes_;
    qsizetype position_ = 0;
    bool ok_ = true;
};

}  // namespace

QByteArray RunJournalPayload(const RunJournal& journal) {
    PayloadWriter out;
    out.bytes(journal.TestPath.toUtf8());
    out.bytes(journal.TestHash);
    out.bytes(journal.Name);
    out.int32(journal.Mode == TestMode::Verification ? 1 : 0);
    out.int32(journal.TestQuestionCount);
    out.numbers(journal.QuestionOrder);
    out.int32(static_cast<qint32>(journal.Arrangements.size()));
    for (const QList<qint32>& arrangement : journal.Arrangements) {
        out.numbers(arrangement);
    }
    out.int32(journal.FinishedQuestions);
    out.int32(journal.Checking.RightCount);
    out.int32(journal.Checking.AttemptNumber);
    out.int32(journal.Checking.WrongAtQuestion ? 1 : 0);
    out.lines(journal.Checking.ReportHtmlLines);
    out.lines(journal.Checking.ReportTextLines);
    out.int32(journal.ElapsedSeconds);
    out.int32(journal.TimeLimitSeconds);
    out.bytes(journal.MonitorId);
    out.int32(journal.Interruptions);
    out.int64(journal.SavedAtMsecs);
    return out.result();
}

namespace {

// Every value in its place, with none taken twice.
bool isPermutation(const QList<qint32>& values) {
    std::vector<bool> seen(static_cast<size_t>(values.size()));
    for (const qint32 value : values) {
        if (value < 0 || value >= values.size() || seen[static_cast<size_t>(value)]) {
            return false;
        }
        seen[static_cast<size_t>(value)] = true;
    }
    return true;
}

bool isDistinct(const QList<qint32>& values, qint32 bound) {
    std::vector<bool> seen(static_cast<size_t>(bound));
    for (const qint32 value : values) {
        if (seen[static_cast<size_t>(value)]) {
            return false;
        }
        seen[static_cast<size_t>(value)] = true;
    }
    return true;
}

void readArrangements(PayloadReader& in, RunJournal& journal) {
    const qint32 count = in.count(kMaxTestQuestions);
    in.require(count == journal.QuestionOrder.size());
    for (qint32 question = 0; question < count && in.ok(); ++question) {
        journal.Arrangements.append(in.numbers(kMaxAnswers, 0, kMaxAnswers - 1));
        in.require(isPermutation(journal.Arrangements.last()));
    }
}

void readChecking(PayloadReader& in, RunJournal& journal) {
    CheckingState& checking = journal.Checking;
    checking.RightCount = in.int32(0, journal.FinishedQuestions);
    checking.AttemptNumber = in.int32(0, kMaxCount);
    checking.WrongAtQuestion = in.int32(0, 1) == 1;
    // Only a verification run keeps a wrongly answered question on screen.
    in.require(!checking.WrongAtQuestion || journal.Mode == TestMode::Verification);
    checking.ReportHtmlLines = in.lines();
    checking.ReportTextLines = in.lines();
}

std::optional<RunJournal> decodePayload(const QByteArray& payload) {
    PayloadReader in(payload);
    RunJournal journal;
    const QByteArray path = in.bytes();
    journal.TestPath = QString::fromUtf8(path);
    in.require(!path.isEmpty() && journal.TestPath.toUtf8() == path);
    journal.TestHash = in.bytes();
    in.require(journal.TestHash.size() ==
               QCryptographicHash::hashLength(QCryptographicHash::Sha256));
    journal.Name = in.bytes();
    journal.Mode = in.int32(0, 1) == 1 ? TestMode::Verification : TestMode::Exam;
    journal.TestQuestionCount = in.int32(1, kMaxTestQuestions);
    journal.QuestionOrder = in.numbers(journal.TestQuestionCount, 0, journal.TestQuestionCount - 1);
    in.require(!journal.QuestionOrder.isEmpty() &&
               isDistinct(journal.QuestionOrder, journal.TestQuestionCount));
    readArrangements(in, journal);
    journal.FinishedQuestions = in.int32(0, static_cast<qint32>(journal.QuestionOrder.size()));
    readChecking(in, journal);
    journal.ElapsedSeconds = in.int32(0, kMaxCount);
    journal.TimeLimitSeconds = in.int32(0, kMaxCount);
    journal.MonitorId = in.bytes();
    journal.Interruptions = in.int32(0, kMaxCount);
    journal.SavedAtMsecs = in.int64(0, std::numeric_limits<qint64>::max());
    if (!in.ok() || !in.atEnd()) {
        return std::nullopt;
    }
    return journal;
}

JournalReadResult refused(JournalRefusal refusal, const QString& reason) {
    JournalReadResult result;
    result.refusal = refusal;
    result.reason = reason;
    return result;
}

JournalReadResult damaged() {
    return refused(JournalRefusal::Damaged,
                   QStringLiteral("Журнал тестирования повреждён или изменён."));
}

}  // namespace

QByteArray TestFileHash(const QByteArray& testBytes) {
    return QCryptographicHash::hash(testBytes, QCryptographicHash::Sha256);
}

QString RunJournalPath(const QString& testPath, const QByteArray& name) {
    const QByteArray key = QFileInfo(testPath).absoluteFilePath().toUtf8() + '\0' + name;
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("run-%1.journal").arg(QString::fromLatin1(digest.left(32))));
}

QByteArray SealRunJournalPayload(const QByteArray& payload) {
    const QByteArray authenticated = header() + EncipherString(payload);
    return authenticated.left(header().size()) + authenticationTag(authenticated) + kLineEnd +
           authenticated.mid(header().size());
}

QByteArray EncodeRunJournal(const RunJournal& journal) {
    return SealRunJournalPayload(RunJournalPayload(journal));
}

JournalReadResult DecodeRunJournal(const QByteArray& fileBytes) {
    const qsizetype headerEnd = fileBytes.indexOf(kLineEnd);
    if (headerEnd < 0 || !fileBytes.startsWith(kHeaderStart)) {
        return damaged();
    }
    const QByteArray fileHeader = fileBytes.left(headerEnd + 2);
    if (fileHeader != header()) {
        return refused(JournalRefusal::OtherVersion,
                       QStringLiteral("Журнал тестирования записан другой версией программы."));
    }
    const QByteArray tag = fileBytes.mid(fileHeader.size(), kTagHexSize);
    const qsizetype bodyStart = fileHeader.size() + kTagHexSize + 2;
    if (tag.size() != kTagHexSize || fileBytes.mid(bodyStart - 2, 2) != kLineEnd) {
        return damaged();
    }
    const QByteArray cipherText = fileBytes.mid(bodyStart);
    const QByteArray expectedTag = authenticationTag(fileHeader + cipherText);
    if (CRYPTO_memcmp(tag.constData(), expectedTag.constData(), kTagHexSize) != 0) {
        return damaged();
    }
    std::optional<RunJournal> journal = decodePayload(DecipherString(cipherText));
    if (!journal) {
        return damaged();
    }
    JournalReadResult result;
    result.journal = std::move(journal);
    return result;
}

bool SaveRunJournal(const QString& path, const RunJournal& journal, QString* errorText) {
    return CreateFolder(QFileInfo(path).absolutePath(), errorText) &&
           WriteFileAtomically(path, EncodeRunJournal(journal), errorText);
}

JournalReadResult LoadRunJournal(const QString& path) {
    const FileReadResult file = ReadWholeFile(path, kMaxJournalBytes);
    if (file.missing) {
        return refused(JournalRefusal::Missing, {});
    }
    if (!file.bytes) {
        return refused(
            JournalRefusal::Unreadable,
            QStringLiteral("Не удалось прочитать журнал тестирования: %1").arg(file.error));
    }
    return DecodeRunJournal(*file.bytes);
}

}  // namespace quilmar
